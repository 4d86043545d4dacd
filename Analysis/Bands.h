#pragma once
// Geometric structure of a page's text: bands (flows whose blocks lie side by side across the page),
// blocks separated by vertical white space, clean lines inside each block, the horizontal gaps of a
// band, and the block operations and sequence-number tests with which bands are later joined into
// columns.
//
// Terms used below, for two elements P (earlier) and Q (later): the vertical overlap V is
// min(P bottom, Q bottom) - max(P.y, Q.y), the horizontal overlap O is min(P right, Q right) -
// max(P.x, Q.x), both negative when the two are apart; H is the smaller of the two heights.
//
// Ownership: the page's text list owns its flows, a flow its blocks, a block its lines and tables,
// a line its words. An element that leaves a block for a floating text box is owned by that box; an
// element that is "destroyed" here holds nothing any more (its content moved first). No text is
// dropped by any operation of this file.

#include <iterator>
#include <list>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/PageGeometry.h"

namespace nsAnalysis {

// ---- Bands and blocks ---------------------------------------------------------------------------

// Sorts the page's text list by y and joins flows that overlap vertically by more than 1 pt into
// bands. When the band so far starts with a table, the text flow is the one that survives, holding
// the table's blocks after its own.
void SubLineByYPos(nsPDFData::CTextPage* page);

// Sorts the band's blocks by x and joins blocks that overlap horizontally (touching blocks stay
// apart). The page is not used.
void SubLineByXPos(nsPDFData::CTextLine* band, nsPDFData::CTextPage* page);

// The walk of SubLineByXPos with its own join test: sorts the band's blocks by x, then each block
// for which join(kept's rectangle, block's rectangle) holds hands its children to the block kept
// before it, which grows to cover both, and is destroyed; any other block is kept and meets the
// next. Children that are not nodes are passed over.
void JoinBlocksByXPos(nsPDFData::CTextLine* band,
                      bool (*join)(const nsPDFData::CLayout& kept, const nsPDFData::CLayout& block));

// Cleans the lines of every block of every band: tables and much taller lines that overlap a
// neighbour leave the block as floating text boxes (appended to the page's text-box vector), lines
// lying almost on each other are joined, and runs of lines that still touch or overlap are re-laid
// one below the other (HandleCrossedLinesInBlock with the page's measuring callback).
void SubColumnByYPos(nsPDFData::CTextPage* page);

// Sorts the children by y and walks each pair of neighbours p, q: step looks at the two and moves
// the iterators on itself (both one child on, q erased, one of them floated out); the walk ends
// when q reaches the end.
template <class Step>
void WalkNeighboursByY(std::list<nsPDFData::CTextBase*>& children, Step step)
{
    children.sort(nsPageGeometry::SortByYPos);
    if (children.empty()) return;
    auto p = children.begin();
    for (auto q = std::next(p); q != children.end();) step(p, q);
}

// Moves every word of q into p in reading order: the words of the line that starts further left go
// first. Rectangles are left to the caller.
void TakeWordsInReadingOrder(nsPDFData::CTextLine* p, nsPDFData::CTextLine* q);

// Re-lays the lines (not owned, in order) one below the other between top and bottom, in proportion
// to their measured heights, which it stores as the lines' line heights. Moves the lines' and their
// words' y and heights. A run whose measured heights sum to 0 or less, or whose bounds are not
// finite, is left unchanged; lines without a measured height take no room.
void HandleCrossedLinesInBlock(const std::vector<nsPDFData::CTextLine*>& lines, float top, float bottom,
                               GetStringWidthFunc callback);

// Moves every word of the line down by shift and gives it its measured height times scale (from the
// word's cached measurement; a word never measured successfully keeps its height); a word whose
// bottom then lies below bottom is lifted to end there.
void ResetTextWordsLayout(nsPDFData::CTextLine* line, float shift, float scale, float bottom);

// ---- Gaps (horizontal white space of a band; vectors of owned rectangles) -----------------------

// Rebuilds the flow's gaps: the left margin (from x -10), the gaps between neighbouring blocks and
// the right margin (to pageWidth + 100), in x order; y and height are 0. Blocks lying at most 1 pt
// apart are merged (MergeBlock) unless either starts with a table. A flow without blocks is left
// unchanged.
void CountWhiteWidth(nsPDFData::CTextLine* flow, float pageWidth);

// Deletes every rectangle and empties the vector.
void ClearWhiteSpace(std::vector<nsPDFData::CLayout*>& gaps);

// Clears `to`, then moves every rectangle of `from` into it in order; `from` ends empty.
void CopyWhiteSpace(std::vector<nsPDFData::CLayout*>& from, std::vector<nsPDFData::CLayout*>& to);

// Clears `to`, then appends a new copy of every rectangle of `from` in order.
void CopyWhiteSpaceRenew(const std::vector<nsPDFData::CLayout*>& from, std::vector<nsPDFData::CLayout*>& to);

// Clears `out`, then for i in [0, count) appends a new CommonRect(a[indexA[i]], b[indexB[i]]) (the
// intersection, not clamped). Pairs whose indices fall outside a, b or the index vectors are skipped.
void MergeCommonWhiteSpace(const std::vector<nsPDFData::CLayout*>& a, const std::vector<nsPDFData::CLayout*>& b,
                           std::vector<nsPDFData::CLayout*>& out, int count, const std::vector<int>& indexA,
                           const std::vector<int>& indexB);

// ---- Block operations ---------------------------------------------------------------------------

// Moves or merges every child of src into dst: a line of src that lies on a line of dst gives it
// its words (and stays in src, empty), any other line moves into dst by y, and a table always moves
// into dst by y. When dst has no children, src's children all move into it. dst's layout (and its
// lines') is then recomputed. Nothing happens when src has no children.
void MergeBlock(nsPDFData::CTextLine* dst, nsPDFData::CTextLine* src);

// Gathers the children of the listed blocks (not owned; the list is sorted by x) into target: they
// move while target has no children and are merged with MergeBlock afterwards. The listed blocks
// stay where they are, emptied of what moved.
void reputBlocksInNewBlock(std::vector<nsPDFData::CTextLine*>& blocks, nsPDFData::CTextLine* target);

// A band that is one line cut into pieces (at least two blocks, each holding exactly one line)
// becomes one block with one line, the words appended in block order. Otherwise unchanged.
void RemoveSingleFlowBlocks(nsPDFData::CTextLine* flow);

// Builds one flow from the flows in [first, last) of a text list, with one block per column of the
// gaps (the space between two consecutive gaps, bounded by their middles), and stores it at first.
// Every flow of the range is destroyed; the other positions of the range are set to null and the
// caller erases them. A block that lies in no column gives its lines to the column whose middle is
// nearest to its centre; with fewer than two gaps everything goes into one block.
void ResetBlocksForFlows(std::list<nsPDFData::CTextBase*>::iterator first,
                         std::list<nsPDFData::CTextBase*>::iterator last,
                         const std::vector<nsPDFData::CLayout*>& gaps);

// ---- Text sequence ranges -----------------------------------------------------------------------

// Smallest and largest text sequence of the line's words; 65535 and -1 when it has none.
void GetLineMinMaxSeq(const nsPDFData::CTextLine* line, int& min, int& max);

// The same over every word of every line of every block of the flow (any depth).
void GetMinMaxSeq(const nsPDFData::CTextLine* flow, int& min, int& max);

// The same over the block's lines, but note the order: the largest is written first.
void GetBlockMinMaxSeqNum(const nsPDFData::CTextLine* block, int& max, int& min);

// Whether band B continues the text of the group's flows column by column: for every column of the
// first `count` gaps that holds text of both, the group's largest sequence there plus 1 is B's
// smallest there. True when at least one column counted and none failed.
bool IsBlockSeqNumContinuous(int count, const std::vector<nsPDFData::CTextLine*>& flows,
                             const std::vector<nsPDFData::CLayout*>& gaps, const nsPDFData::CTextLine* B);

}  // namespace nsAnalysis
