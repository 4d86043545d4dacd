#include "Analysis/Table/TablePasses.h"

#include <memory>
#include <utility>

#include "Analysis/Geometry.h"
#include "Analysis/Table/CellAttributes.h"
#include "Analysis/Table/CellText.h"
#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TableAreas.h"
#include "Analysis/Table/TableByData.h"
#include "Analysis/Table/TableMinDivide.h"

namespace nsAnalysis {

using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextPage;

namespace {

using GridPtr = std::unique_ptr<CGrid>;
using TablePtr = std::unique_ptr<CLogicTable>;

// Area text copies of one grid, deleted with the holder unless handed to ClearTextsForTable.
struct AreaTexts {
    std::list<CTextBase*> list;
    AreaTexts() = default;
    AreaTexts(const AreaTexts&) = delete;
    AreaTexts& operator=(const AreaTexts&) = delete;
    ~AreaTexts() { ClearTexts(list); }
};

// The fill map of one pass run, built from the filled-rectangle candidates when the first table is
// accepted: most pages have none, and the map costs a byte per point of the page.
struct FillMapOfPage {
    FillColorTable colors;
    FillMap map;
    int width = 0;
    int height = 0;
    bool built = false;

    void Build(const CTextPage* page, std::vector<CGraphicsLine*>& rects) {
        if (built) return;
        built = true;
        if (FillMapSize(page->m_layout.siz.sx, page->m_layout.siz.sy, width, height)) {
            map = ProcessFilledRectangles(colors, rects, width, height);
        }
    }
    const uint8_t* data() const { return map.empty() ? nullptr : map.data(); }
};

// Marks every real rule of the grid against its rectangle, horizontal ones first.
void MarkRealRules(const CGrid* grid) {
    for (CLineObject* rule : grid->m_lstRealHoriLines) MarkTableLineCustomized(rule, grid->m_layout);
    for (CLineObject* rule : grid->m_lstRealVertLines) MarkTableLineCustomized(rule, grid->m_layout);
}

// Everything that follows the acceptance of a grid whose table is attached: the grid joins the
// page's list, the cells take the area text and their borders and fills, the moved words leave the
// page, and the rules the table used are marked for the clean-up.
void FinishAcceptedGrid(CTextPage* page, GridPtr grid, const RuleList& hori, const RuleList& vert,
                        std::vector<CGraphicsLine*>& rects, FillMapOfPage& fill) {
    fill.Build(page, rects);
    CGrid* g = grid.get();
    page->m_vecTables.push_back(g);
    grid.release();
    // Fresh copies: a text-based build may have reshaped the ones it was given.
    AreaTexts texts;
    GetTableAreaText(texts.list, page, g->m_layout);
    GetTableRealLines(hori, vert, g);
    setAttributesForLogicCells(texts.list, g->m_pLogicTable, g, rects, fill.data(), fill.colors, fill.width,
                               fill.height, page->m_pfnGetStringWidth);
    ClearTextsForTable(texts.list, page->m_lstTexts);
    MarkRealRules(g);
    // The clean-up destroys the rules these name; the grid outlives them in the page's list.
    g->m_lstRealHoriLines.clear();
    g->m_lstRealVertLines.clear();
}

}  // namespace

TableMethod ChooseTableMethod(bool byData, bool minimunDivide) {
    if (minimunDivide) return TableMethod::MinimumDivide;
    if (byData) return TableMethod::Data;
    return TableMethod::Border;
}

CLogicTable* BuildTableForArea(TableMethod method, CGrid* grid, std::list<CTextBase*>& texts, CTextPage* page) {
    switch (method) {
        case TableMethod::MinimumDivide:
            return BuildTableMinimunDivide(grid, texts, page);
        case TableMethod::Data:
            return BuildTableByDataStruct(grid, texts, page);
        case TableMethod::Border:
            break;
    }
    return BuildTableByBorder(grid);
}

bool AcceptDetectedTable(std::list<CTextBase*>& texts, const CLogicTable* table) {
    if (table == nullptr || table->m_vecRowBounds.size() < kMinTableBoundaries ||
        table->m_vecColBounds.size() < kMinTableBoundaries) {
        return false;
    }
    texts.sort(SortByYPos);
    int sum = 0;
    for (const CLogicUnitCell* cell : table->m_vecCells) {
        const int found = foundTextForLogicCell(texts, table, cell);
        if (found < 0) return false;
        sum += found;
        if (sum > 1) return true;
    }
    return false;
}

void TableFilter(CTextPage* page, std::vector<CGraphicsLine*>& rects, bool byData, bool minimunDivide) {
    if (page == nullptr || page->m_vecGraphics.empty()) return;
    RuleList hori;
    RuleList vert;
    PreProcessLines(page->m_vecGraphics, hori, vert, page->m_layout.siz.sx, page->m_layout.siz.sy);
    if (hori.empty() || vert.empty()) return;

    std::vector<CGrid*> found;
    DivideLinesArea(found, hori, vert, page->m_vecGraphics);
    std::vector<GridPtr> grids;
    grids.reserve(found.size());
    for (CGrid* g : found) grids.emplace_back(g);
    found.clear();
    if (grids.empty()) return;

    FillMapOfPage fill;
    const TableMethod method = ChooseTableMethod(byData, minimunDivide);
    for (GridPtr& grid : grids) {
        if (!grid) continue;
        TablePtr table;
        {
            AreaTexts texts;
            GetTableAreaText(texts.list, page, grid->m_layout);
            if (!texts.list.empty()) {
                // The text-based builders reshape the list they are given into row bands, and a band
                // spanning a whole row lies mostly in no single cell: the acceptance test would then
                // find no text in any cell of a multi-column table. Those builders get copies of
                // their own, and the test sees the area's text as captured, whatever the method.
                AreaTexts shaped;
                if (method != TableMethod::Border) GetTableAreaText(shaped.list, page, grid->m_layout);
                std::list<CTextBase*>& buildTexts = method == TableMethod::Border ? texts.list : shaped.list;
                table.reset(BuildTableForArea(method, grid.get(), buildTexts, page));
                if (!AcceptDetectedTable(texts.list, table.get())) table.reset();
            }
        }
        if (!table) {
            grid.reset();  // rejected: the page keeps its text and graphics
            continue;
        }
        grid->m_pLogicTable = table.release();
        FinishAcceptedGrid(page, std::move(grid), hori, vert, rects, fill);
    }
}

void TableFilterCustomized(CTextPage* page, std::vector<CGraphicsLine*>& rects, const std::vector<CGrid*>& userGrids,
                           int rotation) {
    if (page == nullptr || userGrids.empty()) return;
    RuleList hori;
    RuleList vert;
    PreProcessLines(page->m_vecGraphics, hori, vert, page->m_layout.siz.sx, page->m_layout.siz.sy);

    std::vector<GridPtr> copies;
    copies.reserve(userGrids.size());
    for (const CGrid* user : userGrids) {
        if (user == nullptr) continue;
        auto copy = std::make_unique<CGrid>(user);  // lines and borders only: no table, no real rules
        if (rotation != 0) TransformTableLayout(page->m_layout, rotation, copy.get());
        copies.push_back(std::move(copy));
    }

    FillMapOfPage fill;
    for (GridPtr& copy : copies) {
        TablePtr table(DivideBaseCellsByBorder(copy.get()));
        if (!table) continue;  // no cell can be formed from these lines
        DivideLogicCells(table.get(), copy.get());
        copy->m_pLogicTable = table.release();
        FinishAcceptedGrid(page, std::move(copy), hori, vert, rects, fill);
    }
}

}  // namespace nsAnalysis
