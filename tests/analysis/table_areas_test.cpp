// Table areas from rules: grouping, the candidate test with closed-box removal, user-area grid
// lines, area text and a grid's real rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "Analysis/Table/TableAreas.h"
#include "page_builder.h"

namespace {

using nsAnalysis::RuleList;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CTextBase;
using nsPDFData::sLineObjects;

// Builds page rules and keeps ownership of them, so the lists handed to the analysis hold borrowed
// pointers. An instance has to outlive each list and graphics group that refers to its lines,
// which is why the tests declare it first.
struct Rules {
    // Holding the lines through unique_ptr keeps the raw pointers returned by Make valid when the
    // vector grows: only the owning pointers move, not the lines.
    std::vector<std::unique_ptr<CLineObject>> owned;
    // Bounds and rule rectangle start out equal; a test that needs them to differ overwrites
    // m_bounds afterwards. The direction is passed in rather than derived from the shape, so a
    // thick or square line can still be declared vertical.
    CLineObject* Make(float x, float y, float w, float h, bool horizontal) {
        auto line = std::make_unique<CLineObject>();
        line->m_bounds = CLayout(x, y, w, h);
        line->m_tableLine.m_ruleLayout = CLayout(x, y, w, h);
        line->m_tableLine.m_bHorizontal = horizontal;
        line->m_fWidth = 1.0f;
        owned.push_back(std::move(line));
        return owned.back().get();
    }
    CLineObject* H(float x, float y, float len) { return Make(x, y, len, 1.0f, true); }
    CLineObject* V(float x, float y, float len) { return Make(x, y, 1.0f, len, false); }
    // A ruled table: horizontal rules at ys across xs.front()..xs.back(), vertical rules at xs.
    void Table(const std::vector<float>& xs, const std::vector<float>& ys, RuleList& hori, RuleList& vert) {
        // The extra 1 makes each rule cover the thickness of the last crossing rule. With xs
        // 100..300 a horizontal rule is 201 long and ends at 301, the outer edge of the vertical
        // rule at 300.
        for (float y : ys) hori.push_back(H(xs.front(), y, xs.back() - xs.front() + 1));
        for (float x : xs) vert.push_back(V(x, ys.front(), ys.back() - ys.front() + 1));
    }
    // The outer rectangle is one larger than w by h, because the far rules start at x + w and y +
    // h and are 1 thick. Frame(100, 100, 100, 50) covers 101 by 51, the size the tests use as
    // group layout.
    void Frame(float x, float y, float w, float h, RuleList& hori, RuleList& vert) { Table({x, x + w}, {y, y + h}, hori, vert); }
};

// Owns the grids that DivideLinesArea appends as raw pointers and deletes them when the test ends,
// also when a failed ASSERT returns early. Copying is disabled because two copies would delete the
// same grids.
struct Grids {
    std::vector<CGrid*> v;
    Grids() = default;
    Grids(const Grids&) = delete;
    Grids& operator=(const Grids&) = delete;
    ~Grids() {
        for (CGrid* g : v) delete g;
    }
};

// Runs the candidate test on one group. The result is owned by the caller, and null means the
// group was rejected. The group is taken by non-const reference because its rule lists are emptied
// by the call.
std::unique_ptr<CGrid> Fit(sLineObjects& group, const std::vector<CGraphicsLine*>& graphics = {}) {
    return std::unique_ptr<CGrid>(nsAnalysis::FitTableRule(&group, graphics));
}

// The layout is given by hand, not computed from the rules, so a test can set the size under test
// exactly. The lists are copied: the caller's hori and vert keep their pointers after the group's
// own lists have been emptied.
void SetGroup(sLineObjects& g, const CLayout& rect, const RuleList& hori, const RuleList& vert) {
    g.m_layout = rect;
    g.m_lstHoriLines = hori;
    g.m_lstVertLines = vert;
}

// Compares addresses, not geometry, so it can tell a grid's own line from a page rule lying at the
// same place.
bool In(const std::list<CLineObject*>& list, const CLineObject* line) {
    return std::find(list.begin(), list.end(), line) != list.end();
}

using R4 = std::array<float, 4>;
// Order is x, y, width, height. Arrays of floats compare exactly, with no tolerance, so expected
// values have to be representable results such as 250.5.
R4 AsArray(const CLayout& r) { return {r.pos.x, r.pos.y, r.siz.sx, r.siz.sy}; }
// Keeps list order, so comparing the result also checks how the grid lines are sorted. It reads
// the rule rectangle, not m_bounds.
std::vector<R4> Rects(const std::list<CLineObject*>& list) {
    std::vector<R4> out;
    for (const CLineObject* l : list) out.push_back(AsArray(l->m_tableLine.m_ruleLayout));
    return out;
}

// Each grid line appears once, the borders are in their lists, every line's direction matches its
// list, and bounds equal the rule rectangle (grid lines carry no captured geometry).
void ExpectWellFormed(const CGrid* grid) {
    // A failing ASSERT returns only from this helper, not from the test that called it. The null
    // checks come first because the membership checks below would say little about a missing
    // border.
    ASSERT_NE(grid->m_pTopLine, nullptr);
    ASSERT_NE(grid->m_pBottomLine, nullptr);
    ASSERT_NE(grid->m_pLeftLine, nullptr);
    ASSERT_NE(grid->m_pRightLine, nullptr);
    EXPECT_TRUE(In(grid->m_lstHoriLines, grid->m_pTopLine));
    EXPECT_TRUE(In(grid->m_lstHoriLines, grid->m_pBottomLine));
    EXPECT_TRUE(In(grid->m_lstVertLines, grid->m_pLeftLine));
    EXPECT_TRUE(In(grid->m_lstVertLines, grid->m_pRightLine));
    std::vector<const CLineObject*> all;
    for (const CLineObject* l : grid->m_lstHoriLines) {
        EXPECT_TRUE(l->m_tableLine.m_bHorizontal);
        all.push_back(l);
    }
    for (const CLineObject* l : grid->m_lstVertLines) {
        EXPECT_FALSE(l->m_tableLine.m_bHorizontal);
        all.push_back(l);
    }
    // Both lists were gathered into one vector, so after sorting by address a line listed twice,
    // or present in both directions, ends up next to itself and adjacent_find reports it.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (const CLineObject* l : all) {
        EXPECT_TRUE(pb::SameRect(l->m_bounds, l->m_tableLine.m_ruleLayout));
        EXPECT_TRUE(l->m_tableLine.m_vecMergedLines.empty());
    }
}

// ---- Candidate test ----------------------------------------------------------------------------

TEST(TableAreasFit, LoneFrameGivesBordersOnly) {
    Rules rules;
    RuleList hori, vert;
    rules.Frame(100, 100, 100, 50, hori, vert);
    Grids grids;
    nsAnalysis::DivideLinesArea(grids.v, hori, vert, {});
    ASSERT_EQ(grids.v.size(), 1u);
    const CGrid* grid = grids.v[0];
    ExpectWellFormed(grid);
    // The rules run from 100 to 201 across and from 100 to 151 down, including the thickness of
    // the last ones, which gives 101 by 51.
    EXPECT_TRUE(pb::SameRect(grid->m_layout, CLayout(100, 100, 101, 51)));
    EXPECT_EQ(grid->m_pageNum, -1);
    EXPECT_EQ(grid->m_gridType, 1);
    EXPECT_FALSE(grid->m_bFromTable);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    // Dividing the rules leaves the real rule lists empty; they are filled by the separate call to
    // GetTableRealLines.
    EXPECT_TRUE(grid->m_lstRealHoriLines.empty());
    // The far borders are placed at origin plus size, not on the drawn rules: the bottom one at
    // 100 + 51 = 151 although the rule is at 150, the right one at 100 + 101 = 201. The drawn
    // rules lie within the snap distance, so they add no lines of their own.
    EXPECT_EQ(Rects(grid->m_lstHoriLines), (std::vector<R4>{{100, 100, 101, 1}, {100, 151, 101, 1}}));
    EXPECT_EQ(Rects(grid->m_lstVertLines), (std::vector<R4>{{100, 100, 1, 51}, {201, 100, 1, 51}}));
    // The page rules themselves are untouched and are not the grid's lines.
    EXPECT_TRUE(pb::SameRect(hori.front()->m_tableLine.m_ruleLayout, CLayout(100, 100, 101, 1)));
    EXPECT_FALSE(In(grid->m_lstHoriLines, hori.front()));
}

TEST(TableAreasFit, RuledTableCopiesInnerRules) {
    Rules rules;
    RuleList hori, vert;
    rules.Table({100, 150, 200, 250, 300}, {100, 120, 140, 160}, hori, vert);
    sLineObjects group;
    SetGroup(group, CLayout(100, 100, 201, 61), hori, vert);
    auto grid = Fit(group);
    ASSERT_NE(grid, nullptr);
    ExpectWellFormed(grid.get());
    // The group is used up by the call, so its lists cannot be read afterwards to find the rules
    // that went in.
    EXPECT_TRUE(group.m_lstHoriLines.empty());
    EXPECT_TRUE(group.m_lstVertLines.empty());
    // Four horizontal lines are the two borders plus the rules at 120 and 140; five vertical ones
    // are the two borders plus 150, 200 and 250. The outermost rules are represented by the
    // borders and are not counted twice.
    EXPECT_EQ(grid->m_lstHoriLines.size(), 4u);
    EXPECT_EQ(grid->m_lstVertLines.size(), 5u);
}

TEST(TableAreasFit, RejectsByRuleCountAndSize) {
    struct Case {
        const char* what;
        int nh, nv;
        float w, h;
        bool accepted;
    } cases[] = {
        {"horizontal rules only", 3, 0, 100, 50, false},
        {"vertical rules only", 0, 3, 100, 50, false},
        {"one of each", 1, 1, 100, 50, false},
        {"two and one", 2, 1, 100, 50, true},
        {"19.9 high", 2, 2, 100, 19.9f, false},
        {"20 high", 2, 2, 100, 20, true},
        {"15 high with many rules", 3, 4, 100, 15, false},
        {"19.9 wide", 2, 2, 19.9f, 100, false},
        {"20 wide", 2, 2, 20, 100, true},
    };
    for (const Case& c : cases) {
        Rules rules;
        RuleList hori, vert;
        // The first rule lies on the near edge and all others share the far edge, so each one
        // snaps to a border and the grid keeps two lines per direction. The 15 high case then has
        // a mean row of 15 / 2 = 7.5, enough for the row limit, so it is the minimum height of 20
        // that rejects it.
        for (int i = 0; i < c.nh; ++i) hori.push_back(rules.H(0, i == 0 ? 0 : c.h - 1, c.w));
        for (int i = 0; i < c.nv; ++i) vert.push_back(rules.V(i == 0 ? 0 : c.w - 1, 0, c.h));
        sLineObjects group;
    SetGroup(group, CLayout(0, 0, c.w, c.h), hori, vert);
        auto grid = Fit(group);
        EXPECT_EQ(grid != nullptr, c.accepted) << c.what;
        // The lists must be empty after a rejection too, not only when a grid is returned.
        EXPECT_TRUE(group.m_lstHoriLines.empty() && group.m_lstVertLines.empty()) << c.what;
    }
}

// Mean row height group height / horizontal grid lines >= 7, mean column width / vertical >= 10.
TEST(TableAreasFit, MeanRowAndColumnBoundaries) {
    struct Case {
        float w, h;
        bool rows;  // 9 horizontal grid lines, else 10 vertical
        bool accepted;
    } cases[] = {
        {100, 60, true, false}, {100, 62.9f, true, false}, {100, 63, true, true},
        {99, 100, false, false}, {100, 100, false, true},
    };
    for (const Case& c : cases) {
        Rules rules;
        // These two pairs lie on the edges and become the borders, so they supply two of the 9 or
        // 10 lines counted below.
        RuleList hori{rules.H(0, 0, c.w), rules.H(0, c.h - 1, c.w)};
        RuleList vert{rules.V(0, 0, c.h), rules.V(c.w - 1, 0, c.h)};
        if (c.rows) {
            // Seven inner rules and two borders make 9 lines: 63 / 9 is exactly 7 and passes, 62.9
            // / 9 is just below and fails. The first and last rule stay more than 4 away from the
            // borders at each tested height, so none snaps and changes the divisor.
            for (float y : {8.f, 15.f, 22.f, 29.f, 36.f, 43.f, 50.f}) hori.push_back(rules.H(0, y, c.w));
        } else {
            // Eight inner rules and two borders make 10 lines, so a width of 100 gives a mean of
            // exactly 10 and passes, while 99 gives 9.9 and fails.
            for (float x : {10.f, 20.f, 30.f, 40.f, 50.f, 60.f, 70.f, 80.f}) vert.push_back(rules.V(x, 0, c.h));
        }
        sLineObjects group;
    SetGroup(group, CLayout(0, 0, c.w, c.h), hori, vert);
        auto grid = Fit(group);
        EXPECT_EQ(grid != nullptr, c.accepted) << c.w << " x " << c.h;
        if (grid) {
            EXPECT_EQ(c.rows ? grid->m_lstHoriLines.size() : grid->m_lstVertLines.size(), c.rows ? 9u : 10u);
        }
    }
}

TEST(TableAreasFit, InnerRulesNearBordersSnap) {
    struct Case {
        float x;
        bool copied;
    } cases[] = {{3.9f, false}, {4.0f, true}, {95.0f, true}, {95.1f, false}};  // right edge x + 1 vs 100
    // An inner rule is dropped when it is less than 4 from a border. On the left the distance is x
    // itself, so 3.9 is dropped and 4.0 stays. On the right it is measured from the rule's far
    // edge: 95 + 1 = 96 leaves 4 and stays, 95.1 + 1 leaves 3.9 and is dropped.
    for (const Case& c : cases) {
        Rules rules;
        RuleList hori{rules.H(0, 0, 100), rules.H(0, 49, 100)};
        RuleList vert{rules.V(0, 0, 50), rules.V(99, 0, 50), rules.V(c.x, 0, 50)};
        sLineObjects group;
    SetGroup(group, CLayout(0, 0, 100, 50), hori, vert);
        auto grid = Fit(group);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->m_lstVertLines.size(), c.copied ? 3u : 2u) << c.x;
    }
}

TEST(TableAreasFit, CurvesInsideTheGrownAreaVeto) {
    struct Case {
        float x;
        bool accepted;
    } cases[] = {{94, false}, {93.9f, true}, {150, false}};
    for (const Case& c : cases) {
        Rules rules;
        RuleList hori, vert;
        rules.Frame(100, 100, 100, 50, hori, vert);
        // The group starts at x 100. A curve starting at 94 still counts as inside the area grown
        // by 6 and rejects the group; at 93.9 it sticks out by 0.1 and is ignored, although it
        // still overlaps the frame.
        CGraphicsLine* curve = pb::Graphic(CLayout(c.x, 110, 10, 10), {{{c.x, 110}, {c.x + 10, 120}}});
        curve->m_vecSegments[0]->m_bCurve = true;
        std::unique_ptr<CGraphicsLine> owner(curve);
        // An uncurved graphic well inside the frame goes along in each case. The accepted case
        // shows that it does not reject the group, so the curve flag makes the difference.
        CGraphicsLine* straight = pb::Graphic(CLayout(120, 120, 10, 10), {{{120, 120}, {130, 130}}});
        std::unique_ptr<CGraphicsLine> owner2(straight);
        sLineObjects group;
    SetGroup(group, CLayout(100, 100, 101, 51), hori, vert);
        auto grid = Fit(group, {straight, curve});
        EXPECT_EQ(grid != nullptr, c.accepted) << c.x;
    }
}

TEST(TableAreasFit, SmallBoxInsideACellDisappears) {
    Rules rules;
    RuleList hori, vert;
    rules.Table({100, 200, 300}, {100, 150, 200}, hori, vert);
    // Two boxes, the second directly below the first in y order, so removal continues past the
    // first box's closing line.
    for (float y : {110.f, 160.f}) {
        // Each box is 21 wide and 11 high and lies wholly within one cell, away from the table's
        // rules. All four of its sides have to go, so none of these eight rules appears in the
        // expected lists.
        hori.push_back(rules.H(120, y, 21));
        hori.push_back(rules.H(120, y + 10, 21));
        vert.push_back(rules.V(120, y, 11));
        vert.push_back(rules.V(140, y, 11));
    }
    sLineObjects group;
    SetGroup(group, CLayout(100, 100, 201, 101), hori, vert);
    auto grid = Fit(group);
    ASSERT_NE(grid, nullptr);
    ExpectWellFormed(grid.get());
    // What remains is the border pair and the one real divider in each direction, at y 150 and x
    // 200. A leftover box side would show up here as an additional rectangle.
    EXPECT_EQ(Rects(grid->m_lstHoriLines),
              (std::vector<R4>{{100, 100, 201, 1}, {100, 150, 201, 1}, {100, 201, 201, 1}}));
    EXPECT_EQ(Rects(grid->m_lstVertLines),
              (std::vector<R4>{{100, 100, 1, 101}, {200, 100, 1, 101}, {301, 100, 1, 101}}));
}

// A box smaller than the tolerance: its closing line is the opening line itself and its two sides
// are one thick vertical line. Each is removed and destroyed once (ASan reports a second delete).
TEST(TableAreasFit, TinyBoxLinesFreedOnce) {
    Rules rules;
    RuleList hori, vert;
    rules.Frame(0, 0, 100, 100, hori, vert);
    hori.push_back(rules.H(50, 50, 8));
    // This line spans x 51 to 57 and the short horizontal one spans 50 to 58, so it lies within 1
    // of both ends and can serve as left and right side at once.
    vert.push_back(rules.Make(51, 47, 6, 6, false));
    hori.push_back(rules.H(10, 70, 80));  // an ordinary inner line after it stays
    sLineObjects group;
    SetGroup(group, CLayout(0, 0, 101, 101), hori, vert);
    auto grid = Fit(group);
    ASSERT_NE(grid, nullptr);
    ExpectWellFormed(grid.get());
    EXPECT_EQ(Rects(grid->m_lstHoriLines), (std::vector<R4>{{0, 0, 101, 1}, {10, 70, 80, 1}, {0, 101, 101, 1}}));
    EXPECT_EQ(grid->m_lstVertLines.size(), 2u);
}

// A partial line whose two verticals run down to the table's bottom rule closes on the synthetic
// bottom border: that is table structure, and the border must stay valid.
TEST(TableAreasFit, BoxClosedByTheBorderIsKept) {
    Rules rules;
    RuleList hori, vert;
    rules.Frame(0, 0, 200, 100, hori, vert);
    // The line spans x 40 to 161 and the two verticals hang from its ends down to y 100, one unit
    // above the synthetic border at 101. Nothing may be removed: one inner horizontal plus two
    // borders gives 3, two inner verticals plus two borders gives 4.
    hori.push_back(rules.H(40, 50, 121));
    vert.push_back(rules.V(40, 50, 50));
    vert.push_back(rules.V(160, 50, 50));
    sLineObjects group;
    SetGroup(group, CLayout(0, 0, 201, 101), hori, vert);
    auto grid = Fit(group);
    ASSERT_NE(grid, nullptr);
    ExpectWellFormed(grid.get());
    EXPECT_EQ(grid->m_lstHoriLines.size(), 3u);
    EXPECT_EQ(grid->m_lstVertLines.size(), 4u);
    EXPECT_TRUE(pb::SameRect(grid->m_pBottomLine->m_tableLine.m_ruleLayout, CLayout(0, 101, 201, 1)));
}

// A vertical rule drawn with a thick stroke is wider than 2 with its stroke; its grid line still
// belongs to the vertical list and says so.
TEST(TableAreasFit, ThickVerticalStaysVertical) {
    Rules rules;
    RuleList hori, vert;
    rules.Frame(0, 0, 100, 50, hori, vert);
    // At 3.5 wide the line can't be recognized as vertical by its thinness, so the direction has
    // to come from the flag. ExpectWellFormed checks that flag on the copied grid line.
    vert.push_back(rules.Make(50, 0, 3.5f, 51, false));
    sLineObjects group;
    SetGroup(group, CLayout(0, 0, 101, 51), hori, vert);
    auto grid = Fit(group);
    ASSERT_NE(grid, nullptr);
    ExpectWellFormed(grid.get());
    EXPECT_EQ(grid->m_lstVertLines.size(), 3u);
}

// ---- Grouping ----------------------------------------------------------------------------------

TEST(TableAreasDivide, VerticalGapBoundary) {
    struct Case {
        float gap;
        size_t grids;
    } cases[] = {{3, 1}, {3.9f, 1}, {4, 2}, {5, 2}};
    for (const Case& c : cases) {
        Rules rules;
        RuleList hori, vert;
        rules.Frame(0, 0, 100, 50, hori, vert);             // rectangle y 0..51
        // The first frame ends at 51, so the second starts exactly the gap below it. Up to 3.9
        // both fall into one group and give a single grid; from 4 on they are separate.
        rules.Frame(0, 51 + c.gap, 100, 50, hori, vert);
        // Frame appends its rules one frame after another, so the lists are put into the analysis
        // order before they are divided.
        hori.sort(nsAnalysis::SortHorilize);
        vert.sort(nsAnalysis::SortVertical);
        Grids grids;
        nsAnalysis::DivideLinesArea(grids.v, hori, vert, {});
        EXPECT_EQ(grids.v.size(), c.grids) << c.gap;
        for (const CGrid* g : grids.v) ExpectWellFormed(g);
    }
}

TEST(TableAreasDivide, OutputOrder) {
    Rules rules;
    RuleList hori, vert;
    rules.Frame(0, 400, 100, 50, hori, vert);    // second band
    // This frame reaches from y 0 to 301 and overlaps both left frames, which ties them into one
    // band. The frame at 400 starts below it and so opens the next band.
    rules.Frame(300, 0, 100, 300, hori, vert);   // first band, right column (tall)
    rules.Frame(0, 200, 100, 50, hori, vert);    // first band, left column, lower
    rules.Frame(0, 0, 100, 50, hori, vert);      // first band, left column, upper
    Grids grids;
    nsAnalysis::DivideLinesArea(grids.v, hori, vert, {});
    std::vector<R4> got;
    for (const CGrid* g : grids.v) got.push_back(AsArray(g->m_layout));
    // Bands come from top to bottom, columns within a band from left to right, and areas within a
    // column from top to bottom. Sorting by y alone would put the tall right frame, at y 0, ahead
    // of the left one at y 200.
    EXPECT_EQ(got, (std::vector<R4>{{0, 0, 101, 51}, {0, 200, 101, 51}, {300, 0, 101, 301}, {0, 400, 101, 51}}));
}

TEST(TableAreasDivide, NoRulesNoGrids) {
    Grids grids;
    nsAnalysis::DivideLinesArea(grids.v, {}, {}, {});
    EXPECT_TRUE(grids.v.empty());
    Rules rules;
    // Rules in a single direction enclose nothing, so they yield no grid even though they are 50
    // apart.
    nsAnalysis::DivideLinesArea(grids.v, {rules.H(0, 0, 100), rules.H(0, 50, 100)}, {}, {});
    EXPECT_TRUE(grids.v.empty());
}

// ---- User areas --------------------------------------------------------------------------------

TEST(TableAreasUser, GridLinesFromRulesInAndAcrossTheArea) {
    Rules rules;
    CLineObject* inner = rules.H(120, 120, 50);
    CLineObject* piece = rules.H(170, 120, 10);
    // Gives the source rule a merged piece so that ExpectWellFormed can show that the copy's
    // merged list is empty.
    inner->m_tableLine.m_vecMergedLines = {piece};
    inner->m_bounds = CLayout(120, 119.5f, 50, 1);  // captured bounds differ; copies use the rule rectangle
    RuleList hori{
        rules.H(120, 102, 50),   // inside, within 4 of the top: the border stands for it
        rules.H(50, 103, 400),   // across, near the top: ignored
        inner,                   // inside: copied
        rules.H(250, 130, 100),  // crosses the right edge
        rules.H(80, 150, 120),   // crosses the left edge, ends in the middle
        rules.H(350, 170, 50),   // beside the area
        rules.H(50, 250, 400),   // below the area
    };
    RuleList vert{
        rules.V(150, 80, 70),    // crosses the top edge
        rules.V(200, 110, 60),   // inside
        rules.V(250, 180, 50),   // crosses the bottom edge
        rules.V(298, 120, 20),   // inside, near the right edge
    };
    hori.back()->m_bounds = CLayout(50, 250, 400, 1);
    vert.back()->m_bounds = CLayout(298, 120, 1, 20);
    (*std::next(vert.begin(), 2))->m_bounds = CLayout(250.5f, 180.5f, 1, 50);
    CGrid grid;
    grid.m_layout = CLayout(100, 100, 200, 100);
    nsAnalysis::GetTableAreaLines(&grid, hori, vert);
    ExpectWellFormed(&grid);
    // The inner lines lie between the two borders in each list. The clipping test below relies on
    // this when it takes the second element as the first inner line.
    EXPECT_EQ(grid.m_lstHoriLines.front(), grid.m_pTopLine);
    EXPECT_EQ(grid.m_lstHoriLines.back(), grid.m_pBottomLine);
    EXPECT_EQ(grid.m_lstVertLines.front(), grid.m_pLeftLine);
    EXPECT_EQ(grid.m_lstVertLines.back(), grid.m_pRightLine);
    // Clipping keeps only the part within x 100 to 300: the rule from 250 to 350 becomes 50 wide,
    // and the one from 80 to 200 starts at 100 and becomes 100 wide. The rules at 102 and 103 are
    // less than 4 below the top border, so they give no line.
    EXPECT_EQ(Rects(grid.m_lstHoriLines), (std::vector<R4>{{100, 100, 200, 1},
                                                                 {120, 120, 50, 1},
                                                                 {250, 130, 50, 1},
                                                                 {100, 150, 100, 1},
                                                                 {100, 200, 200, 1}}));
    // The rule from y 80 to 150 is cut at 100, leaving 50. For the one across the bottom edge, the
    // position is that of its captured bounds, 250.5 and 180.5, while the length is measured from
    // its rule rectangle: 200 - 180 = 20. The rule at 298 is close enough to the right edge to be
    // dropped.
    EXPECT_EQ(Rects(grid.m_lstVertLines), (std::vector<R4>{{100, 100, 1, 100},
                                                                 {150, 100, 1, 50},
                                                                 {200, 110, 1, 60},
                                                                 {250.5f, 180.5f, 1, 20},
                                                                 {300, 100, 1, 100}}));
    // No grid line points back into the page's graphics.
    for (const CLineObject* l : grid.m_lstHoriLines) EXPECT_NE(l, inner);
}

TEST(TableAreasUser, RuleCrossingBothEdgesIsClipped) {
    Rules rules;
    CGrid grid;
    grid.m_layout = CLayout(100, 100, 200, 100);
    nsAnalysis::GetTableAreaLines(&grid, {rules.H(0, 150, 500)}, {rules.V(150, 0, 500)});
    ExpectWellFormed(&grid);
    // The rule from 0 to 500 is cut at both edges, which leaves exactly the area's width of 200
    // starting at 100; the vertical one is cut to the height of 100 in the same way.
    EXPECT_TRUE(pb::SameRect((*std::next(grid.m_lstHoriLines.begin()))->m_tableLine.m_ruleLayout,
                             CLayout(100, 150, 200, 1)));
    EXPECT_TRUE(pb::SameRect((*std::next(grid.m_lstVertLines.begin()))->m_tableLine.m_ruleLayout,
                             CLayout(150, 100, 1, 100)));
}

TEST(TableAreasUser, EdgeSnapBoundary) {
    struct Case {
        float y;
        bool copied;
    } cases[] = {{103.9f, false}, {104, true}, {196, true}, {196.1f, false}};
    for (const Case& c : cases) {
        Rules rules;
        CGrid grid;
        grid.m_layout = CLayout(100, 100, 200, 100);
        // Both distances are measured from the rule's own y: 196 is 4 from the bottom at 200 and
        // stays, 196.1 is 3.9 away and is dropped. The thickness is not added here, unlike the far
        // edge in the candidate test, where a rule at 95 counts as ending at 96.
        nsAnalysis::GetTableAreaLines(&grid, {rules.H(150, c.y, 50)}, {});
        EXPECT_EQ(grid.m_lstHoriLines.size(), c.copied ? 3u : 2u) << c.y;
    }
}

// ---- Area text ---------------------------------------------------------------------------------

TEST(TableAreasText, MoreThanHalfInBothDirections) {
    struct Case {
        CLayout rect;
        bool copied;
    } cases[] = {
        {{100, 100, 50, 20}, true},
        {{280, 100, 40, 20}, false},  // exactly half the width inside
        {{279, 100, 40, 20}, true},
        {{150, 190, 20, 20}, false},  // exactly half the height inside
        {{150, 189, 20, 20}, true},
        {{400, 100, 20, 20}, false},
    };
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        // The area spans x 100 to 300 and y 100 to 200. A 40 wide word at 280 has 20 inside,
        // exactly half, and is left out; at 279 it has 21 inside and is taken. Vertically, 10 of
        // 20 at y 190 is too little and 11 at y 189 is enough.
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"a", c.rect, 1)}));
        std::list<CTextBase*> texts;
        nsAnalysis::GetTableAreaText(texts, page.get(), CLayout(100, 100, 200, 100));
        EXPECT_EQ(texts.size(), c.copied ? 1u : 0u);
        // The returned copies belong to the caller and have to be deleted here; the page keeps its
        // own texts.
        for (CTextBase* t : texts) delete t;
    }
}

TEST(TableAreasText, CopiesShareWordsAndKeepOrder) {
    auto page = pb::MakePage();
    nsPDFData::CTextWord* w1 = pb::Word(L"one", {110, 110, 30, 10}, 1);
    nsPDFData::CTextWord* w2 = pb::Word(L"two", {110, 150, 30, 10}, 2);
    page->m_lstTexts.push_back(pb::CapturedFlow({w1}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"out", {500, 500, 30, 10}, 3)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({w2}));
    std::list<CTextBase*> texts;
    nsAnalysis::GetTableAreaText(texts, page.get(), CLayout(100, 100, 200, 100));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(dynamic_cast<nsPDFData::CTextLineCopy*>(texts.front()), nullptr);
    // Comparing word addresses shows that a copy refers to the page's own words. Copies must
    // therefore not be used after the page is gone, and deleting them must leave the words alone.
    EXPECT_EQ(pb::FirstLineOf(texts.front())->m_lstWords.front(), w1);
    EXPECT_EQ(pb::FirstLineOf(texts.back())->m_lstWords.front(), w2);
    for (CTextBase* t : texts) delete t;
    EXPECT_EQ(pb::FlowText(page->m_lstTexts.front()), L"one");  // the page's words survive the copies
}

// ---- Real rules --------------------------------------------------------------------------------

TEST(TableAreasReal, AcrossTheAxisOnly) {
    Rules rules;
    // For horizontal rules only y is compared with the area, 100 to 200, with a margin below 4:
    // 203.9 belongs and 204 does not. The x position plays no part, which is why a rule starting
    // at 400 is accepted.
    CLineObject* hFar = rules.H(400, 150, 100);  // within the y extent, far right: belongs
    CLineObject* hNear = rules.H(100, 203.9f, 100);
    CLineObject* hOut = rules.H(100, 204, 100);
    CLineObject* vIn = rules.V(303.9f, 0, 10);   // anywhere in y
    CLineObject* vOut = rules.V(304, 100, 100);
    // On the left the rule's far edge counts. At 96 it ends at 97, which is 3 outside and
    // accepted; at 95 it ends at 96, which is 4 outside and rejected.
    CLineObject* vLeft = rules.V(96, 100, 100);  // right edge 97: 3 outside
    CLineObject* vLeftOut = rules.V(95, 100, 100);
    CLineObject* vBeside = rules.V(350, 100, 100);
    CGrid grid;
    grid.m_layout = CLayout(100, 100, 200, 100);
    nsAnalysis::GetTableRealLines({hFar, hNear, hOut}, {vIn, vOut, vLeft, vLeftOut, vBeside}, &grid);
    // These lists hold the page's own rules in input order, not copies as in the grid line lists,
    // so the comparison is by pointer and the rules must outlive the grid's use of them.
    EXPECT_EQ(grid.m_lstRealHoriLines, (std::list<CLineObject*>{hFar, hNear}));
    EXPECT_EQ(grid.m_lstRealVertLines, (std::list<CLineObject*>{vIn, vLeft}));
}

}  // namespace
