// Captured records into the page model, on hand-built records: dots, thick rules, page edges, user
// image areas, bounds and colours, images, and the span tests of the text conversion.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Model/GraphicsToModel.h"

using namespace nsCapture;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CImage;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;
using nsPDFData::CTextPage;

namespace {

// A plain aggregate, so the case tables can write points as nested braces such as {100, 200}.
struct Pt {
    float x;
    float y;
};

// Both control points sit on the start point. That is how a straight segment is stored here, and
// the tests check that the converted segments keep m_ptControl1 and m_ptControl2 equal to
// m_ptStart, also after points have been moved.
fz_line Segment(Pt a, Pt b, float width = 1.0f, bool stroked = true) {
    fz_line line = fz_new_line();
    line.start = {a.x, a.y};
    line.end = {b.x, b.y};
    line.ctrl1 = line.start;
    line.ctrl2 = line.start;
    line.width = width;
    line.stroked = stroked ? 1 : 0;
    return line;
}

// Builds on Segment for the end points, the width of 1 and the stroke, then replaces the control
// points and sets the curve flag.
fz_line Curve(Pt a, Pt c1, Pt c2, Pt b) {
    fz_line line = Segment(a, b);
    line.ctrl1 = {c1.x, c1.y};
    line.ctrl2 = {c2.x, c2.y};
    line.curve = 1;
    return line;
}

// A graphic of the segments, its box computed as the device does.
fz_graphic Graphic(const std::vector<fz_line>& lines, bool filled = false) {
    fz_graphic g = fz_new_graphic();
    for (const fz_line& line : lines) {
        fz_push_line(g, line);
    }
    // The box must be computed after the last push, since it covers only the segments present at
    // that moment. A test that pushes another segment onto a finished graphic has to pick one that
    // does not widen the box.
    fz_calculate_grap_bbox(g);
    g.filled = filled ? 1 : 0;
    g.id = 7;
    g.cmd_seq = 3;
    return g;
}

// A closed polygon through the points, one straight segment per side.
fz_graphic Polygon(const std::vector<Pt>& pts, bool filled = true) {
    std::vector<fz_line> lines;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point back to the first, so n points give n segments: with
        // four points, side 3 runs from pts[3] to pts[0].
        lines.push_back(Segment(pts[i], pts[(i + 1) % pts.size()]));
    }
    return Graphic(lines, filled);
}

// 612 by 792 points is 8.5 by 11 inches at 72 points per inch. The page edge cases below clamp
// against exactly these two numbers.
std::unique_ptr<CTextPage> LetterPage() {
    auto page = std::make_unique<CTextPage>();
    page->m_layout = CLayout(0.0f, 0.0f, 612.0f, 792.0f);
    return page;
}

// Keeps the grids alive and offers them as the raw pointer list that the conversion takes. The
// pointers in list stay good while owned grows, because the grids are separate heap objects, but
// they end with the Areas object, so it must outlive each call that gets the list.
struct Areas {
    std::vector<std::unique_ptr<CGrid>> owned;
    std::vector<CGrid*> list;
    void Add(float x, float y, float w, float h) {
        owned.push_back(std::make_unique<CGrid>());
        owned.back()->m_gridType = 2;
        owned.back()->m_layout = CLayout(x, y, w, h);
        list.push_back(owned.back().get());
    }
};

// Converts the records onto a fresh Letter page.
std::unique_ptr<CTextPage> Convert(std::vector<fz_graphic> records, const std::vector<CGrid*>& areas = {}) {
    // The records come in by value because the conversion empties the vector it is given, which is
    // checked here for each converted set. A test that needs a record afterwards, for its box or
    // its lines, has to keep a copy of its own.
    auto page = LetterPage();
    fz_set_page_graphic(records, page.get(), areas);
    EXPECT_TRUE(records.empty());
    return page;
}

// The comparisons allow only float rounding, so expected values must be worked out in full, half
// stroke widths included. The label names the table row in the failure message.
void ExpectLayout(const CLayout& got, float x, float y, float w, float h, const std::string& what) {
    EXPECT_FLOAT_EQ(got.pos.x, x) << what;
    EXPECT_FLOAT_EQ(got.pos.y, y) << what;
    EXPECT_FLOAT_EQ(got.siz.sx, w) << what;
    EXPECT_FLOAT_EQ(got.siz.sy, h) << what;
}

// Channels run from 0 to 255, alpha too: the tests expect alpha 255 for something painted and 0
// for something that is not, with the colour itself kept in both cases.
void ExpectColor(const CColor& got, double r, double g, double b, double a, const std::string& what) {
    EXPECT_DOUBLE_EQ(got.r, r) << what;
    EXPECT_DOUBLE_EQ(got.g, g) << what;
    EXPECT_DOUBLE_EQ(got.b, b) << what;
    EXPECT_DOUBLE_EQ(got.a, a) << what;
}

}  // namespace

TEST(GraphicsModelRecords, DotsLeaveNoGraphic) {
    struct Case {
        const char* name;
        Pt a, b;
        float width;
        bool kept;
    };
    // A graphic counts as a dot when its extent stays below 0.1 in both directions, whatever its
    // width: 0.09 by 0.09 goes, and so does a zero-length stroke 10 thick. Passing 0.1 in one
    // direction is enough to stay, as 0.2 by 0.05 does.
    const Case cases[] = {
        {"zero length", {100, 100}, {100, 100}, 1.0f, false},
        {"zero length, thick", {100, 100}, {100, 100}, 10.0f, false},
        {"under 0.1 both ways", {100, 100}, {100.09f, 100.09f}, 1.0f, false},
        // Width 2 keeps the graphic's bounds a point wide, so only the dot rule could drop them.
        {"0.1 apart in x", {100, 100}, {100.2f, 100.05f}, 2.0f, true},
        {"0.1 apart in y", {100, 100}, {100.05f, 100.2f}, 2.0f, true},
    };
    for (const Case& c : cases) {
        std::vector<fz_graphic> records;
        records.push_back(Graphic({Segment(c.a, c.b, c.width)}));
        auto page = Convert(std::move(records));
        EXPECT_EQ(page->m_vecGraphics.size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST(GraphicsModelRecords, ThickRulesBecomeFilledRectangles) {
    // One expected side of the rectangle: its end points in drawing order and the box of that
    // side, which is 1 thick across its direction.
    struct Edge {
        Pt from, to;
        CLayout bounds;
    };
    struct Case {
        const char* name;
        Pt a, b;
        float width;
        std::vector<Edge> edges;  // empty: stays one stroked segment
    };
    // A rule wider than 6 is replaced by the outline of the area it covers, half the width to each
    // side: 8 thick at y = 200 gives 196 to 204. The sides run top, right, bottom, left from the
    // top left corner, even for the first case, whose rule is drawn from right to left. Exactly 6
    // is still a stroke.
    const Case cases[] = {
        {"horizontal, 8 thick",
         {300, 200},
         {100, 200},
         8.0f,
         {{{100, 196}, {300, 196}, {100, 196, 200, 1}},
          {{300, 196}, {300, 204}, {300, 196, 1, 8}},
          {{300, 204}, {100, 204}, {100, 204, 200, 1}},
          {{100, 204}, {100, 196}, {100, 196, 1, 8}}}},
        {"vertical, 8 thick",
         {50, 100},
         {50, 300},
         8.0f,
         {{{46, 100}, {54, 100}, {46, 100, 8, 1}},
          {{54, 100}, {54, 300}, {54, 100, 1, 200}},
          {{54, 300}, {46, 300}, {46, 300, 8, 1}},
          {{46, 300}, {46, 100}, {46, 100, 1, 200}}}},
        {"just over 6", {100, 200}, {300, 200}, 6.5f,
         {{{100, 196.75f}, {300, 196.75f}, {100, 196.75f, 200, 1}},
          {{300, 196.75f}, {300, 203.25f}, {300, 196.75f, 1, 6.5f}},
          {{300, 203.25f}, {100, 203.25f}, {100, 203.25f, 200, 1}},
          {{100, 203.25f}, {100, 196.75f}, {100, 196.75f, 1, 6.5f}}}},
        {"exactly 6", {100, 200}, {300, 200}, 6.0f, {}},
    };
    for (const Case& c : cases) {
        fz_line line = Segment(c.a, c.b, c.width);
        // Distinct channel values and a dash style make it visible where the stroke's attributes
        // end up: the colour becomes the fill of the rectangle, while the dash style stays on each
        // of its sides.
        line.r = 10;
        line.g = 20;
        line.b = 30;
        line.dash = 2;
        // Kept apart from the vector, since the expected bounds below are derived from the
        // captured box after the records have been consumed.
        fz_graphic record = Graphic({line});
        std::vector<fz_graphic> records;
        records.push_back(record);
        auto page = Convert(std::move(records));
        ASSERT_EQ(page->m_vecGraphics.size(), 1u) << c.name;
        const CGraphicsLine* g = page->m_vecGraphics.front();
        // For the 6 wide rule that stays a stroke this is 3. For a rectangle the sides have width
        // 1, so it is 0.5, however thick the rule was.
        const float half = c.edges.empty() ? c.width / 2.0f : 0.5f;
        // Bounds grow by half the widest stroke (1 once the rule became a rectangle) at left and top.
        ExpectLayout(g->m_bounds, record.bbox.x0 - half, record.bbox.y0 - half,
                     float(record.bbox.x1 - record.bbox.x0) + half, float(record.bbox.y1 - record.bbox.y0) + half,
                     c.name);
        if (c.edges.empty()) {
            ASSERT_EQ(g->m_vecSegments.size(), 1u) << c.name;
            const CLineObject* s = g->m_vecSegments.front();
            EXPECT_TRUE(s->m_bStroked) << c.name;
            EXPECT_FLOAT_EQ(s->m_fWidth, c.width) << c.name;
            ExpectColor(s->m_strokeColor, 10, 20, 30, 255, c.name);
            EXPECT_FALSE(g->m_bFilled) << c.name;
            continue;
        }
        EXPECT_TRUE(g->m_bFilled) << c.name;
        ExpectColor(g->m_fillColor, 10, 20, 30, 255, c.name);
        ASSERT_EQ(g->m_vecSegments.size(), 4u) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string what = std::string(c.name) + " edge " + std::to_string(i);
            const CLineObject* s = g->m_vecSegments[i];
            EXPECT_EQ(s->m_ptStart, CPoint(c.edges[i].from.x, c.edges[i].from.y)) << what;
            EXPECT_EQ(s->m_ptEnd, CPoint(c.edges[i].to.x, c.edges[i].to.y)) << what;
            EXPECT_EQ(s->m_ptControl1, s->m_ptStart) << what;
            EXPECT_EQ(s->m_ptControl2, s->m_ptStart) << what;
            ExpectLayout(s->m_bounds, c.edges[i].bounds.pos.x, c.edges[i].bounds.pos.y, c.edges[i].bounds.siz.sx,
                         c.edges[i].bounds.siz.sy, what);
            // The sides only outline the fill. They must not be stroked, and their colour has
            // alpha 0, or the rectangle would be drawn half a side width too large all round.
            EXPECT_FALSE(s->m_bStroked) << what;
            EXPECT_FALSE(s->m_bCurve) << what;
            EXPECT_FLOAT_EQ(s->m_fWidth, 1.0f) << what;
            EXPECT_EQ(s->m_iDashStyle, 2) << what;
            ExpectColor(s->m_strokeColor, 10, 20, 30, 0, what);
        }
    }
}

// Calls the conversion step directly on graphics that are not one straight segment: a single
// curve, two segments and an empty graphic. Each must come back with its segment count unchanged,
// and the empty one must not be read.
TEST(GraphicsModelRecords, CreateFilledRectangleLeavesOtherShapesAlone) {
    CGraphicsLine curve;
    // The constructor takes the start, the two control points, the end and then the curve flag.
    // The straight segments in these tests therefore repeat the start point three times before the
    // end point.
    curve.m_vecSegments.push_back(new CLineObject(CPoint(0, 0), CPoint(5, 5), CPoint(10, 5), CPoint(20, 0), true));
    CreateFilledRectangleForSolidLine(curve);
    ASSERT_EQ(curve.m_vecSegments.size(), 1u);
    EXPECT_TRUE(curve.m_vecSegments.front()->m_bCurve);

    CGraphicsLine two;
    two.m_vecSegments.push_back(new CLineObject(CPoint(0, 0), CPoint(0, 0), CPoint(0, 0), CPoint(20, 0), false));
    two.m_vecSegments.push_back(new CLineObject(CPoint(20, 0), CPoint(20, 0), CPoint(20, 0), CPoint(20, 20), false));
    CreateFilledRectangleForSolidLine(two);
    EXPECT_EQ(two.m_vecSegments.size(), 2u);

    CGraphicsLine none;
    CreateFilledRectangleForSolidLine(none);
    EXPECT_TRUE(none.m_vecSegments.empty());
}

// Pins down which graphics are clamped to the page, which are left sticking out and which are
// dropped. Single rules and straight-sided rectangles are clamped; open shapes of two or three
// segments and a rectangle with a curved side keep their coordinates.
TEST(GraphicsModelRecords, PageEdges) {
    const Pt rect[] = {{-5, 100}, {195, 100}, {195, 150}, {-5, 150}};
    struct Case {
        const char* name;
        fz_graphic record;
        bool kept;
        bool pulled;                  // points clamped onto the page
        CLayout bounds;               // expected bounds when pulled
    };
    // The left side lies at x = -5 just as in the first case, so the curved right side alone
    // decides that nothing is clamped.
    fz_graphic curveRect = Graphic({Segment({-5, 100}, {195, 100}), Curve({195, 100}, {200, 110}, {200, 140}, {195, 150}),
                                    Segment({195, 150}, {-5, 150}), Segment({-5, 150}, {-5, 100})},
                                   true);
    // Four sides plus a closing segment of zero length make five segments, which must still be
    // handled as a rectangle. The extra segment lies on the starting corner, so the box computed
    // earlier still fits.
    fz_graphic fiveSides = Polygon({{600, 700}, {650, 700}, {650, 800}, {600, 800}});
    fz_push_line(fiveSides, Segment({600, 700}, {600, 700}));  // a closing segment of zero length
    // The two large sheets differ only in their left edge: from -500 the sheet is dropped, from
    // -50 it is cut down to the page, 612 by 792. The last case is 0.5 long and thus no dot, but
    // its bounds stay under a point both ways, which drops it as well.
    const Case cases[] = {
        {"rectangle from x = -5", Polygon({rect[0], rect[1], rect[2], rect[3]}), true, true, {0, 100, 195, 50}},
        {"rectangle past the bottom right", fiveSides, true, true, {600, 700, 12, 92}},
        {"single rule from x = -10", Graphic({Segment({-10, 50}, {100, 50}, 2.0f)}), true, true, {0, 50, 100, 0}},
        {"three segments sticking out", Graphic({Segment({-20, 400}, {100, 400}), Segment({100, 400}, {100, 300}),
                                                 Segment({100, 300}, {200, 300})}),
         true, false, {}},
        {"two segments sticking out", Graphic({Segment({-20, 400}, {100, 400}), Segment({100, 400}, {100, 300})}),
         true, false, {}},
        {"rectangle with a curve", curveRect, true, false, {}},
        {"inside the page", Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), true, false, {}},
        {"white sheet over the whole plane",
         Polygon({{-500, -500}, {19500, -500}, {19500, 19500}, {-500, 19500}}), false, false, {}},
        {"large sheet not left of -100", Polygon({{-50, -500}, {19500, -500}, {19500, 19500}, {-50, 19500}}), true,
         true, {0, 0, 612, 792}},
        {"smaller than a point", Graphic({Segment({10, 10}, {10.5f, 10}, 0.3f)}), false, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<fz_graphic> records;
        records.push_back(c.record);
        auto page = Convert(std::move(records));
        ASSERT_EQ(page->m_vecGraphics.size(), c.kept ? 1u : 0u) << c.name;
        if (!c.kept) {
            continue;
        }
        const CGraphicsLine* g = page->m_vecGraphics.front();
        // Clamping moves points and does not remove segments, so input and output can be compared
        // index by index. The zero-length closing segment has to survive too.
        ASSERT_EQ(g->m_vecSegments.size(), c.record.lines.size()) << c.name;
        for (std::size_t i = 0; i < g->m_vecSegments.size(); ++i) {
            const CLineObject* s = g->m_vecSegments[i];
            const fz_line& in = c.record.lines[i];
            if (c.pulled) {
                // The expected point is the input limited to 0..612 and 0..792. The corner (650,
                // 800) becomes (612, 792), while (600, 700) stays where it is.
                EXPECT_EQ(s->m_ptStart, CPoint(std::fmin(std::fmax(in.start.x, 0.f), 612.f),
                                               std::fmin(std::fmax(in.start.y, 0.f), 792.f)))
                    << c.name;
                EXPECT_EQ(s->m_ptEnd, CPoint(std::fmin(std::fmax(in.end.x, 0.f), 612.f),
                                             std::fmin(std::fmax(in.end.y, 0.f), 792.f)))
                    << c.name;
                // The control points have to follow the start point. If they kept the old
                // position, a straight segment would no longer match the straight form that
                // Segment builds.
                EXPECT_EQ(s->m_ptControl1, s->m_ptStart) << c.name;
                EXPECT_EQ(s->m_ptControl2, s->m_ptStart) << c.name;
            } else {
                EXPECT_EQ(s->m_ptStart, CPoint(in.start.x, in.start.y)) << c.name;
                EXPECT_EQ(s->m_ptEnd, CPoint(in.end.x, in.end.y)) << c.name;
                EXPECT_EQ(s->m_ptControl1, CPoint(in.ctrl1.x, in.ctrl1.y)) << c.name;
            }
        }
        if (c.pulled) {
            // The bounds of a clamped graphic come from its points alone, without the half stroke
            // width: the rule of width 2 from x = -10 to 100 ends up at 0, 100 wide and 0 high.
            ExpectLayout(g->m_bounds, c.bounds.pos.x, c.bounds.pos.y, c.bounds.siz.sx, c.bounds.siz.sy, c.name);
        } else {
            // Within each record that reaches this branch all segments have the same width, so the
            // first one can stand for the widest. For the square inside the page the left bound is
            // 10 - 0.5 = 9.5.
            const float half = c.record.lines.front().width / 2.0f;
            EXPECT_FLOAT_EQ(g->m_bounds.pos.x, c.record.bbox.x0 - half) << c.name;
        }
    }
}

TEST(GraphicsModelRecords, ValidGrapOnAPageWithAnOffset) {
    // The page's right and bottom edges are its position plus its size.
    CGraphicsLine g;
    g.m_vecSegments.push_back(new CLineObject(CPoint(10, 10), CPoint(10, 10), CPoint(10, 10), CPoint(130, 10), false));
    g.m_bounds = CLayout(10, 10, 120, 1);
    // The page spans x from 20 to 120, so the end point at 130 is pulled back to 120. Using the
    // width alone as the right edge would give 100 instead.
    EXPECT_TRUE(ValidGrap(g, CLayout(20, 0, 100, 100)));
    EXPECT_EQ(g.m_vecSegments.front()->m_ptEnd, CPoint(120, 10));

    CGraphicsLine nan;
    const float q = std::numeric_limits<float>::quiet_NaN();
    // A start coordinate that is not a number has to come out as the page's left edge, 0, rather
    // than spread into the model. The end point at 700 is clamped to 612 in the usual way.
    nan.m_vecSegments.push_back(new CLineObject(CPoint(q, 10), CPoint(q, 10), CPoint(q, 10), CPoint(700, 10), false));
    // The bounds are set by hand and stick out on both sides, from -10 to 710, so the graphic
    // counts as crossing the page edge without relying on the unusable point.
    nan.m_bounds = CLayout(-10, 10, 720, 2);
    EXPECT_TRUE(ValidGrap(nan, CLayout(0, 0, 612, 792)));
    EXPECT_EQ(nan.m_vecSegments.front()->m_ptStart, CPoint(0, 10));
    EXPECT_EQ(nan.m_vecSegments.front()->m_ptEnd, CPoint(612, 10));
}

// Segments inside a user image area are removed one by one, and a graphic that loses its last
// segment disappears as a whole. A graphic with one segment inside and one outside therefore
// stays, with a single segment.
TEST(GraphicsModelRecords, SegmentsInUserImageAreas) {
    Areas areas;
    areas.Add(100, 100, 200, 200);
    struct Case {
        const char* name;
        fz_graphic record;
        std::size_t segmentsLeft;  // 0: no graphic
    };
    // The area ends at 300. A segment's box includes its width of 1 at the right, so an end point
    // at 299.5 reaches 300.5, which is within the tolerance and is removed, while 301 reaches 302
    // and is kept.
    const Case cases[] = {
        {"one segment inside, one outside",
         Graphic({Segment({150, 150}, {250, 150}), Segment({400, 400}, {500, 400})}), 1},
        {"rectangle inside", Polygon({{120, 120}, {180, 120}, {180, 180}, {120, 180}}), 0},
        {"segment across the border", Graphic({Segment({50, 150}, {250, 150})}), 1},
        {"segment out by less than a point", Graphic({Segment({150, 150}, {299.5f, 150})}), 0},
        {"segment out by two points", Graphic({Segment({150, 150}, {301, 150})}), 1},
    };
    for (const Case& c : cases) {
        std::vector<fz_graphic> records;
        records.push_back(c.record);
        auto page = Convert(std::move(records), areas.list);
        if (c.segmentsLeft == 0) {
            EXPECT_TRUE(page->m_vecGraphics.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(page->m_vecGraphics.size(), 1u) << c.name;
        EXPECT_EQ(page->m_vecGraphics.front()->m_vecSegments.size(), c.segmentsLeft) << c.name;
    }
    // Without areas everything stays.
    std::vector<fz_graphic> records;
    // The same rectangle that vanished above, so only the missing area list can explain why it is
    // kept.
    records.push_back(Polygon({{120, 120}, {180, 120}, {180, 180}, {120, 180}}));
    EXPECT_EQ(Convert(std::move(records))->m_vecGraphics.size(), 1u);
}

TEST(GraphicsModelRecords, BoundsAndColours) {
    // Bounds: x0 - w/2, y0 - w/2, right and bottom edges unchanged, w the widest segment.
    fz_graphic two = Graphic({Segment({10, 20}, {110, 20}, 2.0f), Segment({110, 20}, {110, 70}, 4.0f)});
    std::vector<fz_graphic> records;
    records.push_back(two);
    auto page = Convert(std::move(records));
    ASSERT_EQ(page->m_vecGraphics.size(), 1u);
    ExpectLayout(page->m_vecGraphics.front()->m_bounds, 8, 18, 102, 52, "two widths");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float r, g, b;
        bool painted;
        double er, eg, eb, ea;
    };
    // Channels are limited to 0..255: -3 becomes 0, while 300 and 255.5 become 255. A channel that
    // is not a number becomes 0. Without paint the colour is carried over as it is and only alpha
    // drops to 0.
    const Case cases[] = {
        {"in range, painted", 10, 128, 254, true, 10, 128, 254, 255},
        {"clamped, painted", -3, 300, 255.5f, true, 0, 255, 255, 255},
        {"not a number", nan, 0, 1, true, 0, 0, 1, 255},
        {"not painted", 10, 20, 30, false, 10, 20, 30, 0},
    };
    for (const Case& c : cases) {
        // The painted flag drives the stroke of this first segment and the fill of the graphic
        // alike, so one row checks both colour paths. The second segment has default colours and
        // is not checked.
        fz_line line = Segment({10, 20}, {110, 20}, 1.0f, c.painted);
        line.r = c.r;
        line.g = c.g;
        line.b = c.b;
        fz_graphic record = Graphic({line, Segment({110, 20}, {110, 70})}, c.painted);
        record.r = c.r;
        record.g = c.g;
        record.b = c.b;
        std::vector<fz_graphic> one;
        one.push_back(record);
        auto p = Convert(std::move(one));
        ASSERT_EQ(p->m_vecGraphics.size(), 1u) << c.name;
        const CGraphicsLine* g = p->m_vecGraphics.front();
        EXPECT_EQ(g->m_bFilled, c.painted) << c.name;
        ExpectColor(g->m_fillColor, c.er, c.eg, c.eb, c.ea, std::string(c.name) + " fill");
        EXPECT_EQ(g->m_vecSegments.front()->m_bStroked, c.painted) << c.name;
        ExpectColor(g->m_vecSegments.front()->m_strokeColor, c.er, c.eg, c.eb, c.ea, std::string(c.name) + " stroke");
    }
}

TEST(GraphicsModelRecords, RecordFieldsCarryOver) {
    std::vector<fz_graphic> records;
    records.push_back(fz_new_graphic());  // no segments: skipped

    // The control points lie at y = 0, above the end points at y = 10, so the expected segment
    // bounds below show that the box follows the end points and not the curve's control points.
    fz_graphic clipped = Graphic({Curve({10, 10}, {20, 0}, {30, 0}, {40, 10})});
    clipped.lines.front().dash = 3;
    clipped.clipped = 1;
    // A clip area holds left, top, right and bottom edges, while the model stores position and
    // size: 45 - 5 = 40 wide and 26 - 6 = 20 high.
    clipped.area = {5, 6, 45, 26};
    // Larger than 32 bits can hold, so the test fails if the id is narrowed anywhere on its way
    // into the model.
    clipped.id = 123456789012LL;
    clipped.cmd_seq = 42;
    clipped.valid = 0;
    records.push_back(clipped);

    fz_graphic plain = Polygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    // An area without the clipped flag must be ignored: the clip layout of this graphic is
    // expected to stay all zero.
    plain.area = {1, 2, 3, 4};
    plain.cmd_seq = 43;
    records.push_back(plain);

    auto page = Convert(std::move(records));
    // Three records went in and the one without segments is gone. The others keep their order,
    // which the indices below rely on.
    ASSERT_EQ(page->m_vecGraphics.size(), 2u);
    const CGraphicsLine* a = page->m_vecGraphics[0];
    EXPECT_TRUE(a->m_bClipped);
    ExpectLayout(a->m_clipLayout, 5, 6, 40, 20, "clip");
    EXPECT_EQ(a->m_iGraphicSeq, 123456789012LL);
    EXPECT_EQ(a->m_iCommandSeq, 42);
    EXPECT_FALSE(a->m_bVisible);
    ASSERT_EQ(a->m_vecSegments.size(), 1u);
    const CLineObject* s = a->m_vecSegments.front();
    EXPECT_TRUE(s->m_bCurve);
    EXPECT_EQ(s->m_ptControl1, CPoint(20, 0));
    EXPECT_EQ(s->m_ptControl2, CPoint(30, 0));
    EXPECT_EQ(s->m_iDashStyle, 3);
    // Segment bounds are the captured box: end points, plus the width at the right and bottom.
    ExpectLayout(s->m_bounds, 10, 10, 31, 1, "curve bounds");

    const CGraphicsLine* b = page->m_vecGraphics[1];
    EXPECT_FALSE(b->m_bClipped);
    ExpectLayout(b->m_clipLayout, 0, 0, 0, 0, "no clip");
    EXPECT_TRUE(b->m_bVisible);
    EXPECT_EQ(b->m_iCommandSeq, 43);
}

// With no page there is nowhere to put the results, yet both calls must still empty their vectors,
// so a caller finds the same state as after a normal conversion.
TEST(GraphicsModelRecords, NullPageStillConsumesRecords) {
    std::vector<fz_graphic> graphics;
    graphics.push_back(Polygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}}));
    std::vector<cd_image> images(2);
    fz_set_page_graphic(graphics, nullptr, {});
    fz_set_page_image(images, nullptr, {});
    EXPECT_TRUE(graphics.empty());
    EXPECT_TRUE(images.empty());
}

TEST(GraphicsModelRecords, ImagesAndUserImageAreas) {
    Areas areas;
    areas.Add(100, 100, 200, 200);  // right and bottom edges at 300
    struct Case {
        const char* name;
        fz_box_i bbox;
        bool kept;
    };
    // An overlap of more than 6 by 6 drops an image; 5 by 5 on a large one does not. Small images
    // go by the covered share of each side: 296 to 301 has 4 of 5 inside the area and is dropped,
    // 297 to 302 has 3 of 5 and is kept.
    const Case cases[] = {
        {"inside", {150, 150, 250, 250}, false},
        {"more than 6 by 6 inside", {250, 250, 350, 350}, false},
        {"touching by 5 by 5", {295, 295, 395, 395}, true},
        {"small, four fifths covered", {296, 296, 301, 301}, false},
        {"small, three fifths covered", {297, 297, 302, 302}, true},
        {"apart", {400, 400, 500, 500}, true},
    };
    auto page = LetterPage();
    std::vector<cd_image> images;
    int seq = 0;
    for (const Case& c : cases) {
        cd_image image = cd_new_image();
        image.bbox = c.bbox;
        // Size, id and sequence are derived from the case index, so a mix-up between images, or a
        // value taken from a dropped one, shows in the comparison.
        image.width = 10.0f + seq;
        image.height = 20.0f + seq;
        image.id = 1000 + seq;
        image.cmd_seq = seq;
        image.in_clip = seq % 2;
        images.push_back(image);
        ++seq;
    }
    fz_set_page_image(images, page.get(), areas.list);
    EXPECT_TRUE(images.empty());
    // Walks the converted images in step with the cases. The counter also advances for dropped
    // cases, so the first kept image, the third case, is expected to have id 1002.
    auto it = page->m_lstImages.begin();
    seq = 0;
    for (const Case& c : cases) {
        if (c.kept) {
            ASSERT_NE(it, page->m_lstImages.end()) << c.name;
            const CImage* image = *it++;
            ExpectLayout(image->m_layout, float(c.bbox.x0), float(c.bbox.y0), float(c.bbox.x1 - c.bbox.x0),
                         float(c.bbox.y1 - c.bbox.y0), c.name);
            EXPECT_FLOAT_EQ(image->m_fPixelWidth, 10.0f + seq) << c.name;
            EXPECT_FLOAT_EQ(image->m_fPixelHeight, 20.0f + seq) << c.name;
            EXPECT_EQ(image->m_iGraphicSeq, 1000 + seq) << c.name;
            EXPECT_EQ(image->m_iCommandSeq, seq) << c.name;
            EXPECT_EQ(image->m_iInClip, seq % 2) << c.name;
            // The conversion carries over geometry and identity only; no pixels are attached at
            // this point.
            EXPECT_EQ(image->m_pData, nullptr) << c.name;
        }
        ++seq;
    }
    // Catches images beyond the expected ones, for instance a dropped case that was converted
    // after all.
    EXPECT_EQ(it, page->m_lstImages.end());
}

// A span is hidden when something drawn later covers it. Both conditions are varied here: the
// drawing order through the sequence numbers and the cover through the boxes, first for images,
// then for filled boxes.
TEST(GraphicsModelRecords, SpanTests) {
    auto page = LetterPage();
    auto addImage = [&](CLayout layout, int32_t cmd, int32_t inClip) {
        auto* image = new CImage();
        image->m_layout = layout;
        image->m_iCommandSeq = cmd;
        image->m_iInClip = inClip;
        page->m_lstImages.push_back(image);
    };
    addImage(CLayout(100, 100, 200, 100), 10, 0);
    addImage(CLayout(400, 100, 100, 100), 10, 1);  // drawn inside a clip
    CGraphicsLine open;
    open.m_bounds = CLayout(100, 300, 200, 50);
    open.m_iCommandSeq = 20;
    CGraphicsLine clipped;
    clipped.m_bounds = CLayout(100, 400, 200, 50);
    clipped.m_iCommandSeq = 20;
    clipped.m_bClipped = true;
    // The boxes are handed over separately from the page. The null entry at the front has to be
    // skipped, and the boxes behind it must still be considered.
    const std::vector<CGraphicsLine*> rects = {nullptr, &open, &clipped};

    struct Case {
        const char* name;
        fz_box_f box;
        int32_t seq;
        bool hidden;
    };
    // The order is strict: against the image's sequence 10, a span at 5 is hidden, while 10 and 15
    // are not. Images and boxes tied to a clip do not hide anything. Sticking out by 0.5 on a side
    // still counts as covered, by 2 no longer.
    const Case cases[] = {
        {"under a later image", {120, 120, 200, 140}, 5, true},
        {"drawn together with the image", {120, 120, 200, 140}, 10, false},
        {"drawn after the image", {120, 120, 200, 140}, 15, false},
        {"under a later image in a clip", {420, 120, 480, 140}, 5, false},
        {"under a later filled box", {120, 310, 200, 330}, 5, true},
        {"over an earlier filled box", {120, 310, 200, 330}, 25, false},
        {"under a later box with a clip rectangle", {120, 410, 200, 430}, 5, false},
        {"out of the image by half a point", {120, 99.5f, 300.5f, 140}, 5, true},
        {"out of the image by two points", {120, 98, 200, 140}, 5, false},
        {"under nothing", {120, 600, 200, 620}, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpanUnderImage(*page, rects, c.box, c.seq), c.hidden) << c.name;
    }

    Areas areas;
    areas.Add(100, 500, 200, 100);
    // This test looks at position only and takes no sequence number. The area ends at x = 300: a
    // span reaching 300.8 still counts as contained, one reaching 302 does not, and an empty list
    // contains nothing.
    EXPECT_TRUE(ImageRectContainSpan(areas.list, {120, 520, 200, 540}));
    EXPECT_TRUE(ImageRectContainSpan(areas.list, {120, 520, 300.8f, 540}));
    EXPECT_FALSE(ImageRectContainSpan(areas.list, {120, 520, 302, 540}));
    EXPECT_FALSE(ImageRectContainSpan({}, {120, 520, 200, 540}));
}
