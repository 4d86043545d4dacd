/*
 * Builds a table's RTF in three steps that must run in order: GetTableAllRowsStr sizes the grid
 * and writes the row headers, GetLogicCellStr adds one cell at a time to the slots, and
 * GetTableStr joins headers and slots row by row. The slots form one flat array, row after row,
 * shared by the last two steps.
 */
#include "RtfLib/RTFTable.h"

#include "Common/BaseData/Tables.h"
#include "Common/CommonFunction/NumberFormat.h"

namespace {
std::string Num(long v) { return std::to_string(v); }
}  // namespace

int RTFTable::T(float points) const { return POUNDS_TO_T(points); }

void RTFTable::GetTableAllRowsStr(const nsPDFData::CLogicTable& table, float yOffset, bool positioned)
{
    m_vecRowsInfo.clear();
    m_vecCellsStr.clear();
    const auto& rows = table.m_vecRowBounds;
    const auto& cols = table.m_vecColBounds;
    // Bounds are edges, so 4 of them make 3 rows; fewer than 2 make none.
    m_iRows = rows.size() >= 2 ? static_cast<int>(rows.size()) - 1 : 0;
    m_iCols = cols.size() >= 2 ? static_cast<int>(cols.size()) - 1 : 0;
    for (int i = 0; i < m_iRows; ++i) {
        // The offset cancels out in the height, which is what the row header uses.
        const float top = rows[i] - yOffset;
        const float bottom = rows[i + 1] - yOffset;
        m_vecRowsInfo.push_back(CreateRowsInfoStr(bottom - top, i, table.m_layout.pos.x, positioned));
    }
    if (m_iRows > 0 && m_iCols > 0) m_vecCellsStr.assign(static_cast<size_t>(m_iRows) * m_iCols, std::string());
}

std::string RTFTable::CreateRowsInfoStr(float height, int row, float left, bool positioned) const
{
    // The minus sign in \trrh- asks for an exact height; a positive value would let the row grow
    // with its text.
    std::string out = "\n\\trowd\\irow" + Num(row) + "\\trgaph0\\trrh-" + Num(T(height)) + "\\trql";
    if (!positioned) out += "\\trleft" + Num(T(left));
    return out;
}

void RTFTable::GetLogicCellStr(const nsPDFData::CLogicUnitCell& cell, const std::vector<float>& colBounds,
                               const std::string& text, const CellColors& colors, double fillAlpha, float xOffset)
{
    const int r1 = cell.m_startCell.m_iRowNum, c1 = cell.m_startCell.m_iColNum;
    const int r2 = cell.m_endCell.m_iRowNum, c2 = cell.m_endCell.m_iColNum;
    // Cell positions count from 1 and include the end cell. A cell reaching outside the grid is
    // dropped whole, which also keeps the slot index below in range.
    if (r2 < r1 || c2 < c1 || r1 < 1 || c1 < 1 || r2 > m_iRows || c2 > m_iCols) return;
    if (static_cast<size_t>(c2) >= colBounds.size()) return;
    const float right = colBounds[c2] - xOffset;
    for (int r = r1; r <= r2; ++r) {
        // With 3 columns, a cell in rows 2 to 3 starting at column 2 goes to slots 4 and 7. A cell
        // spanning columns fills just its start slot; its right edge, taken from the end column,
        // covers the rest.
        m_vecCellsStr[static_cast<size_t>(r - 1) * m_iCols + (c1 - 1)] +=
            GetCellStr(cell, right, text, r2 > r1, r == r1, colors, fillAlpha);
    }
}

std::string RTFTable::GetCellStr(const nsPDFData::CLogicUnitCell& cell, float right, const std::string& text,
                                 bool merged, bool firstRow, const CellColors& colors, double fillAlpha) const
{
    std::string out = GetMergerdCellFlagStr(merged, firstRow);
    out += CreateCellFrameInfoStr(cell, colors);
    if (static_cast<float>(fillAlpha) != 0.0f) out += CreateCellFillColor(colors.fill);
    out += CreateTextInCellStr(right, text);
    return out;
}

std::string RTFTable::GetMergerdCellFlagStr(bool merged, bool firstRow)
{
    if (!merged) return std::string();
    return firstRow ? "\n\\clvmgf" : "\n\\clvmrg";
}

std::string RTFTable::CreateCellFrameInfoStr(const nsPDFData::CLogicUnitCell& cell, const CellColors& colors) const
{
    const auto& b = cell.m_attributes.m_borderAttr;
    struct Side {
        const char* word;
        int color;
        float width;
        double alpha;
        bool last;
    };
    const Side sides[] = {{"\\clbrdrl", colors.left, b.m_fLeftWidth, b.m_leftColor.a, false},
                          {"\\clbrdrt", colors.top, b.m_fTopWidth, b.m_topColor.a, false},
                          {"\\clbrdrr", colors.right, b.m_fRightWidth, b.m_rightColor.a, false},
                          {"\\clbrdrb", colors.bottom, b.m_fBottomWidth, b.m_bottomColor.a, true}};
    std::string out = "\n\\clvertalt";
    for (const Side& s : sides) {
        // A fully transparent border gets no control words at all, so that side stays without a
        // line.
        if (s.alpha == 0.0) continue;
        out += s.word;
        out += "\\brdrs\\brdrcf" + Num(s.color) + "\\brdrw" + Num(BorderWidth(s.width));
        if (!s.last) out += "\n";
    }
    return out;
}

std::string RTFTable::CreateCellFillColor(int color) { return "\n\\clcbpat" + Num(color); }

std::string RTFTable::CreateTextInCellStr(float right, const std::string& text) const
{
    // The space ends the \cellx number; without it a text starting with a digit would change the
    // cell's right edge.
    return "\n\\cltxlrtb\\cellx" + Num(T(right)) + " " + text + "\\cell";
}

// The column count must equal the one the slots were laid out with, or cells land in the wrong
// rows. The slots stay filled afterwards, but without row headers a second call returns just
// "\pard".
std::string RTFTable::GetTableStr(int columns)
{
    std::string out;
    for (size_t a = 0; a < m_vecRowsInfo.size(); ++a) {
        out += m_vecRowsInfo[a];
        for (int c = 0; c < columns; ++c) {
            const size_t slot = a * static_cast<size_t>(columns) + c;
            if (slot < m_vecCellsStr.size()) out += m_vecCellsStr[slot];
        }
        out += "\\row";
    }
    m_vecRowsInfo.clear();
    return out + "\\pard";
}
