#pragma once
// A page's table as the iWork table writers write it: validated, and cut into side-by-side tables
// when it is wider than the formats' position numbering allows.

#include <vector>

#include "Writers/Table/GridGuards.h"

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsIWork {

// One cell of a table as written: its base-cell range inside the written grid (1-based) and the
// page's cell it comes from.
struct STableViewCell {
    int sr = 1, sc = 1, er = 1, ec = 1;
    const nsPDFData::CLogicUnitCell* cell = nullptr;
    bool withContent = false;  // the cell's text is written here (where the cell starts)
};

// A table as written: a rectangle, its boundaries and its cells.
struct STableView {
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<float> rowBounds;
    std::vector<float> colBounds;
    std::vector<STableViewCell> cells;
};

// The tables to write for a page's table: none when it has fewer than two row or column boundaries;
// cells outside the grid or with a reversed range are left out; a table wider than maxColumns is
// cut into side-by-side tables of at most maxColumns columns (a cell crossing a cut is clipped to
// each part, its text in the part where it starts).
std::vector<STableView> TableViews(const nsPDFData::CLogicTable& table,
                                   int maxColumns = nsWriters::kIWorkMaxColumns);

}  // namespace nsIWork
