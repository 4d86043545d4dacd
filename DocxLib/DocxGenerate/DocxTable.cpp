/*
 * Assembles a Word table in two stages. Placing a cell renders its XML once for each row it covers
 * and stores it in a grid slot at the cell's first column; reading the table then walks the grid
 * row by row, joins the stored texts and fills the gaps. Row texts with their heights are made
 * when the first fitting cell arrives, and without one the result is empty. Both stages need the
 * same column bounds, because cell widths are computed while placing, but the grid and the filler
 * cells while reading.
 */
#include "DocxLib/DocxGenerate/DocxTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Common/BaseData/Tables.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Ooxml/Units.h"

namespace {

// A paragraph that takes no room, for a cell whose content does not end with one.
const wchar_t kClosingParagraph[] =
    L"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p>";
// The paragraph of each later row of a vertically merged cell, and of a filler cell.
const wchar_t kEmptyParagraph[] = L"<w:p><w:pPr /></w:p>";

// Widths and heights the format only takes unsigned: a boundary out of order gives 0, not a
// negative length.
using nsWriters::UnsignedTwips;

// Eighths of a point, truncated; no rule width is negative.
int EighthPoints(float width)
{
    // Written as a negated comparison so that a NaN width also gives 0.
    if (!(width > 0.0f)) return 0;
    const float e = width * 8.0f;
    // Converting a float beyond the int range is undefined, so large values are capped first. A
    // width of 0.5 gives 4, and 0.3 gives 2.4, cut to 2.
    return e >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(e);
}

bool EndsWith(const std::wstring& s, size_t end, const wchar_t* tail)
{
    const size_t n = std::char_traits<wchar_t>::length(tail);
    // The length test comes first because end - n is unsigned and would wrap round for a text
    // shorter than the tail.
    return end >= n && s.compare(end - n, n, tail) == 0;
}

// Word requires a paragraph as the last thing in every cell.
bool EndsWithParagraph(const std::wstring& content)
{
    // Trailing white space is skipped without changing the text, so "</w:p>" followed by a line
    // break still counts as a closing paragraph.
    size_t end = content.size();
    while (end > 0 && (content[end - 1] == L' ' || content[end - 1] == L'\n' || content[end - 1] == L'\t' ||
                       content[end - 1] == L'\r'))
        --end;
    return EndsWith(content, end, L"</w:p>") || EndsWith(content, end, L"<w:p/>") || EndsWith(content, end, L"<w:p />");
}

}  // namespace

// The vectors are sized from the clamped members, not from the arguments, which relies on the
// counts being declared before the vectors in the class. The casts come before the multiplication
// so that the product is not formed in int.
CDocxTable::CDocxTable(int rows, int columns)
    : m_pTableHelper(std::make_unique<CTableHelper>()),
      m_iRows(std::max(0, rows)),
      m_iColumns(std::max(0, columns)),
      m_vecRowStr(static_cast<size_t>(m_iRows)),
      m_vecCellStr(static_cast<size_t>(m_iRows) * static_cast<size_t>(m_iColumns))
{
}

CDocxTable::~CDocxTable() = default;

// Rows and columns count from 1 here. This test is also what keeps SlotAt in range, as that does
// no checking of its own. In a table of 3 rows and 2 columns, (1,1)-(3,2) is accepted, while a
// start row of 0 or an end column of 3 is refused.
bool CDocxTable::AcceptsCell(const nsPDFData::CLogicUnitCell& cell) const
{
    const int sRow = cell.m_startCell.m_iRowNum;
    const int sCol = cell.m_startCell.m_iColNum;
    const int eRow = cell.m_endCell.m_iRowNum;
    const int eCol = cell.m_endCell.m_iColNum;
    return sRow >= 1 && sRow <= eRow && eRow <= m_iRows && sCol >= 1 && sCol <= eCol && eCol <= m_iColumns;
}

void CDocxTable::SetLogicCellStrInVec(const nsPDFData::CLogicUnitCell& cell, std::wstring content,
                                      const std::vector<float>& columnBounds, const std::vector<float>& rowBounds)
{
    // A table of n columns needs n + 1 boundaries, so a size equal to the column count is already
    // too short; the same holds for rows.
    if (!AcceptsCell(cell) || columnBounds.size() <= static_cast<size_t>(m_iColumns) ||
        rowBounds.size() <= static_cast<size_t>(m_iRows)) {
        std::fprintf(stderr, "table cell (%d,%d)-(%d,%d) does not fit its %d x %d table; left out\n",
                     cell.m_startCell.m_iRowNum, cell.m_startCell.m_iColNum, cell.m_endCell.m_iRowNum,
                     cell.m_endCell.m_iColNum, m_iRows, m_iColumns);
        return;
    }
    // Every row gets its text, also a row that no cell starting in the first column covers.
    if (!m_bRowsBuilt) {
        // Runs for the first accepted cell only, so the row bounds passed with later cells no
        // longer affect the heights. The flag also tells GetLogicTableStr that at least one cell
        // was placed.
        for (int i = 0; i < m_iRows; ++i) SetRowsStrInVector(rowBounds, i);
        m_bRowsBuilt = true;
    }

    const int sRow = cell.m_startCell.m_iRowNum;
    const int sCol = cell.m_startCell.m_iColNum;
    const int eRow = cell.m_endCell.m_iRowNum;
    const int eCol = cell.m_endCell.m_iColNum;
    bool rowsMerged = false;
    bool columnsMerged = false;
    m_pTableHelper->IsMergeCell(rowsMerged, columnsMerged, sRow, eRow, sCol, eCol);
    const int span = eCol - sCol + 1;
    // Column k lies between bounds k - 1 and k. A cell over columns 2 to 4 has span 3 and the
    // width bounds[4] - bounds[1].
    const float width = columnBounds[static_cast<size_t>(eCol)] - columnBounds[static_cast<size_t>(sCol - 1)];

    const nsPDFData::CUnitCellBorderAttributes& b = cell.m_attributes.m_borderAttr;
    auto side = [this](const nsPDFData::CColor& c, int style, float w) {
        return CellSide{w, style, c.a,
                        m_pTableHelper->ConvertRGBColorToWstringForDocx(static_cast<float>(c.r), static_cast<float>(c.g),
                                                                        static_cast<float>(c.b))};
    };
    const CellSide left = side(b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth);
    const CellSide top = side(b.m_topColor, b.m_iTopStyle, b.m_fTopWidth);
    const CellSide right = side(b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth);
    const CellSide bottom = side(b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth);
    const nsPDFData::CColor& f = cell.m_attributes.m_fillAttr.m_fillColor;
    const float fillAlpha = static_cast<float>(f.a);
    const std::wstring fillColor = m_pTableHelper->ConvertRGBColorToWstringForDocx(
        static_cast<float>(f.r), static_cast<float>(f.g), static_cast<float>(f.b));

    // The content was taken by value, so adding the paragraph leaves the caller's text alone.
    // Content ending in a nested table is a typical case that needs it.
    if (!EndsWithParagraph(content)) content += kClosingParagraph;

    // The format has no cell that reaches over several rows, so each covered row gets a cell of
    // its own. For rows 2 to 4, row 2 carries the content, and rows 3 and 4 carry an empty
    // paragraph with the same width, borders and shading.
    for (int r = sRow; r <= eRow; ++r) {
        const bool isFirst = m_pTableHelper->IsFirstCellInMerge(sRow, sCol, r, sCol);
        std::wstring text = L"<w:tc>";
        text += GetColumnPositionPropertiyStr(width, left, top, right, bottom, rowsMerged, span, columnsMerged,
                                              isFirst, isFirst ? content : std::wstring(kEmptyParagraph), fillAlpha,
                                              fillColor);
        text += L"</w:tc>";
        Slot& slot = SlotAt(r, sCol);
        slot.text = std::move(text);
        // A span above 0 marks the slot as taken. The other columns the cell covers keep their
        // slots as they were, and the reader steps over them by this span.
        slot.span = span;
    }
}

void CDocxTable::SetRowsStrInVector(const std::vector<float>& rowBounds, int index)
{
    // Row index needs the boundaries index and index + 1. When one is missing the stored row text
    // stays as it was.
    if (index < 0 || index >= m_iRows || static_cast<size_t>(index) + 1 >= rowBounds.size()) return;
    // With bounds 0, 20 and 50, index 1 gives a height of 30. The bounds must ascend for a useful
    // height.
    const float height = rowBounds[static_cast<size_t>(index) + 1] - rowBounds[static_cast<size_t>(index)];
    std::wstring row = m_pTableHelper->CreateTableNodeStr(L"w:tr");
    m_vecRowStr[static_cast<size_t>(index)] =
        m_pTableHelper->SubNodeInsertNodeStr(row, GetRowPositionPropertiyStr(height), L"</");
}

std::wstring CDocxTable::GetRowPositionPropertiyStr(float height) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring attrs = h.CreateNodeAttribute(L" w:val", UnsignedTwips(height));
    // With an exact height Word does not let the row grow with its content, so the rows keep the
    // heights of the page.
    attrs += h.CreateNodeAttribute(L" w:hRule", std::wstring(L"exact"));
    const std::wstring trHeight = h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:trHeight"), attrs, L"/");
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:trPr"), trHeight, L"</");
}

std::wstring CDocxTable::GetColumnPositionPropertiyStr(float width, const CellSide& left, const CellSide& top,
                                                       const CellSide& right, const CellSide& bottom, bool rowsMerged,
                                                       int span, bool columnsMerged, bool isFirst,
                                                       const std::wstring& content, float fillAlpha,
                                                       const std::wstring& fillColor) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring props;
    std::wstring attrs = h.CreateNodeAttribute(L" w:w", UnsignedTwips(width));
    attrs += h.CreateNodeAttribute(L" w:type", std::wstring(L"dxa"));
    props += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tcW"), attrs, L"/");
    // The order of the properties follows the schema: width, column span, vertical merge, borders,
    // shading. A new property has to go in at its schema position, not simply at the end.
    if (columnsMerged) props += GetColsSpanStr(span);
    if (rowsMerged) props += GetRowsSpanStr(isFirst);
    // Schema order of the sides: top, left, bottom, right.
    std::wstring borders = GetColumnBorderAttriStr(L"w:top", top);
    borders += GetColumnBorderAttriStr(L"w:left", left);
    borders += GetColumnBorderAttriStr(L"w:bottom", bottom);
    borders += GetColumnBorderAttriStr(L"w:right", right);
    props += h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:tcBorders"), borders, L"</");
    // A fully transparent fill writes no shading at all, because its colour would otherwise be
    // painted as opaque.
    if (fillAlpha != 0.0f) props += GetFillCellStr(fillColor);
    std::wstring out = h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:tcPr"), props, L"</");
    // The properties have to be the first child of the cell, so the content follows them.
    out += content;
    return out;
}

std::wstring CDocxTable::GetColsSpanStr(int span) const
{
    const CTableHelper& h = *m_pTableHelper;
    return h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:gridSpan"), h.CreateNodeAttribute(L"w:val", span), L"/");
}

std::wstring CDocxTable::GetRowsSpanStr(bool isFirst) const
{
    const CTableHelper& h = *m_pTableHelper;
    const std::wstring node = h.CreateSubNodeStr(L"w:vMerge");
    // A vMerge without a value means that the cell continues the one above; "restart" opens a new
    // merged group. Without it, two merged cells standing directly below each other would run into
    // one.
    if (!isFirst) return node;
    return h.SubNodeInsertNodeStr(node, h.CreateNodeAttribute(L"w:val", std::wstring(L"restart")), L"/");
}

std::wstring CDocxTable::GetColumnBorderAttriStr(const std::wstring& name, const CellSide& side) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring attrs = h.CreateNodeAttribute(L"w:space", 0);
    // Alpha only decides whether the rule is drawn: any value other than 0 gives a full-strength
    // line, as a border has no transparency here. An invisible side is written as "nil" instead of
    // being left out.
    if (side.alpha != 0.0) {
        attrs += h.CreateNodeAttribute(L" w:color", side.color);
        attrs += h.CreateNodeAttribute(L" w:val", h.GetBorderTypeForDocx(side.style));
    } else {
        attrs += h.CreateNodeAttribute(L" w:color", std::wstring(L"auto"));
        attrs += h.CreateNodeAttribute(L" w:val", std::wstring(L"nil"));
    }
    attrs += h.CreateNodeAttribute(L" w:sz", EighthPoints(side.width));
    return h.SubNodeInsertNodeStr(h.CreateSubNodeStr(name), attrs, L"/");
}

std::wstring CDocxTable::GetFillCellStr(const std::wstring& color) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring attrs = h.CreateNodeAttribute(L" w:val", std::wstring(L"clear"));
    attrs += h.CreateNodeAttribute(L" w:color", std::wstring(L"auto"));
    attrs += h.CreateNodeAttribute(L" w:fill", color);
    return h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:shd"), attrs, L"/");
}

std::wstring CDocxTable::GetGridColumnWidthStr(const std::vector<float>& columnBounds) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring cols;
    // Stops at whichever ends first, the bounds or the table's columns, so surplus bounds add no
    // grid column. Bounds 10, 60 and 100 give two columns, 50 and 40 wide.
    for (size_t i = 0; i + 1 < columnBounds.size() && i < static_cast<size_t>(m_iColumns); ++i) {
        const int w = UnsignedTwips(columnBounds[i + 1] - columnBounds[i]);
        cols += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:gridCol"), h.CreateNodeAttribute(L"w:w", w), L"/");
    }
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:tblGrid"), cols, L"</");
}

std::wstring CDocxTable::GetTblPositionPropertiyStr(float firstColumnBound, bool noIndent, float containerLeft) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring props;
    // The table states no total width of its own; the grid and the cell widths decide it.
    std::wstring attrs = h.CreateNodeAttribute(L" w:w", 0);
    attrs += h.CreateNodeAttribute(L" w:type", std::wstring(L"auto"));
    props += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tblW"), attrs, L"/");
    props += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:jc"), h.CreateNodeAttribute(L"w:val", std::wstring(L"left")),
                                    L"/");
    if (!noIndent) {
        // The difference is negative when the table starts left of its container, so the helper
        // that turns negative lengths into 0 is not used here. A first boundary of 72 in a
        // container starting at 50 gives an indent of 22, converted to twips.
        attrs = h.CreateNodeAttribute(L" w:w", nsWriters::TwipsText(firstColumnBound - containerLeft));
        attrs += h.CreateNodeAttribute(L" w:type", std::wstring(L"dxa"));
        props += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tblInd"), attrs, L"/");
    }
    // Fixed layout makes Word keep the given column widths instead of fitting them to the content.
    props += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tblLayout"),
                                    h.CreateNodeAttribute(L"w:type", std::wstring(L"fixed")), L"/");
    // Schema order: the cell margins before the table look.
    props += GetTblCellMarginDefault();
    props += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tblLook"),
                                    h.CreateNodeAttribute(L"w:val", std::wstring(L"01E0")), L"/");
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:tblPr"), props, L"</");
}

std::wstring CDocxTable::GetTblCellMarginDefault() const
{
    const CTableHelper& h = *m_pTableHelper;
    // The zero margins are written out because Word otherwise applies its own left and right
    // margins, which would narrow the room for text in each cell.
    std::wstring attrs = h.CreateNodeAttribute(L" w:type", std::wstring(L"dxa"));
    attrs += h.CreateNodeAttribute(L" w:w", 0);
    std::wstring sides;
    // Schema order: top, left, bottom, right.
    for (const wchar_t* name : {L"w:top", L"w:left", L"w:bottom", L"w:right"})
        sides += h.SubNodeInsertNodeStr(h.CreateSubNodeStr(name), attrs, L"/");
    return h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:tblCellMar"), sides, L"</");
}

// Expects 1 <= first <= last <= the column count, and bounds that reach index last. For columns 2
// to 3 it takes bounds[3] - bounds[1] as the width and a span of 2. The cell gets no borders or
// shading of its own.
void CDocxTable::AppendFillerCell(std::wstring& out, const std::vector<float>& columnBounds, int first, int last) const
{
    const CTableHelper& h = *m_pTableHelper;
    std::wstring attrs = h.CreateNodeAttribute(
        L" w:w", UnsignedTwips(columnBounds[static_cast<size_t>(last)] - columnBounds[static_cast<size_t>(first - 1)]));
    attrs += h.CreateNodeAttribute(L" w:type", std::wstring(L"dxa"));
    std::wstring props = h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tcW"), attrs, L"/");
    if (last > first) props += GetColsSpanStr(last - first + 1);
    out += L"<w:tc>";
    out += h.SubNodeInsertNodeStr(h.CreateTableNodeStr(L"w:tcPr"), props, L"</");
    out += kEmptyParagraph;
    out += L"</w:tc>";
}

std::wstring CDocxTable::GetLogicTableStr(const std::vector<float>& columnBounds, bool noIndent,
                                          float containerLeft) const
{
    // These tests also protect the unchecked reads of the bounds below, here and in
    // AppendFillerCell.
    if (m_iRows < 1 || m_iColumns < 1 || !m_bRowsBuilt || columnBounds.size() <= static_cast<size_t>(m_iColumns))
        return std::wstring();

    // Only an estimate to save reallocations; the text may grow past it.
    size_t size = 512;
    for (const std::wstring& row : m_vecRowStr) size += row.size() + 8;
    for (const Slot& slot : m_vecCellStr) size += slot.text.size();
    std::wstring out;
    out.reserve(size);
    out += L"<w:tbl>";
    out += GetTblPositionPropertiyStr(columnBounds[0], noIndent, containerLeft);
    out += GetGridColumnWidthStr(columnBounds);

    std::wstring cells;
    // Each pass accounts for all columns of the row. With 4 columns and a single cell spanning
    // columns 1 and 2, the row gets that cell's text and then one filler cell for columns 3 and 4.
    for (int r = 1; r <= m_iRows; ++r) {
        cells.clear();
        int c = 1;
        while (c <= m_iColumns) {
            const Slot& slot = SlotAt(r, c);
            if (slot.span > 0) {
                // AcceptsCell kept the cell's last column inside the table, so adding the span
                // moves at most one past the last column.
                cells += slot.text;
                // Columns a span covers carry no cell of their own; a cell overlapping it is dropped.
                c += slot.span;
                continue;
            }
            // Neighbouring empty slots are gathered into one filler cell. The slot at first is
            // known to be empty, so the scan moves on by at least one column and c - 1 is never
            // below first.
            const int first = c;
            while (c <= m_iColumns && SlotAt(r, c).span == 0) ++c;
            AppendFillerCell(cells, columnBounds, first, c - 1);
        }
        // The row text already holds the closing tag of its properties, so the full "</w:tr>" is
        // named as the place for the cells, not just "</". A row without any cell still gets its
        // filler here.
        out += m_pTableHelper->SubNodeInsertNodeStr(m_vecRowStr[static_cast<size_t>(r - 1)], cells, L"</w:tr>");
    }
    out += L"</w:tbl>";
    return out;
}
