// The per-pass fill map: colour table, painting order, clamping, and its size limits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Analysis/Table/CellAttributes.h"
#include "page_builder.h"

namespace {

using nsAnalysis::FillColorTable;
using nsAnalysis::FillMap;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLayout;

// Filled rectangles owned by the test; the vector handed to the pass only references them.
struct Rects {
    std::vector<std::unique_ptr<CGraphicsLine>> owned;
    std::vector<CGraphicsLine*> list;

    CGraphicsLine* Add(const CLayout& bounds, const CColor& fill, int seq) {
        owned.emplace_back(pb::Graphic(bounds, {}, seq));
        CGraphicsLine* g = owned.back().get();
        g->m_fillColor = fill;
        list.push_back(g);
        return g;
    }
};

int At(const FillMap& map, int mapWidth, int x, int y) {
    return map[static_cast<size_t>(y) * static_cast<size_t>(mapWidth) + static_cast<size_t>(x)];
}

const CColor kRed(255, 0, 0, 255);
const CColor kBlue(0, 0, 255, 255);

TEST(FillMapTest, FindColorInTableIsOneBasedAndUsesColourTolerance) {
    const FillColorTable colors{kRed, kBlue, kRed};
    EXPECT_EQ(nsAnalysis::FindColorInTable(colors, kRed), 1);
    EXPECT_EQ(nsAnalysis::FindColorInTable(colors, kBlue), 2);
    EXPECT_EQ(nsAnalysis::FindColorInTable(colors, CColor(0, 0, 255 + 1e-11, 255)), 2);
    EXPECT_EQ(nsAnalysis::FindColorInTable(colors, CColor(0, 0, 255, 0)), 0);  // alpha counts
    EXPECT_EQ(nsAnalysis::FindColorInTable({}, kRed), 0);
}

TEST(FillMapTest, SizeIsTruncatedPagePlusOneEachWay) {
    int w = 0;
    int h = 0;
    ASSERT_TRUE(nsAnalysis::FillMapSize(612.9f, 792.2f, w, h));
    EXPECT_EQ(w, 613);
    EXPECT_EQ(h, 793);
    Rects rects;
    rects.Add(CLayout(10, 10, 5, 5), kRed, 1);
    FillColorTable colors;
    const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, w, h);
    EXPECT_EQ(map.size(), size_t{613} * 793);
}

TEST(FillMapTest, EqualColoursShareOneEntryAndPaintTheirIndex) {
    Rects rects;
    rects.Add(CLayout(0, 0, 10, 10), kRed, 1);
    rects.Add(CLayout(20, 0, 10, 10), kBlue, 2);
    rects.Add(CLayout(40, 0, 10, 10), CColor(255, 0, 0, 255), 3);
    FillColorTable colors{kBlue, kBlue};  // an output parameter: replaced, not extended
    const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, 60, 20);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], kRed);
    EXPECT_EQ(colors[1], kBlue);
    EXPECT_EQ(At(map, 60, 5, 5), 1);
    EXPECT_EQ(At(map, 60, 25, 5), 2);
    EXPECT_EQ(At(map, 60, 45, 5), 1);
    EXPECT_EQ(At(map, 60, 15, 5), 0);
    // Columns x0 .. x0 + (int)width - 1 and rows likewise: the far edge is not painted.
    EXPECT_EQ(At(map, 60, 9, 9), 1);
    EXPECT_EQ(At(map, 60, 10, 5), 0);
    EXPECT_EQ(At(map, 60, 5, 10), 0);
}

TEST(FillMapTest, HigherGraphicSequencePaintsOverWhateverTheListOrder) {
    Rects rects;
    // Listed top first, but drawn last: it must end on top where the two overlap.
    rects.Add(CLayout(0, 0, 30, 30), kBlue, 9);
    rects.Add(CLayout(10, 10, 30, 30), kRed, 2);
    FillColorTable colors;
    const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, 50, 50);
    const int blue = nsAnalysis::FindColorInTable(colors, kBlue);
    const int red = nsAnalysis::FindColorInTable(colors, kRed);
    EXPECT_EQ(At(map, 50, 20, 20), blue);
    EXPECT_EQ(At(map, 50, 35, 35), red);
    EXPECT_EQ(At(map, 50, 5, 5), blue);
}

TEST(FillMapTest, ListEndsSortedByYStably) {
    Rects rects;
    CGraphicsLine* a = rects.Add(CLayout(0, 30, 5, 5), kRed, 1);
    CGraphicsLine* b = rects.Add(CLayout(10, 10, 5, 5), kRed, 4);
    CGraphicsLine* c = rects.Add(CLayout(20, 10, 5, 5), kRed, 2);
    CGraphicsLine* d = rects.Add(CLayout(30, 0, 5, 5), kRed, 3);
    FillColorTable colors;
    nsAnalysis::ProcessFilledRectangles(colors, rects.list, 50, 50);
    // Equal y keeps the sequence order of the painting step (c before b).
    EXPECT_EQ(rects.list, (std::vector<CGraphicsLine*>{d, c, b, a}));

    // Without a map (too large) the list is still left sorted by y.
    Rects more;
    CGraphicsLine* e = more.Add(CLayout(0, 30, 5, 5), kRed, 1);
    CGraphicsLine* f = more.Add(CLayout(0, 10, 5, 5), kRed, 2);
    EXPECT_TRUE(nsAnalysis::ProcessFilledRectangles(colors, more.list, 100000, 100000).empty());
    EXPECT_EQ(more.list, (std::vector<CGraphicsLine*>{f, e}));
}

TEST(FillMapTest, NoRectanglesGivesNoMap) {
    std::vector<CGraphicsLine*> none;
    FillColorTable colors{kRed};
    EXPECT_TRUE(nsAnalysis::ProcessFilledRectangles(colors, none, 100, 100).empty());
    EXPECT_TRUE(colors.empty());
}

TEST(FillMapTest, PaintingIsClampedToTheMap) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rects rects;
    rects.Add(CLayout(-5.5f, 2, 10, 1), kRed, 1);   // x0 clamps to 0; (int)width columns from there
    rects.Add(CLayout(15, 5, 1e30f, 1), kRed, 2);   // runs to the right edge
    rects.Add(CLayout(nan, 8, 5, 1), kBlue, 3);     // NaN x reads as 0
    rects.Add(CLayout(3, 11, nan, 1), kBlue, 4);    // NaN width paints nothing
    rects.Add(CLayout(100, 100, 5, 5), kBlue, 5);   // wholly outside
    FillColorTable colors;
    const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, 20, 15);
    ASSERT_EQ(map.size(), 300u);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(At(map, 20, x, 2), x < 10 ? 1 : 0) << x;
        EXPECT_EQ(At(map, 20, x, 5), x >= 15 ? 1 : 0) << x;
        EXPECT_EQ(At(map, 20, x, 8), x < 5 ? 2 : 0) << x;
        EXPECT_EQ(At(map, 20, x, 11), 0) << x;
        EXPECT_EQ(At(map, 20, x, 14), 0) << x;
    }
}

TEST(FillMapTest, InfiniteRectangleCoversTheMapOnly) {
    const float inf = std::numeric_limits<float>::infinity();
    Rects rects;
    rects.Add(CLayout(-inf, -inf, inf, inf), kBlue, 1);
    FillColorTable colors;
    const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, 7, 3);
    EXPECT_EQ(map, FillMap(21, 1));
}

// One byte per point tells 255 colours apart. A 256th or later colour must not be read back as
// another colour (256 would wrap to "no fill", 257 to colour 1); it paints 0, so whatever lies
// under it counts as unfilled.
TEST(FillMapTest, ColoursBeyondTheByteRangeNeverAliasAnEarlierColour) {
    Rects rects;
    for (int i = 0; i < 300; ++i) {
        rects.Add(CLayout(static_cast<float>(i), 0, 1, 1), CColor(i % 256, i / 256, 7, 255), i + 1);
    }
    rects.Add(CLayout(0, 1, 300, 1), CColor(0, 0, 7, 255), 400);    // colour 1 again: still index 1
    rects.Add(CLayout(0, 2, 300, 1), kRed, 401);                     // yet another colour, beneath...
    rects.Add(CLayout(10, 2, 5, 1), CColor(200, 0, 7, 255), 402);    // ... a known colour paints over it
    FillColorTable colors;
    const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, 300, 3);
    ASSERT_EQ(colors.size(), 255u);
    EXPECT_EQ(At(map, 300, 0, 0), 1);
    EXPECT_EQ(At(map, 300, 254, 0), 255);
    EXPECT_EQ(At(map, 300, 255, 0), 0);
    EXPECT_EQ(At(map, 300, 256, 0), 0);
    EXPECT_EQ(At(map, 300, 299, 0), 0);
    EXPECT_EQ(At(map, 300, 150, 1), 1);
    EXPECT_EQ(At(map, 300, 9, 2), 0);
    EXPECT_EQ(At(map, 300, 12, 2), 201);
}

// A page box from the file decides the allocation: it must be finite, and the map at most
// kMaxFillMapBytes; otherwise there is no map at all.
TEST(FillMapTest, PageBoxLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float width, height;
        bool ok;
        int mapWidth, mapHeight;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true, 1, 1},
        {612.0f, 792.0f, true, 613, 793},
        {8191.9f, 8191.0f, true, 8192, 8192},  // exactly 64 MiB
        {8192.0f, 8191.0f, false, 0, 0},       // one column more
        {14400.0f, 14400.0f, false, 0, 0},     // the largest PDF page is over the cap
        {1e9f, 1.0f, false, 0, 0},
        {3e9f, 3e9f, false, 0, 0},             // beyond int
        {1e38f, 1e38f, false, 0, 0},
        {-1.0f, 100.0f, false, 0, 0},
        {100.0f, -0.5f, false, 0, 0},
        {nan, 100.0f, false, 0, 0},
        {100.0f, inf, false, 0, 0},
        {-inf, 100.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = -7;
        int h = -7;
        EXPECT_EQ(nsAnalysis::FillMapSize(c.width, c.height, w, h), c.ok) << c.width << " x " << c.height;
        EXPECT_EQ(w, c.mapWidth) << c.width;
        EXPECT_EQ(h, c.mapHeight) << c.height;
    }
}

TEST(FillMapTest, MapDimensionsAreCheckedBeforeAllocating) {
    struct Case {
        int width, height;
        bool made;
    };
    const Case cases[] = {
        {8192, 8192, true},
        {8192, 8193, false},
        {46341, 46341, false},                          // product overflows int
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false},
        {std::numeric_limits<int>::max(), 1, false},
        {0, 100, false},
        {100, 0, false},
        {-100, -100, false},
    };
    for (const Case& c : cases) {
        Rects rects;
        rects.Add(CLayout(0, 0, 4, 4), kRed, 1);
        FillColorTable colors;
        const FillMap map = nsAnalysis::ProcessFilledRectangles(colors, rects.list, c.width, c.height);
        EXPECT_EQ(!map.empty(), c.made) << c.width << " x " << c.height;
        if (c.made) {
            EXPECT_EQ(map.size(), static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
            EXPECT_EQ(At(map, c.width, 3, 3), 1);
        }
    }
}

}  // namespace
