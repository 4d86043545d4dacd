#pragma once
// Table structure of an area by its smallest division: like the by-data method (TableByData.h) but
// without looking for cells whose text runs on. Every text row becomes a table row, every stretch of
// white space running through all rows becomes a column, and the grid lines added always span the
// whole area. Every existing line position stays a boundary of the table, so a rule lying inside one
// row band still divides it.
//
// Working records (vertical gaps, row pairs, separators) and the form of the grid lines added are
// those of TableByData.h. Lines dropped from the area go through RemoveGridLine; border lines are
// never dropped.

#include <list>
#include <vector>

#include "Analysis/Table/TableByData.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// The whole method: tidies the area's lines, splits its text into rows, completes the lines and
// returns the table with its logic cells (the caller owns it), or null when fewer than two row or
// column positions result. The text list is reshaped in place and stays the caller's. An empty text
// list gives a table whose boundaries are the positions of the area's own lines. Null grid: null.
nsPDFData::CLogicTable* BuildTableMinimunDivide(nsPDFData::CGrid* grid, std::list<nsPDFData::CTextBase*>& texts,
                                                nsPDFData::CTextPage* page);

// Row and column evidence of the reshaped text list: a row pair for every two consecutive bands and
// the stretches of the area's x range empty in every band (not merged).
void CombineFlowsMinimunDivide(std::list<nsPDFData::CTextBase*>& texts, const nsPDFData::CLayout& area,
                               std::vector<RowPair>& rowPairs, std::vector<nsPDFData::CLayout>& separators);

// Completes the area's lines from the evidence and returns a new table (no cells yet; the caller
// owns it) whose boundaries are the existing line positions plus the new ones, or null when either
// direction has fewer than two. Sorts the text list by y.
nsPDFData::CLogicTable* DivideBaseCellsMinimunDivide(std::list<nsPDFData::CTextBase*>& texts,
                                                     nsPDFData::CGrid* grid, const std::vector<RowPair>& rowPairs,
                                                     const std::vector<nsPDFData::CLayout>& separators);

}  // namespace nsAnalysis
