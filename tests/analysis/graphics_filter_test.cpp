/*
 * Builds small pages by hand, runs GraphicsFilter on them and checks which vector graphics stay,
 * which become picture regions and which a nearby image takes in. Helpers put the input on a page,
 * the filter changes that page in place, and the tests read m_vecGraphics and m_lstImages back
 * from it. Retained graphics come out in sequence order, so expected lists are written that way
 * whatever the input order. Parameterized suites probe limits from both sides, while single tests
 * cover grouping, ordering and the image limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Analysis/Graphics/Graphics.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CColor;
using nsPDFData::CImage;
using pb::CGraphicsLine;
using pb::CGrid;
using pb::CLayout;
using pb::CLineObject;
using pb::CTextPage;

namespace {

// A stroked, unfilled path of n straight segments zig-zagging across bounds.
CGraphicsLine* Path(const CLayout& b, int segments, int seq, float strokeWidth = 1.0f) {
    // Even segments run from the top edge down and odd ones back up, each starting where the last
    // one ended: two segments over 10 x 10 at the origin go (0,0), (5,10), (10,0). m_bounds is
    // taken from b and not computed from the segments, so a test fixes the exact footprint. Zero
    // segments skip the loop, and the division with it.
    auto* g = new CGraphicsLine();
    g->m_bounds = b;
    g->m_iGraphicSeq = seq;
    g->m_bFilled = false;
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        CLineObject* s = pb::Segment({b.pos.x + b.siz.sx * t0, b.pos.y + (i % 2 ? b.siz.sy : 0.0f)},
                                     {b.pos.x + b.siz.sx * t1, b.pos.y + (i % 2 ? 0.0f : b.siz.sy)});
        s->m_fWidth = strokeWidth;
        g->m_vecSegments.push_back(s);
    }
    return g;
}

CGraphicsLine* Filled(const CLayout& b, int segments, int seq) {
    CGraphicsLine* g = Path(b, segments, seq, 0.0f);
    g->m_bFilled = true;
    return g;
}

CGraphicsLine* Clipped(const CLayout& bounds, const CLayout& clip, int seq) {
    CGraphicsLine* g = Path(bounds, 1, seq);
    g->m_bClipped = true;
    g->m_clipLayout = clip;
    return g;
}

CImage* AddImage(CTextPage* page, const CLayout& r, int64_t seq) {
    auto* image = new CImage();
    image->m_layout = r;
    image->m_iGraphicSeq = seq;
    // The page now holds this raw pointer. The returned copy lets a test look at the same record
    // after the filter has resized it, which works only where that record is expected to survive.
    page->m_lstImages.push_back(image);
    return image;
}

std::vector<int64_t> GraphicSeqs(const CTextPage* page) {
    std::vector<int64_t> out;
    for (const CGraphicsLine* g : page->m_vecGraphics) out.push_back(g->m_iGraphicSeq);
    return out;
}

// A table area over rect whose one cell holds a word of the given colour (0..1 scale).
CGrid* TableGrid(const CLayout& rect, CColor textColor) {
    // The word's colour is what HasWhiteText judges, and that decides whether a clip behind the
    // table is dropped or becomes a region.
    nsPDFData::CTextWord* word = pb::Word(L"cell", {rect.pos.x + 5, rect.pos.y + 5, 20, 10}, -1);
    word->m_textColor = textColor;
    return pb::GridWithTable(pb::TableWithCells(rect, {pb::Line({word})}));
}

const CColor kDark(0.1, 0.1, 0.1, 255);
const CColor kWhite(1.0, 1.0, 1.0, 255);

// ---- picture threshold ----------------------------------------------------------------------------

// One graphic alone: is it turned into a picture region?
struct DensityCase {
    const char* name;
    CLayout bounds;
    int segments;
    bool picture;
};

class PictureDensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(PictureDensityTest, DenseClusterBecomesPicture) {
    const DensityCase& c = GetParam();
    auto page = pb::MakePage();
    page->m_vecGraphics.push_back(Path(c.bounds, c.segments, 42));
    GraphicsFilter(page.get());
    if (c.picture) {
        EXPECT_TRUE(page->m_vecGraphics.empty());
        ASSERT_EQ(page->m_lstImages.size(), 1u);
        const CImage* region = page->m_lstImages.front();
        // The region keeps the cluster's top-left corner and is 2 larger each way: 10 x 10 at
        // (100, 100) gives 12 x 12 at the same point. Null data and zero pixel width set it apart
        // from an image with bytes of its own.
        EXPECT_PRED2(pb::SameRect, region->m_layout,
                     CLayout(c.bounds.pos.x, c.bounds.pos.y, c.bounds.siz.sx + 2, c.bounds.siz.sy + 2));
        EXPECT_EQ(region->m_iGraphicSeq, 42);
        EXPECT_EQ(region->m_pData, nullptr);
        EXPECT_EQ(region->m_fPixelWidth, 0.0f);
    } else {
        EXPECT_TRUE(page->m_lstImages.empty());
        EXPECT_EQ(GraphicSeqs(page.get()), std::vector<int64_t>{42});
    }
}

// Several rows meet every condition but one, so that one decides. In CountBelowTruncatedRootStays
// the area is 122, whose root 11.04 truncates to 11, and 11 segments do not exceed 11.
// FourSegmentsStay has root 3, which 4 exceeds, so only the minimum of five holds it back.
// NarrowerThanTwoStays has 50 segments against a root of 8 and fails on its width.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDensityTest,
    ::testing::Values(
        // trunc(sqrt(100)) = 10: the segment count must exceed it.
        DensityCase{"CountEqualsRootStays", {100, 100, 10, 10}, 10, false},
        DensityCase{"CountAboveRootIsPicture", {100, 100, 10, 10}, 11, true},
        // sqrt(105) = 10.25 truncates to 10.
        DensityCase{"RootTruncatedBeforeCompare", {100, 100, 10, 10.5f}, 11, true},
        DensityCase{"CountBelowTruncatedRootStays", {100, 100, 10, 12.2f}, 11, false},
        // Fewer than five segments is never a picture, however small.
        DensityCase{"FourSegmentsStay", {100, 100, 3, 3}, 4, false},
        DensityCase{"FiveSegmentsSmallIsPicture", {100, 100, 3, 3}, 5, true},
        DensityCase{"NarrowerThanTwoStays", {100, 100, 1.99f, 40}, 50, false},
        DensityCase{"ExactlyTwoWideIsPicture", {100, 100, 2, 50}, 11, true},
        DensityCase{"LowerThanTwoStays", {100, 100, 40, 1.99f}, 50, false},
        // The area overflows float: never a picture, and no undefined conversion on the way.
        DensityCase{"InfiniteAreaStays", {0, 0, 3e38f, 3e38f}, 6, false}),
    [](const ::testing::TestParamInfo<DensityCase>& info) { return std::string(info.param.name); });

TEST(GraphicsFilter, OverlappingGroupBecomesOnePictureWithSmallestSequence) {
    auto page = pb::MakePage();
    // No path reaches five segments alone; the count is summed over the cluster. The first four
    // join into x 100..110 and y 100..110 with 12 segments, more than trunc(sqrt(100)) = 10, and
    // the smallest of 12, 7, 30 and 9 becomes the region's sequence. The fifth lies far off, so
    // its lower sequence 2 plays no part.
    page->m_vecGraphics = {Path({100, 100, 6, 6}, 3, 12), Path({103, 103, 7, 7}, 3, 7), Path({100, 105, 4, 5}, 3, 30),
                           Path({105, 100, 5, 4}, 3, 9), Path({300, 300, 50, 1}, 1, 2)};
    GraphicsFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, page->m_lstImages.front()->m_layout, CLayout(100, 100, 12, 12));
    EXPECT_EQ(page->m_lstImages.front()->m_iGraphicSeq, 7);
    EXPECT_EQ(GraphicSeqs(page.get()), std::vector<int64_t>{2});
}

TEST(GraphicsFilter, ChartOfManyPathsBecomesOnePictureWithItsBounds) {
    auto page = pb::MakePage();
    int seq = 100;
    page->m_vecGraphics.push_back(Path({50, 100, 1, 100}, 1, seq++));  // y axis
    page->m_vecGraphics.push_back(Path({50, 199, 200, 1}, 1, seq++));  // x axis
    for (int i = 0; i < 10; ++i) {                                      // bars standing on the x axis
        const float h = 20.0f + 7.0f * static_cast<float>(i);
        // Whatever h is, the bar ends at y 199.5, half a point into the x axis that starts at 199,
        // so each bar overlaps the axis and the cluster hangs together. The tallest starts at y
        // 116.5, which keeps the bars within the bounds the two axes span.
        page->m_vecGraphics.push_back(Filled({60.0f + 18.0f * static_cast<float>(i), 199.5f - h, 10, h}, 4, seq++));
    }
    page->m_vecGraphics.push_back(Path({52, 110, 196, 60}, 100, seq++));  // trend curve, 100 pieces
    // 1 + 1 + 40 + 100 = 142 segments > trunc(sqrt(200 * 100)) = 141.
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_vecGraphics.empty());
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, page->m_lstImages.front()->m_layout, CLayout(50, 100, 202, 102));
    EXPECT_EQ(page->m_lstImages.front()->m_iGraphicSeq, 100);
}

TEST(GraphicsFilter, LoneFrameStaysVector) {
    // Drawn as one path of four strokes, or as four paths meeting at the corners.
    auto page = pb::MakePage();
    page->m_vecGraphics = {Path({20, 20, 4, 4}, 4, 1)};
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_lstImages.empty());
    EXPECT_EQ(GraphicSeqs(page.get()), std::vector<int64_t>{1});

    auto page2 = pb::MakePage();
    // The sides join into a 200 x 100 cluster, which would need 142 segments to be dense and has
    // 4. They go in as 4, 3, 5, 6 and come out sorted.
    page2->m_vecGraphics = {Path({100, 100, 200, 1}, 1, 4), Path({100, 100, 1, 100}, 1, 3),
                            Path({299, 100, 1, 100}, 1, 5), Path({100, 199, 200, 1}, 1, 6)};
    GraphicsFilter(page2.get());
    EXPECT_TRUE(page2->m_lstImages.empty());
    // The outer parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(GraphicSeqs(page2.get()), (std::vector<int64_t>{3, 4, 5, 6}));
}

TEST(GraphicsFilter, SameRowClustersMergeByXOverlapAlone) {
    // a and b overlap in x but not in y; the tall c ties them into one row, so a and b form one
    // cluster of 6 segments over 10 x 10 (not dense) while c stays apart.
    auto page = pb::MakePage();
    page->m_vecGraphics = {Path({100, 100, 10, 4}, 3, 1), Path({105, 106, 5, 4}, 3, 2), Path({300, 90, 3, 40}, 1, 3)};
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_lstImages.empty());
    EXPECT_EQ(GraphicSeqs(page.get()), (std::vector<int64_t>{1, 2, 3}));

    // A pair stacked the same way over a 2 x 5 footprint is dense: trunc(sqrt(2 * 5)) = 3 < 6.
    auto page2 = pb::MakePage();
    // The first page would look the same without any merging; this one would not, since 3 segments
    // alone are too few for a picture. The second path starts at y 102.5 where the first ends,
    // together they cover 2 x 5, and the region's extra 2 each way gives 4 x 7.
    page2->m_vecGraphics = {Path({100, 100, 2, 2.5f}, 3, 1), Path({100, 102.5f, 1, 2.5f}, 3, 2),
                            Path({300, 90, 3, 40}, 1, 3)};
    GraphicsFilter(page2.get());
    ASSERT_EQ(page2->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, page2->m_lstImages.front()->m_layout, CLayout(100, 100, 4, 7));
    EXPECT_EQ(GraphicSeqs(page2.get()), std::vector<int64_t>{3});
}

TEST(GraphicsFilter, DensePictureInUserImageAreaOnlyDisappears) {
    auto page = pb::MakePage();
    CGrid area;
    area.m_gridType = 2;
    area.m_layout = CLayout(90, 90, 50, 50);
    // The page only borrows the local area, so the vector is cleared before the end of the test to
    // leave the page's destructor no pointer to it. The null entry checks that empty slots are
    // passed over.
    page->m_vecAreas = {nullptr, &area};
    // Twenty segments over 10 x 10 are dense and would give a picture elsewhere. Inside the area,
    // 90..140 both ways, no region is made and the vector is not put back either.
    page->m_vecGraphics = {Path({100, 100, 10, 10}, 20, 1)};
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_lstImages.empty());
    EXPECT_TRUE(page->m_vecGraphics.empty());
    page->m_vecAreas.clear();
}

// ---- dropped graphics ----------------------------------------------------------------------------

TEST(GraphicsFilter, InvisibleAndTinyGraphicsDropped) {
    auto page = pb::MakePage();
    CGraphicsLine* hidden = Path({10, 10, 100, 100}, 1, 1);
    hidden->m_bVisible = false;
    // The hidden graphic is 100 x 100, so only its visibility can remove it. Of the small ones 2 x
    // 2 goes, while 2 x 2.01 and 2.01 x 0 stay: size drops a graphic only when neither side
    // exceeds 2, so a flat horizontal line is kept.
    page->m_vecGraphics = {hidden, Path({200, 10, 2, 2}, 1, 2), Path({300, 10, 2, 2.01f}, 1, 3),
                           Path({400, 10, 2.01f, 0}, 1, 4), nullptr};
    GraphicsFilter(page.get());
    EXPECT_EQ(GraphicSeqs(page.get()), (std::vector<int64_t>{3, 4}));
    EXPECT_TRUE(page->m_lstImages.empty());
}

TEST(GraphicsFilter, TextOnlyPageHasNoPictures) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Hello", {100, 100, 50, 10})}));
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_lstImages.empty());
    EXPECT_TRUE(page->m_vecGraphics.empty());
    EXPECT_EQ(page->m_lstTexts.size(), 1u);
    // Nothing is asserted afterwards; returning from a null page is the check.
    GraphicsFilter(nullptr);
}

TEST(GraphicsFilter, WithoutClusteredGraphicsStillFiltersImages) {
    auto noGraphics = pb::MakePage();
    AddImage(noGraphics.get(), {-20, 50, 100, 30}, 1);
    GraphicsFilter(noGraphics.get());
    ASSERT_EQ(noGraphics->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, noGraphics->m_lstImages.front()->m_layout, CLayout(0, 50, 80, 30));

    auto allDropped = pb::MakePage();
    AddImage(allDropped.get(), {-20, 50, 100, 30}, 1);
    // This graphic is removed as tiny, which leaves nothing to cluster although the list did not
    // start empty. The image must still be clipped: it spans x -20..80, loses the 20 left of the
    // page and ends 80 wide. Returning early for want of graphics would skip that.
    allDropped->m_vecGraphics = {Path({1, 1, 1, 1}, 1, 2)};
    GraphicsFilter(allDropped.get());
    EXPECT_TRUE(allDropped->m_vecGraphics.empty());
    ASSERT_EQ(allDropped->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, allDropped->m_lstImages.front()->m_layout, CLayout(0, 50, 80, 30));
}

// ---- clipped graphics ----------------------------------------------------------------------------

// One clipped graphic with a table area at (100, 100, 200, 100) and a user image area at
// (400, 400, 100, 100): is a picture region made from its clip?
struct ClipCase {
    const char* name;
    CLayout clip;
    CColor tableText;
    bool region;
};

class ClippedGraphicTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedGraphicTest, RegionUnlessBehindDarkTableOrInImageArea) {
    const ClipCase& c = GetParam();
    auto page = pb::MakePage();
    CGrid area;
    area.m_gridType = 2;
    area.m_layout = CLayout(400, 400, 100, 100);
    page->m_vecAreas = {&area};
    page->m_vecTables = {nullptr, TableGrid({100, 100, 200, 100}, c.tableText)};
    page->m_vecGraphics = {Clipped({0, 0, 612, 792}, c.clip, 17)};
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_vecGraphics.empty());
    if (c.region) {
        ASSERT_EQ(page->m_lstImages.size(), 1u);
        const CImage* region = page->m_lstImages.front();
        // The rectangle is the clip itself, without the 2-point growth of a region made from a
        // dense cluster, while the pixel size comes from the graphic's full bounds.
        EXPECT_PRED2(pb::SameRect, region->m_layout, c.clip);
        EXPECT_EQ(region->m_fPixelWidth, 612.0f);
        EXPECT_EQ(region->m_fPixelHeight, 792.0f);
        EXPECT_EQ(region->m_iGraphicSeq, 17);
    } else {
        EXPECT_TRUE(page->m_lstImages.empty());
    }
    page->m_vecAreas.clear();
}

// The table spans x 100..300 and y 100..200. The clip running 94..306 by 94..206 sticks out by
// exactly 6 on each side and still counts as behind it, while 93.5 sticks out by 6.5 and does not.
// The user area starts at 400 and ends at 500, so clips starting at 494 and 493 share 6 x 6 and 7
// x 7 with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClippedGraphicTest,
    ::testing::Values(
        ClipCase{"ElsewhereMakesRegion", {10, 300, 50, 50}, kDark, true},
        ClipCase{"InsideDarkTableDropped", {150, 150, 50, 20}, kDark, false},
        ClipCase{"SixOutsideDarkTableDropped", {94, 94, 212, 112}, kDark, false},
        ClipCase{"BeyondSixOutsideDarkTableRegion", {93.5f, 150, 50, 20}, kDark, true},
        ClipCase{"InsideWhiteTextTableRegion", {150, 150, 50, 20}, kWhite, true},
        // Each of r, g, b must exceed 0.9 in single precision.
        ClipCase{"TextAtPointNineIsDark", {150, 150, 50, 20}, CColor(0.9, 0.9, 0.9, 255), false},
        ClipCase{"TextJustAbovePointNineIsWhite", {150, 150, 50, 20}, CColor(0.9001, 0.9001, 0.9001, 255), true},
        ClipCase{"OneDarkComponentIsDark", {150, 150, 50, 20}, CColor(1.0, 1.0, 0.5, 255), false},
        ClipCase{"InUserImageAreaDropped", {410, 410, 50, 50}, kDark, false},
        // Partly in the user area: 6 x 6 overlap is not enough, 7 x 7 is.
        ClipCase{"BarelyTouchingUserAreaRegion", {494, 494, 40, 40}, kDark, true},
        ClipCase{"SevenIntoUserAreaDropped", {493, 493, 40, 40}, kDark, false}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(GraphicsFilter, ClipBehindGridWithoutTableDropped) {
    auto page = pb::MakePage();
    // A grid without a logic table has no text that could be white, so HasWhiteText is false and
    // the clip is treated as behind dark text. The bounds end at 50 and never reach the grid; it
    // is the clip at 150..170 that lies in it.
    page->m_vecTables = {pb::Grid({100, 100, 200, 100}, {100, 300}, {100, 200})};
    page->m_vecGraphics = {Clipped({0, 0, 50, 50}, {150, 150, 20, 20}, 1)};
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_lstImages.empty());
    EXPECT_TRUE(page->m_vecGraphics.empty());
}

TEST(HasWhiteText, LooksThroughEveryCellAndNesting) {
    EXPECT_FALSE(HasWhiteText(nullptr));
    std::unique_ptr<CGrid> bare(pb::Grid({0, 0, 10, 10}, {0, 10}, {0, 10}));
    EXPECT_FALSE(HasWhiteText(bare.get()));
    std::unique_ptr<CGrid> empty(pb::GridWithTable(pb::TableWithCells({0, 0, 10, 10}, {})));
    EXPECT_FALSE(HasWhiteText(empty.get()));

    nsPDFData::CTextWord* dark = pb::Word(L"a", {1, 1, 2, 2});
    dark->m_textColor = kDark;
    nsPDFData::CTextWord* white = pb::Word(L"b", {1, 5, 2, 2});
    white->m_textColor = kWhite;
    // The white word sits in the second line of a block in the second cell, so an answer taken
    // from the first cell or the first line alone would be false.
    pb::CTextLine* nested = pb::Block({pb::Line({pb::Word(L"c", {1, 1, 1, 1})}), pb::Line({white})});
    nsPDFData::CLogicTable* table = pb::TableWithCells({0, 0, 10, 10}, {pb::Line({dark}), nested});
    table->m_vecCells.push_back(nullptr);
    table->m_vecCells.push_back(new nsPDFData::CLogicUnitCell());  // no content
    std::unique_ptr<CGrid> grid(pb::GridWithTable(table));
    EXPECT_TRUE(HasWhiteText(grid.get()));
}

// ---- absorption ----------------------------------------------------------------------------------

// An image at (100, 100, 50, 50) and one graphic along its left edge at x, 1 wide.
struct AbsorbCase {
    const char* name;
    float x;
    bool filled;
    float strokeWidth;
    bool absorbed;
};

class AbsorbTest : public ::testing::TestWithParam<AbsorbCase> {};

TEST_P(AbsorbTest, GraphicOnImageEdgeWithinTolerance) {
    const AbsorbCase& c = GetParam();
    auto page = pb::MakePage();
    CImage* image = AddImage(page.get(), {100, 100, 50, 50}, 1);
    // One segment and a height of 30 make the graphic neither dense nor tiny, and its y range
    // 110..140 lies within the image. If it vanishes, absorption is the reason, and x, fill and
    // stroke alone decide that.
    CGraphicsLine* g = Path({c.x, 110, 1, 30}, 1, 2, c.strokeWidth);
    // Set by hand because Filled would force the stroke to 0, and one case needs a filled graphic
    // with a stroke of 10.
    g->m_bFilled = c.filled;
    page->m_vecGraphics = {g};
    GraphicsFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    if (c.absorbed) {
        EXPECT_TRUE(page->m_vecGraphics.empty());
        const float left = std::min(c.x, 100.0f);
        EXPECT_PRED2(pb::SameRect, image->m_layout, CLayout(left, 100, 150 - left, 50));
    } else {
        EXPECT_EQ(GraphicSeqs(page.get()), std::vector<int64_t>{2});
        EXPECT_PRED2(pb::SameRect, image->m_layout, CLayout(100, 100, 50, 50));
    }
}

// StrokedAtHalfWidth overhangs by 1 with a tolerance of 2.0 / 2 = 1, so the limit itself is
// included, while a stroke of 1.8 gives 0.9 and misses. FilledBeyondTwo overhangs by 2.1; half its
// stroke would allow 5, which shows that a fill makes the stroke irrelevant.
INSTANTIATE_TEST_SUITE_P(Cases, AbsorbTest,
                         ::testing::Values(
                             // Stroked: half the first segment's width.
                             AbsorbCase{"StrokedWithinHalfWidth", 99.5f, false, 2.0f, true},
                             AbsorbCase{"StrokedAtHalfWidth", 99.0f, false, 2.0f, true},
                             AbsorbCase{"StrokedBeyondHalfWidth", 99.0f, false, 1.8f, false},
                             AbsorbCase{"HairlineOnEdge", 100.0f, false, 0.0f, true},
                             AbsorbCase{"HairlineJustOutside", 99.99f, false, 0.0f, false},
                             // Filled: 2 points, whatever the stroke.
                             AbsorbCase{"FilledAtTwo", 98.0f, true, 0.0f, true},
                             AbsorbCase{"FilledBeyondTwo", 97.9f, true, 10.0f, false}),
                         [](const ::testing::TestParamInfo<AbsorbCase>& info) { return std::string(info.param.name); });

TEST(GraphicsFilter, FirstImageAbsorbsAndGrownImageTakesLaterGraphics) {
    auto page = pb::MakePage();
    CImage* first = AddImage(page.get(), {100, 100, 50, 50}, 1);
    CImage* second = AddImage(page.get(), {300, 100, 50, 50}, 2);
    // Measured against the original right edge at 150 this graphic overhangs by 1 and would stay,
    // so the test fails if the filter keeps comparing with the image's old rectangle.
    CGraphicsLine* noSegments = Path({150, 110, 1, 30}, 0, 9);  // unfilled without segments: no tolerance
    page->m_vecGraphics = {Filled({150, 100, 1.5f, 20}, 1, 3), noSegments, Path({400, 400, 30, 1}, 1, 5)};
    GraphicsFilter(page.get());
    // The filled bar lies in x within 2 of the first image, which grows to 151.5; then the segmentless
    // graphic at 150..151 lies inside the grown image.
    EXPECT_PRED2(pb::SameRect, first->m_layout, CLayout(100, 100, 51.5f, 50));
    EXPECT_PRED2(pb::SameRect, second->m_layout, CLayout(300, 100, 50, 50));
    EXPECT_EQ(GraphicSeqs(page.get()), std::vector<int64_t>{5});
}

// ---- ordering and the image limit ----------------------------------------------------------------

TEST(GraphicsFilter, RetainedGraphicsInSequenceOrderStable) {
    auto page = pb::MakePage();
    CGraphicsLine* a = Path({10, 10, 30, 1}, 1, 5);
    CGraphicsLine* b = Path({10, 100, 30, 1}, 1, 3);
    CGraphicsLine* c = Path({10, 50, 30, 1}, 1, 4);
    CGraphicsLine* d = Path({10, 5, 30, 1}, 1, 4);  // same sequence as c, earlier row
    page->m_vecGraphics = {a, b, c, d};
    GraphicsFilter(page.get());
    // c and d share a sequence, yet d comes out first although c was added before it: the tie
    // falls back on position, y 5 before y 50, and not on insertion. Sequences alone could not
    // show this, so pointers are compared.
    EXPECT_EQ(page->m_vecGraphics, (std::vector<CGraphicsLine*>{b, d, c, a}));
}

// n images of 1 x 1 on a 3 pt pitch, none overlapping, and one graphic kept away from them.
void FillImages(CTextPage* page, int n) {
    for (int i = 0; i < n; ++i) {
        // Rows of 150 leave 2 points between neighbours. x reaches 448 at most and 10001 images
        // end at y 199, on the page and well above the graphic at 700. Sequences start at 10, so
        // neither the graphic's 3 nor the page picture's 1 can be mistaken for an image's.
        AddImage(page, {3.0f * static_cast<float>(i % 150), 3.0f * static_cast<float>(i / 150), 1, 1}, i + 10);
    }
    page->m_vecGraphics.push_back(Path({100, 700, 50, 1}, 1, 3));
}

TEST(GraphicsFilter, TenThousandImagesStay) {
    auto page = pb::MakePage();
    FillImages(page.get(), 10000);
    GraphicsFilter(page.get());
    EXPECT_EQ(page->m_lstImages.size(), 10000u);
    EXPECT_EQ(GraphicSeqs(page.get()), std::vector<int64_t>{3});
}

TEST(GraphicsFilter, MoreThanTenThousandImagesBecomeOnePagePicture) {
    auto page = pb::MakePage();
    FillImages(page.get(), 10001);
    GraphicsFilter(page.get());
    EXPECT_TRUE(page->m_vecGraphics.empty());
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, page->m_lstImages.front()->m_layout, CLayout(0, 0, 612, 792));
    EXPECT_EQ(page->m_lstImages.front()->m_iGraphicSeq, 1);
}

TEST(GraphicsFilter, ImageLimitCountedAfterMerging) {
    auto page = pb::MakePage();
    FillImages(page.get(), 10000);
    // 10001 images go in, but this one covers 0.5..1.5 and the first 0..1, so merging brings the
    // number back to 10000. Counting before the merge would turn the page into one picture and
    // lose the graphic.
    AddImage(page.get(), {0.5f, 0.5f, 1, 1}, 5);  // overlaps the first image: merged away
    GraphicsFilter(page.get());
    EXPECT_EQ(page->m_lstImages.size(), 10000u);
    EXPECT_EQ(page->m_vecGraphics.size(), 1u);
}

TEST(AllInOneImage, ReplacesEverything) {
    auto page = pb::MakePage(300, 400);
    AddImage(page.get(), {1, 1, 10, 10}, 7);
    page->m_vecGraphics = {Path({1, 1, 10, 10}, 3, 2)};
    AllInOneImage(page.get());
    EXPECT_TRUE(page->m_vecGraphics.empty());
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, page->m_lstImages.front()->m_layout, CLayout(0, 0, 300, 400));
    EXPECT_EQ(page->m_lstImages.front()->m_iGraphicSeq, 1);
    AllInOneImage(nullptr);
}

TEST(ContainPartRect, SixPointOrTwoThirds) {
    // The overlap has to pass in width and in height, each by more than 6 points or more than two
    // thirds of the second rectangle's side. In the last call the full height is shared, yet 2 of
    // 3 in width equals two thirds, so the whole test fails.
    EXPECT_TRUE(ContainPartRect({0, 0, 100, 100}, {10, 10, 4, 4}));    // small rectangle inside
    EXPECT_FALSE(ContainPartRect({0, 0, 100, 100}, {100, 10, 4, 4}));  // touching only
    EXPECT_FALSE(ContainPartRect({0, 0, 100, 100}, {94, 94, 40, 40})); // 6 x 6 is not more than 6
    EXPECT_TRUE(ContainPartRect({0, 0, 100, 100}, {93, 93, 40, 40}));
    EXPECT_TRUE(ContainPartRect({0, 0, 100, 100}, {97, 10, 4, 4}));    // 3 of 4 wide > 2/3
    EXPECT_FALSE(ContainPartRect({0, 0, 100, 100}, {98, 10, 3, 4}));   // 2 of 3 wide is not > 2/3
}

}  // namespace
