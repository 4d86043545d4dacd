// The page view's table services on hand-built pages: whole-page detection leaves the page as it
// was and hands back grids that outlive it, a user area gets its lines from the page's rules and
// its table by the chosen method, and a rebuild follows the grid's edited lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/GridEdit.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TableAreas.h"
#include "Analysis/Table/TableByData.h"
#include "Analysis/Table/TableMinDivide.h"
#include "Analysis/Table/TableRecognize.h"
#include "Common/CommonFunction/StringConvert.h"
#include "table_grid_support.h"
#include "table_passes_support.h"

namespace {

using namespace tabletest;
using gridtest::Positions;
using gridtest::Span;
using gridtest::Spans;
using nsAnalysis::RebuildTableArea;
using nsAnalysis::RecognizeTableArea;
using nsAnalysis::RecognizeTableFilter;

const std::vector<float> kXs{100, 200, 300, 400, 500};  // 4 columns
const std::vector<float> kYs{100, 120, 140, 160};       // 3 rows

std::wstring CellName(int r, int c) { return L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c); }

// A ruled 3 x 4 table with a word in every cell, and one word below it.
void BuildRuled3x4(RuledPage& p) {
    p.Ruled(kXs, kYs);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) p.Text(CellName(r, c), CLayout(kXs[c - 1] + 10, kYs[r - 1] + 5, 40, 10));
    }
    p.Text(L"Outside", CLayout(100, 300, 60, 12));
}

std::string Utf8(const std::wstring& w) {
    std::string s;
    wstring_to_utf8string(w, s);
    return s;
}

// What a page-view service must leave alone: every word with its text sequence, where it is in the
// text tree, and every graphic segment with its table-line flag and cut ranges.
std::string PageState(const CTextPage* page) {
    std::string out;
    for (const nsPDFData::CTextBase* w : pb::PageWords(page)) {
        const auto* word = static_cast<const CTextWord*>(w);
        const CLayout& r = word->m_layout;
        out += Utf8(word->m_wstrText) + " " + std::to_string(word->m_iTextSeq) + " " + std::to_string(r.pos.x) + "," +
               std::to_string(r.pos.y) + "," + std::to_string(r.siz.sx) + "," + std::to_string(r.siz.sy) + "\n";
    }
    for (const CGraphicsLine* g : page->m_vecGraphics) {
        out += "g" + std::to_string(g->m_iGraphicSeq) + ":";
        for (const CLineObject* s : g->m_vecSegments) {
            out += s->m_bTableLine ? " T" : " -";
            out += std::to_string(s->m_lstCutRanges.size());
        }
        out += "\n";
    }
    return out;
}

bool SortedBy(const std::list<CLineObject*>& lines, bool bHorizontal) {
    const std::vector<float> p = Positions(lines, bHorizontal);
    return std::is_sorted(p.begin(), p.end());
}

TEST(RecognizeTableFilter, RuledPageGivesNumberedSortedGridsAndLeavesThePageAlone) {
    RuledPage p;
    BuildRuled3x4(p);
    p.page->m_iPageNum = 7;
    const std::string before = PageState(p.page.get());
    const size_t graphics = p.page->m_vecGraphics.size();

    RecognizeTableFilter(p.page.get(), false, false);

    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CGrid* grid = p.page->m_vecTables.front();
    EXPECT_EQ(grid->m_pageNum, 7);
    EXPECT_EQ(grid->m_gridType, 1);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), 4u);
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), 5u);
    EXPECT_EQ(grid->m_pLogicTable->m_vecCells.size(), 12u);
    for (const CLogicUnitCell* c : grid->m_pLogicTable->m_vecCells) EXPECT_EQ(c->m_pContent, nullptr);
    EXPECT_TRUE(SortedBy(grid->m_lstHoriLines, true));
    EXPECT_TRUE(SortedBy(grid->m_lstVertLines, false));
    // The grid must survive the page: nothing in it points at the page's rules.
    EXPECT_TRUE(grid->m_lstRealHoriLines.empty());
    EXPECT_TRUE(grid->m_lstRealVertLines.empty());

    EXPECT_EQ(p.page->m_vecGraphics.size(), graphics);
    EXPECT_EQ(PageState(p.page.get()), before);
    EXPECT_TRUE(p.page->m_bRulesExtracted);
}

TEST(RecognizeTableFilter, MethodFlagsDoNotChangeTheBuild) {
    RuledPage reference;
    BuildRuled3x4(reference);
    RecognizeTableFilter(reference.page.get(), false, false);
    const std::vector<CGrid*>& border = reference.page->m_vecTables;
    ASSERT_EQ(border.size(), 1u);
    for (auto [byData, minDivide] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        RuledPage p;
        BuildRuled3x4(p);
        RecognizeTableFilter(p.page.get(), byData, minDivide);
        ASSERT_EQ(p.page->m_vecTables.size(), 1u) << byData << minDivide;
        const CLogicTable* t = p.page->m_vecTables.front()->m_pLogicTable;
        EXPECT_EQ(t->m_vecRowBounds, border.front()->m_pLogicTable->m_vecRowBounds);
        EXPECT_EQ(t->m_vecColBounds, border.front()->m_pLogicTable->m_vecColBounds);
    }
}

TEST(RecognizeTableFilter, PagesWithoutATableGiveAnEmptyList) {
    struct Case {
        const char* name;
        void (*build)(RuledPage&);
    };
    const Case cases[] = {
        {"text only", [](RuledPage& p) { p.Text(L"Plain", CLayout(100, 100, 40, 10)); }},
        {"horizontal rules only",
         [](RuledPage& p) {
             for (float y : kYs) p.Rule({100, y}, {500, y});
             p.Text(L"r1c1", CLayout(110, 105, 40, 10));
             p.Text(L"r2c2", CLayout(210, 125, 40, 10));
         }},
        {"ruled grid without text", [](RuledPage& p) { p.Ruled(kXs, kYs); }},
        {"text in one cell only",
         [](RuledPage& p) {
             p.Ruled(kXs, kYs);
             p.Text(L"lonely", CLayout(110, 105, 40, 10));
         }},
        {"one box around a paragraph",
         [](RuledPage& p) {
             p.Ruled({100, 500}, {100, 200});
             p.Text(L"paragraph", CLayout(110, 110, 300, 60));
         }},
    };
    for (const Case& c : cases) {
        RuledPage p;
        c.build(p);
        const std::string before = PageState(p.page.get());
        RecognizeTableFilter(p.page.get(), false, false);
        EXPECT_TRUE(p.page->m_vecTables.empty()) << c.name;
        EXPECT_EQ(PageState(p.page.get()), before) << c.name;
    }
}

TEST(RecognizeTableFilter, RulesAreExtractedOncePerPage) {
    RuledPage p;
    BuildRuled3x4(p);
    RecognizeTableFilter(p.page.get(), false, false);
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    ASSERT_TRUE(p.page->m_bRulesExtracted);
    EXPECT_EQ(p.page->m_lstHoriRules.size(), kYs.size());
    EXPECT_EQ(p.page->m_lstVertRules.size(), kXs.size());

    // A second detection works from the caches as they stand, not from the graphics again.
    p.page->m_lstVertRules.clear();
    RecognizeTableFilter(p.page.get(), false, false);
    EXPECT_EQ(p.page->m_vecTables.size(), 1u);
    EXPECT_TRUE(p.page->m_lstVertRules.empty());
}

TEST(RecognizeTableFilter, NullPageIsIgnored) {
    RecognizeTableFilter(nullptr, false, false);
    RecognizeTableArea(nullptr, nullptr, false, false);
    RebuildTableArea(nullptr);
}

// A user area over the ruled table whose grid holds stale lines and a stale table.
std::unique_ptr<CGrid> StaleUserGrid(const CLayout& area) {
    auto grid = std::make_unique<CGrid>();
    grid->m_layout = area;
    grid->m_pageNum = 1;
    CLineObject* stale = nsAnalysis::CreateFakeLineObject(area.pos.x, area.pos.y + 3, area.siz.sx, 1);
    grid->m_lstHoriLines.push_back(stale);
    grid->m_pTopLine = stale;
    grid->m_pLogicTable =
        pb::Table(area, {area.pos.y, area.pos.y + area.siz.sy}, {area.pos.x, area.pos.x + area.siz.sx});
    return grid;
}

TEST(RecognizeTableArea, LinesComeFromThePageRulesAndTheTableIsAttached) {
    RuledPage p;
    BuildRuled3x4(p);
    const std::string before = PageState(p.page.get());
    auto grid = StaleUserGrid(CLayout(98, 98, 404, 64));

    RecognizeTableArea(p.page.get(), grid.get(), false, false);

    EXPECT_TRUE(p.page->m_bRulesExtracted);
    EXPECT_EQ(Positions(grid->m_lstHoriLines, true), (std::vector<float>{98, 120, 140, 162}));
    EXPECT_EQ(Positions(grid->m_lstVertLines, false), (std::vector<float>{98, 200, 300, 400, 502}));
    ASSERT_NE(grid->m_pTopLine, nullptr);
    ASSERT_NE(grid->m_pBottomLine, nullptr);
    ASSERT_NE(grid->m_pLeftLine, nullptr);
    ASSERT_NE(grid->m_pRightLine, nullptr);
    EXPECT_TRUE(gridtest::Holds(grid->m_lstHoriLines, grid->m_pTopLine));
    EXPECT_TRUE(gridtest::Holds(grid->m_lstHoriLines, grid->m_pBottomLine));
    EXPECT_TRUE(gridtest::Holds(grid->m_lstVertLines, grid->m_pLeftLine));
    EXPECT_TRUE(gridtest::Holds(grid->m_lstVertLines, grid->m_pRightLine));
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    // The area's own edges are the borders; the page's rules inside give the inner lines.
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds, (std::vector<float>{98, 120, 140, 162}));
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds, (std::vector<float>{98, 200, 300, 400, 502}));
    EXPECT_EQ(grid->m_pLogicTable->m_vecCells.size(), 12u);
    EXPECT_EQ(PageState(p.page.get()), before);
    // The page is not kept: nothing in the grid points at it.
    EXPECT_TRUE(grid->m_lstRealHoriLines.empty());
    EXPECT_TRUE(grid->m_lstRealVertLines.empty());
}

TEST(RecognizeTableArea, AreaWithoutTextOrRulesStillGetsItsTable) {
    auto page = pb::MakePage();
    auto grid = StaleUserGrid(CLayout(100, 100, 200, 50));
    RecognizeTableArea(page.get(), grid.get(), false, false);
    // No acceptance test: the four borders give one cell.
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(Spans(grid->m_pLogicTable), (std::vector<Span>{{1, 1, 1, 1}}));
    EXPECT_EQ(grid->m_lstHoriLines.size(), 2u);
    EXPECT_EQ(grid->m_lstVertLines.size(), 2u);
}

// An area framed by its border only, holding a wrapped cell of two lines beside two one-line cells:
// by the border it is one cell; by data the wrapped text keeps both lines in one row of two columns;
// by minimum division every text row becomes a row.
const CLayout kFramedArea(50, 100, 300, 100);
void BuildFramedText(RuledPage& p) {
    p.Ruled({50, 350}, {100, 200});
    p.page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::Line({pb::Word(L"a", CLayout(60, 110, 50, 10), 1)}),
                                                      pb::Line({pb::Word(L"b", CLayout(60, 124, 50, 10), 2)})})}));
    p.page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"c", CLayout(160, 110, 50, 10), 5)}));
    p.page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"d", CLayout(160, 124, 50, 10), 9)}));
}

TEST(RecognizeTableArea, MinimumDivideWinsOverByDataWhichWinsOverBorder) {
    struct Case {
        bool byData;
        bool minDivide;
        size_t rows;
        size_t cols;
    };
    const Case cases[] = {
        {false, false, 1, 1},  // by border
        {true, false, 1, 2},   // by data
        {false, true, 2, 2},   // by minimum division
        {true, true, 2, 2},    // both: minimum division
    };
    for (const Case& c : cases) {
        RuledPage p;
        BuildFramedText(p);
        const std::string before = PageState(p.page.get());
        auto grid = StaleUserGrid(kFramedArea);
        RecognizeTableArea(p.page.get(), grid.get(), c.byData, c.minDivide);
        ASSERT_NE(grid->m_pLogicTable, nullptr) << c.byData << c.minDivide;
        EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size() - 1, c.rows) << c.byData << c.minDivide;
        EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size() - 1, c.cols) << c.byData << c.minDivide;
        EXPECT_TRUE(SortedBy(grid->m_lstHoriLines, true));
        EXPECT_TRUE(SortedBy(grid->m_lstVertLines, false));
        // The text-based builders reshape copies of the area text only.
        EXPECT_EQ(PageState(p.page.get()), before) << c.byData << c.minDivide;
        for (const CLogicUnitCell* cell : grid->m_pLogicTable->m_vecCells) EXPECT_EQ(cell->m_pContent, nullptr);
    }
}

TEST(RecognizeTableArea, RulesExtractedByDetectionAreReused) {
    RuledPage p;
    BuildRuled3x4(p);
    RecognizeTableFilter(p.page.get(), false, false);
    ASSERT_TRUE(p.page->m_bRulesExtracted);
    // Without the inner vertical rules in the cache, the area gets no inner columns: the graphics were
    // not read again.
    p.page->m_lstVertRules.remove_if([](const CLineObject* r) {
        const float x = nsAnalysis::RuleCross(r, false);
        return x > 150 && x < 450;
    });
    auto grid = StaleUserGrid(CLayout(98, 98, 404, 64));
    RecognizeTableArea(p.page.get(), grid.get(), false, false);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), 2u);
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), 4u);
}

TEST(RebuildTableArea, FollowsTheEditedLines) {
    RuledPage p;
    BuildRuled3x4(p);
    auto grid = StaleUserGrid(CLayout(98, 98, 404, 64));
    RecognizeTableArea(p.page.get(), grid.get(), false, false);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    p.page.reset();  // the grid lives on without the page

    // Remove the row boundary at y 120 and the column boundary at x 300.
    const int row = nsAnalysis::GetHorilizeRowPos(grid.get(), 250, 120);
    ASSERT_EQ(row, 1);
    nsAnalysis::RemoveRow(grid.get(), row);
    const int col = nsAnalysis::GetVerticalColPos(grid.get(), 300, 130);
    ASSERT_EQ(col, 2);
    nsAnalysis::RemoveColumn(grid.get(), col);
    const CLogicTable* old = grid->m_pLogicTable;
    RebuildTableArea(grid.get());
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_NE(grid->m_pLogicTable, old);
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), 3u);
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), 4u);
    EXPECT_EQ(grid->m_pLogicTable->m_vecCells.size(), 6u);

    // Merge the left 2 x 2 block: its inner column line goes whole, so the rebuild makes the block
    // one cell spanning both rows of a first column that now reaches x 400.
    nsPDFData::CSelectedCellInfo sel;
    sel.m_pGrid = grid.get();
    sel.m_ptStart = nsPDFData::CPoint(110, 110);
    sel.m_ptEnd = nsPDFData::CPoint(260, 150);
    nsAnalysis::GetSelectedCells(grid.get(), &sel);
    nsAnalysis::MergeSelectedCells(grid.get(), &sel);
    RebuildTableArea(grid.get());
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds, (std::vector<float>{98, 400, 502}));
    EXPECT_EQ(Spans(grid->m_pLogicTable), (std::vector<Span>{{1, 1, 2, 1}, {1, 2, 1, 2}, {2, 2, 2, 2}}));
}

TEST(RebuildTableArea, LinesGivingNoCellLeaveNoTable) {
    auto grid = StaleUserGrid(CLayout(100, 100, 200, 50));  // one horizontal line only
    RebuildTableArea(grid.get());
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
}

}  // namespace
