/*
 * Turns a page's table into a flat grid. BuildTableGrid derives sizes from the boundary arrays,
 * checks each cell's position, copies geometry, borders and fill into cells, and writes that
 * entry's index into the slots it covers. cellAt follows such an index back and startsAt builds on
 * cellAt, so cells and slots have to stay in step. The source pointers are borrowed from the
 * table, so its cells must outlive their use.
 */
#include "Writers/Table/TableGrid.h"

#include <algorithm>

#include "Common/BaseData/Tables.h"
#include "Writers/Table/TableHelper.h"

namespace nsWriters {
namespace {

CGridBorder BorderOf(const CTableHelper& helper, const nsPDFData::CColor& color, int style, float width)
{
    CGridBorder b;
    // Written as a comparison so that a NaN width also becomes 0.
    b.width = width > 0.0f ? width : 0.0f;
    b.style = style;
    b.alpha = color.a;
    b.color = helper.ConvertRGBColorToWstringForDocx(static_cast<float>(color.r), static_cast<float>(color.g),
                                                     static_cast<float>(color.b));
    return b;
}

}  // namespace

const CGridCell* CTableGrid::cellAt(int row, int column) const
{
    if (row < 1 || row > rows || column < 1 || column > columns) return nullptr;
    // With 4 columns, row 2, column 3 is slot 1 * 4 + 2 = 6. The cast to size_t comes before the
    // multiplication so that a big grid cannot overflow int.
    const int index = slots[static_cast<size_t>(row - 1) * columns + (column - 1)];
    return index < 0 ? nullptr : &cells[static_cast<size_t>(index)];
}

bool CTableGrid::startsAt(int row, int column) const
{
    // A cell whose first slot was taken by a later cell starts nowhere, even if it still covers
    // other slots.
    const CGridCell* cell = cellAt(row, column);
    return cell != nullptr && cell->row == row && cell->column == column;
}

CTableGrid BuildTableGrid(const nsPDFData::CLogicTable& table)
{
    CTableGrid grid;
    // n boundaries enclose n - 1 columns; an empty list gives -1, which the test below turns into
    // an empty grid.
    const int columns = static_cast<int>(table.m_vecColBounds.size()) - 1;
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    if (columns < 1 || rows < 1) return grid;
    grid.rows = rows;
    grid.columns = columns;
    for (int c = 0; c < columns; ++c)
        grid.columnWidths.push_back(std::max(0.0f, table.m_vecColBounds[c + 1] - table.m_vecColBounds[c]));
    for (int r = 0; r < rows; ++r)
        grid.rowHeights.push_back(std::max(0.0f, table.m_vecRowBounds[r + 1] - table.m_vecRowBounds[r]));
    grid.slots.assign(static_cast<size_t>(rows) * columns, -1);

    const CTableHelper helper;
    for (const nsPDFData::CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        const int sRow = cell->m_startCell.m_iRowNum, sCol = cell->m_startCell.m_iColNum;
        const int eRow = cell->m_endCell.m_iRowNum, eCol = cell->m_endCell.m_iColNum;
        if (!(sRow >= 1 && sRow <= eRow && eRow <= rows && sCol >= 1 && sCol <= eCol && eCol <= columns)) {
            ++grid.cellsLeftOut;
            continue;
        }
        CGridCell g;
        g.row = sRow;
        g.column = sCol;
        g.rowSpan = eRow - sRow + 1;
        g.columnSpan = eCol - sCol + 1;
        helper.IsMergeCell(g.rowsMerged, g.columnsMerged, sRow, eRow, sCol, eCol);
        // Boundary i, counted from 0, closes column i and opens column i + 1, so a cell over
        // columns 2..3 is m_vecColBounds[3] - m_vecColBounds[1] wide.
        g.width = std::max(0.0f, table.m_vecColBounds[eCol] - table.m_vecColBounds[sCol - 1]);
        g.height = std::max(0.0f, table.m_vecRowBounds[eRow] - table.m_vecRowBounds[sRow - 1]);
        const nsPDFData::CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
        g.left = BorderOf(helper, b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth);
        g.top = BorderOf(helper, b.m_topColor, b.m_iTopStyle, b.m_fTopWidth);
        g.right = BorderOf(helper, b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth);
        g.bottom = BorderOf(helper, b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth);
        const nsPDFData::CColor& f = cell->m_attributes.m_fillAttr.m_fillColor;
        g.fillAlpha = f.a;
        g.fillColor = helper.ConvertRGBColorToWstringForDocx(static_cast<float>(f.r), static_cast<float>(f.g),
                                                             static_cast<float>(f.b));
        g.source = cell;
        // Taken before the push_back, so it is the position g is about to get.
        const int index = static_cast<int>(grid.cells.size());
        grid.cells.push_back(std::move(g));
        for (int r = sRow; r <= eRow; ++r)
            for (int c = sCol; c <= eCol; ++c) grid.slots[static_cast<size_t>(r - 1) * columns + (c - 1)] = index;
    }
    return grid;
}

}  // namespace nsWriters
