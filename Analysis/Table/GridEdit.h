#pragma once
// Editing a table area's grid from the page view: adding, moving and deleting grid lines, removing
// a whole inner row or column boundary, resolving a dragged cell selection, and merging or splitting
// the selected cells. The operations change the grid's line lists only (of an existing line, only
// its rule rectangle); the page view rebuilds the grid's table from the lines after each edit.
//
// Positions (boundaries, hit tests, selection ranges) are read from the grid's current table, so
// without a table the line and hit-test operations do nothing or answer -1. Rows and columns are
// numbered from 1; row boundaries Y[0..R] and column boundaries X[0..C]. Every line that leaves a
// grid goes through RemoveGridLine, so no border pointer is left on a freed line.

#include <cstdint>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline constexpr float kGridEditTolerance = 4.0f;  // a line lies on a boundary when closer than this
inline constexpr float kSplitLineThickness = 1.0f; // thickness of a line restored by splitting

// Adds the grid line (x, y, width, height): horizontal when width > 2 (joins the horizontal list,
// re-sorted by y), else vertical (re-sorted by x). Returns the new line (owned by the grid), or null
// when the grid is null or has no table.
nsPDFData::CLineObject* AddGridLine(nsPDFData::CGrid* grid, float x, float y, float width, float height);

// Index 1..R-1 of the first inner row boundary closer than 4 to y, or -1; -1 also when x lies outside
// the table's horizontal extent (edges included) or the grid has no table. Outer edges never match.
int32_t GetHorilizeRowPos(const nsPDFData::CGrid* grid, float x, float y);

// The same for inner column boundaries at x, with y inside the table's vertical extent.
int32_t GetVerticalColPos(const nsPDFData::CGrid* grid, float x, float y);

// Removes and destroys the horizontal lines closer than 4 to inner row boundary index (1..R-1). Other
// indices, or no table, do nothing. The horizontal list is left sorted by y.
void RemoveRow(nsPDFData::CGrid* grid, int32_t index);

// The same for the vertical lines on inner column boundary index (1..C-1); the list sorted by x.
void RemoveColumn(nsPDFData::CGrid* grid, int32_t index);

// Removes one line from the grid and destroys it. Nothing for a null line, a grid without a table,
// or a line the grid does not hold (it is not the grid's to free).
void DeleteGridLine(nsPDFData::CGrid* grid, nsPDFData::CLineObject* line);

// Moves the horizontal lines closer than 4 to row boundary index (0..R, the outer edges included) to
// y. Other indices, or no table, do nothing. The list is sorted by y before the walk, not after.
void MoveHorilizeLine(nsPDFData::CGrid* grid, int32_t index, float y);

// The same for the vertical lines on column boundary index (0..C), moved to x.
void MoveVerticalLine(nsPDFData::CGrid* grid, int32_t index, float x);

// Base cell (row, column) under a point: the first row whose lower boundary is at or below point.y,
// the first column whose right boundary is at or right of point.x. (-1, -1) when the point lies
// below or right of the table, or the table has fewer than 2 boundaries either way.
nsPDFData::CBaseUnitCellNum FindUnitCell(const nsPDFData::CLogicTable* table, const nsPDFData::CPoint& point);

// The first logic cell (in table order) covering base cell (row, column), or null.
nsPDFData::CLogicUnitCell* FindLogicCell(const nsPDFData::CLogicTable* table, int32_t row, int32_t column);

// For every base cell of start..end (as passed in), row by row, widens start and end to its logic
// cell's range and appends the cell to cells unless already there. Base cells outside the table or
// without a logic cell are skipped.
void FindUnitCellsInLogicCells(const nsPDFData::CLogicTable* table, nsPDFData::CBaseUnitCellNum& start,
                               nsPDFData::CBaseUnitCellNum& end, std::vector<nsPDFData::CLogicUnitCell*>& cells);

// Resolves the dragged corners of the selection (in either order) to its top-left and bottom-right
// base cells, widened until every logic cell touched lies wholly inside, and lists those logic cells
// (not owned). A corner outside the table leaves -1 in that cell and the list empty; without a table
// both cells are (-1, -1).
void GetSelectedCells(const nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection);

// Removes (or cuts back to the block's edges) the grid lines inside the selected block, so that the
// next rebuild makes it one cell. Does nothing unless the selection's cells form a valid range of
// the grid's current table (1 <= start <= end <= R, C).
void MergeSelectedCells(nsPDFData::CGrid* grid, const nsPDFData::CSelectedCellInfo* selection);

// Leaves the grid unchanged.
void MergeSelectedRows(nsPDFData::CGrid* grid, const nsPDFData::CSelectedCellInfo* selection);

// Restores grid lines on the selected block's inner base boundaries, joining or extending the pieces
// a merge left at its edges. Same validation as MergeSelectedCells.
void SplitSelectedCells(nsPDFData::CGrid* grid, const nsPDFData::CSelectedCellInfo* selection);

}  // namespace nsAnalysis
