/*
 * Builds the DrawingML markup of one table as strings, in a grid of base cells that is filled
 * first and joined last. SetLogicCellStrInVec takes one logical cell at a time, cuts it to the
 * grid, records row heights and stores an a:tc for each base cell it covers; GetTcPrStr supplies
 * the text, borders and fill. GetTableStr then fills whatever is still blank and joins the rows,
 * so it has to come after the cells. Logical cells count rows and columns from 1, the vectors from
 * 0. CTableHelper makes the elements and inserts text at a marker, ">" for attributes and "</" for
 * content.
 */
#include "PptxLib/PptxTable.h"

#include <algorithm>

#include "Common/BaseData/Tables.h"
#include "PptxLib/PptxUnits.h"
#include "PptxLib/SectionWriter.h"
#include "Writers/Table/TableHelper.h"

namespace {

// The cast cannot lose digits, because EmuOf keeps its result inside the 32-bit range.
int Emu32(float points) { return static_cast<int>(PptxWriter::EmuOf(points)); }

// In EMU; this is 1584 points, the largest line width DrawingML allows.
constexpr int kMaxLineWidth = 20116800;

}  // namespace

// Counts below zero become 0, which gives a table without cells. Members initialise in the order
// the class declares them, so m_rows and m_columns are already clamped when the vectors take their
// sizes from them; declaring them later would break that.
CPptxTable::CPptxTable(int rows, int columns)
    : m_rows(rows > 0 ? rows : 0),
      m_columns(columns > 0 ? columns : 0),
      m_vecCellStrs(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns)),
      m_vecRowStrs(static_cast<size_t>(m_rows)),
      m_pTableHelper(std::make_unique<CTableHelper>())
{
}

// Defined here because the header only forward-declares CTableHelper, and the unique_ptr needs the
// full type to delete it.
CPptxTable::~CPptxTable() = default;

std::wstring CPptxTable::GetTblPrStr() const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring pr = h.CreateTableNodeStr(L"a:tblPr");
    // The attributes go in before the style child, while the node has no child tags that the ">"
    // marker could match.
    pr = h.SubNodeInsertNodeStr(pr, h.CreateNodeAttribute(L" firstRow", 1) + h.CreateNodeAttribute(L" bandRow", 1),
                                L">");
    std::wstring style = h.CreateTableNodeStr(L"a:tableStyleId");
    style = h.SubNodeInsertNodeStr(style, L"{2D5ABB26-0587-4C30-8999-92F81FD0307C}", L"</");
    return h.SubNodeInsertNodeStr(pr, style, L"</");
}

// Each width is the distance between two neighbouring boundaries, so a table of N columns needs N
// + 1 of them. Boundaries 0, 72 and 180 give widths of 914400 and 1371600 EMU. With too few
// boundaries the loop ends early and the remaining columns get no a:gridCol.
std::wstring CPptxTable::GetGridColumnWidthStr(std::vector<float> columnBounds) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring cols;
    for (int i = 0; i < m_columns && static_cast<size_t>(i + 1) < columnBounds.size(); ++i) {
        const float w = columnBounds[static_cast<size_t>(i) + 1] - columnBounds[static_cast<size_t>(i)];
        cols += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"a:gridCol"), h.CreateNodeAttribute(L"w", Emu32(w)), L"/");
    }
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"a:tblGrid"), cols, L"</");
}

// Stores the row as an empty a:tr with its height and replaces what was there, so the last cell to
// size a row decides. The index counts from 0, and one outside the table is ignored.
void CPptxTable::SetRowInfoInVec(float height, int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows) return;
    const CTableHelper& h = *m_pTableHelper;
    m_vecRowStrs[static_cast<size_t>(rowIndex)] =
        h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"a:tr "), h.CreateNodeAttribute(L"h", Emu32(height)), L">");
}

// The top row of a merge carries the count and the rows below it only a flag: for a cell over rows
// 2 to 4, row 2 gets rowSpan 3 and rows 3 and 4 get vMerge 1.
std::wstring CPptxTable::GetRowSpanStr(int count, bool firstCell) const
{
    return firstCell ? m_pTableHelper->CreateNodeAttribute(L" rowSpan", count)
                     : m_pTableHelper->CreateNodeAttribute(L" vMerge", 1);
}

// Works like GetRowSpanStr, across columns: the leftmost column gets gridSpan with the count, the
// others hMerge. The covered columns still need their own a:tc.
std::wstring CPptxTable::GetColumnSpanStr(int count, bool firstCell) const
{
    return firstCell ? m_pTableHelper->CreateNodeAttribute(L" gridSpan", count)
                     : m_pTableHelper->CreateNodeAttribute(L" hMerge", 1);
}

std::wstring CPptxTable::GetColumnsBorderPropertiyStr(const std::wstring& name, float width, int style, double r,
                                                      double g, double b, double a) const
{
    // Alpha only decides whether there is a line element at all; its value does not reach the
    // markup.
    if (a == 0.0) return std::wstring();
    const CTableHelper& h = *m_pTableHelper;
    const std::wstring colour =
        h.ConvertRGBColorToWstringForDocx(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
    std::wstring clr = h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"a:srgbClr"), h.CreateNodeAttribute(L"val", colour),
                                              L"/");
    std::wstring fill = h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"a:solidFill"), clr, L"</");
    std::wstring dash = h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"a:prstDash"),
                                               h.CreateNodeAttribute(L"val", h.GetBorderTypeForPPTX(style)), L"/");
    // A negative width becomes 0; half a point gives 6350.
    const int w = std::clamp(Emu32(width), 0, kMaxLineWidth);
    std::wstring line = h.SubNodeInsertNodeStr(h.CreateTableNodeStr(name), h.CreateNodeAttribute(L" w", w), L">");
    // The schema wants the fill before the dash inside a line element.
    return h.SubNodeInsertNodeStr(line, fill + dash, L"</");
}

std::wstring CPptxTable::GetFillColorStr(double r, double g, double b, double a) const
{
    // Besides fully transparent colours, near-white ones are left out too, when all three
    // components are above 225: 230, 230, 230 writes no fill, while 255, 255, 200 does.
    if (a == 0.0 || (r > 225.0 && g > 225.0 && b > 225.0)) return std::wstring();
    const CTableHelper& h = *m_pTableHelper;
    const std::wstring colour =
        h.ConvertRGBColorToWstringForDocx(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
    std::wstring clr = h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"a:srgbClr"), h.CreateNodeAttribute(L"val", colour),
                                              L"/");
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"a:solidFill"), clr, L"</");
}

// Returns the content of one a:tc, with the text body ahead of the properties as the schema
// requires. Only the first cell of a merge shows the paragraphs, so the text appears once, but
// borders and fill are written for covered cells as well.
std::wstring CPptxTable::GetTcPrStr(bool firstCell, const std::wstring& paragraphs, const nsPDFData::CColor& fill,
                                    int leftStyle, int topStyle, int rightStyle, int bottomStyle,
                                    const nsPDFData::CColor& left, const nsPDFData::CColor& top,
                                    const nsPDFData::CColor& right, const nsPDFData::CColor& bottom, float leftWidth,
                                    float topWidth, float rightWidth, float bottomWidth) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring body = h.CreateSubNodeStr(L"a:bodyPr") + h.CreateSubNodeStr(L"a:lstStyle");
    // A cell a merge covers shows nothing but still holds a paragraph, sized as small as an empty
    // cell's so that the renderer's default size cannot make its row taller.
    body += firstCell && !paragraphs.empty()
                ? paragraphs
                : std::wstring(L"<a:p><a:pPr/><a:endParaRPr lang=\"en-US\" sz=\"600\" dirty=\"0\"/></a:p>");
    std::wstring txBody = h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"a:txBody"), body, L"</");

    std::wstring props = h.CreateTableNodeStr(L"a:tcPr ");
    // The zeros are written out because margins left out would take the DrawingML defaults, which
    // are not zero.
    props = h.SubNodeInsertNodeStr(props,
                                   h.CreateNodeAttribute(L"marL", 0) + h.CreateNodeAttribute(L" marR", 0) +
                                       h.CreateNodeAttribute(L" marT", 0) + h.CreateNodeAttribute(L" marB", 0),
                                   L">");
    std::wstring inner;
    // The order is fixed by the schema: left, right, top, bottom, and the fill after the lines.
    inner += GetColumnsBorderPropertiyStr(L"a:lnL", leftWidth, leftStyle, left.r, left.g, left.b, left.a);
    inner += GetColumnsBorderPropertiyStr(L"a:lnR", rightWidth, rightStyle, right.r, right.g, right.b, right.a);
    inner += GetColumnsBorderPropertiyStr(L"a:lnT", topWidth, topStyle, top.r, top.g, top.b, top.a);
    inner += GetColumnsBorderPropertiyStr(L"a:lnB", bottomWidth, bottomStyle, bottom.r, bottom.g, bottom.b, bottom.a);
    inner += GetFillColorStr(fill.r, fill.g, fill.b, fill.a);
    props = h.SubNodeInsertNodeStr(props, inner, L"</");
    return txBody + props;
}

void CPptxTable::SetLogicCellStrInVec(const nsPDFData::CLogicUnitCell* cell, const std::wstring& paragraphs,
                                      int columns, std::vector<float> rowBounds)
{
    // Stored ahead of the checks, so even a call that returns early leaves the boundaries
    // GetTableStr uses for rows without a height.
    m_vecRowBounds = rowBounds;
    if (cell == nullptr || columns != m_columns) return;
    const CTableHelper& h = *m_pTableHelper;
    // A cell reaching outside the grid is cut to it rather than dropped, so its text stays.
    const int sr = std::max(1, cell->m_startCell.m_iRowNum);
    // In a table of 4 columns, a cell from column 3 to 6 ends at 4 and gets a gridSpan of 2. If
    // nothing is left of the column range, the inner loop stores no cell.
    const int sc = std::max(1, cell->m_startCell.m_iColNum);
    const int er = std::min(m_rows, cell->m_endCell.m_iRowNum);
    const int ec = std::min(m_columns, cell->m_endCell.m_iColNum);
    if (er < sr) return;
    bool rowsMerged = false;
    bool columnsMerged = false;
    h.IsMergeCell(rowsMerged, columnsMerged, sr, er, sc, ec);
    const nsPDFData::CUnitCellBorderAttributes& border = cell->m_attributes.m_borderAttr;
    const nsPDFData::CColor& fill = cell->m_attributes.m_fillAttr.m_fillColor;
    for (int r = sr; r <= er; ++r) {
        // Row r lies between boundaries r - 1 and r: with boundaries 0, 20 and 50, row 2 is 30
        // points high. Only cells that start in the first column set heights.
        if (sc == 1 && static_cast<size_t>(r) < rowBounds.size())
            SetRowInfoInVec(rowBounds[static_cast<size_t>(r)] - rowBounds[static_cast<size_t>(r) - 1], r - 1);
        for (int c = sc; c <= ec; ++c) {
            const bool first = h.IsFirstCellInMerge(sr, sc, r, c);
            std::wstring tc = h.CreateTableNodeStr(L"a:tc");
            // Both span attributes have to go in before the content, which brings many more ">"
            // characters with it.
            if (rowsMerged) tc = h.SubNodeInsertNodeStr(tc, GetRowSpanStr(er - sr + 1, r == sr), L">");
            if (columnsMerged) tc = h.SubNodeInsertNodeStr(tc, GetColumnSpanStr(ec - sc + 1, c == sc), L">");
            tc = h.SubNodeInsertNodeStr(
                tc,
                GetTcPrStr(first, paragraphs, fill, border.m_iLeftStyle, border.m_iTopStyle, border.m_iRightStyle,
                           border.m_iBottomStyle, border.m_leftColor, border.m_topColor, border.m_rightColor,
                           border.m_bottomColor, border.m_fLeftWidth, border.m_fTopWidth, border.m_fRightWidth,
                           border.m_fBottomWidth),
                L"</");
            // Base cells lie row after row: row 2, column 3 of a 4-column table is index 1 * 4 + 2
            // = 6.
            std::wstring& slot = m_vecCellStrs[static_cast<size_t>(r - 1) * static_cast<size_t>(m_columns) +
                                               static_cast<size_t>(c - 1)];
            // Where cells overlap, the one recorded first stays.
            if (slot.empty()) slot = tc;
        }
    }
}

std::wstring CPptxTable::GetTableStr(std::vector<float> columnBounds)
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring body = GetTblPrStr();
    body += GetGridColumnWidthStr(columnBounds);
    const nsPDFData::CColor none(0.0, 0.0, 0.0, 0.0);
    for (int e = 0; e < m_rows; ++e) {
        // The reference stays valid while SetRowInfoInVec writes the same element, since the
        // vector is not resized; the row text used below is therefore the new one.
        std::wstring& row = m_vecRowStrs[static_cast<size_t>(e)];
        if (row.empty()) {
            const size_t i = static_cast<size_t>(e);
            // Without both boundaries the row gets height 0 but is still written.
            const float height = i + 1 < m_vecRowBounds.size() ? m_vecRowBounds[i + 1] - m_vecRowBounds[i] : 0.0f;
            SetRowInfoInVec(height, e);
        }
        std::wstring cells;
        for (int c = 0; c < m_columns; ++c) {
            std::wstring& cell = m_vecCellStrs[static_cast<size_t>(e) * static_cast<size_t>(m_columns) +
                                               static_cast<size_t>(c)];
            if (cell.empty()) {
                // A base cell no cell covers still needs its a:tc, or the row would be short.
                cell = h.SubNodeInsertNodeStr(
                    h.CreateTableNodeStr(L"a:tc"),
                    GetTcPrStr(true, PptxWriter::CSectionWriter::EmptyCellParagraph(), none, 0, 0, 0, 0, none, none,
                               none, none, 0.0f, 0.0f, 0.0f, 0.0f),
                    L"</");
            }
            cells += cell;
        }
        body += h.SubNodeInsertNodeStr(row, cells, L"</");
    }
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"a:tbl"), body, L"</");
}
