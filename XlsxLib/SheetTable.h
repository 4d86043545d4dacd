#pragma once
// The table the text-position spreadsheet writer rebuilds from where a page's text lies: row and
// column boundaries, one show cell per text candidate and a rows-by-columns grid pointing at them.
// None of these records owns the page text it points at.

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/BaseData/Geometry.h"
#include "Common/BaseData/TextTree.h"
#include "XlsxLib/CellFormat.h"

namespace nsPDFData {

// A grid coordinate, both 1-based.
class CCellNum {
public:
    CCellNum() = default;
    CCellNum(int64_t row, int64_t col) : m_iRowNum(row), m_iColNum(col) {}
    virtual ~CCellNum() = default;

    int64_t m_iRowNum = 0;
    int64_t m_iColNum = 0;
};

// A text cell.
class CShowCell {
public:
    virtual ~CShowCell() = default;

    const CTextBase* m_pText = nullptr;  // a line, a line piece or a text box's block
    CCellNum m_startCell;
    CCellNum m_endCell;                  // always the start: no cell spans
    CCellFmt m_cellFmt;
    CHyperLink m_hyperLink;              // carried along, never written
    // The page table's column left boundary and row boundary at this cell, kept through stacking so
    // that a block cell's line breaks and spaces are measured in page coordinates, never from a stacked
    // table's synthetic positions.
    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
};

// One grid position.
class CExcelCell {
public:
    virtual ~CExcelCell() = default;

    int64_t m_iShowCellIndex = -1;  // 1-based show cell; -1 empty; -2 filler of a stacked table
    bool m_bCovered = false;        // skipped by the worksheet writer; nothing here sets it
};

// A candidate while rows and columns are found.
class CSortCell {
public:
    virtual ~CSortCell() = default;

    const CTextBase* m_pText = nullptr;
    int64_t m_iRowNum = 0;
    int64_t m_iColNum = 0;
    int m_bSortByRight = 0;  // 0 ordered by bottom edge, else by right edge
    int m_bAloneInRow = 1;
};

class CTable {
public:
    CTable() = default;
    virtual ~CTable() = default;
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    bool Empty() const { return m_vecShowCells.empty(); }

    std::vector<float> m_vecRowPos;
    std::vector<float> m_vecColPos;
    std::vector<std::unique_ptr<CShowCell>> m_vecShowCells;
    std::vector<std::vector<CExcelCell>> m_vecExcelCells;  // [row][column], every row as long as the columns
};

// An area in which tables are rebuilt; the point lists stay empty.
struct TableGetAttr {
    CLayout m_layout;
    std::vector<CPoint> m_vecPoints1;
    std::vector<CPoint> m_vecPoints2;
};

}  // namespace nsPDFData
