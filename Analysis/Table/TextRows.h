#pragma once
// Reshapes the text of a table area into rows and cell groups before the text-based table methods
// look for row and column boundaries.
//
// The text list holds CTextLineCopy trees (flow -> block -> line) of the page text lying in the area;
// the copies share the page's words. Afterwards the tree levels mean:
//   flow (5)  row band: text whose vertical ranges overlap, later split into table rows
//   block (4) cell group: lines of one band overlapping horizontally, blocks in x order
//   line (1)  one text line, lines in y order within their block
// New flows and blocks made here are CTextLineCopy nodes that do not own words. Elements are moved
// by relinking; a node emptied of its content is deleted, and no line is ever dropped.
//
// Only flows take part in the row work and only blocks in the cell-group work: a list element that
// is not a flow, or a band holding something other than blocks of lines, is left as it is, so a
// malformed list loses no text.

#include <list>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Sorts the list by y (stable) and joins each element with the following ones whose vertical range
// overlaps it (intersection height > 0): their blocks move to the end of the band's blocks, the
// band's rectangle grows to the union and the emptied flow is deleted. The callback is not used.
void DivideTextFlow(std::list<nsPDFData::CTextBase*>& texts, GetStringWidthFunc callback = nullptr);

// In every band: sorts the blocks by x (stable) and joins blocks that overlap horizontally
// (intersection width > 0), each block's lines sorted by y; then recomputes the band's rectangles
// bottom up.
void DivideTextBlock(std::list<nsPDFData::CTextBase*>& texts);

// Splits each band into rows where every cell group has a horizontal gap at the same height. The
// by-data variant never splits between two lines of a group whose text runs on (largest sequence of
// the upper plus 1 is the smallest of the lower); the minimum-divide variant examines every pair.
// The list then holds, per band in its previous order, the split rows top to bottom followed by the
// remainder. Bands that hold neither blocks nor words are deleted. The callback measures line heights.
void ReDivideTextFlowByDataStruct(std::list<nsPDFData::CTextBase*>& texts, GetStringWidthFunc callback);
void ReDivideTextFlowMinimunDivide(std::list<nsPDFData::CTextBase*>& texts, GetStringWidthFunc callback);

// Horizontal gaps (y and height; x and width 0) of one block of band, in line order: a top gap from
// band.y + 4 down to the first line when that line starts more than 4 below, the gaps between
// consecutive lines (skipped where the text runs on when byData is set), and a bottom gap from the
// last line down to band bottom - 4 when it ends more than 4 above. Appends to out. Line heights are
// measured (and cached in the words) only for overlapping lines. A block with a child that is not a
// line leaves out unchanged.
void CollectBlockDistancesHori(const nsPDFData::CTextLine* band, nsPDFData::CTextLine* block, bool byData,
                               GetStringWidthFunc callback, std::vector<nsPDFData::CLayout>& out);

// a becomes every intersection of an element of a with an element of b whose height is above 0, in
// a-major order (x and width of the results are those of the intersection).
void CombineBlockDistancesHori(std::vector<nsPDFData::CLayout>& a, const std::vector<nsPDFData::CLayout>& b);

}  // namespace nsAnalysis
