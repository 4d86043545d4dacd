// The page preview's arithmetic: engine <-> PDF page space for every rotation, the drawing
// transform, invalidation rectangles, hit tests, position codes, resizing, the page field and the
// centring of the page controls. No widget is made here.

#include <gtest/gtest.h>

#include "DesktopApp/Preview/PreviewGeometry.h"

using namespace nsPreview;
using nsPDFData::CLayout;
using nsPDFData::CPoint;

namespace {

// Checks the pure functions the page preview is built on, with literal inputs and results worked
// out by hand. Points go from engine space, where y runs down from the top of the page as shown,
// to PDF space and on to the display. Hit tests and position codes then work on engine
// coordinates, and the offset and fixed corner from PositionOnArea are what ResizedArea needs to
// follow a drag. Exact comparisons are used where the arithmetic has no rounding; elsewhere a
// tolerance is given.
TEST(PreviewGeometry, EngineAndPageSpaceRoundTripForEveryRotationAndBox) {
    // One box at the origin, one shifted only in y and one shifted in both with a fractional size,
    // so an origin that is left out, or added twice, shows up.
    const RectD boxes[] = {{0, 0, 612, 792}, {0, 20, 300, 200}, {13.5, 7, 250.25, 410}};
    // The fractions are exact in binary, so the float coordinates carry no error of their own.
    // 299.75 lies beyond the 250.25 wide box, since the conversion must also hold for points off
    // the page.
    const CPoint points[] = {{0, 0}, {10.25f, 33.5f}, {299.75f, 0.5f}, {123.125f, 187.0f}};
    for (const RectD& box : boxes) {
        for (int r : {0, 90, 180, 270}) {
            for (const CPoint& p : points) {
                const PointD pdf = EngineToPdf(box, r, p.x, p.y);
                const CPoint back = PdfToEngine(box, r, pdf.x, pdf.y);
                EXPECT_FLOAT_EQ(back.x, p.x) << "r " << r << " box y " << box.y;
                EXPECT_FLOAT_EQ(back.y, p.y) << "r " << r << " box y " << box.y;
            }
        }
    }
}

TEST(PreviewGeometry, EngineToPageSpaceTable) {
    // The two offsets and the two sides all differ, so mixing up x with y or width with height
    // changes the result.
    const RectD box{13.5, 7, 200, 100};
    struct Case {
        int r;
        PointD expected;  // of the engine point (10, 30)
    };
    // At 0 only y is flipped: (23.5, 77). At 90 the coordinates change places without a flip:
    // (43.5, 17). 180 gives (203.5, 37), and 270 changes places and flips both: (183.5, 97).
    const Case cases[] = {
        {0, {13.5 + 10, 7 + 100 - 30}},
        {90, {13.5 + 30, 7 + 10}},
        {180, {13.5 + 200 - 10, 7 + 30}},
        {270, {13.5 + 200 - 30, 7 + 100 - 10}},
    };
    for (const Case& c : cases) {
        const PointD got = EngineToPdf(box, c.r, 10, 30);
        EXPECT_DOUBLE_EQ(got.x, c.expected.x) << c.r;
        EXPECT_DOUBLE_EQ(got.y, c.expected.y) << c.r;
    }
    // r 90 with the box at (0, 20): the engine origin is the PDF point (0, 20) and back.
    const PointD origin = EngineToPdf({0, 20, 300, 200}, 90, 0, 0);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 20);
    const CPoint back = PdfToEngine({0, 20, 300, 200}, 90, 0, 20);
    EXPECT_EQ(back.x, 0.0f);
    EXPECT_EQ(back.y, 0.0f);
}

TEST(PreviewGeometry, RectanglesSpanTheirConvertedCorners) {
    const RectD box{0, 0, 612, 792};
    const RectD r0 = EngineRectToPdf(box, 0, CLayout(47, 47, 206, 81));
    EXPECT_DOUBLE_EQ(r0.x, 47);
    // A PDF rectangle starts at its lower edge, which is the engine's bottom edge: 47 + 81 = 128
    // down from 792 gives 664.
    EXPECT_DOUBLE_EQ(r0.y, 792 - 128);
    EXPECT_DOUBLE_EQ(r0.w, 206);
    EXPECT_DOUBLE_EQ(r0.h, 81);
    const RectD r90 = EngineRectToPdf(box, 90, CLayout(47, 47, 206, 81));
    EXPECT_DOUBLE_EQ(r90.x, 47);
    // At 90 the PDF x comes from the engine y, 47..128, and the PDF y from the engine x, 47..253.
    // That is why the sides change over.
    EXPECT_DOUBLE_EQ(r90.y, 47);
    EXPECT_DOUBLE_EQ(r90.w, 81) << "turned: width and height exchange";
    EXPECT_DOUBLE_EQ(r90.h, 206);
}

TEST(PreviewGeometry, RotationsOfAPage) {
    struct Case {
        // R is the rotation the page is shown with, its own plus the user's; r is what remains of
        // R once the user's turn is taken out, and so equals the page's own.
        int own, user, R, r;
    };
    const Case cases[] = {{0, 90, 90, 0}, {270, 180, 90, 270}, {90, 0, 90, 90}, {180, 270, 90, 180}};
    for (const Case& c : cases) {
        // 270 + 180 = 450 wraps to 90, and 90 - 180 = -90 has to come back as 270, so both
        // directions of wrapping are covered.
        const int R = NormalizeRotation(c.own + c.user);
        EXPECT_EQ(R, c.R);
        EXPECT_EQ(RelativeRotation(R, c.user), c.r) << "own " << c.own << " user " << c.user;
    }
    // Turning left from 0 must give 270 and turning right from 270 must give 0; the result stays
    // within 0, 90, 180 and 270.
    EXPECT_EQ(TurnLeft(0), 270);
    EXPECT_EQ(TurnLeft(90), 0);
    EXPECT_EQ(TurnRight(270), 0);
    EXPECT_EQ(TurnRight(0), 90);
}

TEST(PreviewGeometry, DrawingTransformUsesThePageRotationTable) {
    const RectD box{10, 20, 200, 100};
    struct Case {
        int R;
        PointD expected;  // of the PDF point (40, 50)
    };
    // Worked out, the point goes to (30, 30), (30, 170), (170, 70) and (70, 30). At 0 only the box
    // origin is subtracted, so y still runs upwards here.
    const Case cases[] = {
        {0, {40 - 10, 50 - 20}},
        {90, {50 - 20, 10 + 200 - 40}},
        {180, {10 + 200 - 40, 20 + 100 - 50}},
        {270, {20 + 100 - 50, 40 - 10}},
    };
    for (const Case& c : cases) {
        const PointD got = PdfToDisplay(box, c.R).map({40, 50});
        EXPECT_DOUBLE_EQ(got.x, c.expected.x) << c.R;
        EXPECT_DOUBLE_EQ(got.y, c.expected.y) << c.R;
    }
    // Every corner of the box lands on a corner of the page as shown.
    for (int R : {0, 90, 180, 270}) {
        // The size is exchanged at 90 and 270: at 90 it is 100 by 200, and the corners (10, 20)
        // and (210, 120) land on (0, 200) and (100, 0).
        const PointD size = DisplaySize(box, R);
        for (const PointD& corner : {PointD{10, 20}, PointD{210, 120}}) {
            const PointD d = PdfToDisplay(box, R).map(corner);
            EXPECT_TRUE(d.x == 0 || d.x == size.x) << R;
            EXPECT_TRUE(d.y == 0 || d.y == size.y) << R;
        }
    }
}

TEST(PreviewGeometry, RectPlusScaleAndPtForLayout) {
    // The rectangle is first widened to whole numbers, then by the scale plus 4 at the sides and
    // the scale plus 6 above and below. So y is 20 - 7 = 13, the bottom is 26 + 7 = 33, and the
    // height 20.
    const RectD r = RectPlusScale({10.2, 20.7, 5, 5}, 1.0f);
    EXPECT_DOUBLE_EQ(r.x, 5);
    EXPECT_DOUBLE_EQ(r.y, 13);
    EXPECT_DOUBLE_EQ(r.x + r.w, 16 + 5);  // right edge ceil(15.2) + 1 + 4
    EXPECT_DOUBLE_EQ(r.w, 16);
    EXPECT_DOUBLE_EQ(r.h, 20);
    const RectD wide = RectPlusScale({0, 0, 10, 10}, 2.5f);
    // The scale itself is not rounded: 0 - (2.5 + 4) = -6.5.
    EXPECT_DOUBLE_EQ(wide.x, -6.5);
    EXPECT_DOUBLE_EQ(wide.h, 10 + 2 * (2.5 + 6));

    // The two points may be any opposite corners in any order; the layout is still 10..30 by
    // 20..40, with positive sizes.
    for (const auto& [a, b] : {std::pair{CPoint(10, 40), CPoint(30, 20)}, std::pair{CPoint(30, 20), CPoint(10, 40)},
                               std::pair{CPoint(30, 40), CPoint(10, 20)}}) {
        const CLayout l = ptForLayout(a, b);
        EXPECT_EQ(l.pos.x, 10);
        EXPECT_EQ(l.pos.y, 20);
        EXPECT_EQ(l.siz.sx, 20);
        EXPECT_EQ(l.siz.sy, 20);
    }
}

TEST(PreviewGeometry, AreaHitMarginIsFourOnEachSide) {
    const CLayout area(100, 100, 50, 20);
    struct Case {
        CPoint p;
        bool hit;
    };
    // The area grows to 96..154 by 96..124. The left and top limits belong to it, the right and
    // bottom ones do not, so two areas side by side cannot both claim a shared limit.
    const Case cases[] = {
        {{96, 110}, true},       // exactly 4 left of the left edge
        {{95.9f, 110}, false},
        {{154, 110}, false},     // exactly 4 right of the right edge
        {{153.9f, 110}, true},
        {{120, 96}, true},
        {{120, 124}, false},
        {{120, 110}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(AreaHit(area, c.p), c.hit) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(LayoutContains(CLayout(0, 0, 0, 10), CPoint(0, 5))) << "an empty rectangle holds nothing";
    // An almost vertical line becomes a band reaching 4 to each side of x 10, and the 0.05 slant
    // is ignored. Its length is not extended: 50 - 10 = 40.
    const CLayout band = GetLineRegion(CPoint(10, 10), CPoint(10.05f, 50));
    EXPECT_EQ(band.pos.x, 6);
    EXPECT_EQ(band.siz.sx, 8);
    EXPECT_EQ(band.siz.sy, 40);
    const CLayout flat = GetLineRegion(CPoint(10, 10), CPoint(60, 10));
    EXPECT_EQ(flat.pos.y, 6);
    EXPECT_EQ(flat.siz.sy, 8);
}

TEST(PreviewGeometry, PositionCodesWithTheirOffsets) {
    const CLayout area(100, 200, 60, 40);  // right 160, bottom 240
    struct Case {
        // The code counts down the left side as 1 to 3, down the middle as 4 to 6 and down the
        // right as 7 to 9, with 5 inside and 0 for a miss.
        CPoint p;
        int code;
        CPoint sub;
        CPoint stable;
    };
    // The offset is the edge minus the pointer, and 0 in a direction the edge does not follow: for
    // (161, 243) it is 160 - 161 = -1 and 240 - 243 = -3. The stable point is the opposite corner,
    // or for an edge one end of the opposite edge.
    const Case cases[] = {
        {{101, 202}, 1, {-1, -2}, {160, 240}},
        {{102, 239}, 3, {-2, 1}, {160, 200}},
        {{158, 201}, 7, {2, -1}, {100, 240}},
        {{161, 243}, 9, {-1, -3}, {100, 200}},
        {{97, 220}, 2, {3, 0}, {160, 240}},
        {{130, 203}, 4, {0, -3}, {160, 240}},
        {{162, 220}, 8, {-2, 0}, {100, 200}},
        {{130, 238}, 6, {0, 2}, {100, 200}},
        {{130, 220}, 5, {0, 0}, {}},
        {{170, 220}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const AreaPosition pos = PositionOnArea(area, c.p);
        EXPECT_EQ(pos.code, c.code) << c.p.x << "," << c.p.y;
        // A miss has no meaningful offset or corner, so only its code is compared.
        if (c.code == 0) continue;
        EXPECT_EQ(pos.subVal, c.sub) << c.code;
        if (c.code != 5) {
            EXPECT_TRUE(pos.hasStablePos);
            EXPECT_EQ(pos.stablePos, c.stable) << c.code;
        } else {
            EXPECT_FALSE(pos.hasStablePos) << "the inside leaves the stable corner alone";
        }
    }
}

TEST(PreviewGeometry, ResizingTurnsOverAndHasNoMinimum) {
    const CLayout area(100, 200, 60, 40);
    // The right edge grabbed 2 points inside it and dragged past the left edge.
    const AreaPosition grab = PositionOnArea(area, CPoint(158, 220));
    ASSERT_EQ(grab.code, 8);
    // The offset of 2 is added to the pointer, so the edge goes to 80 and not to 78, without a
    // jump at the grab. The fixed edge at 100 gives 80..100. The pointer's y of 230 is ignored for
    // a side edge.
    const CLayout turned = ResizedArea(area, 8, CPoint(78, 230), grab.subVal, grab.stablePos);
    EXPECT_EQ(turned.pos.x, 80);
    EXPECT_EQ(turned.siz.sx, 20);
    EXPECT_EQ(turned.pos.y, 200);
    EXPECT_EQ(turned.siz.sy, 40);
    // 99.5 + 2 = 101.5, which leaves 1.5 beside the fixed edge at 100. The tolerance allows for
    // float rounding.
    const CLayout thin = ResizedArea(area, 8, CPoint(99.5f, 230), grab.subVal, grab.stablePos);
    EXPECT_NEAR(thin.siz.sx, 1.5f, 1e-5) << "no minimum size";
    // A corner follows both coordinates.
    const AreaPosition corner = PositionOnArea(area, CPoint(100, 200));
    // The fixed corner is (160, 240). x spans 90..160, while 250 is below the fixed y, so the area
    // turns over vertically and spans 240..250.
    const CLayout moved = ResizedArea(area, 1, CPoint(90, 250), corner.subVal, corner.stablePos);
    EXPECT_EQ(moved.pos.x, 90);
    EXPECT_EQ(moved.pos.y, 240);
    EXPECT_EQ(moved.siz.sx, 70);
    EXPECT_EQ(moved.siz.sy, 10);
}

TEST(PreviewGeometry, LineBandKeepsThreeAndAHalfFromTheBorders) {
    // The rows lie between 50 and 100 and the columns start at 10. Unlike the area hit test, both
    // ends of the band belong to it: 50 + 3.5 = 53.5 and 100 - 3.5 = 96.5.
    const TableBorders b{50, 100, 10, 200};
    EXPECT_TRUE(InRowBand(b, CPoint(20, 53.5f), kLineBandMargin));
    EXPECT_FALSE(InRowBand(b, CPoint(20, 53.4f), kLineBandMargin));
    EXPECT_TRUE(InRowBand(b, CPoint(20, 96.5f), kLineBandMargin));
    EXPECT_FALSE(InRowBand(b, CPoint(20, 96.6f), kLineBandMargin));
    EXPECT_TRUE(InColumnBand(b, CPoint(13.5f, 0), kLineBandMargin));
    EXPECT_FALSE(InColumnBand(b, CPoint(13.4f, 0), kLineBandMargin));
    // This decides what the add-horizontal tool creates: a row line when the page is upright or
    // upside down, a column line when it lies on its side.
    EXPECT_TRUE(ScreenHorizontalIsRow(180));
    EXPECT_FALSE(ScreenHorizontalIsRow(90));
}

TEST(PreviewGeometry, PageFieldReadsLikeStrtol) {
    struct Case {
        const char* text;
        int n;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit. Text without a number gives 0, just as "0" does, and values such as -1 and 99 come
    // back unchecked, so limiting them to the page count is left to the caller.
    const Case cases[] = {{"2", 2}, {" +2x", 2}, {"0", 0}, {"-1", -1}, {"abc", 0}, {"", 0}, {"99", 99}, {"\t7 8", 7}};
    for (const Case& c : cases) EXPECT_EQ(ParsePageField(c.text), c.n) << "'" << c.text << "'";
}

TEST(PreviewGeometry, PageControlsCentredUnderThePreview) {
    PageControls now;
    now.label = {10, 500, 40, 20};
    now.current = {52, 500, 30, 20};
    now.total = {84, 502, 36, 20};  // group 10 .. 120: 110 wide
    const PageControls moved = CentrePageControls(now, 200, 400);
    // The free space of 400 - 110 = 290 is halved, so the group starts at 200 + 145 = 345, a shift
    // of 335. All three fields move by it, which keeps the gaps between them.
    const double dx = 200 + (400 - 110) * 0.5 - 10;
    EXPECT_DOUBLE_EQ(moved.label.x, 10 + dx);
    EXPECT_DOUBLE_EQ(moved.current.x, 52 + dx);
    EXPECT_DOUBLE_EQ(moved.total.x, 84 + dx);
    EXPECT_DOUBLE_EQ(moved.label.y, 500);
    // The buttons are placed from the moved fields, not from where they were: prev at 345 - 86 =
    // 259 and next at 303.
    EXPECT_DOUBLE_EQ(moved.prev.x, moved.label.x - 86);
    EXPECT_DOUBLE_EQ(moved.next.x, moved.label.x - 42);
    EXPECT_DOUBLE_EQ(moved.prev.y, 508);
    EXPECT_DOUBLE_EQ(moved.next.y, 508);
    // The zoom buttons hang on the total field, now at 419, and sit 8 below its own y: 502 + 8 =
    // 510, against 508 for the buttons placed from the label.
    EXPECT_DOUBLE_EQ(moved.zoomIn.x, moved.total.x + 40);
    EXPECT_DOUBLE_EQ(moved.zoomOut.x, moved.total.x + 84);
    EXPECT_DOUBLE_EQ(moved.zoomIn.y, 510);
    EXPECT_DOUBLE_EQ(moved.zoomOut.y, 510);
}

}  // namespace
