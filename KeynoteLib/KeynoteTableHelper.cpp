/*
 * Collects the parts of one table in vectors and then joins them into a single sf:tabular-info
 * element. Borders, cells and row counts are recorded first, in separate calls; GetTableFlagStr
 * reads the vectors afterwards, so anything recorded later is absent from its result. Rows and
 * columns of cells count from 1 and are shifted down when they index a vector, whereas gridlines
 * count from 0, the outer edge. Base cells are stored row by row, and GetDataSource relies on that
 * order to work out a cell's place.
 */
#include "KeynoteLib/KeynoteTableHelper.h"

#include <algorithm>

#include "Common/BaseData/Tables.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/TableGridXml.h"
#include "Writers/Table/GridGuards.h"

namespace nsKeynoteWriter {

// There is one more gridline than there are columns or rows, since both outer edges count. The
// factors are widened before they are multiplied, so the cell count does not overflow int.
CKeynoteTableHelper::CKeynoteTableHelper(int rows, int cols)
    : m_nCols(cols), m_nRows(rows), m_vecRowCocCount(rows, 0), m_vecColumnNscCount(cols, 0),
      m_vecRowNscCount(rows, 0), m_vecVerLineStyles(cols + 1), m_vecVerLineStyleCount(cols + 1, 0),
      m_vecHorLineStyles(rows + 1), m_vecHorLineStyleCount(rows + 1, 0),
      m_vecCellStrs(static_cast<size_t>(rows) * static_cast<size_t>(cols))
{
}

// Numbers border pieces from 1, row by row: with 4 boundaries per row, boundary 1 of row 2 is 1 *
// 4 + 1 = 5.
int CKeynoteTableHelper::GetVerBorderLineNum(int boundary, int boundaryCount, int row) const
{
    return (row - 1) * boundaryCount + boundary;
}

// The same numbering along horizontal boundaries: with 3 columns, column 1 of boundary 2 is 1 * 3
// + 1 = 4.
int CKeynoteTableHelper::GetHorBorderLineNum(int boundary, int cols, int col) const
{
    return (boundary - 1) * cols + col;
}

std::wstring CKeynoteTableHelper::GetVectorStyleRefStr(const std::wstring& style, int start, int stop) const
{
    return nsIWork::VectorStyleRef(style, start, stop);
}

void CKeynoteTableHelper::SetCellBorderVerLineStyleInVec(int row, int gridline, const std::wstring& style)
{
    if (style.empty() || gridline < 0 || gridline > m_nCols) return;
    m_vecVerLineStyles[gridline] += GetVectorStyleRefStr(style, row - 1, row);
    ++m_vecVerLineStyleCount[gridline];
}

// Here the run lies along the columns, and gridline m_nRows is the bottom edge.
void CKeynoteTableHelper::SetCellBorderHorLineStyleInVec(int col, int gridline, const std::wstring& style)
{
    if (style.empty() || gridline < 0 || gridline > m_nRows) return;
    m_vecHorLineStyles[gridline] += GetVectorStyleRefStr(style, col - 1, col);
    ++m_vecHorLineStyleCount[gridline];
}

// rowIndex counts from 0, unlike the row numbers in the border setters.
void CKeynoteTableHelper::AddRowCocCount(int rowIndex)
{
    if (rowIndex >= 0 && rowIndex < m_nRows) ++m_vecRowCocCount[rowIndex];
}

// Writes an entry for each base cell in the cell's range, not just the first. The range is not
// checked, so it must lie within 1..m_nRows and 1..m_nCols.
void CKeynoteTableHelper::AnalysizeUnitCell(const SKeynoteTableCell& c, const std::wstring& cellStyle,
                                            bool hasContent, const std::wstring& text, float contentWidth,
                                            float contentHeight)
{
    const bool merged = c.sr < c.er || c.sc < c.ec;
    const int dr = c.er - c.sr, dc = c.ec - c.sc;
    if (merged) {
        // Counts the base cells a merge hides, leaving out its first cell. A merge of 2 rows by 3
        // columns adds 1, 2 and 2 to its columns and, in the next loop, 2 and 3 to its rows: 5
        // hidden cells either way.
        for (int col = c.sc; col <= c.ec; ++col) m_vecColumnNscCount[col - 1] += dr + (col != c.sc ? 1 : 0);
        for (int row = c.sr; row <= c.er; ++row) m_vecRowNscCount[row - 1] += dc + (row != c.sr ? 1 : 0);
    }
    for (int r = c.sr; r <= c.er; ++r) {
        for (int col = c.sc; col <= c.ec; ++col) {
            const bool first = r == c.sr && col == c.sc;
            // With 4 columns, row 2 and column 3 land at 1 * 4 + 2 = 6. If two cells cover the
            // same base cell, the later call replaces the entry.
            m_vecCellStrs[static_cast<size_t>(r - 1) * m_nCols + (col - 1)] =
                nsIWork::CellEntry(merged, first, hasContent, contentWidth, contentHeight, dr, dc, r - c.sr, col - c.sc,
                                   cellStyle, nsIWork::CellCountType(r, col, m_nCols), text);
        }
    }
}

std::wstring CKeynoteTableHelper::GetGridlineStyleStr(const wchar_t* element, const std::vector<std::wstring>& styles,
                                                      const std::vector<int>& counts) const
{
    return nsIWork::GridlineStyles(element, styles, counts);
}

std::wstring CKeynoteTableHelper::GetDataSource(int tableNum, int slideIndex) const
{
    std::wstring cells;
    // An empty string marks a base cell that was never recorded. With no columns the vector is
    // empty too, so the division by m_nCols below is not reached.
    for (size_t k = 0; k < m_vecCellStrs.size(); ++k) {
        if (!m_vecCellStrs[k].empty()) {
            cells += m_vecCellStrs[k];
            continue;
        }
        // A base cell no cell covers still needs its entry: the reader places entries one after
        // another, so a missing one would shift the rest of the table.
        const int col = static_cast<int>(k % m_nCols) + 1;
        const int row = static_cast<int>(k / m_nCols) + 1;
        std::wstring attrs = m_xml.CreateAttriWStr(
            L"sf:s", L"SFTCellStyle-" + m_xml.ConvertValueToWStrByWStream(slideIndex) + L"-143");
        // Only the first cell of a row carries sf:ct here: 0 in the first row, and in later rows
        // 257 less the column count, so 253 for 4 columns.
        if (col == 1)
            attrs += m_xml.CreateAttriWStr(L"sf:ct", row == 1 ? L"0" : m_xml.ConvertValueToWStrByWStream(257 - m_nCols));
        cells += m_xml.GetNode(true, L"sf:g", attrs);
    }
    return L"<sf:datasource sfa:ID=\"sf:datasource-" + m_xml.ConvertValueToWStrByWStream(tableNum) + L"\">" + cells +
           L"</sf:datasource>";
}

// The bounds are edges, not sizes, so colBounds needs m_nCols + 1 entries and rowBounds m_nRows +
// 1. Edges at 10 and 60.5 make a column of 50.5.
std::wstring CKeynoteTableHelper::GetTableFlagStr(const SKeynoteTableView& table, int tableNum, int elementNum,
                                                  int slideIndex)
{
    const std::wstring C = m_xml.ConvertValueToWStrByWStream(m_nCols);
    const std::wstring R = m_xml.ConvertValueToWStrByWStream(m_nRows);
    float widthSum = 0.0f, heightSum = 0.0f;
    std::wstring columns;
    for (int c = 1; c <= m_nCols; ++c) {
        const float w = table.colBounds[c] - table.colBounds[c - 1];
        widthSum += w;
        const std::wstring ws = m_xml.ConvertValueToWStrByWStream(w);
        std::wstring attrs = m_xml.CreateAttriWStr(L"sf:width", ws) + m_xml.CreateAttriWStr(L"sf:preferred-width", ws) +
                             m_xml.CreateAttriWStr(L"sf:fitting-width", L"0") + m_xml.CreateAttriWStr(L"sf:nc", C);
        // The attribute is left out when the merges hide nothing in this column.
        if (m_vecColumnNscCount[c - 1] > 0)
            attrs += m_xml.CreateAttriWStr(L"sf:nsc", m_xml.ConvertValueToWStrByWStream(m_vecColumnNscCount[c - 1]));
        columns += m_xml.GetNode(true, L"sf:grid-column", attrs);
    }
    std::wstring rows;
    for (int r = 1; r <= m_nRows; ++r) {
        const float h = table.rowBounds[r] - table.rowBounds[r - 1];
        heightSum += h;
        const std::wstring hs = m_xml.ConvertValueToWStrByWStream(h);
        std::wstring attrs = m_xml.CreateAttriWStr(L"sf:height", hs) + m_xml.CreateAttriWStr(L"sf:fitting-height", hs) +
                             m_xml.CreateAttriWStr(L"sf:nc", R);
        if (m_vecRowNscCount[r - 1] > 0)
            attrs += m_xml.CreateAttriWStr(L"sf:nsc", m_xml.ConvertValueToWStrByWStream(m_vecRowNscCount[r - 1]));
        if (m_vecRowCocCount[r - 1] != 0)
            attrs += m_xml.CreateAttriWStr(L"sf:ncoc", m_xml.ConvertValueToWStrByWStream(m_vecRowCocCount[r - 1]));
        rows += m_xml.GetNode(true, L"sf:grid-row", attrs);
    }
    const std::wstring T = m_xml.ConvertValueToWStrByWStream(tableNum);
    const std::wstring styleId = L"SFTTableStyle-" + m_xml.ConvertValueToWStrByWStream(slideIndex) + L"-15";

    // sf:ocnt is the number of base cells, 12 for 3 columns by 4 rows, and equals the number of
    // slots GetDataSource goes through.
    std::wstring grid = L"<sf:grid sfa:ID=\"sf:grid-" + T + L"\" sf:ocnt=\"" +
                        m_xml.ConvertValueToWStrByWStream(m_nCols * m_nRows) + L"\" sf:numcols=\"" + C +
                        L"\" sf:numrows=\"" + R + L"\" sf:hiddennumcols=\"0\" sf:hiddennumrows=\"0\" sf:ncc=\"true\">";
    grid += L"<sf:columns sf:count=\"" + C + L"\">" + columns + L"</sf:columns>";
    grid += GetGridlineStyleStr(L"sf:vertical-gridline-styles", m_vecVerLineStyles, m_vecVerLineStyleCount);
    grid += L"<sf:rows sf:count=\"" + R + L"\">" + rows + L"</sf:rows>";
    grid += GetGridlineStyleStr(L"sf:horizontal-gridline-styles", m_vecHorLineStyles, m_vecHorLineStyleCount);
    grid += GetDataSource(tableNum, slideIndex);
    grid += L"</sf:grid>";

    std::wstring model = L"<sf:tabular-model sfa:ID=\"sf:tabular-model-" + m_xml.ConvertValueToWStrByWStream(tableNum + 7) +
                         L"\" sf:name=\"Unnamed Table\" sf:id=\"" + m_xml.GetRandNumWString() +
                         L"\" sf:num-header-rows=\"0\" sf:num-footer-rows=\"0\" sf:num-header-columns=\"0\" "
                         L"sf:name-is-visible=\"false\" sf:grouping-enabled=\"false\" sf:header-rows-frozen=\"false\" "
                         L"sf:header-columns-frozen=\"false\">";
    model += m_xml.GetNodeWithAttriWStr(true, L"sf:tabular-style-ref", L"sfa:IDREF", styleId);
    model += grid + L"</sf:tabular-model>";

    // The larger of the stated size and the sum of the parts is taken before conversion to an
    // integer, so the frame is not based on less than its columns or rows need: a width of 200
    // with columns adding up to 204 gives 204.
    const std::wstring w = m_xml.ConvertValueToWStrByWStream(TruncatedInt(std::max(table.width, widthSum)));
    const std::wstring h = m_xml.ConvertValueToWStrByWStream(TruncatedInt(std::max(table.height, heightSum)));
    std::wstring geometry = L"<sf:geometry sf:sizesLocked=\"true\" sfa:ID=\"sf:geometry-" +
                            m_xml.ConvertValueToWStrByWStream(elementNum) + L"\">";
    geometry += nsIWork::GeometryChildren(w, h, w, h, m_xml.ConvertValueToWStrByWStream(TruncatedInt(table.x)),
                                          m_xml.ConvertValueToWStrByWStream(TruncatedInt(table.y)));
    geometry += L"</sf:geometry>";
    const std::wstring style =
        L"<sf:style>" + m_xml.GetNodeWithAttriWStr(true, L"sf:tabular-style-ref", L"sfa:IDREF", styleId) + L"</sf:style>";
    return L"<sf:tabular-info sfa:ID=\"sf:tabular-info-" + T + L"\">" + geometry + style + model + L"</sf:tabular-info>";
}

}  // namespace nsKeynoteWriter
