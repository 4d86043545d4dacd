// The base-cell grid of one detected table: its rows, the cells of every covered base cell with the
// cell's format, merged ranges and the sheet's column widths.
#include <algorithm>

#include "XlsxLib/XlsxTableSheet.h"

// One table is collected in a flat, row-by-row vector of finished cell elements, with table rows
// and columns counted from 1 and rows shifted by the offset into sheet rows. Row records and cells
// are kept apart until GetTableInfoWStr joins them, so either may be filled first. The style
// registry is borrowed, must outlive the object and may grow with each accepted cell. The width
// and merge helpers are static and work only on what the caller passes. A negative size becomes 0,
// which gives a grid that accepts no cell.
CXlsxTableHelper::CXlsxTableHelper(int rowOffset, int rows, int cols, CXlsxStyleFileHelper* styles)
    : m_pStyleHelper(styles), m_rowOffset(rowOffset), m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0))
{
    m_vecCells.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols), std::wstring());
}

// SetLogicCellInVec computes slots without further checks and relies on this test. A range that
// leaves the grid is refused whole, not clipped: with 4 columns, one from column 3 to 5 writes
// nothing.
bool CXlsxTableHelper::IsInGrid(const nsPDFData::CLogicUnitCell& cell) const
{
    const auto& s = cell.m_startCell;
    const auto& e = cell.m_endCell;
    return s.m_iRowNum >= 1 && s.m_iColNum >= 1 && e.m_iRowNum >= s.m_iRowNum && e.m_iColNum >= s.m_iColNum &&
           e.m_iRowNum <= m_rows && e.m_iColNum <= m_cols;
}

bool CXlsxTableHelper::IsMergeCell(const nsPDFData::CLogicUnitCell& cell)
{
    return cell.m_startCell.m_iColNum < cell.m_endCell.m_iColNum || cell.m_startCell.m_iRowNum < cell.m_endCell.m_iRowNum;
}

// Records are appended, so a second call would add rows with the same numbers again.
void CXlsxTableHelper::SetRowInfoInVec(const std::vector<float>& rowBounds)
{
    // Boundaries enclose rows, so n of them give n - 1 records, the first on sheet row m_rowOffset
    // + 1; none or one gives no row.
    for (size_t i = 1; i < rowBounds.size(); ++i) {
        float height = rowBounds[i] - rowBounds[i - 1] + 5.0f;
        // Boundaries 100 and 112 give 17. Boundaries that fall by 5 or more, or are not numbers,
        // end up here.
        if (!(height > 0.0f)) height = 13.0f;
        m_vecRows.push_back(CXlsxSheetCreate::CreateRowInfoWStr(m_rowOffset + static_cast<int>(i), m_cols, height));
    }
}

void CXlsxTableHelper::SetColMaxWidthInVec(std::vector<float>& widths, const std::vector<float>& colBounds)
{
    // Adding 1 to k, rather than taking 1 from the size, keeps an empty list from wrapping round.
    // Widths {50, 80} with boundaries {0, 60, 130, 150} become {60, 80, 20}.
    for (size_t k = 0; k + 1 < colBounds.size(); ++k) {
        const float width = colBounds[k + 1] - colBounds[k];
        if (k >= widths.size())
            widths.push_back(width);
        else
            widths[k] = std::max(widths[k], width);
    }
}

void CXlsxTableHelper::GetColumnStartPosXandEndPosX(float& left, float& right, int first, int last,
                                                    const std::vector<float>& colBounds)
{
    left = right = 0.0f;
    // Column k lies between boundaries k and k + 1, so the last column needs one boundary more. A
    // range that does not fit leaves both edges at 0.
    if (first < 0 || last < first || static_cast<size_t>(last) + 1 >= colBounds.size()) return;
    left = colBounds[static_cast<size_t>(first)];
    right = colBounds[static_cast<size_t>(last) + 1];
}

float CXlsxTableHelper::GetColumnWid(bool, int first, int last, const std::vector<float>& widths)
{
    float sum = 0.0f;
    // The range is cut to the widths present: {60, 80, 20} from 1 to 5 gives 100.
    for (int k = std::max(first, 0); k <= last && static_cast<size_t>(k) < widths.size(); ++k)
        sum += widths[static_cast<size_t>(k)];
    return sum;
}

std::wstring CXlsxTableHelper::GetMergeInfoWStr(bool merged, int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    if (!merged) return std::wstring();
    return CXlsxSheetCreate::CreateMergeInfoWStr(CXlsxSheetCreate::GetCellName(firstColumn, firstRow),
                                                 CXlsxSheetCreate::GetCellName(lastColumn, lastRow));
}

int CXlsxTableHelper::GetLogicCellStyleIndex(const nsPDFData::CLogicUnitCell& cell, bool wrap, int font,
                                             const std::wstring& horizontal, bool retainAttr)
{
    // These stand when attributes are not retained: the thin black frame and no fill. Otherwise
    // both calls below overwrite them.
    int border = 1, fill = 0, index = 0;
    if (retainAttr) {
        m_pStyleHelper->SetBorderInfoWStr(cell.m_attributes.m_borderAttr, border);
        m_pStyleHelper->SetFillElementsWStr(cell.m_attributes.m_fillAttr, fill);
    }
    m_pStyleHelper->SetCellXfsNodeInfoWStr(index, border, fill, L"center", horizontal, wrap, font);
    return index;
}

void CXlsxTableHelper::SetLogicCellInVec(const nsPDFData::CLogicUnitCell& cell, int cols, int64_t sharedIndex,
                                         bool merged, bool wrap, int font, const std::wstring& horizontal,
                                         bool retainAttr, bool isNumber, const std::wstring& numberText)
{
    // The column count is the stride of the vector, so a different one would hit the wrong slots.
    // Refusing before the style lookup also keeps an unwritten cell from registering a format.
    if (!IsInGrid(cell) || cols != m_cols) return;
    const int style = GetLogicCellStyleIndex(cell, wrap, font, horizontal, retainAttr);
    for (int r = cell.m_startCell.m_iRowNum; r <= cell.m_endCell.m_iRowNum; ++r)
        for (int c = cell.m_startCell.m_iColNum; c <= cell.m_endCell.m_iColNum; ++c) {
            // With 4 columns, row 2, column 3 is slot 1 * 4 + 2 = 6. All covered base cells get
            // the same style, so a merged range keeps its border and fill throughout.
            const bool first = r == cell.m_startCell.m_iRowNum && c == cell.m_startCell.m_iColNum;
            // A merged range holds its text in the top left cell only; the others get -1 and are
            // not numbers either. Without merging, each covered cell repeats the text.
            const int64_t value = !merged || first ? sharedIndex : -1;
            // A later cell over the same base cell takes its place.
            m_vecCells[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)] =
                CXlsxSheetCreate::CreateColInfoWStr(m_rowOffset + r, c, style, value, isNumber && value >= 0, numberText);
        }
}

std::wstring CXlsxTableHelper::GetTableInfoWStr(int cols) const
{
    std::wstring out;
    if (cols != m_cols) return out;
    // Both limits count: a row without a record is not written even if its cells are filled, and a
    // record beyond the grid has no slots to read.
    for (size_t i = 0; i < m_vecRows.size() && static_cast<int>(i) < m_rows; ++i) {
        std::wstring cells;
        for (int c = 0; c < cols; ++c) cells += m_vecCells[i * static_cast<size_t>(cols) + static_cast<size_t>(c)];
        out += CXlsxSheetCreate::GetRowAndColInfoWStr(m_vecRows[i], cells);
    }
    return out;
}
