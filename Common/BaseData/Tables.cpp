#include "Common/BaseData/Tables.h"

#include <cstddef>
#include <initializer_list>

namespace nsPDFData {

CLogicUnitCell::CLogicUnitCell(const CLogicUnitCell* src) {
    if (src == nullptr) {
        return;
    }
    m_startCell = src->m_startCell;
    m_endCell = src->m_endCell;
    m_attributes = src->m_attributes;
    m_link = src->m_link;
    // The content stays with the source: a copied cell starts empty.
}

CLogicUnitCell::~CLogicUnitCell() {
    delete m_pContent;
    m_pContent = nullptr;
}

CLogicTable::CLogicTable(const CLogicTable* src) : CTextLine(emTable) {
    if (src == nullptr) {
        return;
    }
    m_layout = src->m_layout;
    m_vecRowBounds = src->m_vecRowBounds;
    m_vecColBounds = src->m_vecColBounds;
    m_vecCells.reserve(src->m_vecCells.size());
    for (const CLogicUnitCell* cell : src->m_vecCells) {
        m_vecCells.push_back(new CLogicUnitCell(cell));
    }
}

CLogicTable::~CLogicTable() {
    for (CLogicUnitCell* cell : m_vecCells) {
        delete cell;
    }
    m_vecCells.clear();
}

std::optional<CLayout> CLogicTable::GetCellRect(const CBaseUnitCellNum& start, const CBaseUnitCellNum& end) const {
    // n boundaries delimit n - 1 rows (columns); cells are numbered from 1.
    const auto rowCount = static_cast<int64_t>(m_vecRowBounds.size()) - 1;
    const auto colCount = static_cast<int64_t>(m_vecColBounds.size()) - 1;
    if (start.m_iRowNum < 1 || start.m_iColNum < 1 || start.m_iRowNum > end.m_iRowNum ||
        start.m_iColNum > end.m_iColNum || end.m_iRowNum > rowCount || end.m_iColNum > colCount) {
        return std::nullopt;
    }
    const float left = m_vecColBounds[static_cast<size_t>(start.m_iColNum - 1)];
    const float right = m_vecColBounds[static_cast<size_t>(end.m_iColNum)];
    const float top = m_vecRowBounds[static_cast<size_t>(start.m_iRowNum - 1)];
    const float bottom = m_vecRowBounds[static_cast<size_t>(end.m_iRowNum)];
    return CLayout(left, top, right - left, bottom - top);
}

namespace {

// A grid line copy keeps the line's appearance and rule geometry; its path geometry and table
// marks start fresh.
CLineObject* CopyGridLine(const CLineObject* src) {
    auto* line = new CLineObject();
    line->m_strokeColor = src->m_strokeColor;
    line->m_fWidth = src->m_fWidth;
    line->m_bStroked = src->m_bStroked;
    line->m_tableLine = src->m_tableLine;
    return line;
}

// A border of the source and the pointer of the copy that must name its copy.
struct BorderLink {
    const CLineObject* source;
    CLineObject** target;
};

// Copies the lines into dest in order; each border pointer is set to the copy of the line it named
// in the source, and stays null when that line is not in the list.
void CopyLines(const std::list<CLineObject*>& source, std::list<CLineObject*>& dest, BorderLink first,
               BorderLink second) {
    for (const CLineObject* line : source) {
        CLineObject* copy = CopyGridLine(line);
        dest.push_back(copy);
        for (const BorderLink& border : {first, second}) {
            if (border.source != nullptr && border.source == line && *border.target == nullptr) {
                *border.target = copy;
            }
        }
    }
}

}  // namespace

CGrid::CGrid(const CGrid* src) {
    if (src == nullptr) {
        return;
    }
    m_layout = src->m_layout;
    m_pageNum = src->m_pageNum;
    m_gridType = src->m_gridType;
    m_bFromTable = src->m_bFromTable;
    CopyLines(src->m_lstHoriLines, m_lstHoriLines, {src->m_pTopLine, &m_pTopLine},
              {src->m_pBottomLine, &m_pBottomLine});
    CopyLines(src->m_lstVertLines, m_lstVertLines, {src->m_pLeftLine, &m_pLeftLine},
              {src->m_pRightLine, &m_pRightLine});
}

CGrid::CGrid(const CGrid* src, int32_t pageNum) : CGrid(src) {
    m_pageNum = pageNum;
    if (src != nullptr && src->m_pLogicTable != nullptr) {
        m_pLogicTable = new CLogicTable(src->m_pLogicTable);
    }
}

CGrid::~CGrid() {
    for (CLineObject* line : m_lstHoriLines) {
        delete line;
    }
    m_lstHoriLines.clear();
    for (CLineObject* line : m_lstVertLines) {
        delete line;
    }
    m_lstVertLines.clear();
    delete m_pLogicTable;
    m_pLogicTable = nullptr;
    // Real rules belong to the page's graphics.
    m_lstRealHoriLines.clear();
    m_lstRealVertLines.clear();
}

}  // namespace nsPDFData
