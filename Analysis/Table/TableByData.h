#pragma once
// Table structure of an area from the layout of its text, for areas whose rules do not describe
// every row and column. The area's text is first shaped into row bands and cell groups (TextRows.h);
// bands that share a vertical range form a row, white space running through every band becomes a
// column boundary, and rows joined by a cell whose text runs on from one into the next get no
// boundary between them. The evidence is written as extra grid lines into the area's own lists, and
// the ordinary border method then makes the table from them.
//
// Working records:
//   vertical gap   a CLayout whose x and width are an empty horizontal stretch; y and height are 1
//   row gaps       per band, the vertical gaps between its blocks (with margins 1000 beyond the area)
//   separators     vertical gaps that are candidates for column boundaries
//   row pair       two consecutive bands to be separated: the upper band's rectangle, and the lower
//                  band's x, y and width with the height of its first text line as height
//
// Grid lines added here come from CreateFakeLineObject: bounds and rule rectangle only, no stroke,
// so they never supply a cell border. Lines dropped from the area go through RemoveGridLine and a
// border line is never dropped.
//
// The text list holds the area's text copies; it is reshaped in place (bands, blocks, lines) and
// stays the caller's. Only flows take part as bands, and only a band's child lines and blocks as its
// blocks: anything else in the list is left where it is and ignored.

#include <list>
#include <utility>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Upper band's rectangle; lower band's x, y, width and first-line height.
using RowPair = std::pair<nsPDFData::CLayout, nsPDFData::CLayout>;

inline constexpr float kGapMargin = 1000.0f;        // the outer row gaps reach this far beyond the area
inline constexpr float kMinSeparatorWidth = 1.0f;   // separators this narrow are no column, and overlaps
                                                    // this small do not merge two separators
inline constexpr float kPositionTolerance = 4.0f;   // an existing line position serves a boundary this far off
inline constexpr float kRowWindowUpper = 1.5f;      // a row boundary lies below upper.y + upper.height / 1.5
inline constexpr float kRowWindowLower = 3.0f;      // and above lower.y + first line height / 3
inline constexpr float kGroupUpperShare = 0.4f;     // row groups: a boundary below 0.4 of the group's first band
inline constexpr float kGroupLowerShare = 0.6f;     // and above 0.6 of the next band ends the group
inline constexpr float kBlockCutMargin = 1.0f;      // a column boundary cuts a block this far inside it
inline constexpr float kBlockLimitSlack = 0.5f;     // blocks between two white spaces may reach this far over them

// The whole method: tidies the area's lines, adds the lines its text calls for and returns the
// table with its logic cells (the caller owns it), or null when the lines give fewer than two row or
// column boundaries. An empty text list gives the table of the area's own lines. Null grid: null.
nsPDFData::CLogicTable* BuildTableByDataStruct(nsPDFData::CGrid* grid, std::list<nsPDFData::CTextBase*>& texts,
                                               nsPDFData::CTextPage* page);

// Adds the row and column grid lines the reshaped text list calls for to the area; the row pairs
// that got a boundary and the merged separators are handed back. The list ends sorted by y and the
// area's lists by position (horizontal by y, vertical by x).
void CombineFlowsByDataStruct(std::list<nsPDFData::CTextBase*>& texts, nsPDFData::CGrid* grid,
                              std::vector<RowPair>& rowPairs, std::vector<nsPDFData::CLayout>& separators);

// a becomes every intersection of one of its gaps with one of b's that is wider than 0, in a-major
// order. Without keepEnds only b's inner gaps (all but the first and the last) take part, and a b of
// fewer than 3 gaps leaves a empty.
void CombineBlockDistancesVert(std::vector<nsPDFData::CLayout>& a, const std::vector<nsPDFData::CLayout>& b,
                               bool keepEnds);

// out becomes every intersection of a gap of a with a gap of b that is wider than 0, in a-major order.
void CombineDoubleBlockDistancesVert(std::vector<nsPDFData::CLayout>& out, const std::vector<nsPDFData::CLayout>& a,
                                     const std::vector<nsPDFData::CLayout>& b);

// Appends to out the blocks of band lying strictly between the white spaces w1 and w2 (each may reach
// 0.5 over them); sets found when one is appended and notFirst when such a block is not the band's
// first. The flags are only ever set. Blocks left of w1 are passed over, the first block reaching
// past w2 ends the walk.
void GetBlocksBetweenWhitespaces(const nsPDFData::CLayout& w1, const nsPDFData::CLayout& w2,
                                 std::vector<nsPDFData::CTextLine*>& out, const nsPDFData::CTextLine* band,
                                 bool& notFirst, bool& found);

// Whether the text of blocks b continues that of blocks a: both non-empty, one of the found flags
// set, and the largest text sequence in a plus 1 is the smallest in b. Blocks without words have no
// sequence and never continue anything.
bool CanMergeBlocks(const std::vector<nsPDFData::CTextLine*>& a, const std::vector<nsPDFData::CTextLine*>& b,
                    bool foundA, bool foundB);

// Whether the block holds a wrapped text line: two consecutive lines overlapping vertically by less
// than half the smaller height, the text of the upper running on into the lower.
bool NeedMergeBlockLines(const nsPDFData::CTextLine* block);

// Separators sorted by x, each narrowed to its intersection with the separators that overlap it by
// more than 1 (those are dropped); the ones still wider than 1 are returned in x order.
std::vector<nsPDFData::CLayout> MergeColumnSeparators(std::vector<nsPDFData::CLayout> separators);

// Height of the first line of the band's first block that holds a line; the band's own height when
// none does. 0 for null.
float GetFlowLineHeight(const nsPDFData::CTextLine* band);

// ---- Shared with the minimum-divide method -------------------------------------------------------

// The flows of the list, in list order, that have at least one block with a rectangle.
std::vector<nsPDFData::CTextLine*> TableBands(const std::list<nsPDFData::CTextBase*>& texts);

// The band's blocks with a rectangle, in child order (x order after DivideTextBlock).
std::vector<nsPDFData::CTextLine*> BandBlocks(const nsPDFData::CTextLine* band);

// Row gaps of one band: from area x - 1000 to the first block, between blocks that do not touch or
// overlap, and from the last block to the area's right edge + 1000.
std::vector<nsPDFData::CLayout> RowGapsOfBand(const nsPDFData::CTextLine* band, const nsPDFData::CLayout& area);

// The stretches of the area's x range empty in every band's row gaps.
std::vector<nsPDFData::CLayout> CommonSeparators(const std::vector<std::vector<nsPDFData::CLayout>>& rowGaps,
                                                 const nsPDFData::CLayout& area);

// The row pair of upper and lower.
RowPair MakeRowPair(const nsPDFData::CTextLine* upper, const nsPDFData::CTextLine* lower);

// Positions of a line list in list order (y of horizontal, x of vertical rule rectangles), a position
// lying within 4 of the line before it (collected or not, the first compared with -100) left out.
std::vector<float> LinePositions(const std::list<nsPDFData::CLineObject*>& lines, bool bHorizontal);

// The first of sortedPositions strictly inside (lo, hi), scanning in order and stopping past hi.
bool FindPositionBetween(const std::vector<float>& sortedPositions, float lo, float hi, float& found);

// Makes the lines of one list lying within 4 of at into one line: the survivor (the first border
// among them, else the first of them in list order) gets the rule rectangle survivorRule; the others
// are removed from the area and destroyed, except border lines, which stay. The list must be sorted
// by position. Does nothing when no line lies within 4.
void KeepOneLineNear(nsPDFData::CGrid* grid, bool bHorizontal, float at, const nsPDFData::CLayout& survivorRule);

// True when line is one of the grid's four border lines.
bool IsBorderLine(const nsPDFData::CGrid* grid, const nsPDFData::CLineObject* line);

}  // namespace nsAnalysis
