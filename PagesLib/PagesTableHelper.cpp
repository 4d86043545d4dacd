/*
 * Collects a table cell by cell and border by border, then writes it as one Pages table element.
 * The cell and border calls fill vectors of finished XML fragments and counts, and GetTableFlagStr
 * joins these with the row and column sizes, so it must come after them. Rows and columns of cells
 * are numbered from 1 in the calls, while the vectors count from 0. One object holds one table, as
 * nothing is reset between calls.
 */
#include "PagesLib/PagesTableHelper.h"

#include "Common/BaseData/Tables.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/TableGridXml.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsPagesWriter {

// A grid has one more line than it has cells in each direction: 3 rows and 4 columns give 12 cell
// slots, 5 vertical lines and 4 horizontal lines. The cast makes the product a size_t, so it is
// not computed in int.
CPagesTableHelper::CPagesTableHelper(int rows, int columns)
    : m_nColumnCount(columns),
      m_nRowCount(rows),
      m_vecRowContentCount(rows, 0),
      m_vecColumnSpannedCount(columns, 0),
      m_vecRowSpannedCount(rows, 0),
      m_vecVerGridlineRuns(columns + 1),
      m_vecVerGridlineRunCount(columns + 1, 0),
      m_vecHorGridlineRuns(rows + 1),
      m_vecHorGridlineRunCount(rows + 1, 0),
      m_vecCellXml(static_cast<size_t>(rows) * columns)
{
}

// Records one cell, merged or not. The end row and column are inclusive, so a plain cell has equal
// start and end.
void CPagesTableHelper::AnalysizeUnitCell(const CPagesTableCellPlace& p, const std::wstring& cellStyleId, bool hasText,
                                          const std::wstring& text, float width, float height)
{
    const bool verMerge = p.endRow > p.startRow;
    const bool horMerge = p.endColumn > p.startColumn;
    if (verMerge || horMerge) {
        // For a merge of rows 1 to 2 and columns 1 to 3, dr is 1 and dc is 2. The columns then get
        // 1, 2 and 2, and the rows 2 and 3; both sum to 5, the six positions less the start.
        const int dr = p.endRow - p.startRow;
        const int dc = p.endColumn - p.startColumn;
        // Each covered position (all but the start) counts once in its row and once in its column.
        for (int c = p.startColumn; c <= p.endColumn; ++c) AddColumnNscCount(c - 1, c == p.startColumn ? dr : dr + 1);
        for (int r = p.startRow; r <= p.endRow; ++r) AddRowNscCount(r - 1, r == p.startRow ? dc : dc + 1);
    }
    SetDataSourceInVec(verMerge, horMerge, hasText, text, width, height, p.startRow, p.endRow, p.startColumn,
                       p.endColumn, cellStyleId);
}

// Takes the place from the logical cell's first and last unit cells and passes it on unchanged, so
// these must also count from 1.
void CPagesTableHelper::AnalysizeUnitCell(const nsPDFData::CLogicUnitCell& cell, const std::wstring& cellStyleId,
                                          bool hasText, const std::wstring& text, float width, float height)
{
    CPagesTableCellPlace place;
    place.startRow = cell.m_startCell.m_iRowNum;
    place.startColumn = cell.m_startCell.m_iColNum;
    place.endRow = cell.m_endCell.m_iRowNum;
    place.endColumn = cell.m_endCell.m_iColNum;
    AnalysizeUnitCell(place, cellStyleId, hasText, text, width, height);
}

// Fills an entry for every position the cell covers, not just its start. The range must lie inside
// the table, and a later cell on the same position replaces the earlier entry.
void CPagesTableHelper::SetDataSourceInVec(bool verMerge, bool horMerge, bool hasText, const std::wstring& text,
                                           float width, float height, int startRow, int endRow, int startColumn,
                                           int endColumn, const std::wstring& cellStyleId)
{
    const bool merged = verMerge || horMerge;
    for (int r = startRow; r <= endRow; ++r)
        for (int c = startColumn; c <= endColumn; ++c) {
            // Only the top left position is the cell itself; the others are entries covered by it.
            const bool first = r == startRow && c == startColumn;
            // Slots run row by row: with 4 columns, row 2 and column 3 land in slot 1 * 4 + 2 = 6.
            // The offsets passed along tell a covered position how far it is from the start.
            m_vecCellXml[static_cast<size_t>(r - 1) * m_nColumnCount + (c - 1)] =
                GetCellInfoStr(merged, first, hasText, width, height, endRow - startRow, endColumn - startColumn,
                               r - startRow, c - startColumn, cellStyleId, GetCTVal(r, c), text);
        }
}

std::wstring CPagesTableHelper::GetCellInfoStr(bool merged, bool first, bool hasText, float width, float height,
                                               int dr, int dc, int rowOffset, int columnOffset,
                                               const std::wstring& cellStyleId, int ct, const std::wstring& text) const
{
    return nsIWork::CellEntry(merged, first, hasText, width, height, dr, dc, rowOffset, columnOffset, cellStyleId, ct,
                              text);
}

// Takes row and column from 1. GetDataSource treats a result of -1 as a sign to leave the sf:ct
// attribute out.
int CPagesTableHelper::GetCTVal(int row, int column) const
{
    return nsIWork::CellCountType(row, column, m_nColumnCount);
}

// A covered position of a merge is sf:s whatever its text; otherwise the text decides between sf:t
// and sf:g.
std::wstring CPagesTableHelper::GetCellNodeNameStr(bool merged, bool first, bool hasText)
{
    if (merged && !first) return L"sf:s";
    return hasText ? L"sf:t" : L"sf:g";
}

std::wstring CPagesTableHelper::GetVectorStyleRefStr(const std::wstring& id, int start, int stop) const
{
    return nsIWork::VectorStyleRef(id, start, stop);
}

// Adds one cell's length of border to a vertical line. The line index counts from 0 at the table's
// edge, but k counts from 1 along the line, so k = 3 covers the stretch from 2 to 3.
void CPagesTableHelper::SetCellBorderVerLineStyleInVec(int k, int line, const std::wstring& id)
{
    // An empty ID means no border here: neither the text nor the count changes, which keeps the
    // two in step.
    if (id.empty()) return;
    m_vecVerGridlineRuns[line] += GetVectorStyleRefStr(id, k - 1, k);
    ++m_vecVerGridlineRunCount[line];
}

// The same for a horizontal line, where k runs along the columns. Each call adds a run of its own,
// even when its neighbour has the same style.
void CPagesTableHelper::SetCellBorderHorLineStyleInVec(int k, int line, const std::wstring& id)
{
    if (id.empty()) return;
    m_vecHorGridlineRuns[line] += GetVectorStyleRefStr(id, k - 1, k);
    ++m_vecHorGridlineRunCount[line];
}

// Runs and counts are parallel lists with one entry for each grid line, so both must have the same
// length.
std::wstring CPagesTableHelper::GetGridlineStyleStr(const std::wstring& name, const std::vector<std::wstring>& runs,
                                                    const std::vector<int>& counts) const
{
    return nsIWork::GridlineStyles(name, runs, counts);
}

// Joins the cell entries in slot order, row by row, and fills the gaps.
std::wstring CPagesTableHelper::GetDataSource() const
{
    std::wstring content;
    for (size_t k = 0; k < m_vecCellXml.size(); ++k) {
        // An empty string marks a slot that no cell has filled.
        if (!m_vecCellXml[k].empty()) {
            content += m_vecCellXml[k];
            continue;
        }
        // Readers place the entries one after another, so a position no cell covers still needs
        // one, or every later cell would shift.
        const int row = static_cast<int>(k) / m_nColumnCount + 1;
        // Reverses the slot calculation of SetDataSourceInVec: with 4 columns, slot 6 gives row 6
        // / 4 + 1 = 2 and column 6 % 4 + 1 = 3.
        const int column = static_cast<int>(k) % m_nColumnCount + 1;
        const int ct = GetCTVal(row, column);
        content += ct == -1 ? m_xml.CreateSubNodeWStr(L"sf:g")
                            : m_xml.GetNodeWithAttriWStr(true, L"sf:g", L"sf:ct", m_xml.ConvertValueToWStrByWStream(ct));
    }
    return m_xml.GetNodeWithContentWStr(L"sf:datasource", content);
}

// Writes the whole table from the collected parts. The frame needs one more column bound than
// columns and one more row bound than rows, since each size is the difference of two neighbours.
std::wstring CPagesTableHelper::GetTableFlagStr(const CPagesTableFrame& frame, int tableNum, int topOrder)
{
    const CXmlHelper& x = m_xml;
    auto fl = [&](float v) { return x.ConvertValueToWStrByWStream(v); };
    auto in = [&](int v) { return x.ConvertValueToWStrByWStream(v); };
    const int R = m_nRowCount, C = m_nColumnCount;

    std::wstring columns;
    for (int c = 0; c < C; ++c) {
        // Bounds of 0, 100 and 250 give column widths of 100 and 150.
        std::wstring a = x.CreateAttriWStr(L"sf:width", fl(frame.columnBounds[c + 1] - frame.columnBounds[c])) +
                         x.CreateAttriWStr(L"sf:nc", in(C));
        // Written only for a column with positions covered by a merge; a count of zero is
        // expressed by leaving the attribute out.
        if (m_vecColumnSpannedCount[c] > 0) a += x.CreateAttriWStr(L"sf:nsc", in(m_vecColumnSpannedCount[c]));
        columns += x.GetNode(true, L"sf:grid-column", a);
    }
    std::wstring columnsEl = nsWriters::Element(L"sf:columns", {{L"sf:count", in(C)}}, columns);

    std::wstring rows;
    for (int r = 0; r < R; ++r) {
        std::wstring a = x.CreateAttriWStr(L"sf:height", fl(frame.rowBounds[r + 1] - frame.rowBounds[r])) +
                         x.CreateAttriWStr(L"sf:nc", in(R));
        if (m_vecRowSpannedCount[r] > 0) a += x.CreateAttriWStr(L"sf:nsc", in(m_vecRowSpannedCount[r]));
        if (m_vecRowContentCount[r] != 0) a += x.CreateAttriWStr(L"sf:ncoc", in(m_vecRowContentCount[r]));
        rows += x.GetNode(true, L"sf:grid-row", a);
    }
    std::wstring rowsEl = nsWriters::Element(L"sf:rows", {{L"sf:count", in(R)}}, rows);

    // Names and values are matched by position, so a new attribute has to go into both arrays at
    // the same place, and the count of 6 below has to grow with them.
    const std::wstring gridNames[] = {L"sf:ocnt", L"sf:numcols", L"sf:numrows", L"sf:hiddennumcols",
                                      L"sf:hiddennumrows", L"sf:ncc"};
    const std::wstring gridValues[] = {in(R * C), in(C), in(R), L"0", L"0", L"true"};
    // The pieces are joined in a fixed order: columns, vertical lines, rows, horizontal lines,
    // cells.
    std::wstring grid = nsWriters::ElementWithAttributeText(
        L"sf:grid", nsWriters::AttributeText(gridNames, gridValues, 6),
        columnsEl +
            GetGridlineStyleStr(L"sf:vertical-gridline-styles", m_vecVerGridlineRuns, m_vecVerGridlineRunCount) +
            rowsEl +
            GetGridlineStyleStr(L"sf:horizontal-gridline-styles", m_vecHorGridlineRuns, m_vecHorGridlineRunCount) +
            GetDataSource());

    // The same reference is used twice, inside the table model and in the drawable's style. It
    // names a style that the document's style sheet has to define.
    const std::wstring styleRef = x.GetNodeWithAttriWStr(true, L"sf:tabular-style-ref", L"sfa:IDREF", L"SFTTableStyle-1");
    const std::wstring modelNames[] = {L"sf:name",           L"sf:id",
                                       L"sf:num-header-rows", L"sf:num-footer-rows",
                                       L"sf:num-header-columns", L"sf:name-is-visible",
                                       L"sf:grouping-enabled", L"sf:header-rows-frozen",
                                       L"sf:header-columns-frozen"};
    // These pair with the nine names above. The table's ID is drawn anew on each call, so writing
    // the same table twice need not give identical text.
    const std::wstring modelValues[] = {L"Unnamed Table", m_xml.GetRandNumWString(), L"0", L"0", L"0",
                                        L"false",         L"false",                  L"false", L"false"};
    std::wstring model = nsWriters::ElementWithAttributeText(
        L"sf:tabular-model", nsWriters::AttributeText(modelNames, modelValues, 9), styleRef + grid);

    // The natural size drops the fraction while the displayed size keeps it: a width of 300.75 is
    // written as 300 and as 300.75.
    std::wstring geometry = nsWriters::Element(
        L"sf:geometry", {},
        nsIWork::GeometryChildren(in(static_cast<int>(frame.width)), in(static_cast<int>(frame.height)),
                                  fl(frame.width), fl(frame.height), fl(frame.x), fl(frame.y)));
    const std::wstring style = x.GetNodeWithContentWStr(L"sf:style", styleRef);

    // Adding the table number to the top order puts a table with a positive number above the
    // drawables counted so far and keeps tables apart: 65535 and table 2 give 65537.
    return nsWriters::Element(L"sf:tabular-info", {{L"sl:order", in(topOrder + tableNum)}}, geometry + style + model);
}

}  // namespace nsPagesWriter
