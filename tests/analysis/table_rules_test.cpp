// Rule extraction, long-rule pruning, collinear merging, table marking, cut ranges and grid lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Analysis/Table/Rules.h"
#include "page_builder.h"

namespace {

using nsAnalysis::RuleList;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

using Seg = std::pair<CPoint, CPoint>;

// Graphics of one test page, freed with the test.
struct PageGraphics {
    // Owning raw pointers in drawing order. The tests hand this vector to PreProcessLines as it
    // is, so graphics stay alive until the test's PageGraphics goes out of scope.
    std::vector<CGraphicsLine*> v;
    PageGraphics() = default;
    // Copying is off because the destructor deletes every pointer in v; two copies would free the
    // same graphics twice.
    PageGraphics(const PageGraphics&) = delete;
    PageGraphics& operator=(const PageGraphics&) = delete;
    ~PageGraphics() {
        for (CGraphicsLine* g : v) delete g;
    }
    // A stroked, unfilled path of straight segments, black, with the given stroke width.
    CGraphicsLine* Stroke(std::initializer_list<Seg> segs, float width = 1.0f, int64_t seq = 7) {
        // Starts as an inverted box that every end point shrinks into place, so segs needs at
        // least one segment. A NaN coordinate fails the comparisons inside std::min and std::max
        // and leaves the box as it was.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Seg& s : segs) {
            for (const CPoint& p : {s.first, s.second}) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
        // The bounds cover the end points only; stroke width is not added here, so a level line
        // gives a box of height 0.
        CGraphicsLine* g = pb::Graphic(CLayout(x0, y0, x1 - x0, y1 - y0), segs);
        g->m_iGraphicSeq = seq;
        g->m_bFilled = false;
        g->m_fillColor = CColor(0, 0, 0, 0);
        for (CLineObject* s : g->m_vecSegments) {
            s->m_fWidth = width;
            s->m_strokeColor = CColor(0, 0, 0, 255);
        }
        // From here v owns the graphic. The returned pointer is for changing flags or segments
        // before extraction and must not be deleted by the test.
        v.push_back(g);
        return g;
    }
    // A closed rectangle path (four sides) of the given size.
    CGraphicsLine* Box(float x, float y, float w, float h) {
        // The sides run round the path, so the third goes right to left and the fourth runs back
        // up to the start. Extraction therefore meets reversed segments here too.
        return Stroke({{{x, y}, {x + w, y}}, {{x + w, y}, {x + w, y + h}}, {{x + w, y + h}, {x, y + h}},
                       {{x, y + h}, {x, y}}});
    }
};

// Rules made by hand (rule rectangle and bounds as given), freed with the test.
struct Rules {
    // Held through unique_ptr so that growth of the vector moves only the owners; the raw pointers
    // Make has already handed out stay valid.
    std::vector<std::unique_ptr<CLineObject>> owned;
    // Fills both rectangles with the same values because the functions under test read different
    // ones: merging works on the rule rectangle, marking on m_bounds. Direction is set by hand
    // too, since these rules skip extraction.
    CLineObject* Make(float x, float y, float w, float h, bool horizontal, float stroke = 1.0f) {
        auto line = std::make_unique<CLineObject>();
        line->m_bounds = CLayout(x, y, w, h);
        line->m_tableLine.m_ruleLayout = CLayout(x, y, w, h);
        line->m_tableLine.m_bHorizontal = horizontal;
        line->m_fWidth = stroke;
        owned.push_back(std::move(line));
        return owned.back().get();
    }
    // The stroke is used both as the rectangle's thickness and as m_fWidth. Unlike an extracted
    // rule, the length does not grow by the stroke: H(0, 100, 50) is exactly 50 wide, where a
    // stroked segment from 0 to 50 would give 51.
    CLineObject* H(float x, float y, float len, float stroke = 1.0f) { return Make(x, y, len, stroke, true, stroke); }
    CLineObject* V(float x, float y, float len, float stroke = 1.0f) { return Make(x, y, stroke, len, false, stroke); }
};

// Compares addresses, not geometry: the lists are expected to hold the page's own segments, not
// copies.
bool Contains(const RuleList& list, const CLineObject* rule) {
    return std::find(list.begin(), list.end(), rule) != list.end();
}

// ---- Extraction --------------------------------------------------------------------------------

// Capture rewrites a filled rectangle under 3.1 pt across into one stroked centre segment of that
// width, and the graphic stays filled. Such a rule counts as a stroked segment of that width would;
// a fill that kept its edges, or a single edge left unstroked, gives none.
TEST(TableRulesExtract, ThinFilledRectangleRulesCountAsStrokes) {
    struct Case {
        const char* what;
        bool filled, stroked, consumed;
        size_t hori, vert;
    } cases[] = {
        {"thin filled rule", true, true, false, 1, 1},
        {"the same rules stroked", false, true, false, 1, 1},
        {"filled, its one segment unstroked", true, false, false, 0, 0},
        {"thin filled rule a decoration consumed", true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        PageGraphics page;
        // Stands for a filled bar from y 100 to 100.5, whose centre line is at 100.25. At 200 long
        // it is well below 80% of the 612 page width, so long-rule pruning cannot remove it and
        // blur the result.
        CGraphicsLine* h = page.Stroke({{{100, 100.25f}, {300, 100.25f}}}, 0.5f);
        CGraphicsLine* v = page.Stroke({{{100.25f, 100}, {100.25f, 200}}}, 0.5f);
        for (CGraphicsLine* g : {h, v}) {
            g->m_bFilled = c.filled;
            g->m_bConsumed = c.consumed;
            g->m_vecSegments.front()->m_bStroked = c.stroked;
        }
        RuleList hori, vert;
        // True is expected in the rejected cases as well: the return value tells that there were
        // graphics to look at, not that rules were found.
        ASSERT_TRUE(nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792));
        ASSERT_EQ(hori.size(), c.hori) << c.what;
        ASSERT_EQ(vert.size(), c.vert) << c.what;
        // The checks below call front(), which is undefined on an empty list.
        if (c.hori == 0) continue;
        // Rule rectangle: the centre segment plus its width, as for a stroke.
        const CLayout& r = hori.front()->m_tableLine.m_ruleLayout;
        // The rectangle keeps the segment's y and is not moved up by half the stroke; only the
        // sizes grow, 200 + 0.5 long and 0 + 0.5 thick.
        EXPECT_FLOAT_EQ(r.pos.y, 100.25f) << c.what;
        EXPECT_FLOAT_EQ(r.siz.sx, 200.5f) << c.what;
        EXPECT_FLOAT_EQ(r.siz.sy, 0.5f) << c.what;
    }
}

// The prefilled list shows that the early return for an empty page neither clears nor changes what
// the caller passed in.
TEST(TableRulesExtract, NoGraphicsLeavesListsUntouched) {
    Rules rules;
    CLineObject* sentinel = rules.H(0, 0, 50);
    RuleList hori{sentinel};
    RuleList vert;
    EXPECT_FALSE(nsAnalysis::PreProcessLines({}, hori, vert, 612, 792));
    ASSERT_EQ(hori.size(), 1u);
    EXPECT_EQ(hori.front(), sentinel);
    EXPECT_TRUE(vert.empty());
}

TEST(TableRulesExtract, GraphicsWithoutRulesStillSucceed) {
    PageGraphics page;
    // Both extents are 50, over the thickness limit of 3 in either direction, so the segment is
    // not a candidate at all.
    page.Stroke({{{0, 0}, {50, 50}}});  // diagonal
    RuleList hori, vert;
    EXPECT_TRUE(nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792));
    EXPECT_TRUE(hori.empty());
    EXPECT_TRUE(vert.empty());
}

// Which segments become horizontal or vertical candidates: thickness 3, slope in truncated whole
// degrees up to 5, zero length vertical. A candidate gets the owning graphic's sequence.
TEST(TableRulesExtract, ThicknessAndSlopeBoundaries) {
    enum Kind { None, Hori, Vert };
    struct Case {
        CPoint a, b;
        Kind expect;
        const char* why;
    } cases[] = {
        {{0, 0}, {100, 0}, Hori, "level"},
        {{0, 0}, {100, 2}, Hori, "1.1 degrees"},
        {{0, 0}, {10, 2}, None, "11.3 degrees"},
        {{0, 0}, {29, 3}, Hori, "5.9 degrees truncates to 5"},
        {{0, 0}, {28, 3}, None, "6.1 degrees"},
        {{0, 0}, {100, 3}, Hori, "ady exactly 3"},
        {{0, 0}, {100, 3.5f}, None, "ady 3.5: too thick, and adx > 3"},
        {{0, 0}, {0, 100}, Vert, "plumb"},
        {{0, 0}, {2, 100}, Vert, "1.1 degrees"},
        {{0, 0}, {3, 29}, Vert, "5.9 degrees"},
        {{0, 0}, {3, 28}, None, "6.1 degrees"},
        {{0, 0}, {3.5f, 100}, None, "adx 3.5"},
        {{5, 5}, {5, 5}, Vert, "zero length, no slope test"},
        {{0, 0}, {2, 2}, None, "45 degrees: vertical candidate, too steep"},
        {{100, 2}, {0, 0}, Hori, "drawn right to left"},
    };
    for (const Case& c : cases) {
        PageGraphics page;
        // The sequence 42 acts as a marker: a segment counts as a candidate below only if
        // extraction wrote this value onto it. That separates a rejected segment from a candidate
        // later dropped for its length.
        CGraphicsLine* g = page.Stroke({{c.a, c.b}}, 1.0f, 42);
        RuleList hori, vert;
        ASSERT_TRUE(nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792));
        const CLineObject* seg = g->m_vecSegments[0];
        const bool candidate = seg->m_iOwnerSeq == 42;
        // The direction flag is read for candidates only; on a rejected segment it says nothing.
        const Kind got = !candidate ? None : (seg->m_tableLine.m_bHorizontal ? Hori : Vert);
        EXPECT_EQ(got, c.expect) << c.why;
        // Long enough candidates survive into their list.
        const bool longEnough = std::max(std::fabs(c.b.x - c.a.x), std::fabs(c.b.y - c.a.y)) + 1.0f > 6.0f;
        EXPECT_EQ(Contains(hori, seg), got == Hori && longEnough) << c.why;
        EXPECT_EQ(Contains(vert, seg), got == Vert && longEnough) << c.why;
    }
}

// The segment is drawn right to left and slightly slanted, so the rectangle has to come from the
// smaller coordinates: x 10, y 100, width 40 + 2 = 42, height 0.5 + 2 = 2.5. Neither origin moves
// by half the stroke.
TEST(TableRulesExtract, RuleRectangleAddsStrokeWithoutShift) {
    PageGraphics page;
    CGraphicsLine* g = page.Stroke({{{50, 100.5f}, {10, 100}}}, 2.0f, 9);
    RuleList hori, vert;
    ASSERT_TRUE(nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792));
    ASSERT_EQ(hori.size(), 1u);
    const CLineObject* rule = hori.front();
    EXPECT_EQ(rule, g->m_vecSegments[0]);
    EXPECT_TRUE(pb::SameRect(rule->m_tableLine.m_ruleLayout, CLayout(10, 100, 42, 2.5f)));
    EXPECT_TRUE(rule->m_tableLine.m_bHorizontal);
    EXPECT_EQ(rule->m_iOwnerSeq, 9);
}

// Near-white is all three components strictly above 250.
TEST(TableRulesExtract, NearWhiteStrokes) {
    struct Case {
        CColor color;
        bool rule;
    } cases[] = {
        {{255, 255, 255, 255}, false}, {{250, 255, 255, 255}, true}, {{251, 251, 251, 255}, false},
        {{251, 251, 250, 255}, true},  {{0, 0, 0, 255}, true},
    };
    for (const Case& c : cases) {
        PageGraphics page;
        CGraphicsLine* g = page.Stroke({{{0, 10}, {100, 10}}});
        // Replaces the black set by Stroke. One component at 250 is enough to keep the rule: (251,
        // 251, 250) stays, (251, 251, 251) goes.
        g->m_vecSegments[0]->m_strokeColor = c.color;
        RuleList hori, vert;
        nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792);
        EXPECT_EQ(hori.size(), c.rule ? 1u : 0u) << c.color.r << "," << c.color.g << "," << c.color.b;
    }
}

// A box is skipped as small only when both sides are under 20, so 10 x 100 and 20 x 10 still give
// rules. Their opposite sides lie at least 10 apart, beyond the merge band, so four separate rules
// remain.
TEST(TableRulesExtract, SkippedGraphics) {
    struct Case {
        const char* what;
        float w, h;
        bool filled, consumed, curve;
        size_t rules;
    } cases[] = {
        {"10 x 100 rectangle gives its four sides", 10, 100, false, false, false, 4},
        {"10 x 10 rectangle: a small box", 10, 10, false, false, false, 0},
        {"19.9 x 19.9 rectangle", 19.9f, 19.9f, false, false, false, 0},
        {"20 x 10 rectangle is not narrower than 20", 20, 10, false, false, false, 4},
        {"filled (a fill that kept its four edges)", 100, 50, true, false, false, 0},
        {"consumed by a decoration", 100, 50, false, true, false, 0},
        {"curves are never rules", 100, 50, false, false, true, 0},
    };
    for (const Case& c : cases) {
        PageGraphics page;
        CGraphicsLine* g = page.Box(100, 100, c.w, c.h);
        g->m_bounds = CLayout(100, 100, c.w, c.h);
        g->m_bFilled = c.filled;
        g->m_bConsumed = c.consumed;
        // The curve flag belongs to each segment, while filled and consumed belong to the whole
        // graphic, hence the loop.
        for (CLineObject* s : g->m_vecSegments) s->m_bCurve = c.curve;
        RuleList hori, vert;
        nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792);
        EXPECT_EQ(hori.size() + vert.size(), c.rules) << c.what;
    }
}

// The four segments fail in different ways: an infinite end, a NaN start, a NaN stroke width, and
// finite ends whose difference of 6e38 overflows float. Checking the end points alone would let
// the last two through.
TEST(TableRulesExtract, NonFiniteSegmentsAreNoRules) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PageGraphics page;
    CGraphicsLine* g = page.Stroke(
        {{{0, 10}, {inf, 10}}, {{nan, 20}, {100, 20}}, {{0, 30}, {100, 30}}, {{-3e38f, 40}, {3e38f, 40}}});
    // Set afterwards because Stroke gives all segments of a path the same width.
    g->m_vecSegments[2]->m_fWidth = nan;
    RuleList hori, vert;
    ASSERT_TRUE(nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792));
    EXPECT_TRUE(hori.empty());
    EXPECT_TRUE(vert.empty());
}

// Page-view detection extracts the same page's rules more than once: the second run must give the
// same rules, not pieces already marked as merged by the first.
TEST(TableRulesExtract, RepeatedExtractionIsIdentical) {
    PageGraphics page;
    // The first two pieces merge: 0 to 50 has rule width 51, and 55 is exactly 4 after it. The
    // result is one horizontal rule 121 wide, plus the vertical one.
    page.Stroke({{{0, 100}, {50, 100}}, {{55, 100}, {120, 100}}, {{0, 100}, {0, 200}}});
    RuleList h1, v1, h2, v2;
    nsAnalysis::PreProcessLines(page.v, h1, v1, 612, 792);
    // Has to be a copy. Both runs work on the same segment objects, so h1 and h2 hold the same
    // pointers and a reference would show the second run's values.
    const CLayout first = h1.front()->m_tableLine.m_ruleLayout;
    nsAnalysis::PreProcessLines(page.v, h2, v2, 612, 792);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(v1, v2);
    ASSERT_EQ(h2.size(), 1u);
    EXPECT_TRUE(pb::SameRect(h2.front()->m_tableLine.m_ruleLayout, first));
    // One entry, not two: a second run that kept the first run's merge list would add the same
    // piece again.
    EXPECT_EQ(h2.front()->m_tableLine.m_vecMergedLines.size(), 1u);
}

// Horizontal rules sort by y alone and vertical ones by x alone. The two rules at y 50 do not
// merge, since 300 is far beyond 101 + 4, so their order in the list can be checked.
TEST(TableRulesExtract, ListsSortedAndStable) {
    PageGraphics page;
    page.Stroke({{{300, 50}, {400, 50}}, {{0, 50}, {100, 50}}, {{0, 10}, {100, 10}}}, 1.0f, 1);
    page.Stroke({{{200, 0}, {200, 100}}, {{20, 0}, {20, 100}}}, 1.0f, 2);
    RuleList hori, vert;
    nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792);
    ASSERT_EQ(hori.size(), 3u);
    auto it = hori.begin();
    EXPECT_EQ((*it++)->m_tableLine.m_ruleLayout.pos.y, 10);
    EXPECT_EQ((*it)->m_tableLine.m_ruleLayout.pos.x, 300);  // equal y: drawing order kept
    ASSERT_EQ(vert.size(), 2u);
    EXPECT_EQ(vert.front()->m_tableLine.m_ruleLayout.pos.x, 20);
    Rules rules;
    CLineObject* a = rules.H(0, 5, 10);
    // A comparator must return false for an element against itself; one written with <= would
    // break the ordering that sort requires.
    EXPECT_FALSE(nsAnalysis::SortHorilize(a, a));
    EXPECT_FALSE(nsAnalysis::SortVertical(a, a));
}

// ---- Merging -----------------------------------------------------------------------------------

// With stroke 1 a piece from 0 to 50 has rule width 51: the next piece merges when it starts at
// most 4 after 51.
TEST(TableRulesMerge, GapBoundary) {
    struct Case {
        float secondStart;
        size_t rules;
    } cases[] = {{54.9f, 1}, {55.0f, 1}, {55.1f, 2}, {56.0f, 2}, {20.0f, 1}};
    for (const Case& c : cases) {
        PageGraphics page;
        // The second piece is 60 long, so its right end with stroke is secondStart + 61. For the
        // start 20 the pieces overlap, and the merged width is 81.
        CGraphicsLine* g = page.Stroke({{{0, 100}, {50, 100}}, {{c.secondStart, 100}, {c.secondStart + 60, 100}}});
        RuleList hori, vert;
        nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792);
        ASSERT_EQ(hori.size(), c.rules) << c.secondStart;
        CLineObject* first = g->m_vecSegments[0];
        CLineObject* second = g->m_vecSegments[1];
        if (c.rules == 1) {
            // The piece further left survives and grows; the other leaves the list but stays on
            // the page, flagged as merged and recorded in the survivor's merge list.
            EXPECT_EQ(hori.front(), first);
            EXPECT_EQ(first->m_tableLine.m_ruleLayout.siz.sx, c.secondStart + 61 - 0);
            ASSERT_EQ(first->m_tableLine.m_vecMergedLines.size(), 1u);
            EXPECT_EQ(first->m_tableLine.m_vecMergedLines[0], second);
            EXPECT_TRUE(second->m_tableLine.m_bMerged);
            EXPECT_EQ(first->m_tableLine.m_ruleLayout.siz.sy, 1.0f);  // thickness unchanged
        } else {
            EXPECT_FALSE(second->m_tableLine.m_bMerged);
            EXPECT_TRUE(first->m_tableLine.m_vecMergedLines.empty());
        }
    }
}

// Collinear band: rules whose y is at most the first rule's y + its stroke width + 3.
TEST(TableRulesMerge, BandBoundary) {
    struct Case {
        float y2;
        bool merged;
    } cases[] = {{103.9f, true}, {104.0f, true}, {104.1f, false}};
    for (const Case& c : cases) {
        Rules rules;
        CLineObject* a = rules.H(0, 100, 50);
        // Spans 40 to 90 and so overlaps the first rule's 0 to 50. The gap along the line is never
        // the obstacle, which leaves y alone to decide: the limit is 100 + 1 + 3 = 104, inclusive.
        CLineObject* b = rules.H(40, c.y2, 50);
        RuleList list{a, b};
        nsAnalysis::MergeLines(list, true);
        EXPECT_EQ(b->m_tableLine.m_bMerged, c.merged) << c.y2;
        EXPECT_EQ(list.size(), c.merged ? 1u : 2u) << c.y2;
    }
}

// The limit applies to the rule rectangle's length and is exclusive: exactly 6 is dropped. V adds
// no stroke to the length, so the values here are the lengths compared.
TEST(TableRulesMerge, ShortRulesDropped) {
    struct Case {
        float len;
        bool kept;
    } cases[] = {{5.9f, false}, {6.0f, false}, {6.01f, true}};
    for (const Case& c : cases) {
        Rules rules;
        CLineObject* v = rules.V(10, 10, c.len);
        RuleList list{v};
        nsAnalysis::MergeLines(list, false);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u) << c.len;
    }
}

TEST(TableRulesMerge, FlowLinesMergeOutOfOrderAndOverlapping) {
    Rules rules;
    CLineObject* c = rules.V(10, 200, 50);  // 200..250
    CLineObject* a = rules.V(10, 100, 60);  // 100..160
    CLineObject* b = rules.V(10, 150, 20);  // 150..170, inside a's reach
    CLineObject* d = rules.V(10, 173, 20);  // 173..193: 173 <= 170 + 4
    // The band is passed unsorted, with the lowest rule first, so merging has to put it in order
    // along the axis itself.
    RuleList band{c, a, b, d};
    nsAnalysis::MergeFlowLines(band, false);
    // The reach grows with each piece: a ends at 160, b extends it to 170, d starts at 173 within
    // 170 + 4 and extends it to 193. Compared with a's own end of 160, d would be too far away.
    EXPECT_EQ(a->m_tableLine.m_ruleLayout.siz.sy, 93.0f);  // 100..193
    EXPECT_EQ(a->m_tableLine.m_vecMergedLines, (std::vector<CLineObject*>{b, d}));
    EXPECT_FALSE(c->m_tableLine.m_bMerged);  // 200 > 193 + 4
    // Running the band again absorbs nothing twice.
    nsAnalysis::MergeFlowLines(band, false);
    EXPECT_EQ(a->m_tableLine.m_vecMergedLines.size(), 2u);
}

// ---- Long rules --------------------------------------------------------------------------------

TEST(TableRulesLong, HorizontalNeedsAVerticalAtOneEnd) {
    struct Case {
        float len;        // on a 100 wide page the limit is 80
        float vertX;      // vertical rule's x (rule starts at 10)
        bool kept;
    } cases[] = {
        {79.9f, -1000, true},  // short: kept without anchor
        {80.0f, -1000, false}, // long, no vertical near
        {80.0f, 14.9f, true},  // 4.9 from the left end
        {80.0f, 15.0f, false}, // exactly 5: not within
        {80.0f, 5.1f, true},   // 4.9 left of the left end
        {80.0f, 94.9f, true},  // 4.9 right of the right end (90)
        {80.0f, 95.0f, false},
        {80.0f, 50.0f, false}, // in the middle does not anchor
    };
    for (const Case& c : cases) {
        Rules rules;
        CLineObject* h = rules.H(10, 50, c.len);
        // The vertical rule is at y 300 while the horizontal one is at y 50, so they never touch:
        // only the distance in x to an end counts. An x of -1000 stands for no anchor.
        CLineObject* v = rules.V(c.vertX, 300, 20);
        RuleList hori{h};
        RuleList vert{v};
        // The page is 1000 high, so the vertical rule of 20 is short and cannot be pruned itself.
        nsAnalysis::MoveOutLongLines(hori, vert, 100, 1000);
        EXPECT_EQ(hori.size(), c.kept ? 1u : 0u) << c.len << " / " << c.vertX;
    }
}

// Stricter than the horizontal case: a long vertical rule stays only with a horizontal rule less
// than 5 from its top and another less than 5 from its bottom. At 15 and 90 the bottom matches,
// but the top is exactly 5 away, so it goes.
TEST(TableRulesLong, VerticalNeedsBothEnds) {
    struct Case {
        float topY, bottomY;  // y of the two horizontal rules (vertical runs 10..90 on a 100 high page)
        bool kept;
    } cases[] = {
        {10, 90, true}, {14.9f, 85.1f, true}, {15, 90, false}, {10, 1000, false}, {-1000, 90, false}, {5.1f, 94.9f, true},
    };
    for (const Case& c : cases) {
        Rules rules;
        CLineObject* v = rules.V(50, 10, 80);
        // Both rules span x 0 to 20 while the vertical one is at x 50; as before, crossing is not
        // required, only closeness along the rule's own axis.
        RuleList hori{rules.H(0, c.topY, 20), rules.H(0, c.bottomY, 20)};
        hori.sort(nsAnalysis::SortHorilize);
        RuleList vert{v};
        nsAnalysis::MoveOutLongLines(hori, vert, 1000, 100);
        EXPECT_EQ(vert.size(), c.kept ? 1u : 0u) << c.topY << " / " << c.bottomY;
    }
}

// The rule is 580 + 1 long, above 80% of 612 (489.6), and has no vertical rule to hold it. Pruning
// takes it out of the table candidates only; the graphic and its segment remain for whoever draws
// the page.
TEST(TableRulesLong, HeaderRuleLeavesListButStaysOnPage) {
    PageGraphics page;
    CGraphicsLine* g = page.Stroke({{{20, 60}, {600, 60}}});
    RuleList hori, vert;
    nsAnalysis::PreProcessLines(page.v, hori, vert, 612, 792);
    EXPECT_TRUE(hori.empty());
    ASSERT_EQ(page.v.size(), 1u);
    EXPECT_EQ(page.v[0], g);
    EXPECT_EQ(g->m_vecSegments.size(), 1u);
}

// ---- Table marking -----------------------------------------------------------------------------

TEST(TableRulesMark, AlongTheAxis) {
    const CLayout area(100, 100, 200, 100);  // x 100..300
    struct Case {
        float s, e;
        bool tableLine;
        std::vector<std::pair<float, float>> cuts;
    } cases[] = {
        {103, 297, true, {}},
        {96.1f, 303.9f, true, {}},        // less than 4 beyond both edges
        {96, 200, false, {{100, 200}}},   // starts exactly 4 before: starts outside
        {110, 330, false, {{110, 300}}},  // runs 30 past the right side
        {110, 304, false, {{110, 300}}},
        {50, 200, false, {{100, 200}}},
        {50, 350, false, {{100, 300}}},   // spans the area
        {350, 400, false, {}},            // after the area
        {20, 50, false, {}},              // before the area
        {20, 100, false, {}},             // ends on the left edge
    };
    for (const Case& c : cases) {
        Rules rules;
        // At y 150 the rule lies inside the area's height, so the outcome depends only on where it
        // starts and ends in x.
        CLineObject* h = rules.H(c.s, 150, c.e - c.s);
        nsAnalysis::MarkTableLineCustomized(h, area);
        // In these cases a rule is a table line, or gets a cut range, or gets neither, never two
        // at once. Cut ranges are clamped to the area: 50 to 350 across 100 to 300 gives 100 to
        // 300.
        EXPECT_EQ(h->m_bTableLine, c.tableLine) << c.s << ".." << c.e;
        const std::vector<std::pair<float, float>> cuts(h->m_lstCutRanges.begin(), h->m_lstCutRanges.end());
        EXPECT_EQ(cuts, c.cuts) << c.s << ".." << c.e;
    }
}

TEST(TableRulesMark, VerticalUsesYAndBoundsNotRuleRectangle) {
    Rules rules;
    CLineObject* v = rules.V(150, 50, 200);  // y 50..250 across an area y 100..200
    // This rectangle, y 120 to 130, lies wholly inside the area, so marking that read it would
    // report a table line and the expectations below would fail.
    v->m_tableLine.m_ruleLayout = CLayout(150, 120, 1, 10);  // marking reads the captured bounds
    nsAnalysis::MarkTableLineCustomized(v, CLayout(100, 100, 200, 100));
    EXPECT_FALSE(v->m_bTableLine);
    ASSERT_EQ(v->m_lstCutRanges.size(), 1u);
    EXPECT_EQ(v->m_lstCutRanges.front(), std::make_pair(100.0f, 200.0f));
}

// Each merged piece is judged by its own bounds, not by the verdict on the whole: the whole is a
// table line, yet the piece from 250 to 350 is only cut from 250 to 300.
TEST(TableRulesMark, MergedPiecesMarkedToo) {
    Rules rules;
    CLineObject* whole = rules.H(100, 150, 150);  // inside
    CLineObject* inside = rules.H(120, 150, 50);
    CLineObject* outside = rules.H(250, 150, 100);  // 250..350 past the right edge 300
    whole->m_tableLine.m_vecMergedLines = {inside, outside};
    nsAnalysis::MarkTableLineCustomized(whole, CLayout(100, 100, 200, 100));
    EXPECT_TRUE(whole->m_bTableLine);
    EXPECT_TRUE(inside->m_bTableLine);
    EXPECT_FALSE(outside->m_bTableLine);
    ASSERT_EQ(outside->m_lstCutRanges.size(), 1u);
    EXPECT_EQ(outside->m_lstCutRanges.front(), std::make_pair(250.0f, 300.0f));
}

// ---- Cut ranges --------------------------------------------------------------------------------

TEST(TableRulesCut, KeepsRangesSortedAndDisjoint) {
    using R = std::vector<std::pair<float, float>>;
    struct Case {
        R before;
        std::pair<float, float> add;
        R after;
        const char* why;
    } cases[] = {
        {{}, {5, 9}, {{5, 9}}, "first range"},
        {{{0, 10}, {20, 30}}, {8, 22}, {{0, 30}}, "bridges two"},
        {{{0, 10}, {20, 30}}, {15, 16}, {{0, 10}, {15, 30}}, "gap exactly 4 joins"},
        {{{0, 10}, {20, 30}}, {15, 15.9f}, {{0, 10}, {15, 15.9f}, {20, 30}}, "gap 4.1 inserts"},
        {{{0, 10}}, {14, 20}, {{0, 20}}, "from exactly 4 after the end joins"},
        {{{0, 10}}, {14.1f, 20}, {{0, 10}, {14.1f, 20}}, "from 4.1 after appends"},
        {{{10, 20}, {30, 40}, {50, 60}}, {0, 47}, {{0, 60}}, "absorbs every following range"},
        {{{10, 20}}, {-5, 6}, {{-5, 20}}, "extends to the left"},
        {{{10, 20}}, {-5, 5.9f}, {{-5, 5.9f}, {10, 20}}, "inserted before"},
    };
    for (const Case& c : cases) {
        Rules rules;
        CLineObject* h = rules.H(0, 0, 100);
        // Seeds the list directly, so each starting list has to be sorted and disjoint already, as
        // AddDeleteRangeToLine would leave it.
        h->m_lstCutRanges.assign(c.before.begin(), c.before.end());
        // The range is not clamped to the rule: the rule starts at 0, yet an added start of -5 is
        // kept. Joining looks at each neighbour separately: 15 to 16 is 4 from 20 and joins it,
        // but is 5 from 10 and leaves that range alone.
        nsAnalysis::AddDeleteRangeToLine(h, c.add.first, c.add.second);
        EXPECT_EQ(R(h->m_lstCutRanges.begin(), h->m_lstCutRanges.end()), c.after) << c.why;
    }
}

// ---- Grid lines --------------------------------------------------------------------------------

TEST(TableRulesGridLine, FieldsAndDirection) {
    // The function returns a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CLineObject> h(nsAnalysis::CreateFakeLineObject(10, 20, 2.01f, 1));
    std::unique_ptr<CLineObject> v(nsAnalysis::CreateFakeLineObject(10, 20, 2.0f, 50));
    EXPECT_TRUE(h->m_tableLine.m_bHorizontal);
    EXPECT_FALSE(v->m_tableLine.m_bHorizontal);
    // Both rectangles have to be filled, because marking reads m_bounds while merging reads the
    // rule rectangle.
    EXPECT_TRUE(pb::SameRect(h->m_bounds, CLayout(10, 20, 2.01f, 1)));
    EXPECT_TRUE(pb::SameRect(h->m_tableLine.m_ruleLayout, CLayout(10, 20, 2.01f, 1)));
    EXPECT_EQ(h->m_strokeColor, CColor(0, 0, 0, 0));
    EXPECT_EQ(h->m_fWidth, 0.0f);
    EXPECT_EQ(h->m_iOwnerSeq, 0);
    EXPECT_EQ(h->m_iDashStyle, 0);
    // The end points stay at the origin even though the line is at (10, 20). Code handling grid
    // lines has to take their position from the rectangles.
    EXPECT_EQ(h->m_ptStart, CPoint(0, 0));
    EXPECT_EQ(h->m_ptEnd, CPoint(0, 0));
    EXPECT_FALSE(h->m_bCurve || h->m_bTableLine || h->m_tableLine.m_bMerged);
    EXPECT_TRUE(h->m_tableLine.m_vecMergedLines.empty());
    EXPECT_TRUE(h->m_lstCutRanges.empty());
}

}  // namespace
