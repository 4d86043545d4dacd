/*
 * Turns the layout of an area's text into table rows and columns, while every line position the
 * grid already has remains a boundary. The text is first reshaped into row bands, which then yield
 * row pairs and column separators, and these in turn decide which grid lines are widened or added.
 * The order matters: the evidence is read from the reshaped list, and the logic cells are divided
 * only once the grid holds its completed lines. An area without text skips the evidence steps, so
 * its own lines alone shape the table.
 */
#include "Analysis/Table/TableMinDivide.h"

#include <algorithm>
#include <cmath>

#include "Analysis/Geometry.h"
#include "Analysis/Measure.h"
#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TextRows.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

void CombineFlowsMinimunDivide(std::list<CTextBase*>& texts, const CLayout& area, std::vector<RowPair>& rowPairs,
                               std::vector<CLayout>& separators) {
    rowPairs.clear();
    const std::vector<CTextLine*> bands = TableBands(texts);
    std::vector<std::vector<CLayout>> rowGaps;
    rowGaps.reserve(bands.size());
    for (const CTextLine* band : bands) {
        rowGaps.push_back(RowGapsOfBand(band, area));
    }
    // A separator must be empty in every band: gaps of 100 to 150 in one row and 120 to 170 in
    // another leave 120 to 150. A row with text across the full width therefore leaves no column
    // separator.
    separators = CommonSeparators(rowGaps, area);
    // Writing i + 1 on the left keeps an empty band list out of the loop; size() - 1 would wrap
    // around, being unsigned.
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
        rowPairs.push_back(MakeRowPair(bands[i], bands[i + 1]));
    }
}

CLogicTable* DivideBaseCellsMinimunDivide(std::list<CTextBase*>& texts, CGrid* grid,
                                          const std::vector<RowPair>& rowPairs, const std::vector<CLayout>& separators) {
    if (grid == nullptr) {
        return nullptr;
    }
    const CLayout area = grid->m_layout;
    // Taken before any line is added, so the searches below match only positions the grid came
    // with.
    std::vector<float> xs = LinePositions(grid->m_lstVertLines, false);
    std::vector<float> ys = LinePositions(grid->m_lstHoriLines, true);

    texts.sort(SortByYPos);
    grid->m_lstHoriLines.remove(nullptr);
    grid->m_lstVertLines.remove(nullptr);
    grid->m_lstHoriLines.sort(SortHorilize);

    // Rows: an existing line in a pair's window is widened over the area, else a new line midway.
    // New lines go to the end of the list; the cell division sorts the lists before it reads them.
    std::vector<float> newRows;
    for (const RowPair& pair : rowPairs) {
        const CLayout& f = pair.first;
        const CLayout& n = pair.second;
        const float lo = f.pos.y + f.siz.sy / kRowWindowUpper;
        const float hi = n.pos.y + n.siz.sy / kRowWindowLower;
        float y = 0.0f;
        if (FindPositionBetween(ys, lo, hi, y)) {
            // This y is already in ys; adding it to newRows as well would create a row of zero
            // height.
            KeepOneLineNear(grid, true, y, CLayout(area.pos.x, y, area.siz.sx, 1.0f));
        } else {
            const float fBottom = BottomOf(f);
            // Works for a gap and for overlapping rows: bottom 110 and next top 120 give 115, and
            // so do bottom 120 and next top 110.
            const float mid = std::min(fBottom, n.pos.y) + std::fabs(n.pos.y - fBottom) / 2.0f;
            grid->m_lstHoriLines.push_back(CreateFakeLineObject(area.pos.x, mid, area.siz.sx, 1.0f));
            newRows.push_back(mid);
        }
    }
    ys.insert(ys.end(), newRows.begin(), newRows.end());
    std::stable_sort(ys.begin(), ys.end());
    grid->m_lstVertLines.sort(SortVertical);

    // Columns: an existing position (outer ones included) is drawn over the full height, else a new
    // full-height line through the separator's middle.
    std::vector<float> newCols;
    for (const CLayout& s : separators) {
        // Relies on xs ascending: if the first position not left of the separator lies beyond its
        // right edge, no later one can fit. For a separator from 200 to 230, a line at 210 is
        // reused; without one, a new line goes to 215.
        const auto at = std::find_if(xs.begin(), xs.end(), [&s](float x) { return x >= s.pos.x - kPositionTolerance; });
        if (at != xs.end() && *at <= RightOf(s) + kPositionTolerance) {
            KeepOneLineNear(grid, false, *at, CLayout(*at, area.pos.y, 1.0f, area.siz.sy));
        } else {
            const float mid = s.pos.x + s.siz.sx / 2.0f;
            grid->m_lstVertLines.push_back(CreateFakeLineObject(mid, area.pos.y, 1.0f, area.siz.sy));
            newCols.push_back(mid);
        }
    }
    xs.insert(xs.end(), newCols.begin(), newCols.end());
    std::stable_sort(xs.begin(), xs.end());

    // No cell can be formed without two positions each way.
    if (xs.size() < 2 || ys.size() < 2) {
        // The grid keeps the lines added above even when no table is returned.
        return nullptr;
    }
    auto* table = new CLogicTable();
    // Must be computed before the moves below empty both vectors.
    table->m_layout = CLayout(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
    table->m_vecRowBounds = std::move(ys);
    table->m_vecColBounds = std::move(xs);
    return table;
}

CLogicTable* BuildTableMinimunDivide(CGrid* grid, std::list<CTextBase*>& texts, CTextPage* page) {
    if (grid == nullptr) {
        return nullptr;
    }
    BuildTableLines(grid);
    std::vector<RowPair> rowPairs;
    std::vector<CLayout> separators;
    if (!texts.empty()) {
        const GetStringWidthFunc callback = GetMeasureCallback(page);
        DivideTextFlow(texts, callback);
        DivideTextBlock(texts);
        ReDivideTextFlowMinimunDivide(texts, callback);
        CombineFlowsMinimunDivide(texts, grid->m_layout, rowPairs, separators);
    }
    CLogicTable* table = DivideBaseCellsMinimunDivide(texts, grid, rowPairs, separators);
    if (table != nullptr) {
        DivideLogicCells(table, grid);
    }
    return table;
}

}  // namespace nsAnalysis
