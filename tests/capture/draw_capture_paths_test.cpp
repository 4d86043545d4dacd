// Paths into capture records: subpaths, closing, thin rectangles, overlap, curves, white background,
// stroke merging, dash styles and nesting. Identity matrix and scale 1, so user space is points.

#include <vector>

#include <gtest/gtest.h>

#include "PdfCapture/Capture/DrawCapturePaths.h"

using namespace nsCapture;

namespace {

using Path = std::vector<SPathElement>;

SPathElement M(float x, float y) { return {SPathElement::Move, {{x, y}, {}, {}}}; }
SPathElement L(float x, float y) { return {SPathElement::Line, {{x, y}, {}, {}}}; }
SPathElement C(float x1, float y1, float x2, float y2, float x3, float y3) {
    return {SPathElement::Curve, {{x1, y1}, {x2, y2}, {x3, y3}}};
}
SPathElement Z() { return {SPathElement::Close, {}}; }

Path Rect(float x, float y, float w, float h) { return {M(x, y), L(x + w, y), L(x + w, y + h), L(x, y + h), Z()}; }

Path Join(Path a, const Path& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A paint whose painted box is the given box; the colour defaults to a mid grey.
SPaintInfo Paint(int x0, int y0, int x1, int y1, float grey = 128.0f, bool nested = false) {
    SPaintInfo info;
    info.painted = {x0, y0, x1, y1};
    info.r = info.g = info.b = grey;
    info.nested = nested;
    return info;
}

}  // namespace

TEST(DrawCapturePaths, FilledRectangleGivesOneClosedGraphic) {
    CaptureState state;
    state.currGraphicSeqNum = 41;
    state.cmdSeqNum = 3;
    CGraphicList graphics;
    CaptureFillPath(Rect(10, 20, 100, 50), Paint(10, 20, 110, 70, 0.0f), state, graphics);
    ASSERT_EQ(graphics.size(), 1u);
    const fz_graphic& g = graphics.items[0];
    EXPECT_EQ(g.lines.size(), 4u);
    EXPECT_EQ(g.filled, 1);
    EXPECT_EQ(g.closed, 1);
    EXPECT_EQ(g.id, 41);
    EXPECT_EQ(g.cmd_seq, 3);
    EXPECT_EQ(g.valid, 1);
    EXPECT_EQ(g.clipped, 0);
    EXPECT_EQ(g.bbox.x0, 10);
    EXPECT_EQ(g.bbox.y1, 70);
    EXPECT_EQ(g.area.x1, 110);
    EXPECT_EQ(g.lines[0].stroked, 0);
    EXPECT_EQ(g.lines[0].width, 1.0f);
    ASSERT_EQ(state.lstPaintedArea().size(), 1u);  // a dark fill registers its box
}

TEST(DrawCapturePaths, ThinRectanglesBecomeOneCentreSegment) {
    struct Case {
        Path path;
        bool rewritten;
    };
    const Case cases[] = {
        {Rect(10, 20, 100, 2), true},                                                  // 4 segments
        {{M(10, 20), L(110, 20), L(110, 22), L(10, 22), L(10, 20), Z()}, true},        // 5 segments
        {Rect(10, 20, 100, 3.1f), false},                                              // not thin
    };
    for (const Case& c : cases) {
        CaptureState state;
        CGraphicList graphics;
        SPaintInfo info = Paint(10, 20, 110, 23, 0.0f);
        info.r = 200.0f;
        CaptureFillPath(c.path, info, state, graphics);
        ASSERT_EQ(graphics.size(), 1u);
        const fz_graphic& g = graphics.items[0];
        EXPECT_EQ(g.filled, 1);
        if (!c.rewritten) {
            EXPECT_EQ(g.lines.size(), 4u);
            continue;
        }
        ASSERT_EQ(g.lines.size(), 1u);
        const fz_line& l = g.lines[0];
        EXPECT_FLOAT_EQ(l.start.y, 21.0f);
        EXPECT_FLOAT_EQ(l.end.y, 21.0f);
        EXPECT_FLOAT_EQ(l.start.x, 10.0f);
        EXPECT_FLOAT_EQ(l.end.x, 110.0f);
        EXPECT_FLOAT_EQ(l.width, 2.0f);
        EXPECT_EQ(l.stroked, 1);
        EXPECT_EQ(l.r, 200.0f);  // the fill colour becomes the stroke colour
        EXPECT_EQ(g.closed, 0);
        EXPECT_EQ(g.bbox.y0, 21);
    }
}

TEST(DrawCapturePaths, VerticalThinRectangle) {
    CaptureState state;
    CGraphicList graphics;
    CaptureFillPath(Rect(50, 10, 1, 80), Paint(50, 10, 51, 90, 0.0f), state, graphics);
    ASSERT_EQ(graphics.items[0].lines.size(), 1u);
    const fz_line& l = graphics.items[0].lines[0];
    EXPECT_FLOAT_EQ(l.start.x, 50.5f);
    EXPECT_FLOAT_EQ(l.start.y, 10.0f);
    EXPECT_FLOAT_EQ(l.end.y, 90.0f);
    EXPECT_FLOAT_EQ(l.width, 1.0f);
}

TEST(DrawCapturePaths, DegenerateAndOpenFills) {
    CaptureState state;
    CGraphicList graphics;
    // One slanted line: no fill, one unstroked segment.
    CaptureFillPath({M(10, 10), L(60, 40)}, Paint(10, 10, 60, 40), state, graphics);
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics.items[0].filled, 0);
    ASSERT_EQ(graphics.items[0].lines.size(), 1u);
    EXPECT_EQ(graphics.items[0].lines[0].stroked, 0);
    EXPECT_EQ(graphics.items[0].lines[0].width, 1.0f);
    EXPECT_EQ(graphics.items[0].clipped, 0);  // a slanted last subpath is not marked

    // An open triangle gets its closing segment; closed stays 0.
    graphics.clear();
    CaptureFillPath({M(10, 10), L(60, 10), L(30, 50)}, Paint(10, 10, 60, 50), state, graphics);
    const fz_graphic& t = graphics.items[0];
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_EQ(t.closed, 0);
    EXPECT_EQ(t.filled, 1);
    EXPECT_FLOAT_EQ(t.lines[2].start.x, 30.0f);
    EXPECT_FLOAT_EQ(t.lines[2].end.x, 10.0f);
    EXPECT_FLOAT_EQ(t.lines[2].end.y, 10.0f);

    // A path ending with a move-to leaves a last graphic without segments.
    graphics.clear();
    CaptureFillPath(Join(Rect(10, 10, 20, 20), {M(80, 80)}), Paint(10, 10, 30, 30), state, graphics);
    EXPECT_EQ(graphics.size(), 2u);
    EXPECT_TRUE(graphics.items[1].lines.empty());
}

TEST(DrawCapturePaths, WhiteFillCountsOnlyOverPaintedArea) {
    CaptureState state;
    CGraphicList graphics;
    CaptureFillPath(Rect(10, 10, 50, 50), Paint(10, 10, 60, 60, 254.0f), state, graphics);
    EXPECT_EQ(graphics.items[0].valid, 0);
    EXPECT_TRUE(state.lstPaintedArea().empty());

    CaptureFillPath(Rect(100, 100, 50, 50), Paint(100, 100, 150, 150, 128.0f), state, graphics);  // grey first
    CaptureFillPath(Rect(110, 110, 20, 20), Paint(110, 110, 130, 130, 254.0f), state, graphics);
    EXPECT_EQ(graphics.items[2].valid, 1);
    EXPECT_EQ(state.lstPaintedArea().size(), 1u);  // the white fill adds no area of its own
}

TEST(DrawCapturePaths, FrameKeepsOnlyTheOuterGraphic) {
    CaptureState state;
    CGraphicList graphics;
    CaptureFillPath(Join(Rect(10, 10, 100, 100), Rect(12, 12, 96, 96)), Paint(10, 10, 110, 110), state, graphics);
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics.items[0].clipped, 1);
    EXPECT_EQ(graphics.items[0].lines.size(), 4u);

    // Two rectangles side by side are two graphics.
    graphics.clear();
    CaptureFillPath(Join(Rect(10, 10, 20, 20), Rect(50, 10, 20, 20)), Paint(10, 10, 70, 30), state, graphics);
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics.items[0].clipped + graphics.items[1].clipped, 0);
}

TEST(DrawCapturePaths, CurvesMarkOnlyAnEarlierSubpath) {
    CaptureState state;
    CGraphicList graphics;
    const Path curved = {M(10, 10), C(20, 0, 40, 0, 50, 10), L(50, 50), Z()};
    CaptureFillPath(Join(curved, Rect(100, 100, 20, 20)), Paint(10, 0, 120, 120), state, graphics);
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics.items[0].clipped, 1);
    EXPECT_EQ(graphics.items[0].lines[0].curve, 1);

    graphics.clear();
    CaptureFillPath(Join(Rect(100, 100, 20, 20), curved), Paint(10, 0, 120, 120), state, graphics);
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics.items[0].clipped, 0);
    EXPECT_EQ(graphics.items[1].clipped, 0);
    EXPECT_EQ(graphics.items[1].lines.size(), 3u);
}

TEST(DrawCapturePaths, SlantedSegmentsFromSixDegrees) {
    for (const auto& [dy, slanted] : std::vector<std::pair<float, bool>>{{10.4f, true}, {8.0f, false}}) {
        fz_graphic g = fz_new_graphic();
        fz_line l = fz_new_line();
        l.end = {100.0f, dy};  // atan(10.4/100) = 5.9 deg truncates to 5; 8/100 = 4.6 deg
        fz_push_line(g, l);
        fz_line m = fz_new_line();
        m.start = {0, 0};
        m.end = {100.0f, 11.0f};  // 6.3 degrees
        if (slanted) {
            fz_push_line(g, m);
        }
        EXPECT_EQ(fz_validate_graphic(g), slanted ? 1 : 0) << dy;
    }
}

TEST(DrawCapturePaths, StrokeMergesIntoItsFill) {
    CaptureState state;
    state.currGraphicSeqNum = 7;
    CGraphicList graphics;
    CaptureFillPath(Rect(10, 10, 100, 50), Paint(10, 10, 110, 60, 0.0f), state, graphics);
    SPaintInfo stroke = Paint(9, 9, 111, 61, 254.0f);
    CaptureStrokePath(Rect(10, 10, 100, 50), stroke, 2.0f, 3, state, graphics);
    ASSERT_EQ(graphics.size(), 1u);
    const fz_graphic& g = graphics.items[0];
    for (const fz_line& l : g.lines) {
        EXPECT_EQ(l.stroked, 1);
        EXPECT_EQ(l.width, 2.0f);
        EXPECT_EQ(l.dash, 3);
        EXPECT_EQ(l.r, 254.0f);
    }
    EXPECT_EQ(g.bbox.x0, 9);  // grown by half the width
    EXPECT_EQ(g.bbox.y1, 61);
    EXPECT_EQ(g.r, 0.0f);     // the fill colour stays

    // After a white-background fill (valid 0) the stroke is a graphic of its own.
    CaptureState fresh;
    fresh.currGraphicSeqNum = 8;
    CGraphicList own;
    CaptureFillPath(Rect(10, 10, 100, 50), Paint(10, 10, 110, 60, 255.0f), fresh, own);
    ASSERT_EQ(own.items[0].valid, 0);
    CaptureStrokePath(Rect(10, 10, 100, 50), stroke, 2.0f, 0, fresh, own);
    ASSERT_EQ(own.size(), 2u);
    const fz_graphic& s = own.items[1];
    EXPECT_EQ(s.filled, 0);
    EXPECT_EQ(s.cmd_seq, 0);
    EXPECT_EQ(s.id, 8);
    EXPECT_EQ(s.r + s.g + s.b, 0.0f);
    EXPECT_EQ(s.area.x0, 7);  // painted box grown by the width
    EXPECT_EQ(s.lines.size(), 4u);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(fresh.lstPaintedArea().size(), 1u);  // a stroke always registers its box
}

TEST(DrawCapturePaths, StrokeSubpathsAreSeparateGraphics) {
    CaptureState state;
    state.currGraphicSeqNum = 3;
    CGraphicList graphics;
    CaptureStrokePath({M(10, 10), L(100, 10), M(10, 50), L(100, 50), M(10, 90)}, Paint(9, 9, 101, 91), 1.0f, 0, state,
                      graphics);
    ASSERT_EQ(graphics.size(), 3u);
    EXPECT_EQ(graphics.items[0].lines.size(), 1u);
    EXPECT_EQ(graphics.items[1].lines.size(), 1u);
    EXPECT_TRUE(graphics.items[2].lines.empty());
    EXPECT_EQ(graphics.items[1].id, 3);
    EXPECT_EQ(graphics.items[1].area.x0, 8);
    EXPECT_EQ(state.lstPaintedArea().size(), 2u);
}

TEST(DrawCapturePaths, NestedPathsReachingBeyondTheClipAreMarked) {
    CaptureState state;
    CGraphicList graphics;
    // Painted box cut by a clip to 50..60; the path reaches 10 pt beyond on the right.
    CaptureFillPath(Rect(40, 40, 30, 20), Paint(40, 40, 60, 60, 0.0f, true), state, graphics);
    EXPECT_EQ(graphics.items[0].clipped, 1);
    EXPECT_TRUE(state.lstPaintedArea().empty());
    // 5 pt beyond is within the tolerance.
    CaptureFillPath(Rect(40, 40, 25, 20), Paint(40, 40, 60, 60, 0.0f, true), state, graphics);
    EXPECT_EQ(graphics.items[1].clipped, 0);
    // Not nested: never marked.
    CaptureFillPath(Rect(40, 40, 30, 20), Paint(40, 40, 60, 60, 0.0f, false), state, graphics);
    EXPECT_EQ(graphics.items[2].clipped, 0);
}

TEST(DrawCapturePaths, SegmentsAreMappedIntoPoints) {
    CaptureState state;
    CGraphicList graphics;
    SPaintInfo info = Paint(0, 0, 1000, 1000);
    info.ctm = SCaptureMatrix{2.0f, 0.0f, 0.0f, -2.0f, 10.0f, 400.0f};  // 144 dpi with a y flip
    info.scale = 0.5f;
    CaptureFillPath({M(10, 10), C(20, 10, 30, 20, 30, 30), L(10, 30), Z()}, info, state, graphics);
    const fz_line& curve = graphics.items[0].lines[0];
    EXPECT_FLOAT_EQ(curve.start.x, 15.0f);   // (10·2 + 10)·0.5
    EXPECT_FLOAT_EQ(curve.start.y, 190.0f);  // (−10·2 + 400)·0.5
    EXPECT_FLOAT_EQ(curve.ctrl1.x, 25.0f);
    EXPECT_FLOAT_EQ(curve.ctrl2.y, 180.0f);
    EXPECT_FLOAT_EQ(curve.end.x, 35.0f);
    EXPECT_EQ(curve.curve, 1);
    EXPECT_EQ(graphics.items[0].area.x1, 500);
}

TEST(DrawCapturePaths, DashStyles) {
    struct Case {
        std::vector<float> dashes;
        int style;
    };
    const Case cases[] = {
        {{}, 0},          {{1}, 2},         {{3}, 3},
        {{10}, 4},        {{2, 2}, 2},      {{6, 2}, 1},
        {{6, 2, 1, 2}, 3}, {{2, 5, 3}, 2},  {{1, 1, 1, 1, 1}, 3},
        {{1, 1, 1, 1, 1, 1, 1}, 0},         {{0.004f, 0.005f}, 0},
        {{0.0005f, 0.2f}, 0},               // repeats within half a pixel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDashStyle(c.dashes.data(), static_cast<int>(c.dashes.size()), SCaptureMatrix{}), c.style)
            << c.dashes.size();
    }
    const float one[] = {0.4f};
    EXPECT_EQ(GetDashStyle(one, 1, SCaptureMatrix{}), 0);                          // 0.4 px: under half a pixel
    EXPECT_EQ(GetDashStyle(one, 1, SCaptureMatrix{2.0f, 0, 0, 2.0f, 0, 0}), 2);   // 0.8 px
}

TEST(DrawCapturePaths, CommonRectTooLargeUsesSeventyPercent) {
    fz_graphic a = fz_new_graphic();
    fz_graphic b = fz_new_graphic();
    a.bbox = {0, 0, 100, 100};
    b.bbox = {20, 20, 91, 91};  // 71 of 71
    EXPECT_TRUE(CommonRectTooLarge(a, b));
    b.bbox = {70, 0, 170, 100};  // 30 of 100 horizontally
    EXPECT_FALSE(CommonRectTooLarge(a, b));
    b.bbox = {-10, -10, 110, 110};  // the first one inside the second
    EXPECT_TRUE(CommonRectTooLarge(a, b));

    // Crossing shapes: the overlap covers the narrow one's width and the low one's height, but
    // neither graphic on both axes.
    a.bbox = {81, 266, 229, 267};  // a thin rule
    b.bbox = {81, 266, 82, 283};   // a column rule starting on it
    EXPECT_FALSE(CommonRectTooLarge(a, b));
    a.bbox = {0, 40, 100, 60};  // the two bars of a plus sign
    b.bbox = {40, 0, 60, 100};
    EXPECT_FALSE(CommonRectTooLarge(a, b));
}
