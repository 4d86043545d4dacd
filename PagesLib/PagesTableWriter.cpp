/*
 * Turns one logic table into Pages table drawables and the styles they name. WritePagesTable drops
 * cells that don't fit the grid, cuts the columns into slices and renumbers the kept cells to each
 * slice's own grid. WriteSlice then feeds a fresh CPagesTableHelper with border runs and cells and
 * has it assemble the element. The context carries the table number from slice to slice, which
 * keeps the style ids of two slices of one table apart.
 */
#include "PagesLib/PagesTableWriter.h"

#include <cstdio>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesTableHelper.h"
#include "Writers/Table/GridGuards.h"

namespace nsPagesWriter {

namespace {

// The place is kept apart from the cell because slicing rewrites it, while the cell itself is
// shared and stays as it is. The index still counts cells that were left out, so ids follow the
// table's vector and may have gaps.
struct CPlacedCell {
    const nsPDFData::CLogicUnitCell* cell;
    int index;  // position in the table's cell vector
    CPagesTableCellPlace place;
};

struct CSide {
    const wchar_t* prefix;
    bool vertical;
    bool left;  // the left side is left out at alpha 1, the others at alpha 0
    const nsPDFData::CColor* color;
    int style;
    float width;
    int line;   // gridline the side's segments lie on
    int from, to;  // rows (vertical) or columns (horizontal) the side runs along
};

// The comparison is exact: black, width 1, style 0 and alpha 1 leaves out a left side, but the
// same values on a top side are written, since that one needs alpha 0.
bool IsOmittedSide(const CSide& s)
{
    const nsPDFData::CColor& c = *s.color;
    return c.r == 0 && c.g == 0 && c.b == 0 && s.width == 1 && s.style == 0 && c.a == (s.left ? 1.0 : 0.0);
}

// Places must already be relative to the slice and inside it, because they index the claim flags
// and the helper's vectors without a check here.
void WriteSlice(const nsPDFData::CLogicTable& table, const nsWriters::CColumnSlice& slice,
                const std::vector<CPlacedCell>& cells, CPagesTableContext& ctx, std::wstring& drawables,
                std::wstring& styles)
{
    const int R = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int C = slice.count();
    CPagesTableHelper helper(R, C);
    std::wstring styleText;
    // The flag is set even when no callback is given. The table style goes ahead of this table's
    // own border and cell styles.
    if (!ctx.tableStyleAdded) {
        ctx.tableStyleAdded = true;
        if (ctx.tableStyle) styleText += ctx.tableStyle();
    }
    // One flag per gridline segment: 2 rows by 3 columns need 4 * 2 = 8 vertical and 3 * 3 = 9
    // horizontal flags.
    std::vector<bool> verClaims(static_cast<size_t>(C + 1) * R, false);
    std::vector<bool> horClaims(static_cast<size_t>(C) * (R + 1), false);
    const std::wstring T = ConvertIntToWstring(ctx.tableNum, 10);

    for (const CPlacedCell& pc : cells) {
        const CPagesTableCellPlace& p = pc.place;
        const nsPDFData::CUnitCellBorderAttributes& b = pc.cell->m_attributes.m_borderAttr;
        const std::wstring suffix = T + L"-" + ConvertIntToWstring(pc.index, 10);
        const CSide sides[] = {
            {L"table-border-ver-left-", true, true, &b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth, p.startColumn - 1,
             p.startRow, p.endRow},
            {L"table-border-ver-right-", true, false, &b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth, p.endColumn,
             p.startRow, p.endRow},
            {L"table-border-hor-top-", false, false, &b.m_topColor, b.m_iTopStyle, b.m_fTopWidth, p.startRow - 1,
             p.startColumn, p.endColumn},
            {L"table-border-hor-bottom-", false, false, &b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth,
             p.endRow, p.startColumn, p.endColumn},
        };
        for (const CSide& s : sides) {
            // An omitted side claims nothing, which leaves its segments open to the neighbouring
            // cell's side.
            if (IsOmittedSide(s)) continue;
            std::wstring id;
            for (int k = s.from; k <= s.to; ++k) {
                // Claim flags are numbered from 1; a segment shared by two cells goes to the first.
                const int n = s.vertical ? CPagesTableHelper::GetVerBorderLineNum(s.line + 1, C + 1, k)
                                         : CPagesTableHelper::GetHorBorderLineNum(s.line + 1, C, k);
                std::vector<bool>& claims = s.vertical ? verClaims : horClaims;
                if (claims[n - 1]) continue;
                claims[n - 1] = true;
                // The style is written at the first segment the side wins, so a side whose
                // segments are all taken leaves no unused style behind.
                if (id.empty()) {
                    id = s.prefix + suffix;
                    styleText += ctx.sheet->GetTableBorderStyle(static_cast<float>(s.color->r), static_cast<float>(s.color->g),
                                                     static_cast<float>(s.color->b), static_cast<float>(s.color->a),
                                                     s.width, s.style, id);
                }
                if (s.vertical)
                    helper.SetCellBorderVerLineStyleInVec(k, s.line, id);
                else
                    helper.SetCellBorderHorLineStyleInVec(k, s.line, id);
            }
        }
        const std::wstring cellStyle = L"table-cell-style-" + suffix;
        const nsPDFData::CColor& f = pc.cell->m_attributes.m_fillAttr.m_fillColor;
        // Black counts as no fill, whatever its alpha.
        const bool hasFill = f.r != 0 || f.g != 0 || f.b != 0;
        const float fr = static_cast<float>(f.r), fg = static_cast<float>(f.g), fb = static_cast<float>(f.b),
                    fa = static_cast<float>(f.a);
        styleText += ctx.cellStyle ? ctx.cellStyle(cellStyle, hasFill, fr, fg, fb, fa)
                                   : ctx.sheet->GetTableCellStyle(cellStyle, hasFill, fr, fg, fb, fa);

        std::wstring text;
        float w = 0, h = 0;
        const bool hasText = pc.cell->m_pContent != nullptr;
        // A merged cell counts once, in its start row. Without a text callback the cell still goes
        // on as having text, with an empty string.
        if (hasText) {
            helper.AddRowCocCount(p.startRow - 1);
            if (ctx.cellTextInTable)
                text = ctx.cellTextInTable(table, *pc.cell);
            else if (ctx.cellText)
                text = ctx.cellText(*pc.cell->m_pContent);
            w = pc.cell->m_pContent->m_layout.siz.sx;
            h = pc.cell->m_pContent->m_layout.siz.sy;
        }
        helper.AnalysizeUnitCell(p, cellStyle, hasText, text, w, h);
    }

    CPagesTableFrame frame;
    frame.rowBounds = table.m_vecRowBounds;
    // A slice of columns 257 to 300 copies bounds 256 to 300, which is 45 values for 44 columns.
    frame.columnBounds.assign(table.m_vecColBounds.begin() + (slice.first - 1),
                              table.m_vecColBounds.begin() + slice.last + 1);
    // An uncut table keeps its layout's x and width; a part has no layout of its own and takes
    // both from its outer column bounds.
    const bool whole = slice.first == 1 && slice.last + 1 == static_cast<int>(table.m_vecColBounds.size());
    frame.x = whole ? table.m_layout.pos.x : frame.columnBounds.front();
    frame.width = whole ? table.m_layout.siz.sx : frame.columnBounds.back() - frame.columnBounds.front();
    frame.y = table.m_layout.pos.y;
    frame.height = table.m_layout.siz.sy;
    drawables += helper.GetTableFlagStr(frame, ctx.tableNum, ctx.topOrder);
    styles += styleText;
    ++ctx.tableNum;
}

}  // namespace

void WritePagesTable(const nsPDFData::CLogicTable& table, CPagesTableContext& ctx, std::wstring& drawables,
                     std::wstring& styles)
{
    if (ctx.sheet == nullptr || !nsWriters::HasTableGrid(table)) return;
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int columns = static_cast<int>(table.m_vecColBounds.size()) - 1;
    std::vector<CPlacedCell> valid;
    for (size_t i = 0; i < table.m_vecCells.size(); ++i) {
        const nsPDFData::CLogicUnitCell* cell = table.m_vecCells[i];
        if (cell == nullptr) continue;
        // This check protects the unchecked indexing in WriteSlice.
        if (!nsWriters::IsCellInsideGrid(*cell, rows, columns)) {
#ifndef NDEBUG
            std::fprintf(stderr, "pages table: cell %zu lies outside its %dx%d grid, left out\n", i, rows, columns);
#endif
            continue;
        }
        CPagesTableCellPlace p;
        p.startRow = cell->m_startCell.m_iRowNum;
        p.endRow = cell->m_endCell.m_iRowNum;
        p.startColumn = cell->m_startCell.m_iColNum;
        p.endColumn = cell->m_endCell.m_iColNum;
        valid.push_back({cell, static_cast<int>(i), p});
    }
    for (const nsWriters::CColumnSlice& slice : nsWriters::SliceColumns(columns, nsWriters::kIWorkMaxColumns)) {
        // A part holds the cells that start in its columns, cut at its right edge.
        std::vector<CPlacedCell> part;
        for (const CPlacedCell& c : valid) {
            // A cell belongs to the slice its start column is in. Over columns 250 to 260 with a
            // slice ending at 256, it is kept as 250 to 256 and not repeated in the next slice.
            if (c.place.startColumn < slice.first || c.place.startColumn > slice.last) continue;
            CPlacedCell moved = c;
            // In a slice that starts at column 257, a cell over columns 258 to 260 moves to 2 to
            // 4.
            moved.place.startColumn -= slice.first - 1;
            moved.place.endColumn = (c.place.endColumn > slice.last ? slice.last : c.place.endColumn) - (slice.first - 1);
            part.push_back(moved);
        }
        WriteSlice(table, slice, part, ctx, drawables, styles);
    }
}

}  // namespace nsPagesWriter
