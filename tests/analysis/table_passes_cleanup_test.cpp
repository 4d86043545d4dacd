// The graphics clean-up, cutting one range off a rule, and turning a user's area onto a rotated page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Analysis/Table/TablePasses.h"
#include "table_passes_support.h"

namespace {

using namespace tabletest;
using nsAnalysis::ClearGraphicsLinesForTable;
using nsAnalysis::RemoveDeletedLineRange;
using nsAnalysis::TransformRectangle;
using nsAnalysis::TransformTableLayout;

// A graphic holding one horizontal rule from x0 to x1 at y (points in the given order).
std::unique_ptr<CGraphicsLine> HoriRule(float x0, float x1, float y = 50.0f) {
    auto g = std::make_unique<CGraphicsLine>();
    g->m_bFilled = false;
    // Start and first control point share x0, and end and second control point share x1, so the
    // curve is a straight rule. Passing x0 greater than x1 gives a segment that runs right to
    // left.
    auto* s = new CLineObject({x0, y}, {x0, y}, {x1, y}, {x1, y}, false);
    s->m_tableLine.m_bHorizontal = true;
    // The owner number on the segment equals the graphic's own number set below. The cut tests
    // look for 77 again on a split-off piece, which shows that a piece keeps the number of the
    // graphic it came from.
    s->m_iOwnerSeq = 77;
    g->m_vecSegments.push_back(s);
    g->m_bounds = s->m_bounds;
    g->m_iGraphicSeq = 77;
    return g;
}

// A null border fails here even if the list itself held a null entry, so a lost border cannot pass
// as found.
bool Holds(const std::list<CLineObject*>& lines, const CLineObject* line) {
    return line != nullptr && std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Owns the pieces that RemoveDeletedLineRange appends and frees them when the test leaves scope,
// including on an early ASSERT return. Copying is deleted because two copies would free the same
// pointers.
struct Splits {
    std::vector<CGraphicsLine*> v;
    Splits() = default;
    Splits(const Splits&) = delete;
    Splits& operator=(const Splits&) = delete;
    ~Splits() {
        for (CGraphicsLine* g : v) delete g;
    }
};

// One cut range on a 0..300 rule, by where it meets the ends (0.1 tolerance).
struct CutCase {
    const char* name;
    // Range along the rule's x axis. It may reach past the rule's ends, in which case only the
    // part on 0..300 counts.
    float from, to;
    // Expected return value, and also whether the graphic's segment list ends up empty.
    bool gone;
    float keptLo, keptHi;  // the segment afterwards (when not gone)
    bool split;            // a piece 0..from became a new graphic
};

TEST(RemoveDeletedLineRange, EndMatchingTable) {
    // An end counts as met when it is at most 0.1 away, with 0.1 itself included. From 0.1 the low
    // end is met, so 100..300 stays with no split; from 0.11 it is missed, so a sliver 0..0.11
    // becomes its own graphic. When neither end is met, the original segment keeps the part above
    // the cut and the new graphic takes the part below: cutting 100..200 leaves 200..300 and
    // splits off 0..100.
    const CutCase cases[] = {
        {"whole", 0.0f, 300.0f, true, 0, 0, false},
        {"whole within 0.1", 0.1f, 299.95f, true, 0, 0, false},
        {"start exactly 0.1 away", 0.1f, 100.0f, false, 100, 300, false},
        {"start 0.05 away", 0.05f, 100.0f, false, 100, 300, false},
        {"start 0.11 away", 0.11f, 100.0f, false, 100, 300, true},
        {"end exactly", 200.0f, 300.0f, false, 0, 200, false},
        {"end 0.11 away", 200.0f, 299.89f, false, 299.89f, 300, true},
        {"inside", 100.0f, 200.0f, false, 200, 300, true},
        {"beyond both ends is clipped", -50.0f, 400.0f, true, 0, 0, false},
        {"empty after clipping", 350.0f, 400.0f, false, 0, 300, false},
    };
    for (const CutCase& c : cases) {
        auto g = HoriRule(0.0f, 300.0f);
        // The range to cut is stored on the segment itself; the call below only names the graphic
        // and the segment's index.
        g->m_vecSegments.front()->m_lstCutRanges.emplace_back(c.from, c.to);
        Splits splits;
        const bool gone = RemoveDeletedLineRange(g.get(), 0, splits.v);
        EXPECT_EQ(gone, c.gone) << c.name;
        EXPECT_EQ(g->m_vecSegments.empty(), c.gone) << c.name;
        EXPECT_EQ(splits.v.size(), c.split ? 1u : 0u) << c.name;
        // EXPECT failures do not stop the loop, so the emptiness check is repeated before front(),
        // which is undefined on an empty vector.
        if (!gone && !g->m_vecSegments.empty()) {
            const CLineObject* s = g->m_vecSegments.front();
            EXPECT_FLOAT_EQ(s->m_bounds.pos.x, c.keptLo) << c.name;
            EXPECT_FLOAT_EQ(s->m_bounds.pos.x + s->m_bounds.siz.sx, c.keptHi) << c.name;
            // The range is used up even when clipping leaves nothing to cut, as for 350..400,
            // where the rule stays 0..300.
            EXPECT_TRUE(s->m_lstCutRanges.empty()) << c.name;
        }
        if (c.split && !splits.v.empty()) {
            const CGraphicsLine* piece = splits.v.front();
            EXPECT_EQ(piece->m_iGraphicSeq, 77) << c.name;
            EXPECT_FALSE(piece->m_bFilled) << c.name;
            EXPECT_FLOAT_EQ(piece->m_bounds.pos.x, 0.0f) << c.name;
            EXPECT_FLOAT_EQ(piece->m_bounds.siz.sx, c.from) << c.name;
        }
    }
}

// The segment starts at 300 and ends at 0, so the low end met by the cut 0..100 is its end point.
// That point moves to 100 while the start stays at 300, which keeps the direction; both control
// points are expected on the start.
TEST(RemoveDeletedLineRange, RightToLeftSegmentCutAtItsLeftEndKeepsItsRightPart) {
    auto g = HoriRule(300.0f, 0.0f);
    g->m_vecSegments.front()->m_lstCutRanges.emplace_back(0.0f, 100.0f);
    Splits splits;
    EXPECT_FALSE(RemoveDeletedLineRange(g.get(), 0, splits.v));
    const CLineObject* s = g->m_vecSegments.front();
    EXPECT_EQ(s->m_ptStart.x, 300.0f);
    EXPECT_EQ(s->m_ptEnd.x, 100.0f);
    EXPECT_EQ(s->m_ptControl1.x, 300.0f);
    EXPECT_EQ(s->m_ptControl2.x, 300.0f);
    EXPECT_EQ(s->m_ptStart.y, 50.0f);
    EXPECT_TRUE(pb::SameRect(s->m_bounds, CLayout(100, 50, 200, 0)));
    EXPECT_TRUE(splits.v.empty());
}

TEST(RemoveDeletedLineRange, VerticalRuleAndBadArguments) {
    auto g = std::make_unique<CGraphicsLine>();
    auto* s = new CLineObject({10, 0}, {10, 0}, {10, 100}, {10, 100}, false);
    g->m_vecSegments.push_back(s);
    s->m_lstCutRanges.emplace_back(40.0f, 60.0f);
    Splits splits;
    // An index past the last segment and a null graphic return false and leave the stored range
    // alone, since the valid call after them still finds 40..60 to cut.
    EXPECT_FALSE(RemoveDeletedLineRange(g.get(), 5, splits.v));
    EXPECT_FALSE(RemoveDeletedLineRange(nullptr, 0, splits.v));
    EXPECT_FALSE(RemoveDeletedLineRange(g.get(), 0, splits.v));
    // On a vertical rule the range runs along y: cutting 40..60 from 0..100 keeps 60..100 in the
    // segment and splits off 0..40.
    EXPECT_TRUE(pb::SameRect(s->m_bounds, CLayout(10, 60, 0, 40)));
    ASSERT_EQ(splits.v.size(), 1u);
    EXPECT_TRUE(pb::SameRect(splits.v.front()->m_bounds, CLayout(10, 0, 0, 40)));
    EXPECT_FALSE(RemoveDeletedLineRange(g.get(), 0, splits.v));  // no range left
}

// The first cut, 100..150, splits off 0..100 and keeps 150..500; the second, 300..350, splits off
// 150..300 and keeps 350..500. The order matters because the segment keeps the upper part: with
// 300..350 first, it would shrink to 350..500 and the range 100..150 would no longer touch it.
TEST(ClearGraphicsLinesForTable, SeveralRangesApplyLowestFirst) {
    std::vector<CGraphicsLine*> graphics{HoriRule(0.0f, 500.0f).release()};
    CLineObject* s = graphics[0]->m_vecSegments.front();
    s->m_lstCutRanges = {{100.0f, 150.0f}, {300.0f, 350.0f}};
    SinkLog log;
    ClearGraphicsLinesForTable(graphics, log.Sink());
    ASSERT_EQ(graphics.size(), 3u);
    // The original graphic stays at index 0 with the topmost part, and the split-off pieces follow
    // in the order they were cut.
    EXPECT_TRUE(pb::SameRect(graphics[0]->m_bounds, CLayout(350, 50, 150, 0)));
    EXPECT_TRUE(pb::SameRect(graphics[1]->m_bounds, CLayout(0, 50, 100, 0)));
    EXPECT_TRUE(pb::SameRect(graphics[2]->m_bounds, CLayout(150, 50, 150, 0)));
    for (CGraphicsLine* g : graphics) delete g;
}

TEST(ClearGraphicsLinesForTable, ConsumedDecorationsGoWithoutTables) {
    RuledPage p;
    CGraphicsLine* underline = p.Rule({10, 20}, {60, 20});
    underline->m_bConsumed = true;
    CGraphicsLine* other = p.Rule({10, 40}, {60, 40});
    // Copied by value before the pass, because the underline leaves the page's list during it and
    // its pointer must not be read afterwards.
    const CLayout underlineRect = underline->m_bounds;
    SinkLog log;
    ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
    ASSERT_EQ(p.page->m_vecGraphics.size(), 1u);
    EXPECT_EQ(p.page->m_vecGraphics.front(), other);
    // The sink hears only of the removed underline, with its number and its former rectangle; the
    // untouched rule causes no call.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls.front().first, 1);
    EXPECT_TRUE(pb::SameRect(log.calls.front().second, underlineRect));
}

TEST(ClearGraphicsLinesForTable, PathLosingSomeSegmentsShrinksAndMergeListsAreForgotten) {
    // A path of two rules: one a table line, one a rule merged with a piece of another path.
    auto* g = new CGraphicsLine();
    g->m_bFilled = false;
    auto* a = new CLineObject({0, 0}, {0, 0}, {100, 0}, {100, 0}, false);
    auto* b = new CLineObject({0, 50}, {0, 50}, {100, 50}, {100, 50}, false);
    g->m_vecSegments = {a, b};
    g->m_bounds = CLayout(0, 0, 100, 50);
    g->m_iGraphicSeq = 3;
    auto* h = new CGraphicsLine();
    auto* piece = new CLineObject({102, 50}, {102, 50}, {150, 50}, {150, 50}, false);
    h->m_vecSegments = {piece};
    h->m_bounds = piece->m_bounds;
    h->m_iGraphicSeq = 4;
    // The merge list holds a plain pointer into another graphic's segment. Once that segment is
    // destroyed the pointer would dangle, so the pass has to empty the list on the surviving rule.
    b->m_tableLine.m_vecMergedLines.push_back(piece);
    piece->m_tableLine.m_bMerged = true;
    piece->m_bTableLine = true;
    // Only the rule at y 0 and the piece are marked as table lines. The rule at y 50 is not, so it
    // survives and the path's bounds shrink from height 50 to the flat rule at y 50.
    a->m_bTableLine = true;
    std::vector<CGraphicsLine*> graphics{g, h};
    SinkLog log;
    ClearGraphicsLinesForTable(graphics, log.Sink());
    ASSERT_EQ(graphics.size(), 1u);  // h lost its only segment
    EXPECT_EQ(graphics.front(), g);
    ASSERT_EQ(g->m_vecSegments.size(), 1u);
    EXPECT_TRUE(pb::SameRect(g->m_bounds, CLayout(0, 50, 100, 0)));
    EXPECT_TRUE(b->m_tableLine.m_vecMergedLines.empty());  // it named the destroyed piece
    // Both graphics are reported: 3, which lost one of its segments, and 4, which was removed
    // altogether.
    EXPECT_EQ(log.Ids(), (std::vector<int64_t>{3, 4}));
    for (CGraphicsLine* x : graphics) delete x;
}

// With no segments there is nothing to unite, so the old bounds stay. Otherwise flat segments
// count too: x 10..20 from the first and y 5..30 from the second give (10, 5, 10, 25). A null
// graphic is ignored.
TEST(UpdateGraphLayout, UnionOfSegmentsOrUnchangedWhenEmpty) {
    CGraphicsLine g;
    g.m_bounds = CLayout(1, 2, 3, 4);
    nsAnalysis::UpdateGraphLayout(&g);
    EXPECT_TRUE(pb::SameRect(g.m_bounds, CLayout(1, 2, 3, 4)));
    g.m_vecSegments.push_back(new CLineObject({10, 10}, {10, 10}, {20, 10}, {20, 10}, false));
    g.m_vecSegments.push_back(new CLineObject({15, 5}, {15, 5}, {15, 30}, {15, 30}, false));
    nsAnalysis::UpdateGraphLayout(&g);
    EXPECT_TRUE(pb::SameRect(g.m_bounds, CLayout(10, 5, 10, 25)));
    nsAnalysis::UpdateGraphLayout(nullptr);
}

// ---- Rotation -------------------------------------------------------------------------------------

struct TurnCase {
    // Degrees. Values other than 90, 180 and 270 leave the rectangle in place, with its corners
    // truncated.
    int rotation;
    CLayout in;
    CLayout out;
};

TEST(TransformRectangle, QuarterTurnsOnALetterPage) {
    // The input spans x 100..300 and y 50..130. At 90 the new x is 612 - 130 = 482, the new y is
    // the old x, and width and height swap. At 180 both axes flip: 612 - 300 = 312 and 792 - 130 =
    // 662. At 270 the new x is the old y and the new y is 792 - 300 = 492. Truncation applies to
    // corners rather than sizes, which is why a width of 199.9 comes out as 200.
    const TurnCase cases[] = {
        {90, {100, 50, 200, 80}, {482, 100, 80, 200}},
        {180, {100, 50, 200, 80}, {312, 662, 200, 80}},
        {270, {100, 50, 200, 80}, {50, 492, 80, 200}},
        {0, {100.7f, 50.2f, 199.9f, 80.5f}, {100, 50, 200, 80}},  // corners truncated: 300.6 -> 300, 130.7 -> 130
        {45, {100.7f, 50.2f, 10, 10}, {100, 50, 10, 10}},         // not a quarter turn: only truncated
        {90, {100.9f, 50.9f, 10, 10}, {552, 100, 10, 10}},        // truncated to (100, 50)-(110, 60) first
    };
    for (const TurnCase& c : cases) {
        const CLayout r = TransformRectangle(c.in, 612.0f, 792.0f, c.rotation);
        EXPECT_TRUE(pb::SameRect(r, c.out)) << c.rotation << " got " << r.pos.x << "," << r.pos.y << ","
                                            << r.siz.sx << "," << r.siz.sy;
    }
}

// Casting NaN, infinity or 1e30 to an int is undefined in C++, so such input needs handling before
// any truncation of that kind. The page height is NaN as well. Only finiteness is checked, so no
// particular result is promised.
TEST(TransformRectangle, NonFiniteAndHugeValuesStayDefined) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int rot : {0, 90, 180, 270}) {
        for (const CLayout& in : {CLayout(nan, 0, 10, 10), CLayout(inf, -inf, 10, 10), CLayout(1e30f, 0, 1e30f, 5)}) {
            const CLayout r = TransformRectangle(in, 612.0f, nan, rot);
            EXPECT_TRUE(std::isfinite(r.pos.x) && std::isfinite(r.pos.y) && std::isfinite(r.siz.sx) &&
                        std::isfinite(r.siz.sy));
        }
    }
}

std::unique_ptr<CGrid> TwoByTwo() {
    // Area (100, 50, 200, 80), 1 pt lines: x 100, 200, 300 and y 50, 90, 130.
    return std::unique_ptr<CGrid>(pb::Grid(CLayout(100, 50, 200, 80), {100, 200, 300}, {50, 90, 130}));
}

// At 90 the top line, at y 50, lands near x 562 and becomes the right border, the bottom becomes
// the left, the left becomes the top and the right becomes the bottom. At 180 the lists keep their
// kind of line, but opposite borders trade places.
TEST(TransformTableLayout, QuarterTurnsExchangeListsFixFlagsAndRepointBorders) {
    for (int rot : {90, 180, 270}) {
        auto g = TwoByTwo();
        // Saved before the call, because the turn reassigns these four pointers.
        CLineObject* oldLeft = g->m_pLeftLine;
        CLineObject* oldTop = g->m_pTopLine;
        CLineObject* oldRight = g->m_pRightLine;
        CLineObject* oldBottom = g->m_pBottomLine;
        TransformTableLayout(CLayout(0, 0, 612, 792), rot, g.get());
        // Ties the grid's area to TransformRectangle, whose results for this same rectangle and
        // page size are pinned by number in its own test.
        const CLayout expected = TransformRectangle(CLayout(100, 50, 200, 80), 612, 792, rot);
        EXPECT_TRUE(pb::SameRect(g->m_layout, expected)) << rot;
        // At 90 and 270 a line moves to the other list, so its flag has to change with it; code
        // that reads the flag would otherwise disagree with the list.
        for (const CLineObject* l : g->m_lstHoriLines) EXPECT_TRUE(l->m_tableLine.m_bHorizontal) << rot;
        for (const CLineObject* l : g->m_lstVertLines) EXPECT_FALSE(l->m_tableLine.m_bHorizontal) << rot;
        EXPECT_EQ(g->m_lstHoriLines.size(), 3u);
        // Each border is a line of the right list lying on the area's edge.
        auto ruleX = [](const CLineObject* l) { return l->m_tableLine.m_ruleLayout.pos.x; };
        auto ruleY = [](const CLineObject* l) { return l->m_tableLine.m_ruleLayout.pos.y; };
        EXPECT_TRUE(Holds(g->m_lstVertLines, g->m_pLeftLine)) << rot;
        EXPECT_TRUE(Holds(g->m_lstVertLines, g->m_pRightLine)) << rot;
        EXPECT_TRUE(Holds(g->m_lstHoriLines, g->m_pTopLine)) << rot;
        EXPECT_TRUE(Holds(g->m_lstHoriLines, g->m_pBottomLine)) << rot;
        // The 1 pt allowance covers the line's thickness: a turned line can lie on either side of
        // the edge, so its position may differ from the edge by its full width.
        EXPECT_NEAR(ruleX(g->m_pLeftLine), g->m_layout.pos.x, 1.0f) << rot;
        EXPECT_NEAR(ruleX(g->m_pRightLine), g->m_layout.pos.x + g->m_layout.siz.sx, 1.0f) << rot;
        EXPECT_NEAR(ruleY(g->m_pTopLine), g->m_layout.pos.y, 1.0f) << rot;
        EXPECT_NEAR(ruleY(g->m_pBottomLine), g->m_layout.pos.y + g->m_layout.siz.sy, 1.0f) << rot;
        // The same four lines, only their roles changed.
        const std::set<const CLineObject*> before{oldLeft, oldTop, oldRight, oldBottom};
        // Comparing sets ignores which role each line has. It would still fail if a line were
        // replaced by a new one or if two borders ended up on the same line.
        const std::set<const CLineObject*> after{g->m_pLeftLine, g->m_pTopLine, g->m_pRightLine, g->m_pBottomLine};
        EXPECT_EQ(before, after) << rot;
        // Bottom border thickness is a line's thickness, not the table's width.
        EXPECT_LE(g->m_pBottomLine->m_tableLine.m_ruleLayout.siz.sy, 1.0f) << rot;
    }
}

TEST(TransformTableLayout, ZeroOtherAnglesAndNullLeaveTheGridAlone) {
    // Angles are not normalised: -90 is not taken as 270, and 360 counts as no turn.
    for (int rot : {0, 45, -90, 360}) {
        auto g = TwoByTwo();
        CLineObject* top = g->m_pTopLine;
        TransformTableLayout(CLayout(0, 0, 612, 792), rot, g.get());
        EXPECT_TRUE(pb::SameRect(g->m_layout, CLayout(100, 50, 200, 80))) << rot;
        EXPECT_EQ(g->m_pTopLine, top) << rot;
    }
    // Uses 90, an angle that does turn a grid, so the null grid is not passed over merely because
    // the angle is ignored.
    TransformTableLayout(CLayout(0, 0, 612, 792), 90, nullptr);
}

}  // namespace
