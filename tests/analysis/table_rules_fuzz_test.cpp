// Bounded, seeded fuzz run over random rule sets: ruled tables, loose near-axis segments, small
// boxes, curves and malformed coordinates, through rule extraction, grouping, table marking and
// user-area grids. Checks structural invariants; the sanitizers check memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TableAreas.h"
#include "page_builder.h"

namespace {

using nsAnalysis::RuleList;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

// Generates a page of random graphics from a seed and drives it through rule extraction, grouping
// into grids, marking of table lines and the rebuilding of a user area. RandomPage owns the
// graphics, and the extracted rules are pointers to their segments, so the page must outlive the
// rule lists and the checks on them. Grids hold line objects of their own and are freed by the
// test. The three check functions compare pointers against the set of page segments, which is
// therefore collected before extraction starts. Totals over the seeds guard against a generator
// that no longer yields rules or grids.
struct RandomPage {
    std::mt19937 rng;
    std::vector<CGraphicsLine*> graphics;

    explicit RandomPage(uint32_t seed) : rng(seed) {}
    // The destructor deletes the graphics, so a copy would delete them a second time.
    RandomPage(const RandomPage&) = delete;
    RandomPage& operator=(const RandomPage&) = delete;
    ~RandomPage() {
        for (CGraphicsLine* g : graphics) delete g;
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Int gives 0 to 99, so Chance(15) holds for the 15 values 0 to 14.
    bool Chance(int percent) { return Int(0, 99) < percent; }

    // The graphic is registered before it is returned, so the page frees it whatever the caller
    // does next. Sequence numbers start at 1, since the size is read before the push.
    CGraphicsLine* NewGraphic() {
        auto* g = new CGraphicsLine();
        g->m_bFilled = Chance(8);
        g->m_bConsumed = Chance(4);
        g->m_iGraphicSeq = static_cast<int64_t>(graphics.size()) + 1;
        graphics.push_back(g);
        return g;
    }

    // Each end point is passed twice, for curves too, so only the flag tells a curve from a
    // straight segment.
    void Add(CGraphicsLine* g, CPoint a, CPoint b, bool curve = false) {
        auto* seg = new CLineObject(a, a, b, b, curve);
        static const float widths[] = {0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 3.5f};
        seg->m_fWidth = widths[Int(0, 5)];
        // The second chance is drawn only if the first fails: 10% get 251, 5% of the other 90%
        // (4.5%) get 250, and the rest are black.
        const double c = Chance(10) ? 251.0 : (Chance(5) ? 250.0 : 0.0);
        seg->m_strokeColor = CColor(c, c, c, 255);
        g->m_vecSegments.push_back(seg);
    }

    // Starts from an inverted box so that the first finite point sets all four sides: ends (10,
    // 20) and (40, 20) give a box at (10, 20), 30 wide and 0 high. If no point is finite the box
    // stays inverted, and the graphic gets an empty layout.
    static void FixBounds(CGraphicsLine* g) {
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const CLineObject* s : g->m_vecSegments) {
            for (const CPoint& p : {s->m_ptStart, s->m_ptEnd}) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
        g->m_bounds = x0 <= x1 ? CLayout(x0, y0, x1 - x0, y1 - y0) : CLayout();
    }

    // A ruled table on a coarse lattice, rules split into pieces with small gaps at random.
    void Table() {
        // All rules and boxes of a table share one graphic, so its bounds cover the whole lattice,
        // two to seven x positions by two to nine y positions.
        CGraphicsLine* g = NewGraphic();
        const float x = Uniform(0, 500), y = Uniform(0, 700);
        std::vector<float> xs{x}, ys{y};
        for (int i = Int(1, 6); i > 0; --i) xs.push_back(xs.back() + Uniform(3, 60));
        for (int i = Int(1, 8); i > 0; --i) ys.push_back(ys.back() + Uniform(3, 30));
        for (float yy : ys) {
            if (Chance(15)) continue;
            const float jitter = Chance(20) ? Uniform(-2, 2) : 0.0f;
            if (Chance(30)) {
                const float mid = Uniform(xs.front(), xs.back());
                Add(g, {xs.front(), yy}, {mid, yy});
                // The gap may carry the start past the right edge, and the piece then runs
                // backwards: with the edge at 100, mid 98 and a gap of 5 it goes from 103 to 100.
                Add(g, {mid + Uniform(0, 6), yy}, {xs.back(), yy + jitter});
            } else {
                Add(g, {xs.front(), yy}, {xs.back(), yy + jitter});
            }
        }
        for (float xx : xs) {
            if (Chance(15)) continue;
            Add(g, {xx, ys.front()}, {xx + (Chance(20) ? Uniform(-2, 2) : 0.0f), ys.back()});
        }
        // Boxes inside cells, some tiny with thick sides.
        for (int i = Int(0, 3); i > 0; --i) {
            // Only the corner is held inside the table. With sides up to 25, a box can cross cell
            // lines or stick out over the outer edge.
            const float bx = Uniform(xs.front(), xs.back()), by = Uniform(ys.front(), ys.back());
            const float bw = Uniform(1, 25), bh = Uniform(1, 25);
            Add(g, {bx, by}, {bx + bw, by});
            Add(g, {bx, by + bh}, {bx + bw, by + bh});
            Add(g, {bx, by}, {bx + Uniform(0, 3), by + bh});
            Add(g, {bx + bw, by}, {bx + bw, by + bh});
        }
        FixBounds(g);
    }

    void Loose() {
        CGraphicsLine* g = NewGraphic();
        for (int i = Int(1, 6); i > 0; --i) {
            const CPoint a{Uniform(-20, 640), Uniform(-20, 820)};
            const bool h = Chance(50);
            const float len = Uniform(0, Chance(10) ? 600 : 80);
            // The drift of up to 4 does not depend on the length, so a short segment may lean more
            // across its axis than along it.
            const CPoint b = h ? CPoint{a.x + len, a.y + Uniform(-4, 4)} : CPoint{a.x + Uniform(-4, 4), a.y + len};
            // Each end is chosen by its own coin, which gives a to b, b to a, or a single point;
            // about half are single points.
            Add(g, Chance(50) ? a : b, Chance(50) ? b : a);
        }
        FixBounds(g);
    }

    void Box() {
        CGraphicsLine* g = NewGraphic();
        const float x = Uniform(0, 600), y = Uniform(0, 780), w = Uniform(1, 40), h = Uniform(1, 40);
        // The sides run head to tail round the box, so the last two go from the larger coordinate
        // to the smaller.
        Add(g, {x, y}, {x + w, y});
        Add(g, {x + w, y}, {x + w, y + h});
        Add(g, {x + w, y + h}, {x, y + h});
        Add(g, {x, y + h}, {x, y});
        FixBounds(g);
    }

    void Curve() {
        CGraphicsLine* g = NewGraphic();
        const CPoint a{Uniform(0, 600), Uniform(0, 780)};
        Add(g, a, {a.x + Uniform(1, 20), a.y + Uniform(1, 20)}, true);
        FixBounds(g);
    }

    void Malformed() {
        CGraphicsLine* g = NewGraphic();
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // The large finite values pass an isfinite test on their own but can overflow in
        // arithmetic: 3e38 + 3e38 is already infinite as a float. The 0 also lets an ordinary
        // vertical rule from 10 to 500 in among the bad ones.
        const float values[] = {inf, -inf, nan, 1e30f, -1e30f, 0.0f, 3e38f};
        for (int i = Int(1, 4); i > 0; --i) {
            const float v = values[Int(0, 6)];
            if (Chance(50)) {
                Add(g, {0, v}, {v, v});
            } else {
                Add(g, {v, 10}, {v, 500});
            }
        }
        // Bounds are made up here instead of computed, so they need not agree with the segments.
        g->m_bounds = CLayout(0, 0, Uniform(0, 30), Uniform(0, 30));
    }

    void Build() {
        // Zero rounds are possible and leave a page without graphics, the one case where
        // extraction is expected to return false. Otherwise about 40% of the graphics are tables,
        // 20% loose segments, 20% boxes, 10% curves and 10% malformed.
        for (int i = Int(0, 25); i > 0; --i) {
            switch (Int(0, 9)) {
                case 0: case 1: case 2: case 3: Table(); break;
                case 4: case 5: Loose(); break;
                case 6: case 7: Box(); break;
                case 8: Curve(); break;
                default: Malformed(); break;
            }
        }
    }
};

// The caller passes the same seen set for both directions, so a segment listed as horizontal and
// again as vertical fails as well.
void CheckRuleList(const RuleList& list, bool horizontal, const std::set<const CLineObject*>& pageSegments,
                   std::set<const CLineObject*>& seen) {
    const CLineObject* prev = nullptr;
    for (const CLineObject* r : list) {
        ASSERT_TRUE(pageSegments.count(r));
        ASSERT_TRUE(seen.insert(r).second) << "rule listed twice";
        EXPECT_EQ(r->m_tableLine.m_bHorizontal, horizontal);
        // A rule merged into another must be reachable only through that rule's pieces, not as an
        // entry of its own.
        EXPECT_FALSE(r->m_tableLine.m_bMerged);
        EXPECT_GT(nsAnalysis::RuleLength(r, horizontal), 6.0f);
        const CLayout& rr = r->m_tableLine.m_ruleLayout;
        // Adding position and size catches a bad value in either, and also a far edge that
        // overflows although both parts are finite.
        EXPECT_TRUE(std::isfinite(rr.pos.x + rr.siz.sx) && std::isfinite(rr.pos.y + rr.siz.sy));
        if (prev != nullptr) {
            EXPECT_LE(nsAnalysis::RuleCross(prev, horizontal), nsAnalysis::RuleCross(r, horizontal));
        }
        for (const CLineObject* piece : r->m_tableLine.m_vecMergedLines) {
            EXPECT_TRUE(piece->m_tableLine.m_bMerged);
            EXPECT_TRUE(pageSegments.count(piece));
        }
        prev = r;
    }
}

// Ranges must be ascending and clearly apart: after one that ends at 120, the next may start no
// earlier than 120 + kAreaTolerance. Merged pieces carry ranges of their own, hence the recursion.
void CheckCutRanges(const CLineObject* rule) {
    const std::pair<float, float>* prev = nullptr;
    for (const auto& range : rule->m_lstCutRanges) {
        EXPECT_LE(range.first, range.second);
        if (prev != nullptr) {
            EXPECT_GE(range.first, prev->second + nsAnalysis::kAreaTolerance);
        }
        prev = &range;
    }
    for (const CLineObject* piece : rule->m_tableLine.m_vecMergedLines) CheckCutRanges(piece);
}

void CheckGrid(const CGrid* grid, const std::set<const CLineObject*>& pageSegments) {
    ASSERT_NE(grid->m_pTopLine, nullptr);
    ASSERT_NE(grid->m_pBottomLine, nullptr);
    ASSERT_NE(grid->m_pLeftLine, nullptr);
    ASSERT_NE(grid->m_pRightLine, nullptr);
    auto in = [](const std::list<CLineObject*>& l, const CLineObject* x) {
        return std::find(l.begin(), l.end(), x) != l.end();
    };
    EXPECT_TRUE(in(grid->m_lstHoriLines, grid->m_pTopLine));
    EXPECT_TRUE(in(grid->m_lstHoriLines, grid->m_pBottomLine));
    EXPECT_TRUE(in(grid->m_lstVertLines, grid->m_pLeftLine));
    EXPECT_TRUE(in(grid->m_lstVertLines, grid->m_pRightLine));
    // One set serves both lists, so a line may appear neither twice in one list nor once in each.
    std::set<const CLineObject*> lines;
    for (const CLineObject* l : grid->m_lstHoriLines) {
        EXPECT_TRUE(lines.insert(l).second);
        EXPECT_TRUE(l->m_tableLine.m_bHorizontal);
        // Grid and page are destroyed separately, so a grid line must not be one of the page's
        // segments.
        EXPECT_FALSE(pageSegments.count(l));
    }
    for (const CLineObject* l : grid->m_lstVertLines) {
        EXPECT_TRUE(lines.insert(l).second);
        EXPECT_FALSE(l->m_tableLine.m_bHorizontal);
        EXPECT_FALSE(pageSegments.count(l));
    }
}

TEST(TableRulesFuzz, RandomRuleSets) {
    size_t totalGrids = 0;
    size_t totalRules = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        RandomPage page(seed);
        page.Build();
        std::set<const CLineObject*> pageSegments;
        for (const CGraphicsLine* g : page.graphics) {
            for (const CLineObject* s : g->m_vecSegments) pageSegments.insert(s);
        }

        RuleList hori, vert;
        const bool ok = nsAnalysis::PreProcessLines(page.graphics, hori, vert, 612, 792);
        // The result depends only on whether there are graphics: a page of nothing but malformed
        // ones still returns true, with whatever rules survive.
        ASSERT_EQ(ok, !page.graphics.empty());
        std::set<const CLineObject*> seen;
        CheckRuleList(hori, true, pageSegments, seen);
        CheckRuleList(vert, false, pageSegments, seen);
        totalRules += hori.size() + vert.size();

        std::vector<CGrid*> grids;
        nsAnalysis::DivideLinesArea(grids, hori, vert, page.graphics);
        totalGrids += grids.size();
        for (CGrid* grid : grids) {
            CheckGrid(grid, pageSegments);
            EXPECT_GE(grid->m_layout.siz.sx, nsAnalysis::kMinAreaSide);
            EXPECT_GE(grid->m_layout.siz.sy, nsAnalysis::kMinAreaSide);
            // This fills the grid's real-line lists with rules of the page, which the next two
            // loops then mark with the grid's area.
            nsAnalysis::GetTableRealLines(hori, vert, grid);
            for (CLineObject* r : grid->m_lstRealHoriLines) nsAnalysis::MarkTableLineCustomized(r, grid->m_layout);
            for (CLineObject* r : grid->m_lstRealVertLines) nsAnalysis::MarkTableLineCustomized(r, grid->m_layout);
        }
        // Checked only after every grid has marked its lines, because several grids may cut the
        // same rule and their ranges must still fit together.
        for (const CLineObject* r : hori) CheckCutRanges(r);
        for (const CLineObject* r : vert) CheckCutRanges(r);

        // A user area somewhere on the page, its lines rebuilt from the same rules.
        CGrid user;
        // The area may hang over the page or be almost without width or height, yet it must still
        // get its four borders.
        user.m_layout = CLayout(page.Uniform(-10, 600), page.Uniform(-10, 780), page.Uniform(0, 300), page.Uniform(0, 300));
        nsAnalysis::GetTableAreaLines(&user, hori, vert);
        CheckGrid(&user, pageSegments);
        // Stricter than CheckGrid: the borders must be the first and last lines of their lists,
        // not merely members.
        EXPECT_EQ(user.m_lstHoriLines.front(), user.m_pTopLine);
        EXPECT_EQ(user.m_lstHoriLines.back(), user.m_pBottomLine);
        EXPECT_EQ(user.m_lstVertLines.front(), user.m_pLeftLine);
        EXPECT_EQ(user.m_lstVertLines.back(), user.m_pRightLine);

        for (CGrid* grid : grids) delete grid;
        // An ASSERT in a helper ends only that helper, so the test has to look for the failure
        // itself. Doing so after the grids are deleted keeps the early return from leaking them.
        if (HasFatalFailure()) return;
    }
    // The generator must actually reach the interesting paths.
    EXPECT_GT(totalRules, 2000u);
    // Over 400 seeds these limits ask for an average of more than 5 rules and half a grid per
    // page.
    EXPECT_GT(totalGrids, 200u);
}

}  // namespace
