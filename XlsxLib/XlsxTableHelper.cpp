// The base-cell grid of a detected table, shared by the workbook and the CSV walks.
#include "XlsxLib/XlsxTableSheet.h"

std::vector<const nsPDFData::CLogicUnitCell*> CXlsxTableHelper::BaseCellSlots(const nsPDFData::CLogicTable& table,
                                                                              int rows, int cols)
{
    if (rows < 1 || cols < 1) return {};
    std::vector<const nsPDFData::CLogicUnitCell*> slots(static_cast<size_t>(rows) * static_cast<size_t>(cols), nullptr);
    for (const nsPDFData::CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        const auto& s = cell->m_startCell;
        const auto& e = cell->m_endCell;
        if (s.m_iRowNum < 1 || s.m_iColNum < 1 || e.m_iRowNum < s.m_iRowNum || e.m_iColNum < s.m_iColNum ||
            e.m_iRowNum > rows || e.m_iColNum > cols)
            continue;
        // A later cell over the same base cell takes its place.
        for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r)
            for (int c = s.m_iColNum; c <= e.m_iColNum; ++c)
                slots[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)] = cell;
    }
    return slots;
}
