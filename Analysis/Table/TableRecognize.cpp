/*
 * Turns the rule lines of a page's graphics into grids with logic tables, for a whole page, for
 * one area, or again from a grid alone. The page-based entry points fill the page's rule cache
 * first, then collect an area's text, build its table and sort the grid's lines last. A grid owns
 * its table and lines, so old ones are deleted before new ones take their place.
 */
#include "Analysis/Table/TableRecognize.h"

#include <list>
#include <memory>
#include <vector>

#include "Analysis/Table/CellText.h"
#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TableAreas.h"
#include "Analysis/Table/TablePasses.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextPage;

namespace {

// Area text copies of one grid; they share the page's words and are always deleted here, so no
// word ever leaves the page.
struct AreaTexts {
    std::list<CTextBase*> list;
    AreaTexts() = default;
    AreaTexts(const AreaTexts&) = delete;
    AreaTexts& operator=(const AreaTexts&) = delete;
    ~AreaTexts() { ClearTexts(list); }
};

void SortGridLines(CGrid* grid) {
    grid->m_lstHoriLines.sort(SortHorilize);
    grid->m_lstVertLines.sort(SortVertical);
}

void DestroyGridLines(CGrid* grid) {
    for (CLineObject* line : grid->m_lstHoriLines) delete line;
    grid->m_lstHoriLines.clear();
    for (CLineObject* line : grid->m_lstVertLines) delete line;
    grid->m_lstVertLines.clear();
    // The side pointers may refer to lines deleted above, so they are reset along with the lists.
    grid->m_pLeftLine = nullptr;
    grid->m_pTopLine = nullptr;
    grid->m_pRightLine = nullptr;
    grid->m_pBottomLine = nullptr;
}

}  // namespace

void EnsurePageRules(CTextPage* page) {
    if (page == nullptr || page->m_bRulesExtracted || page->m_vecGraphics.empty()) return;
    // The flag takes the result of PreProcessLines, so after a false result a later call tries
    // again; emptying both lists lets that retry start clean.
    page->m_lstHoriRules.clear();
    page->m_lstVertRules.clear();
    page->m_bRulesExtracted = PreProcessLines(page->m_vecGraphics, page->m_lstHoriRules, page->m_lstVertRules,
                                              page->m_layout.siz.sx, page->m_layout.siz.sy);
}

void RecognizeTableFilter(CTextPage* page, bool byData, bool minimunDivide) {
    // Whole-page detection in the page view builds by the border lines whatever method was asked.
    (void)byData;
    (void)minimunDivide;
    if (page == nullptr || page->m_vecGraphics.empty()) return;
    EnsurePageRules(page);
    if (page->m_lstHoriRules.empty() || page->m_lstVertRules.empty()) return;

    std::vector<CGrid*> found;
    DivideLinesArea(found, page->m_lstHoriRules, page->m_lstVertRules, page->m_vecGraphics);
    // Each raw grid gets an owner before any is examined, so a candidate skipped below is freed
    // with the vector.
    std::vector<std::unique_ptr<CGrid>> grids;
    grids.reserve(found.size());
    for (CGrid* g : found) grids.emplace_back(g);
    found.clear();

    for (std::unique_ptr<CGrid>& grid : grids) {
        if (!grid) continue;
        // Declared outside the block so that an accepted table outlives the text copies, which are
        // freed at its end; a rejected table is deleted through this pointer.
        std::unique_ptr<CLogicTable> table;
        {
            AreaTexts texts;
            GetTableAreaText(texts.list, page, grid->m_layout);
            if (texts.list.empty()) continue;  // the grid goes with its holder
            table.reset(BuildTableByBorder(grid.get()));
            if (!AcceptDetectedTable(texts.list, table.get())) continue;
        }
        grid->m_pageNum = page->m_iPageNum;
        grid->m_pLogicTable = table.release();
        SortGridLines(grid.get());
        page->m_vecTables.push_back(grid.release());
    }
}

void RecognizeTableArea(CTextPage* page, CGrid* grid, bool byData, bool minimunDivide) {
    if (page == nullptr || grid == nullptr) return;
    delete grid->m_pLogicTable;
    grid->m_pLogicTable = nullptr;
    EnsurePageRules(page);
    DestroyGridLines(grid);
    GetTableAreaLines(grid, page->m_lstHoriRules, page->m_lstVertRules);

    AreaTexts texts;
    GetTableAreaText(texts.list, page, grid->m_layout);
    // Unlike whole-page detection, empty text does not end the work here and no acceptance test
    // follows.
    grid->m_pLogicTable = BuildTableForArea(ChooseTableMethod(byData, minimunDivide), grid, texts.list, page);
    SortGridLines(grid);
}

void RebuildTableArea(CGrid* grid) {
    if (grid == nullptr) return;
    delete grid->m_pLogicTable;
    grid->m_pLogicTable = nullptr;
    // The grid is the only input, and logic cells are divided only when base cells came out.
    grid->m_pLogicTable = DivideBaseCellsByBorder(grid);
    if (grid->m_pLogicTable != nullptr) DivideLogicCells(grid->m_pLogicTable, grid);
}

}  // namespace nsAnalysis
