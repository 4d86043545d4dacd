// Seeded random rule sets, words and fills through the table passes and the clean-up, with the
// sanitizers watching ownership. Bounded and deterministic.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "Analysis/LayoutFilter.h"
#include "Analysis/Table/TablePasses.h"
#include "table_passes_support.h"

namespace {

using namespace tabletest;

// Builds a random page from each seed, runs it through automatic detection or the user-area pass,
// cleans the graphics up and checks what is left. One generator feeds every choice, so adding,
// removing or moving a draw changes what the later draws of that seed produce. The page owns its
// graphics and detected grids, while the user grids belong to the test. The clean-up has to run
// before CheckPage, which expects the marks on the rules to be gone. Totals kept across the seeds
// show that enough pages really held tables and cut rules.
struct Rng {
    std::mt19937 gen;
    explicit Rng(uint32_t seed) : gen(seed) {}
    float F(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool B(double p = 0.5) { return std::bernoulli_distribution(p)(gen); }
};

// A roughly ruled table with jitter, missing and broken lines, and words in some cells.
void AddMessyTable(RuledPage& p, Rng& r) {
    const int cols = r.I(1, 5);
    const int rows = r.I(1, 5);
    std::vector<float> xs{r.F(20, 200)};
    std::vector<float> ys{r.F(20, 500)};
    for (int i = 0; i < cols; ++i) xs.push_back(xs.back() + r.F(5, 90));
    for (int i = 0; i < rows; ++i) ys.push_back(ys.back() + r.F(4, 40));
    for (float y : ys) {
        if (r.B(0.1)) continue;
        const float jitter = r.B(0.2) ? r.F(-3, 3) : 0.0f;
        if (r.B(0.2)) {  // dashed: pieces with small gaps
            // Pieces are 9 long and start every 12, and the last is clipped at the right edge:
            // from 100 to 130 they run 100-109, 112-121 and 124-130.
            for (float x = xs.front(); x < xs.back(); x += 12) p.Rule({x, y + jitter}, {std::min(x + 9, xs.back()), y + jitter});
        } else {
            const float x0 = xs.front() + (r.B(0.2) ? r.F(-20, 20) : 0.0f);
            const float x1 = xs.back() + (r.B(0.2) ? r.F(-20, 20) : 0.0f);
            // Separate coins pick the two ends, so the rule may run left to right, right to left,
            // or start and end at the same x. About half have no horizontal length, only the
            // jitter.
            p.Rule(r.B() ? CPoint{x0, y} : CPoint{x1, y}, r.B() ? CPoint{x1, y + jitter} : CPoint{x0, y + jitter},
                   r.F(0.1f, 3.0f));
        }
    }
    for (float x : xs) {
        if (r.B(0.1)) continue;
        const float y0 = ys.front() + (r.B(0.2) ? r.F(-20, 20) : 0.0f);
        const float y1 = ys.back() + (r.B(0.2) ? r.F(-20, 20) : 0.0f);
        p.Rule({x, y0}, {x + (r.B(0.1) ? r.F(-2, 2) : 0.0f), y1}, r.F(0.1f, 3.0f));
    }
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            if (r.B(0.3)) continue;
            // A word takes 0.2 to 1.2 of its cell, so it can spill into the next one: a cell 50
            // wide gives a word 10 to 60 wide. The floor of 1 matters for low rows, where 4 * 0.2
            // would give 0.8.
            const float w = std::max(1.0f, (xs[j + 1] - xs[j]) * r.F(0.2f, 1.2f));
            const float h = std::max(1.0f, (ys[i + 1] - ys[i]) * r.F(0.2f, 1.2f));
            CTextWord* word = p.Text(L"cell", CLayout(xs[j] + r.F(0, 4), ys[i] + r.F(0, 3), w, h));
            if (r.B(0.1)) p.Text(L"cell", word->m_layout);  // drawn twice at the same place
        }
    }
}

// Positions are drawn at or beyond the origin and then sorted, so the last one serves as the far
// edge and the size is not negative. Each axis gets one to five positions; one grid in ten loses
// its x positions and falls back to a width of 50.
std::unique_ptr<CGrid> RandomUserGrid(Rng& r) {
    std::vector<float> xs;
    std::vector<float> ys;
    const float x0 = r.F(0, 400);
    const float y0 = r.F(0, 600);
    for (int i = r.I(0, 4); i >= 0; --i) xs.push_back(x0 + r.F(0, 200));
    for (int i = r.I(0, 4); i >= 0; --i) ys.push_back(y0 + r.F(0, 150));
    if (r.B(0.1)) xs.clear();
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const float x1 = xs.empty() ? x0 + 50 : xs.back();
    const float y1 = ys.empty() ? y0 + 50 : ys.back();
    return std::unique_ptr<CGrid>(pb::Grid(CLayout(x0, y0, x1 - x0, y1 - y0), xs, ys));
}

// A failed ASSERT leaves only this function, so the caller still goes on to push and free the
// page.
void CheckPage(const CTextPage* page) {
    for (const CTextBase* w : pb::PageWords(page)) {
        // Cell words live in the tables (not in the page list) until pushed; none is marked -2.
        EXPECT_NE(static_cast<const CTextWord*>(w)->m_iTextSeq, -2);
    }
    for (const CGrid* g : page->m_vecTables) {
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->m_pLogicTable, nullptr);
        // Entries here would point at the page's own rules, so a grid must not keep them past the
        // clean-up.
        EXPECT_TRUE(g->m_lstRealHoriLines.empty() && g->m_lstRealVertLines.empty());
        const CLogicTable* t = g->m_pLogicTable;
        for (const CLogicUnitCell* c : t->m_vecCells) EXPECT_TRUE(t->GetCellRect(*c).has_value());
    }
    for (const CGraphicsLine* gr : page->m_vecGraphics) {
        ASSERT_NE(gr, nullptr);
        EXPECT_FALSE(gr->m_bConsumed);
        for (const CLineObject* s : gr->m_vecSegments) {
            EXPECT_FALSE(s->m_bTableLine);
            EXPECT_TRUE(s->m_lstCutRanges.empty());
            EXPECT_TRUE(s->m_tableLine.m_vecMergedLines.empty());
        }
    }
}

TEST(TablePassesFuzz, RandomRuleSetsThroughTheTablePasses) {
    size_t detected = 0;
    size_t userTables = 0;
    size_t cut = 0;
    for (uint32_t seed = 1; seed <= 250; ++seed) {
        SCOPED_TRACE(seed);
        Rng r(seed);
        RuledPage p;
        for (int t = r.I(0, 3); t > 0; --t) AddMessyTable(p, r);
        for (int i = r.I(0, 15); i > 0; --i) {  // stray rules anywhere
            const float x = r.F(-50, 650), y = r.F(-50, 850);
            if (r.B()) p.Rule({x, y}, {x + r.F(-400, 400), y + r.F(-4, 4)}, r.F(0, 4));
            else p.Rule({x, y}, {x + r.F(-4, 4), y + r.F(-400, 400)}, r.F(0, 4));
        }
        // Borrowed pointers: the page owns these graphics, so the list is emptied once the
        // clean-up has worked on them.
        std::vector<CGraphicsLine*> rects;
        for (int i = r.I(0, 4); i > 0; --i) {
            CGraphicsLine* f = p.Fill(CLayout(r.F(0, 600), r.F(0, 780), r.F(1, 300), r.F(1, 60)),
                                      CColor(r.F(0, 255), r.F(0, 255), r.F(0, 255), 255.0));
            rects.push_back(f);
        }
        for (int i = r.I(0, 10); i > 0; --i) p.Text(L"free", CLayout(r.F(0, 600), r.F(0, 780), r.F(1, 80), r.F(1, 14)));
        if (!p.page->m_vecGraphics.empty() && r.B(0.2)) p.page->m_vecGraphics.front()->m_bConsumed = true;

        const int mode = r.I(0, 2);
        std::vector<std::unique_ptr<CGrid>> users;
        if (mode == 0) {
            nsAnalysis::TableFilter(p.page.get(), rects, r.B(0.2), r.B(0.2));
        } else {
            std::vector<CGrid*> areas;
            for (int i = r.I(0, 3); i > 0; --i) {
                users.push_back(RandomUserGrid(r));
                areas.push_back(users.back().get());
            }
            static const int kRotations[] = {0, 90, 180, 270};
            // Mode 1 fixes the rotation at 0 and mode 2 draws one of four, so 0 comes up on about
            // 1/3 + 1/12 = 5/12 of the pages and each other angle on 1/12.
            nsAnalysis::TableFilterCustomized(p.page.get(), rects, areas, mode == 1 ? 0 : kRotations[r.I(0, 3)]);
        }
        (mode == 0 ? detected : userTables) += p.page->m_vecTables.size();
        const size_t before = p.page->m_vecGraphics.size();
        SinkLog log;
        nsAnalysis::ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
        if (p.page->m_vecGraphics.size() > before) ++cut;
        rects.clear();
        CheckPage(p.page.get());
        // The tables belong on the page's own grids. The caller's grids only describe areas and
        // must come back without one.
        for (const auto& u : users) EXPECT_EQ(u->m_pLogicTable, nullptr);
        switch (r.I(0, 2)) {
            case 0: nsAnalysis::PushTableInTextList(p.page.get(), false); break;
            case 1: nsAnalysis::PushTableInTextBox(p.page.get()); break;
            default: break;  // the page frees its grids
        }
        // Freed here, ahead of the user grids, so anything they still shared with the page would
        // show up when they are destroyed.
        p.page.reset();
    }
    // The run reaches the interesting paths, not only rejections.
    EXPECT_GT(detected, 20u);
    EXPECT_GT(userTables, 20u);
    EXPECT_GT(cut, 5u);
    std::printf("detected %zu, user %zu, pages with cut rules %zu\n", detected, userTables, cut);
}

}  // namespace
