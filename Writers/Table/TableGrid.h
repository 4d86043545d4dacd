#pragma once
// A page's table as a grid every table-writing format only has to serialise: column widths, row
// heights, and per cell its place, spans, merge flags, four borders and fill. The Word, presentation
// and spreadsheet writers read the same grid instead of walking the page model each on their own.
//
// Cells that do not fit the table's bounds are left out and counted, never read out of range.
// Grid slots no cell covers stay free (-1): the format decides how to fill them.

#include <string>
#include <vector>

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsWriters {

struct CGridBorder {
    float width = 0.0f;     // rule width, points
    int style = 0;          // dash code (see CTableHelper's border names)
    double alpha = 0.0;     // 0: no rule
    std::wstring color;     // six upper-case hexadecimal digits
    bool present() const { return alpha > 0.0 && width > 0.0f; }
};

struct CGridCell {
    int row = 0;             // 1-based first row
    int column = 0;          // 1-based first column
    int rowSpan = 1;
    int columnSpan = 1;
    bool rowsMerged = false;     // spans more than one row
    bool columnsMerged = false;  // spans more than one column
    float width = 0.0f;      // points, never negative
    float height = 0.0f;
    CGridBorder left, top, right, bottom;
    double fillAlpha = 0.0;  // 0: no fill
    std::wstring fillColor;  // six upper-case hexadecimal digits
    const nsPDFData::CLogicUnitCell* source = nullptr;  // the page's cell (its content, its link)
};

struct CTableGrid {
    int rows = 0;
    int columns = 0;
    std::vector<float> columnWidths;  // points, never negative
    std::vector<float> rowHeights;
    std::vector<CGridCell> cells;     // in the table's cell order
    std::vector<int> slots;           // rows x columns, row-major: index into cells, or -1
    int cellsLeftOut = 0;             // cells outside the table's bounds

    // The cell covering (row, column), 1-based, or null for a free slot or a place outside.
    const CGridCell* cellAt(int row, int column) const;
    // Whether (row, column) is where that covering cell starts.
    bool startsAt(int row, int column) const;
};

// Builds the grid of a table. A table without rows or columns gives an empty grid. When two cells
// claim one slot, the later one wins that slot (as the Word table does).
CTableGrid BuildTableGrid(const nsPDFData::CLogicTable& table);

}  // namespace nsWriters
