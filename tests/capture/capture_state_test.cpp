// Capture records, the captured-colour rule, the registries, the rectangle tests and the capture lock.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <list>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Common/BaseData/Tables.h"
#include "PdfCapture/Capture/CaptureColor.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/CaptureRecords.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/RectTests.h"

using namespace nsCapture;
using nsPDFData::CLayout;

// With alpha 0 the result is 255 whatever the component is, while opaque white gives 254, so the
// two stay distinguishable. The half-transparent case expects 48642 / 255, about 190.75: the blend
// is not rounded to a whole level.
TEST(CaptureColor, GraphicsScaleBlendsOverWhite) {
    struct Case {
        float v, a, expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 254.0f},                      // opaque white
        {0.0f, 0.0f, 255.0f},                      // fully transparent
        {1.0f, 0.0f, 255.0f},
        {0.0f, 1.0f, 0.0f},                        // opaque black
        {0.5f, 0.5f, static_cast<float>(48642.0 / 255.0)},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CapturedColorComponent(c.v, c.a), c.expected) << c.v << " " << c.a;
    }
}

// The text variant returns the same scale divided by 255, so opaque white is 254 / 255, about
// 0.996, and not 1.0. Code that tests for white by comparing with 1.0 would match the fully
// transparent case instead.
TEST(CaptureColor, TextScaleIsTheSameOver255) {
    EXPECT_DOUBLE_EQ(CapturedTextColorComponent(1.0f, 1.0f), 254.0 / 255.0);
    EXPECT_DOUBLE_EQ(CapturedTextColorComponent(0.3f, 0.0f), 1.0);
    EXPECT_DOUBLE_EQ(CapturedTextColorComponent(0.0f, 1.0f), 0.0);
}

// 2.0 gives the result of 1.0, and -1.0 that of 0.0. With NaN for both inputs the result is 255,
// the same as for full transparency, so NaN does not spread into the colour.
TEST(CaptureColor, OutOfRangeAndNanInputsAreClamped) {
    EXPECT_FLOAT_EQ(CapturedColorComponent(2.0f, 1.0f), 254.0f);
    EXPECT_FLOAT_EQ(CapturedColorComponent(-1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(CapturedColorComponent(std::nanf(""), std::nanf("")), 255.0f);
}

TEST(CaptureRecords, NewRecordsHaveTheirDefaults) {
    const fz_line line = fz_new_line();
    EXPECT_EQ(line.width, 1.0f);
    EXPECT_EQ(line.start.x, 0.0f);
    EXPECT_EQ(line.end.y, 0.0f);
    EXPECT_EQ(line.ctrl2.x, 0.0f);
    EXPECT_EQ(line.r + line.g + line.b, 0.0f);
    EXPECT_EQ(line.curve + line.stroked + line.dash, 0);
    EXPECT_EQ(line.bbox.x1, 0.0f);

    // A graphic starts with id -2 and valid 1, unlike an image, whose id starts at 0; zero-filling
    // the record would therefore not give the same defaults.
    const fz_graphic graphic = fz_new_graphic();
    EXPECT_EQ(graphic.id, -2);
    EXPECT_EQ(graphic.valid, 1);
    EXPECT_TRUE(graphic.lines.empty());
    EXPECT_EQ(graphic.clipped + graphic.closed + graphic.filled + graphic.cmd_seq, 0);
    EXPECT_EQ(graphic.bbox.x1 + graphic.area.y1, 0);

    const cd_image image = cd_new_image();
    EXPECT_EQ(image.id, 0);
    EXPECT_EQ(image.cmd_seq + image.in_clip + image.bbox.x1, 0);
    EXPECT_EQ(image.width, 0.0f);
}

// Two boxes with different rules are checked. A segment's box adds the line width on the maximum
// sides only: x runs from 10 to 30 + 2 = 32, y from 40 to 50 + 2 = 52. The graphic's box uses the
// bare end points, so its x1 is 30 and not 32.
TEST(CaptureRecords, PushLineSetsTheSegmentBoxAndKeepsOrder) {
    fz_graphic graphic = fz_new_graphic();
    fz_line a = fz_new_line();
    a.start = {30.0f, 40.0f};
    a.end = {10.0f, 50.0f};
    a.width = 2.0f;
    fz_push_line(graphic, a);
    fz_line b = fz_new_line();
    b.start = {10.0f, 50.0f};
    b.end = {12.5f, 5.25f};
    fz_push_line(graphic, b);

    ASSERT_EQ(graphic.lines.size(), 2u);
    const fz_box_f& box = graphic.lines[0].bbox;
    EXPECT_EQ(box.x0, 10.0f);
    EXPECT_EQ(box.y0, 40.0f);
    EXPECT_EQ(box.x1, 32.0f);  // max x + width
    EXPECT_EQ(box.y1, 52.0f);  // max y + width
    // The second segment ends above its start, so the minimum has to come from the end point.
    EXPECT_EQ(graphic.lines[1].bbox.y0, 5.25f);

    fz_calculate_grap_bbox(graphic);
    EXPECT_EQ(graphic.bbox.x0, 10);
    EXPECT_EQ(graphic.bbox.y0, 5);   // 5.25 truncated
    EXPECT_EQ(graphic.bbox.x1, 30);
    EXPECT_EQ(graphic.bbox.y1, 50);
}

TEST(CaptureRecords, GraphicBoxTruncatesTowardZeroAndSurvivesEmptyGraphics) {
    fz_graphic graphic = fz_new_graphic();
    graphic.bbox = {1, 2, 3, 4};
    fz_calculate_grap_bbox(graphic);  // no segments: unchanged
    EXPECT_EQ(graphic.bbox.x0, 1);
    EXPECT_EQ(graphic.bbox.y1, 4);

    // The new box replaces the preset {1, 2, 3, 4} instead of growing it. -2.7 becomes -2, and
    // 1e30, which no int32 can hold, becomes the largest int32. The NaN in the end point must not
    // disturb y0, which comes from the start's -0.5.
    fz_line l = fz_new_line();
    l.start = {-2.7f, -0.5f};
    l.end = {1e30f, std::nanf("")};
    fz_push_line(graphic, l);
    fz_calculate_grap_bbox(graphic);
    EXPECT_EQ(graphic.bbox.x0, -2);
    EXPECT_EQ(graphic.bbox.y0, 0);  // -0.5 truncated toward zero
    EXPECT_EQ(graphic.bbox.x1, std::numeric_limits<int32_t>::max());
}

TEST(CaptureRecords, FindGraphicReturnsTheFirstOfAChainSharingAnId) {
    std::vector<fz_graphic> chain(4, fz_new_graphic());
    chain[0].id = 3;
    chain[1].id = 7;
    chain[2].id = 7;
    chain[3].id = 9;
    // Marks the second graphic with id 7, so that closed == 0 on the found one proves that the
    // lookup took the first.
    chain[2].closed = 1;
    EXPECT_EQ(fz_find_graphic(chain, 7), &chain[1]);
    EXPECT_EQ(fz_find_graphic(chain, 8), nullptr);

    CGraphicList list;
    list.append(fz_graphic(chain[0]));
    list.append(std::vector<fz_graphic>{chain[1], chain[2], chain[3]});
    ASSERT_NE(list.find(7), nullptr);
    EXPECT_EQ(list.find(7), &list.items[1]);
    EXPECT_EQ(list.find(7)->closed, 0);
    // -2 is the id a new graphic starts with; no graphic in this list has kept it.
    EXPECT_EQ(list.find(-2), nullptr);
    // Taking the graphics out must also end the lookups: id 9 was in the list and is no longer
    // found.
    std::vector<fz_graphic> taken = list.take();
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.find(9), nullptr);
}

TEST(CaptureRegistries, ClippedGlyphLookup) {
    CaptureState state;
    state.addClippedGlyph(4, 2);
    state.addClippedGlyph(4, 5);
    state.addClippedGlyph(4, 5);  // a repeat is accepted
    state.addClippedGlyph(9, 0);
    state.addClippedGlyph(9, 70000);  // beyond 16 bits

    EXPECT_TRUE(state.isGlyphClipped(4, 2));
    EXPECT_TRUE(state.isGlyphClipped(4, 5));
    EXPECT_TRUE(state.isGlyphClipped(9, 70000));
    // 70000 - 65536 = 4464 is what 70000 would become if glyph indexes were cut to 16 bits;
    // finding it would mean that the stored index had wrapped.
    EXPECT_FALSE(state.isGlyphClipped(9, 70000 - 65536));
    EXPECT_FALSE(state.isGlyphClipped(4, 3));
    EXPECT_FALSE(state.isGlyphClipped(4, 6));   // past the last index
    EXPECT_FALSE(state.isGlyphClipped(5, 2));   // no entry for the command
    EXPECT_FALSE(state.isGlyphClipped(12, 0));
    // Five additions make two entries, one per command number, and the repeated glyph 5 is stored
    // once.
    ASSERT_EQ(state.vecClippedText().size(), 2u);
    EXPECT_EQ(state.vecClippedText()[0].glyphIndexes, (std::vector<uint32_t>{2, 5}));

    // Out-of-order additions keep the registry ordered.
    state.addClippedGlyph(6, 1);
    // Glyph 0 has to go in front of 2 and 5 within command 4, just as command 6 had to go between
    // 4 and 9.
    state.addClippedGlyph(4, 0);
    EXPECT_TRUE(state.isGlyphClipped(6, 1));
    EXPECT_TRUE(state.isGlyphClipped(4, 0));
    EXPECT_EQ(state.vecClippedText()[1].cmdSeq, 6);

    state.BeginDrawingPass();
    EXPECT_FALSE(state.isGlyphClipped(4, 2));
}

// Lines stay in the order of their addition until SortTableLines is called, so index 2 is id 7
// before the sort and id 12 after it. The first layout given for an id is the one kept.
TEST(CaptureRegistries, TableLines) {
    CaptureState state;
    state.addTableLines(12, CLayout(0, 0, 5, 5));
    state.addTableLines(3, CLayout(1, 1, 1, 1));
    state.addTableLines(7, CLayout(2, 2, 2, 2));
    state.addTableLines(7, CLayout(9, 9, 9, 9));  // already listed: no change
    ASSERT_EQ(state.lstTableLines().size(), 3u);
    EXPECT_EQ(state.lstTableLines()[2].layout.pos.x, 2.0f);

    state.SortTableLines();
    EXPECT_EQ(state.lstTableLines()[0].id, 3);
    EXPECT_EQ(state.lstTableLines()[1].id, 7);
    EXPECT_EQ(state.lstTableLines()[2].id, 12);
    EXPECT_EQ(state.isTableLine(7), 1);
    // 5 falls into a gap between listed ids and 13 lies past the last one, the two ways a search
    // in a sorted list can miss.
    EXPECT_EQ(state.isTableLine(5), 0);
    EXPECT_EQ(state.isTableLine(13), 0);

    // Despite its name, SortByIndex orders by the id field.
    std::vector<sTableLine> v = {{9, {}}, {2, {}}};
    std::sort(v.begin(), v.end(), SortByIndex);
    EXPECT_EQ(v[0].id, 2);

    state.clearTableLines();
    EXPECT_EQ(state.isTableLine(7), 0);
    // Id 7 was refused as a repeat earlier; clearing must forget that too, or this addition would
    // be dropped.
    state.addTableLines(7, CLayout(4, 4, 4, 4));  // listed again after clearing
    EXPECT_EQ(state.isTableLine(7), 1);
}

TEST(CaptureRegistries, PaintedAreasAndBoldText) {
    CaptureState state;
    EXPECT_EQ(state.isAreaPainted({0, 0, 10, 10}), 0);
    state.addAreaPainted({10, 10, 10, 50});  // zero width: never overlaps
    EXPECT_EQ(state.isAreaPainted({0, 0, 100, 100}), 0);
    // The corners are put in order first, so this box covers 20 to 50 in both directions. It holds
    // 30 to 40, and meets the box starting at 50 in one point only, which does not count as
    // overlap.
    state.addAreaPainted({50, 50, 20, 20});  // unordered corners
    EXPECT_EQ(state.isAreaPainted({30, 30, 40, 40}), 1);
    EXPECT_EQ(state.isAreaPainted({50, 50, 60, 60}), 0);  // touching only
    state.BeginDrawingPass();
    EXPECT_EQ(state.isAreaPainted({30, 30, 40, 40}), 0);

    // Bold entries are kept ascending and without repeats: adding 5, 2, 5 leaves {2, 5}.
    state.addBoldText(5);
    state.addBoldText(2);
    state.addBoldText(5);
    EXPECT_EQ(state.vecBoldText(), (std::vector<int32_t>{2, 5}));
    EXPECT_TRUE(state.isBoldText(5));
    EXPECT_FALSE(state.isBoldText(3));
}

TEST(CaptureState, InitialValuesAndResetPoints) {
    CaptureState state;
    EXPECT_EQ(state.render_dpi, 120.0f);
    EXPECT_EQ(state.drawText, 0);
    EXPECT_EQ(state.drawTableLine, 1);
    EXPECT_EQ(state.currGraphicSeqNum, 0);
    // The two reset points clear different fields: BeginReplay puts the command number and
    // ignoreNext back to 0, while BeginPageCapture takes the page's dpi and clears drawText.
    state.cmdSeqNum = 9;
    state.ignoreNext = 4;
    state.BeginReplay();
    EXPECT_EQ(state.cmdSeqNum, 0);
    EXPECT_EQ(state.ignoreNext, 0);
    state.drawText = 1;
    state.BeginPageCapture(72.0f);
    EXPECT_EQ(state.render_dpi, 72.0f);
    EXPECT_EQ(state.drawText, 0);
}

TEST(CaptureState, GraphicCounterIs64BitAndCountsOn) {
    static_assert(sizeof(g_graphicSeqNum.load()) == 8);
    // The counter is global and earlier captures may have moved it, so only steps are checked, not
    // fixed values. The counter holds the next number to hand out, hence b + 1 after the second
    // take.
    const int64_t a = TakeGraphicSeqNum();
    const int64_t b = TakeGraphicSeqNum();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(g_graphicSeqNum.load(), b + 1);
}

TEST(RectTests, CommonRectIsNotClamped) {
    // In x the common part would run from 15 to 10, giving -5; in y from 2 to 6, giving 4. A
    // negative size means no overlap, so a caller has to look at the sign before using the
    // rectangle.
    const CLayout c = CommonRect(CLayout(0, 0, 10, 10), CLayout(15, 2, 10, 4));
    EXPECT_FLOAT_EQ(c.siz.sx, -5.0f);
    EXPECT_FLOAT_EQ(c.siz.sy, 4.0f);
    EXPECT_FALSE(HasCommonRect(CLayout(0, 0, 10, 10), CLayout(10, 0, 5, 5)));  // shared edge
    EXPECT_TRUE(HasCommonRect(CLayout(0, 0, 10, 10), CLayout(9.99f, 9.99f, 5, 5)));
}

// The first rectangle is the container and the second the one tested. Full containment lets b
// stick out by 0.9 pt but not by 1.5. Partial containment goes by the overlap against 2/3 of b's
// size or 6 pt: for a size of 9 an overlap of 7 passes and 5 fails; for 2.9 the share is 1.93,
// which 2 exceeds, and for 3.2 it is 2.13, which 2 does not reach.
TEST(RectTests, ContainmentTests) {
    struct Case {
        CLayout a, b;
        bool large, part;
    };
    const CLayout big(0, 0, 100, 100);
    const Case cases[] = {
        {big, CLayout(10, 10, 4, 4), true, true},            // small b: 4 > 8/3 although the 6 pt test fails
        {big, CLayout(99.1f, 10, 10, 10), false, false},     // 0.9 wide overlap: < 2/3 and < 6
        {big, CLayout(-0.9f, -0.9f, 20, 20), true, true},    // sticks out 0.9 pt: still covered
        {big, CLayout(-1.5f, 10, 20, 20), false, true},      // sticks out 1.5 pt
        {big, CLayout(95, 95, 9, 9), false, false},          // 5 x 5 overlap, under 2/3 of 9
        {big, CLayout(93, 93, 9, 9), false, true},           // 7 x 7 overlap
        {big, CLayout(100, 0, 10, 10), false, false},        // touching
        {CLayout(0, 0, 2, 2), CLayout(0, 0, 2.9f, 2.9f), true, true},      // out by 0.9 pt
        {CLayout(0, 0, 2, 2), CLayout(0, 0, 3.2f, 3.2f), false, false},    // 2 of 3.2: under 2/3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainLargeRect(c.a, c.b), c.large) << c.b.pos.x << "," << c.b.pos.y;
        EXPECT_EQ(ContainPartRect(c.a, c.b), c.part) << c.b.pos.x << "," << c.b.pos.y;
    }
}

TEST(RectTests, PaintedBoxesBecomeOrderedRectangles) {
    const CLayout l = LayoutFromBox({30, 40, 10, 5});
    EXPECT_EQ(l.pos.x, 10.0f);
    EXPECT_EQ(l.pos.y, 5.0f);
    EXPECT_EQ(l.siz.sx, 20.0f);
    EXPECT_EQ(l.siz.sy, 35.0f);
    // The box of zero width lies at x = 0, well inside -10 to 10, yet has no area to share; a
    // width of 5 is enough.
    EXPECT_FALSE(HasCommonPaintedArea({0, 0, 0, 100}, {-10, -10, 10, 10}));
    EXPECT_TRUE(HasCommonPaintedArea({0, 0, 5, 100}, {-10, -10, 10, 10}));
    const int32_t big = std::numeric_limits<int32_t>::max();
    // This box is 4294967294 wide, more than an int32 can hold, so its size must not be worked out
    // in 32-bit integers.
    EXPECT_TRUE(HasCommonPaintedArea({-big, -big, big, big}, {0, 0, 1, 1}));
}

TEST(RectTests, ImageAreasOfUserGrids) {
    nsPDFData::CGrid a;
    a.m_layout = CLayout(0, 0, 50, 50);
    nsPDFData::CGrid b;
    b.m_layout = CLayout(200, 200, 50, 50);
    // The null entry stands before the matching grid, so the search has to step over it and go on.
    std::list<nsPDFData::CGrid*> grids = {&a, nullptr, &b};
    EXPECT_TRUE(ImageRectContainImage(grids, CLayout(210, 210, 10, 10)));
    EXPECT_FALSE(ImageRectContainImage(grids, CLayout(100, 100, 10, 10)));
    EXPECT_FALSE(ImageRectContainImage(std::vector<nsPDFData::CGrid*>{}, CLayout(0, 0, 10, 10)));
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so these inputs need
// fixed results: NaN gives 0, and values too large give the nearest int32 limit.
TEST(RectTests, TruncToIntIsDefinedEverywhere) {
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToInt(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncToInt(-1e300), std::numeric_limits<int32_t>::min());
}

// Each thread raises inCapture while it holds the lock. If both were ever inside together, one of
// them would see 2 and maxSeen would keep it.
TEST(CaptureLock, TwoThreadsNeverCaptureAtTheSameTime) {
    std::atomic<int> inCapture{0};
    std::atomic<int> maxSeen{0};
    std::atomic<int> done{0};
    auto worker = [&]() {
        for (int i = 0; i < 1000; ++i) {
            CCaptureLock lock;
            const int now = inCapture.fetch_add(1) + 1;
            int seen = maxSeen.load();
            // Raises maxSeen to now without losing a larger value from the other thread: a failed
            // exchange reloads seen, and the loop ends once now is no longer larger.
            while (now > seen && !maxSeen.compare_exchange_weak(seen, now)) {
            }
            EXPECT_TRUE(CaptureLockHeldByThisThread());
            // Yielding with the lock held gives the other thread a chance to run into it.
            std::this_thread::yield();
            // The count has to drop before the lock is released at the end of the iteration;
            // otherwise the other thread could enter and see 2 although the lock works.
            inCapture.fetch_sub(1);
            done.fetch_add(1);
        }
    };
    std::thread t1(worker);
    std::thread t2(worker);
    t1.join();
    t2.join();
    EXPECT_EQ(maxSeen.load(), 1);
    EXPECT_EQ(done.load(), 2000);
    // Ownership is per thread, and the main thread has not taken the lock here.
    EXPECT_FALSE(CaptureLockHeldByThisThread());
}
