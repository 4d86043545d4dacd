#pragma once
// Tables, their cells and cell attributes, table and image areas (grids), the grid-editing
// selection and page links. Rows and columns are numbered from 1; boundary vectors from 0.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "Common/BaseData/Geometry.h"
#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"

namespace nsPDFData {

// A base cell by 1-based row and column.
class CBaseUnitCellNum {
public:
    CBaseUnitCellNum() = default;
    CBaseUnitCellNum(int32_t row, int32_t col) : m_iRowNum(row), m_iColNum(col) {}

    bool operator==(const CBaseUnitCellNum& o) const { return m_iRowNum == o.m_iRowNum && m_iColNum == o.m_iColNum; }
    bool operator!=(const CBaseUnitCellNum& o) const { return !(*this == o); }

    int32_t m_iRowNum = 0;  // 1-based row
    int32_t m_iColNum = 0;  // 1-based column
};

// The four border rules of a cell, always left, right, top, bottom. A new cell has them cleared.
class CUnitCellBorderAttributes {
public:
    CColor m_leftColor{0.0, 0.0, 0.0, 0.0};    // colour of the left rule, 0..255
    CColor m_rightColor{0.0, 0.0, 0.0, 0.0};   // colour of the right rule
    CColor m_topColor{0.0, 0.0, 0.0, 0.0};     // colour of the top rule
    CColor m_bottomColor{0.0, 0.0, 0.0, 0.0};  // colour of the bottom rule
    int32_t m_iLeftStyle = 0;                  // dash style of the left rule
    int32_t m_iRightStyle = 0;                 // dash style of the right rule
    int32_t m_iTopStyle = 0;                   // dash style of the top rule
    int32_t m_iBottomStyle = 0;                // dash style of the bottom rule
    float m_fLeftWidth = 0.0f;                 // width of the left rule, points
    float m_fRightWidth = 0.0f;                // width of the right rule
    float m_fTopWidth = 0.0f;                  // width of the top rule
    float m_fBottomWidth = 0.0f;               // width of the bottom rule
};

// Fill of a cell.
class CUnitCellFillAttributes {
public:
    CColor m_fillColor{0.0, 0.0, 0.0, 0.0};  // fill colour, 0..255; alpha 0 means no fill
};

// Borders and fill of a cell.
class CUnitCellAttributes {
public:
    CUnitCellBorderAttributes m_borderAttr;  // the four border rules
    CUnitCellFillAttributes m_fillAttr;      // the fill
};

// One table cell, spanning the base cells from m_startCell to m_endCell inclusive.
class CLogicUnitCell {
public:
    CLogicUnitCell() = default;
    // Copies start, end, attributes and link; the content is not copied (null in the copy).
    explicit CLogicUnitCell(const CLogicUnitCell* src);
    ~CLogicUnitCell();
    CLogicUnitCell(const CLogicUnitCell&) = delete;
    CLogicUnitCell& operator=(const CLogicUnitCell&) = delete;

    CTextLine* m_pContent = nullptr;  // the cell's text as a line tree, or null for an empty cell (owned)
    CBaseUnitCellNum m_startCell;     // top-left base cell
    CBaseUnitCellNum m_endCell;       // bottom-right base cell
    CUnitCellAttributes m_attributes; // borders and fill
    CHyperLink m_link;                // link that covers the cell
};

// A table (type 3). Its layout is the table's rectangle; its text lives in its cells.
class CLogicTable : public CTextLine {
public:
    CLogicTable() : CTextLine(emTable) {}
    // Same layout and boundaries, default format values, border thickness 0, and one copy per cell
    // (cells without content).
    explicit CLogicTable(const CLogicTable* src);
    ~CLogicTable() override;
    CLogicTable(const CLogicTable&) = delete;
    CLogicTable& operator=(const CLogicTable&) = delete;

    // Rectangle of the cell spanning start..end: columns [start col - 1] to [end col], rows
    // [start row - 1] to [end row] of the boundary vectors. None unless
    // 1 <= start <= end <= number of rows / columns.
    std::optional<CLayout> GetCellRect(const CBaseUnitCellNum& start, const CBaseUnitCellNum& end) const;
    std::optional<CLayout> GetCellRect(const CLogicUnitCell& cell) const { return GetCellRect(cell.m_startCell, cell.m_endCell); }

    std::vector<float> m_vecRowBounds;      // y of each row boundary, top to bottom (rows + 1 values)
    std::vector<float> m_vecColBounds;      // x of each column boundary, left to right (columns + 1 values)
    std::vector<CLogicUnitCell*> m_vecCells; // the table's cells (owned)
    float m_fBorderThickness = 0.0f;        // thickness of the bottom border added below the table, points
};

// One link annotation of a page as extracted.
class WexelLink {
public:
    CLayout m_layout;              // the link's rectangle on its page
    float m_fDestTop = 0.0f;       // kind 3: smaller y of the destination rectangle
    int32_t m_iKind = -1;          // 1 web address, 2 mail address, 3 page (as CHyperLink)
    int32_t m_iTargetPage = 0;     // kind 3: 1-based target page
    std::wstring m_wstrAddress;    // as in CHyperLink
    int32_t m_iBookmarkId = 0;     // 0 until the first word is bound to a page link
    bool m_bBound = false;         // at least one word was given this link
};

// A table area (kind 1) or image area (kind 2) of a page. Owns its grid lines and its table.
class CGrid {
public:
    CGrid() = default;
    // Copy of the area and its grid lines, border pointers re-pointed into the copy's own lists; no
    // real rules and no table.
    explicit CGrid(const CGrid* src);
    // The same with the given page number and a copy of the source's table (cells without content).
    CGrid(const CGrid* src, int32_t pageNum);
    ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    // Hands the table over to a new owner and leaves the grid without one.
    CLogicTable* TakeLogicTable() {
        CLogicTable* table = m_pLogicTable;
        m_pLogicTable = nullptr;
        return table;
    }

    CLayout m_layout;                            // area rectangle in page points
    int32_t m_pageNum = -1;                      // 1-based page number; -1 not yet placed
    int32_t m_gridType = 1;                      // 1 table area, 2 image area
    std::list<CLineObject*> m_lstHoriLines;      // horizontal grid lines incl. top and bottom borders (owned)
    std::list<CLineObject*> m_lstVertLines;      // vertical grid lines incl. left and right borders (owned)
    std::list<CLineObject*> m_lstRealHoriLines;  // page's horizontal rules inside the area (referenced)
    std::list<CLineObject*> m_lstRealVertLines;  // page's vertical rules inside the area (referenced)
    CLineObject* m_pLeftLine = nullptr;          // left border, in m_lstVertLines, or null
    CLineObject* m_pTopLine = nullptr;           // top border, in m_lstHoriLines, or null
    CLineObject* m_pRightLine = nullptr;         // right border, in m_lstVertLines, or null
    CLineObject* m_pBottomLine = nullptr;        // bottom border, in m_lstHoriLines, or null
    CLogicTable* m_pLogicTable = nullptr;        // table built in the area, or null (owned)
    bool m_bFromTable = false;                   // false for every grid the engine creates; copied
};

// A cell selection in a grid, made by the page view and resolved by grid editing.
class CSelectedCellInfo {
public:
    CBaseUnitCellNum m_startUnitCell{-1, -1};     // top-left base cell; -1 values when outside the table
    CBaseUnitCellNum m_endUnitCell{-1, -1};       // bottom-right base cell; -1 values when outside
    CPoint m_ptStart;                             // where the selection started, page points
    CPoint m_ptEnd;                               // where it ended
    CGrid* m_pGrid = nullptr;                     // grid of the selection (not owned)
    std::vector<CLogicUnitCell*> m_vecLogicCells; // cells the selection covers (not owned)
};

}  // namespace nsPDFData
