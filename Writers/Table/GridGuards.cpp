/*
 * Tests a table's bounds and cell positions before a grid is indexed, and cuts a wide table into
 * column ranges.
 */
#include "Writers/Table/GridGuards.h"

#include "Common/BaseData/Tables.h"

namespace nsWriters {

bool HasTableGrid(const nsPDFData::CLogicTable& table)
{
    return table.m_vecRowBounds.size() >= 2 && table.m_vecColBounds.size() >= 2;
}

bool IsCellInsideGrid(const nsPDFData::CLogicUnitCell& cell, int rows, int columns)
{
    const nsPDFData::CBaseUnitCellNum& s = cell.m_startCell;
    const nsPDFData::CBaseUnitCellNum& e = cell.m_endCell;
    return s.m_iRowNum >= 1 && s.m_iRowNum <= e.m_iRowNum && e.m_iRowNum <= rows && s.m_iColNum >= 1 &&
           s.m_iColNum <= e.m_iColNum && e.m_iColNum <= columns;
}

std::vector<CColumnSlice> SliceColumns(int columns, int maxColumns)
{
    std::vector<CColumnSlice> slices;
    // A step below 1 would keep first from growing and the loop from ending.
    if (maxColumns < 1) return slices;
    for (int first = 1; first <= columns; first += maxColumns) {
        CColumnSlice s;
        s.first = first;
        // The last slice is cut at the table's width: 600 columns at 256 each give 1..256,
        // 257..512 and 513..600.
        s.last = first + maxColumns - 1 < columns ? first + maxColumns - 1 : columns;
        slices.push_back(s);
    }
    return slices;
}

}  // namespace nsWriters
