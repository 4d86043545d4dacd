/*
 * Cuts a page's table into column slices and describes each as a table of its own. Every slice
 * keeps all row boundaries, while its column boundaries and cells are narrowed to the slice. The
 * views point at the table's own cells, so the table must outlive them.
 */
#include "Writers/IWork/TableViews.h"

#include <algorithm>

#include "Common/BaseData/Tables.h"

namespace nsIWork {

std::vector<STableView> TableViews(const nsPDFData::CLogicTable& table, int maxColumns)
{
    std::vector<STableView> views;
    if (!nsWriters::HasTableGrid(table)) return views;
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int cols = static_cast<int>(table.m_vecColBounds.size()) - 1;
    for (const nsWriters::CColumnSlice& slice : nsWriters::SliceColumns(cols, maxColumns)) {
        const int first = slice.first;
        const int last = slice.last;
        STableView v;
        v.rowBounds = table.m_vecRowBounds;
        // Slices are 1-based and inclusive, and n columns need n + 1 boundaries: columns 4 to 6
        // take boundaries 3 to 6.
        v.colBounds.assign(table.m_vecColBounds.begin() + (first - 1), table.m_vecColBounds.begin() + last + 1);
        const bool whole = first == 1 && last == cols;
        v.x = whole ? table.m_layout.pos.x : v.colBounds.front();
        v.y = table.m_layout.pos.y;
        v.width = whole ? table.m_layout.siz.sx : 0.0f;
        v.height = table.m_layout.siz.sy;
        for (const nsPDFData::CLogicUnitCell* c : table.m_vecCells) {
            // Cells the grid cannot hold are left out before anything is indexed with them.
            if (c == nullptr || !nsWriters::IsCellInsideGrid(*c, rows, cols)) continue;
            const int sr = c->m_startCell.m_iRowNum, sc = c->m_startCell.m_iColNum;
            const int er = c->m_endCell.m_iRowNum, ec = c->m_endCell.m_iColNum;
            if (ec < first || sc > last) continue;
            STableViewCell cell;
            cell.sr = sr;
            cell.er = er;
            // Clips to the slice and renumbers from 1: a cell over columns 3 to 8 becomes 1 to 3
            // in the slice 4 to 6.
            cell.sc = std::max(sc, first) - first + 1;
            cell.ec = std::min(ec, last) - first + 1;
            cell.cell = c;
            cell.withContent = c->m_pContent != nullptr && sc >= first;
            v.cells.push_back(cell);
        }
        views.push_back(std::move(v));
    }
    return views;
}

}  // namespace nsIWork
