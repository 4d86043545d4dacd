/*
 * Collects the cells and borders of one table as ready-made markup strings, then joins them into a
 * single sf:tabular-info element. AnalysizeUnitCell turns each cell into one entry per grid
 * position and adds to the row and column counts, while the border setters append style runs per
 * grid line. GetTableFlagStr only reads what has been gathered, so all cells, borders and counts
 * must be in before it is called. Rows and columns of cells count from 1, the vectors from 0.
 */
#include "NumbersLib/NumbersTableHelper.h"

#include <algorithm>

#include "NumbersLib/NumbersTextHelper.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/TableGridXml.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsNumbersWriter {

// Must equal the sfa:ID that GetXmlTableStyleStr gives its sf:tabular-style, or the tables would
// refer to a style that is not there.
const wchar_t kTableStyleId[] = L"sf:tabular-style-new-1";

namespace {

// The tables of a document are numbered clear of the table prototypes' models 1 to 6.
constexpr int kTableIdOffset = 7;

}  // namespace

// Negative sizes become 0. The line vectors have one element more than there are columns or rows,
// because 3 columns have 4 vertical lines, 0 to 3. Members are initialised in the order of their
// declaration, so the two counts must stay declared ahead of the vectors sized from them.
CNumbersTableHelper::CNumbersTableHelper(int rows, int columns)
    : m_iColumnCount(std::max(columns, 0)), m_iRowCount(std::max(rows, 0)), m_vecRowCocCount(m_iRowCount, 0),
      m_vecColumnNscCount(m_iColumnCount, 0), m_vecRowNscCount(m_iRowCount, 0),
      m_vecVerLineStyleRuns(m_iColumnCount + 1), m_vecVerLineRunCount(m_iColumnCount + 1, 0),
      m_vecHorLineStyleRuns(m_iRowCount + 1), m_vecHorLineRunCount(m_iRowCount + 1, 0),
      m_vecCellStr(static_cast<size_t>(m_iRowCount) * static_cast<size_t>(m_iColumnCount))
{
}

// columnIndex counts from 0; an index outside the grid is ignored. The total ends up in the
// column's sf:nsc.
void CNumbersTableHelper::AddColumnNscCount(int columnIndex, int n)
{
    if (columnIndex >= 0 && columnIndex < m_iColumnCount) m_vecColumnNscCount[columnIndex] += n;
}

void CNumbersTableHelper::AddRowNscCount(int rowIndex, int n)
{
    if (rowIndex >= 0 && rowIndex < m_iRowCount) m_vecRowNscCount[rowIndex] += n;
}

// Feeds the row's sf:ncoc, which is left out while the count is 0.
void CNumbersTableHelper::AddRowCocCount(int rowIndex)
{
    if (rowIndex >= 0 && rowIndex < m_iRowCount) ++m_vecRowCocCount[rowIndex];
}

void CNumbersTableHelper::SetCellBorderVerLineStyleInVec(int row, int line, const std::wstring& styleId)
{
    if (styleId.empty() || line < 0 || line > m_iColumnCount) return;
    m_vecVerLineStyleRuns[line] += nsIWork::VectorStyleRef(styleId, row - 1, row);
    ++m_vecVerLineRunCount[line];
}

void CNumbersTableHelper::SetCellBorderHorLineStyleInVec(int column, int line, const std::wstring& styleId)
{
    if (styleId.empty() || line < 0 || line > m_iRowCount) return;
    m_vecHorLineStyleRuns[line] += nsIWork::VectorStyleRef(styleId, column - 1, column);
    ++m_vecHorLineRunCount[line];
}

std::wstring CNumbersTableHelper::GetCellInfoStr(bool merged, bool first, bool hasContent, float width, float height,
                                                 int dr, int dc, int rowOffset, int columnOffset,
                                                 const std::wstring& cellStyleId, int ct, const std::wstring& content,
                                                 bool isNumber) const
{
    // Only a number with content, in a single cell or at the top left of a merged one, is written
    // here. Covered positions, empty cells and text go to the shared iWork entry builder.
    if (!(hasContent && isNumber && (!merged || first)))
        return nsIWork::CellEntry(merged, first, hasContent, width, height, dr, dc, rowOffset, columnOffset,
                                  cellStyleId, ct, content);
    std::wstring attrs = m_xml.CreateAttriWStr(L"sf:s", cellStyleId);
    // dr and dc count the extra rows and columns, so a cell over rows 2 to 4 has dr 2 and a
    // row-span of 3. A span of one is not written.
    if (merged && dr > 0) attrs += m_xml.CreateAttriWStr(L"sf:row-span", m_xml.ConvertValueToWStrByWStream(dr + 1));
    if (merged && dc > 0) attrs += m_xml.CreateAttriWStr(L"sf:col-span", m_xml.ConvertValueToWStrByWStream(dc + 1));
    attrs += m_xml.CreateAttriWStr(L"sf:f", L"0") + m_xml.CreateAttriWStr(L"sf:v", content);
    if (ct != -1) attrs += m_xml.CreateAttriWStr(L"sf:ct", m_xml.ConvertValueToWStrByWStream(ct));
    return m_xml.GetNode(true, L"sf:n", attrs);
}

// Bounds are inclusive and count from 1. A later cell that covers the same position replaces the
// entry of the earlier one, but the counts of both remain added.
void CNumbersTableHelper::AnalysizeUnitCell(const nsIWork::STableViewCell& cell, const std::wstring& cellStyleId,
                                            bool hasContent, const std::wstring& content, float width, float height,
                                            bool isNumber)
{
    const int r0 = cell.sr, r1 = cell.er, c0 = cell.sc, c1 = cell.ec;
    // The view holds only cells inside the grid; anything else is passed over, never indexed.
    if (r0 < 1 || c0 < 1 || r1 < r0 || c1 < c0 || r1 > m_iRowCount || c1 > m_iColumnCount) return;
    const int dr = r1 - r0, dc = c1 - c0;
    const bool merged = dr > 0 || dc > 0;
    if (merged) {
        // Each column and row counts the positions hidden by the merge, which is all of them but
        // the top left. For rows 2 to 3 and columns 1 to 3, dr is 1 and dc is 2: the columns get
        // 1, 2 and 2, the rows 2 and 3, and both add up to 5 of the 6 positions.
        AddColumnNscCount(c0 - 1, dr);
        for (int c = c0 + 1; c <= c1; ++c) AddColumnNscCount(c - 1, dr + 1);
        AddRowNscCount(r0 - 1, dc);
        for (int r = r0 + 1; r <= r1; ++r) AddRowNscCount(r - 1, dc + 1);
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const bool first = r == r0 && c == c0;
            // Stored row by row: with 4 columns, row 2 and column 3 land at 1 * 4 + 2 = 6.
            // GetTableFlagStr reads with the same formula.
            m_vecCellStr[static_cast<size_t>(r - 1) * m_iColumnCount + (c - 1)] =
                GetCellInfoStr(merged, first, hasContent, width, height, dr, dc, r - r0, c - c0, cellStyleId,
                               nsIWork::CellCountType(r, c, m_iColumnCount), content, isNumber);
        }
    }
}

std::wstring CNumbersTableHelper::GetOneColumnOrRowInfoStr(bool column, float size, int nc, int nsc, int ncoc) const
{
    const CXmlHelper& x = m_xml;
    const std::wstring s = x.ConvertValueToWStrByWStream(size);
    std::wstring attrs;
    if (column)
        attrs = x.CreateAttriWStr(L"sf:width", s) + x.CreateAttriWStr(L"sf:preferred-width", s) +
                x.CreateAttriWStr(L"sf:fitting-width", L"0");
    else
        attrs = x.CreateAttriWStr(L"sf:height", s) + x.CreateAttriWStr(L"sf:fitting-height", s);
    attrs += x.CreateAttriWStr(L"sf:nc", x.ConvertValueToWStrByWStream(nc));
    // Zero counts are left out, and sf:ncoc is written for rows only.
    if (nsc > 0) attrs += x.CreateAttriWStr(L"sf:nsc", x.ConvertValueToWStrByWStream(nsc));
    if (!column && ncoc != 0) attrs += x.CreateAttriWStr(L"sf:ncoc", x.ConvertValueToWStrByWStream(ncoc));
    return x.GetNode(true, column ? L"sf:grid-column" : L"sf:grid-row", attrs);
}

std::wstring CNumbersTableHelper::GetTableFlagStr(const nsIWork::STableView& table, int tableNumber,
                                                  int geometryNumber, float pageOffset, bool stacking, float stackY)
{
    CXmlHelper& x = m_xml;
    auto num = [&](int v) { return x.ConvertValueToWStrByWStream(v); };
    auto flt = [&](float v) { return x.ConvertValueToWStrByWStream(v); };

    std::wstring columns;
    float columnSum = 0.0f;
    // n columns need n + 1 bounds; the second condition stops the loop early if there are fewer.
    // Bounds 0, 50 and 120 give widths 50 and 70 and a sum of 120.
    for (int i = 0; i < m_iColumnCount && i + 1 < static_cast<int>(table.colBounds.size()); ++i) {
        const float w = table.colBounds[i + 1] - table.colBounds[i];
        columns += GetOneColumnOrRowInfoStr(true, w, m_iColumnCount, m_vecColumnNscCount[i], 0);
        columnSum += w;
    }
    std::wstring rows;
    float rowSum = 0.0f;
    for (int i = 0; i < m_iRowCount && i + 1 < static_cast<int>(table.rowBounds.size()); ++i) {
        const float h = table.rowBounds[i + 1] - table.rowBounds[i];
        rows += GetOneColumnOrRowInfoStr(false, h, m_iRowCount, m_vecRowNscCount[i], m_vecRowCocCount[i]);
        rowSum += h;
    }
    auto wrap = [&](const wchar_t* name, int count, const std::wstring& children) {
        return nsWriters::Element(name, {{L"sf:count", num(count)}}, children);
    };

    std::wstring entries;
    for (int r = 1; r <= m_iRowCount; ++r) {
        for (int c = 1; c <= m_iColumnCount; ++c) {
            const std::wstring& e = m_vecCellStr[static_cast<size_t>(r - 1) * m_iColumnCount + (c - 1)];
            // Readers place entries by a running position: a missing one would move every later cell.
            entries += e.empty() ? GetCellInfoStr(false, true, false, 0, 0, 0, 0, 0, 0, L"sf:cell-style-2",
                                                  nsIWork::CellCountType(r, c, m_iColumnCount), L"", false)
                                 : e;
        }
    }
    // Table 1 gets 8 in its data source, grid and model ids, while the sf:tabular-info id keeps
    // the plain tableNumber.
    const std::wstring ident = num(tableNumber + kTableIdOffset);
    std::wstring dataSource = nsWriters::Element(L"sf:datasource", {{L"sfa:ID", L"sf:datasource-" + ident}}, entries);

    // Names and values pair up by position, and the count 7 is passed by hand, so an added
    // attribute changes all three.
    const std::wstring gridNames[] = {L"sfa:ID",          L"sf:ocnt",           L"sf:numcols", L"sf:numrows",
                                      L"sf:hiddennumcols", L"sf:hiddennumrows", L"sf:ncc"};
    const std::wstring gridValues[] = {L"sf:grid-" + ident, num(m_iColumnCount * m_iRowCount), num(m_iColumnCount),
                                       num(m_iRowCount),    L"0",                               L"0",
                                       L"true"};
    std::wstring grid = nsWriters::ElementWithAttributeText(
        L"sf:grid", nsWriters::AttributeText(gridNames, gridValues, 7),
        wrap(L"sf:columns", m_iColumnCount, columns) +
            nsIWork::GridlineStyles(L"sf:vertical-gridline-styles", m_vecVerLineStyleRuns, m_vecVerLineRunCount) +
            wrap(L"sf:rows", m_iRowCount, rows) +
            nsIWork::GridlineStyles(L"sf:horizontal-gridline-styles", m_vecHorLineStyleRuns, m_vecHorLineRunCount) +
            dataSource);

    // Used twice below, in the model and in the table's own sf:style, so that both name the same
    // style.
    const std::wstring styleRef = x.GetNodeWithAttriWStr(true, L"sf:tabular-style-ref", L"sfa:IDREF", kTableStyleId);
    const std::wstring modelNames[] = {L"sfa:ID",
                                       L"sf:name",
                                       L"sf:id",
                                       L"sf:num-header-rows",
                                       L"sf:num-footer-rows",
                                       L"sf:num-header-columns",
                                       L"sf:name-is-visible",
                                       L"sf:grouping-enabled",
                                       L"sf:header-rows-frozen",
                                       L"sf:header-columns-frozen"};
    const std::wstring modelValues[] = {L"sf:tabular-model-" + ident, L"Unnamed Table", x.GetRandNumWString(),
                                        L"0", L"0", L"0", L"false", L"false", L"false", L"false"};
    std::wstring model = nsWriters::ElementWithAttributeText(
        L"sf:tabular-model", nsWriters::AttributeText(modelNames, modelValues, 10), styleRef + grid);

    const float px = stacking ? 0.0f : table.x;
    const float py = stacking ? stackY : table.y + pageOffset;
    // The frame is never smaller than its grid: a table width of 100 with columns adding up to 120
    // gives 120.
    const float width = std::max(table.width, columnSum);
    const float height = std::max(table.height, rowSum);
    std::wstring geometry =
        nsWriters::Element(L"sf:geometry", {{L"sfa:ID", L"sf:geometry-" + num(geometryNumber)}},
                           nsIWork::GeometryChildren(num(NumbersTruncated(width)), num(NumbersTruncated(height)),
                                                     flt(width), flt(height), flt(px), flt(py)));

    return nsWriters::Element(L"sf:tabular-info", {{L"sfa:ID", L"sf:tabular-info-" + num(tableNumber)}},
                              geometry + x.GetNodeWithContentWStr(L"sf:style", styleRef) + model);
}

}  // namespace nsNumbersWriter
