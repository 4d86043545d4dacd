#pragma once
// Text of the cells of a table built in a table area: the test that a candidate table holds text in
// its cells, the choice of the area text each cell takes (cutting a text line at a cell's right
// edge), the clean-up of duplicated or split text inside a cell, the cell content every writer
// reads, and the removal of the moved text from the page's text tree.
//
// Ownership, which is what all of this is about:
// - The area text list holds CTextLineCopy flows (made by GetTableAreaText) whose line copies share
//   the page's words. Nothing in these lists ever frees a word.
// - A word that ends in a cell's content carries text sequence -1 (kSeqInCell); a word found to be
//   a duplicate carries -2 (kSeqDestroy). Both stay linked in the page's text tree until
//   ClearTextsForTable unlinks them: -1 words then belong to the cell content alone (it owns its
//   words), -2 words are freed there, once.
// - So once formatLogicCellText has filled any cell, ClearTextsForTable must run on the page before
//   the page or the table is destroyed; callers that do not move text (the page-view services) must
//   not call formatLogicCellText.
//
// Per table the table pass sorts the area text by y, then for each cell in the order of the table's
// cell vector: getTextForLogicCells, and when it took anything MergeLogicCellWords and
// formatLogicCellText; finally ClearTextsForTable with the area text list.

#include <list>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline constexpr int kSeqInCell = -1;   // the word now belongs to a table cell's content
inline constexpr int kSeqDestroy = -2;  // the word is a duplicate and is freed with the page's cell text

inline constexpr float kCellMostOfTable = 0.7f;   // a cell wider and higher than this share of the table
inline constexpr float kTextMostlyIn = 0.5f;      // share of an element's width and height inside a cell
inline constexpr float kTakeHeightShare = 0.5f;   // a cell takes an element higher inside it than this share
inline constexpr float kTakeWidthShare = 0.1f;    // ... and wider inside it than this share
inline constexpr double kSameLineShare = 0.8;     // duplicate test: vertical overlap above this share
inline constexpr float kPieceMaxOverlap = 10.0f;  // side-by-side pieces overlap less than this
inline constexpr float kPieceOverlapShare = 0.2f; // ... and less than this share of the narrower
inline constexpr float kContentLineShare = 0.4f;  // elements overlapping at least this share form one line

// -1 when the cell is wider and higher than 0.7 of the table; 1 when some element of texts (sorted
// by y) lies more than half of its width and height inside the cell; else 0. A null table or cell,
// or a cell outside the table's boundaries, gives 0.
int foundTextForLogicCell(const std::list<nsPDFData::CTextBase*>& texts, const nsPDFData::CLogicTable* table,
                          const nsPDFData::CLogicUnitCell* cell);

// Moves the elements of texts (sorted by y) that belong to the cell into cellTexts (appended), cutting
// an element that runs on past the cell's right edge; the rest of a cut element stays in texts.
// Returns the cell rectangle, or EmptyRect() (and takes nothing) for a cell outside the table.
nsPDFData::CLayout getTextForLogicCells(std::list<nsPDFData::CTextBase*>& texts,
                                        std::list<nsPDFData::CTextBase*>& cellTexts,
                                        const nsPDFData::CLogicTable* table, const nsPDFData::CLogicUnitCell* cell);

// The element has exactly one block and some word of its lines has its middle (x + width / 2) at or
// left of the rectangle's right edge.
bool HasTextWordIn(const nsPDFData::CLayout& rect, const nsPDFData::CTextBase* text);

// The element has exactly one block and some word of its lines has its middle right of the
// rectangle's right edge.
bool NeedCutTextLine(const nsPDFData::CLayout& rect, const nsPDFData::CTextBase* text);

// Takes from each line of the element's block its leading words up to the first word whose middle
// lies right of the rectangle's right edge, into a new flow copy (sharing the words, owning none).
// Lines of the element left without words are deleted, and its block too when it lost every line.
// Returns the new element with its rectangles recomputed, or null when no word moved (the element
// is then unchanged). The element's own rectangles are not recomputed here.
nsPDFData::CTextBase* CutTextLineForLogicCell(const nsPDFData::CLayout& rect, nsPDFData::CTextBase* text);

// Sorts the cell's elements by their first text sequence and removes duplicates: same text drawn
// twice at the same place is kept once (the dropped words get -2), an element whose text another
// overlapping element contains is discarded, and pieces of one line drawn by consecutive text
// commands are joined. Only elements holding exactly one block with one line are merged, joined or
// discarded, so no line beyond an element's first is ever lost.
void MergeLogicCellWords(std::list<nsPDFData::CTextBase*>& cellTexts);

// Marks every word still in the element -2, takes the words out of it and deletes it. Null is ignored.
void DeleteFlowForLogicCell(nsPDFData::CTextBase* text);

// Builds the cell's content from its elements (consumed, the list ends empty): one line per visual
// line, top to bottom, each line's words in x order; every content word gets -1 and the content owns
// its words. A cell that took nothing keeps a null content.
void formatLogicCellText(nsPDFData::CLogicUnitCell* cell, std::list<nsPDFData::CTextBase*>& cellTexts);

// Gives every word of the line text sequence -1.
void MarkTextLineForTable(nsPDFData::CTextLine* line);

// Gives every word of the content (its lines, at any depth) text sequence -1; when the content holds
// anything, recomputes its rectangles (which orders each line's words by x) and makes it and its
// copied children own their words.
void MarkUnitCellTextWordsForTable(nsPDFData::CTextLine* content);

// Deletes every element and empties the list.
void ClearTexts(std::list<nsPDFData::CTextBase*>& texts);

// Deletes the cell text copies (ClearTexts), then takes every word with a negative text sequence out
// of the page's text tree: -1 words are only unlinked (their cell owns them), other negative ones are
// freed. Lines, blocks and flows that this leaves empty are deleted and unlinked; a top-level element
// that lost words but keeps content gets its rectangles recomputed. Tables in the tree are not entered.
void ClearTextsForTable(std::list<nsPDFData::CTextBase*>& cellTexts, std::list<nsPDFData::CTextBase*>& pageTexts);

}  // namespace nsAnalysis
