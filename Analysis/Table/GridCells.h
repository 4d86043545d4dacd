#pragma once
// Table structure from a table area's grid lines: tidying dangling inner lines, row and column
// boundaries from line positions (a new CLogicTable of base cells), and logic cells grouped from
// base cells wherever no boundary line separates them inside a cell, which is how spanning cells
// are found. Building a table by border is BuildTableLines, DivideBaseCellsByBorder and
// DivideLogicCells (BuildTableByBorder); rebuilding after the grid was edited skips the tidying.
//
// A grid line's position is its rule rectangle. The list a line sits in decides its direction.
// Rows and columns are numbered from 1; the boundary vectors from 0 (R + 1 row and C + 1 column
// boundaries for R x C base cells).

#include <cstdint>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline constexpr float kGridAnchorTolerance = 5.0f;   // an inner line's end meets a perpendicular line
inline constexpr float kMinDanglingLength = 12.0f;    // a line anchored at one end only is deleted when shorter
inline constexpr float kBoundaryMerge = 4.0f;         // positions this close (or closer) give one boundary
inline constexpr float kFirstBoundaryPos = -100.0f;   // previous position before the first line
inline constexpr float kCrossingMargin = 4.0f;        // a middle line must reach this far into the span
inline constexpr float kMinSeparatingLength = 6.0f;   // middle lines this long or shorter never separate

// Base cells already taken by a logic cell: used[row - 1][col - 1].
using BaseCellUse = std::vector<std::vector<bool>>;

// Tidies the inner lines in place: a line anchored at neither end, or at one end and shorter than
// 12, is removed (RemoveGridLine); a line anchored at one end only and at least 12 long keeps its
// place and its open end is closed by a new perpendicular grid line. Walks stop at the bottom and
// right borders (the whole list when a border pointer is null). Leaves the horizontal list sorted by
// y and the vertical list by x.
void BuildTableLines(nsPDFData::CGrid* grid);

// New table (caller owns it) with the row and column boundaries of the grid's lines and the
// rectangle they span, without cells; sorts the grid's line lists first. Null when the grid is null
// or its lines give fewer than 2 boundaries in either direction (no cell could be formed).
nsPDFData::CLogicTable* DivideBaseCellsByBorder(nsPDFData::CGrid* grid);

// Appends the table's logic cells in row-major order of their start cells, every base cell in
// exactly one of them; sorts the grid's line lists first. Expects a table without cells; does
// nothing when the table has no base cell.
void DivideLogicCells(nsPDFData::CLogicTable* table, nsPDFData::CGrid* grid);

// Appends one logic cell starting at base cell (row, col), grown down over the rows whose
// separating line is missing in the start column, then right over the unused columns whose
// separating line is missing over those rows, and marks its base cells used. Returns the cell, or
// null (nothing changed) when the start is out of range or already used, or used does not have the
// table's R x C shape. The grid's lists must be sorted (horizontal by y, vertical by x).
nsPDFData::CLogicUnitCell* DivideLogicCellFromBaseCell(nsPDFData::CLogicTable* table, BaseCellUse& used,
                                                       int32_t row, int32_t col, const nsPDFData::CGrid* grid);

// True when the rows whose middles are top and bottom belong together over the column span
// left..right: some horizontal line lies in [top, bottom], and none of those longer than 6 reaches
// more than 4 into the span. The horizontal list must be sorted by y.
bool NeedCombineRowByMiddleLines(float top, float bottom, float left, float right, const nsPDFData::CGrid* grid);

// The same for two columns with middles left and right over the row span top..bottom, on the
// vertical lines. The vertical list must be sorted by x.
bool NeedCombineColumnByMiddleLines(float top, float bottom, float left, float right,
                                    const nsPDFData::CGrid* grid);

// BuildTableLines, DivideBaseCellsByBorder and DivideLogicCells: the table of a grid by its border
// lines (caller owns it), or null as DivideBaseCellsByBorder.
nsPDFData::CLogicTable* BuildTableByBorder(nsPDFData::CGrid* grid);

}  // namespace nsAnalysis
