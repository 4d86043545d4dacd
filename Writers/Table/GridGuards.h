#pragma once
// Checks the iWork table writers (Pages, Numbers, Keynote) make before they index a table's grid:
// analysis of damaged files and grids drawn by hand can give tables without rows, cells outside
// the grid, and tables wider than the formats' position numbering allows.

#include <vector>

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsWriters {

// The iWork data source numbers positions as if every row were this wide.
constexpr int kIWorkMaxColumns = 256;

// Whether the table has at least one row and one column (two boundaries each way).
bool HasTableGrid(const nsPDFData::CLogicTable& table);

// Whether the cell's start and end lie inside rows x columns (1-based) with the start not after the end.
bool IsCellInsideGrid(const nsPDFData::CLogicUnitCell& cell, int rows, int columns);

// Columns first..last (1-based, inclusive) of one of the side-by-side parts of a wide table.
struct CColumnSlice {
    int first = 1;
    int last = 0;
    int count() const { return last - first + 1; }
};

// The parts of a table of the given width, each at most maxColumns wide, left to right; none for
// a width below 1.
std::vector<CColumnSlice> SliceColumns(int columns, int maxColumns);

}  // namespace nsWriters
