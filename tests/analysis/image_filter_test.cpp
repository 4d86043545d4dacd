/*
 * Checks how ImageWordFilter tidies a page's images: it clips them at the left and top edges,
 * drops those that end up too thin, merges the ones that overlap within a row and leaves the list
 * in graphic-sequence order. Each test adds images to a fresh page, runs the filter and reads the
 * same list back. Fixed cases pin the limits, and random pages then check the rules that must hold
 * for any input. SortImageByYPos, a separate ordering from top to bottom, is tested on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Epub/ImageFilter.h"
#include "Analysis/Geometry.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CImage;
using pb::CLayout;
using pb::CTextPage;

namespace {

CImage* AddImage(CTextPage* page, const CLayout& r, int64_t seq) {
    auto* image = new CImage();
    image->m_layout = r;
    image->m_iGraphicSeq = seq;
    page->m_lstImages.push_back(image);
    return image;
}

std::vector<CImage*> Images(const CTextPage* page) {
    // Copies the pointers into a vector so that tests can index and compare them. The records
    // still belong to the page, so take the copy after the filter has run, as it frees what it
    // drops or merges away.
    return std::vector<CImage*>(page->m_lstImages.begin(), page->m_lstImages.end());
}

// One image on a 612 x 792 page: where it ends up, or dropped.
struct ClampCase {
    const char* name;
    CLayout in;
    std::optional<CLayout> out;
};

class ImageClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ImageClampTest, ClipsToPageOrDrops) {
    const ClampCase& c = GetParam();
    auto page = pb::MakePage(612, 792);
    AddImage(page.get(), c.in, 1);
    ImageWordFilter(page.get());
    // An empty optional stands for a dropped image. Returning here also keeps the dereference of
    // c.out below from running without a value.
    if (!c.out) {
        EXPECT_TRUE(page->m_lstImages.empty());
        return;
    }
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    EXPECT_PRED2(pb::SameRect, page->m_lstImages.front()->m_layout, *c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageClampTest,
    ::testing::Values(
        ClampCase{"LeftOverhangShrinks", {-20, 50, 100, 30}, CLayout(0, 50, 80, 30)},
        ClampCase{"TopOverhangShrinks", {50, -5, 30, 10}, CLayout(50, 0, 30, 5)},
        ClampCase{"TooWideCappedAtOwnX", {10, 50, 700, 30}, CLayout(10, 50, 612, 30)},
        ClampCase{"TooHighCapped", {10, 50, 30, 800}, CLayout(10, 50, 30, 792)},
        ClampCase{"WholeImageLeftOfPageDropped", {-50, 50, 40, 30}, std::nullopt},
        ClampCase{"HeightBelowTenthDropped", {10, 10, 30, 0.05f}, std::nullopt},
        // 0.1f is slightly above 0.1 in double, so the image stays; one float step lower goes.
        ClampCase{"HeightAtTenthKept", {10, 10, 30, 0.1f}, CLayout(10, 10, 30, 0.1f)},
        ClampCase{"HeightJustBelowTenthDropped", {10, 10, 30, 0.0999999f}, std::nullopt},
        // After the shift: 0.6f - 0.5f lies just above 0.1, 0.5f - 0.4f just below it.
        ClampCase{"WidthJustAboveTenthAfterShiftKept", {-0.5f, 10, 0.6f, 30}, CLayout(0, 10, 0.6f - 0.5f, 30)},
        ClampCase{"WidthJustBelowTenthAfterShiftDropped", {-0.4f, 10, 0.5f, 30}, std::nullopt},
        ClampCase{"NegativeWidthDropped", {10, 10, -3, 30}, std::nullopt}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// Two images, a at seq 1 and b at seq 2: how many remain and the rectangle of the first.
struct MergeCase {
    const char* name;
    CLayout a;
    CLayout b;
    size_t count;
    CLayout first;  // rectangle of the first image in the result (graphic-sequence order)
};

class ImageMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ImageMergeTest, MergesOnlyOverlapping) {
    const MergeCase& c = GetParam();
    auto page = pb::MakePage();
    AddImage(page.get(), c.a, 1);
    AddImage(page.get(), c.b, 2);
    ImageWordFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), c.count);
    EXPECT_PRED2(pb::SameRect, page->m_lstImages.front()->m_layout, c.first);
    if (c.count == 1) {
        // A merged image takes the larger sequence, the opposite of a picture region built from
        // paths, which takes the smallest. When both images remain, a is at the front simply
        // because 1 sorts before 2.
        EXPECT_EQ(page->m_lstImages.front()->m_iGraphicSeq, 2);  // the larger sequence
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageMergeTest,
    ::testing::Values(
        MergeCase{"TouchingSideBySideStayTwo", {100, 100, 50, 50}, {150, 100, 50, 50}, 2, CLayout(100, 100, 50, 50)},
        MergeCase{"OverlapHalfPointMerges", {100, 100, 50, 50}, {149.5f, 100, 50, 50}, 1, CLayout(100, 100, 99.5f, 50)},
        MergeCase{"GapStaysTwo", {100, 100, 50, 50}, {151, 100, 50, 50}, 2, CLayout(100, 100, 50, 50)},
        MergeCase{"TouchingVerticallyStayTwo", {100, 100, 50, 50}, {120, 150, 50, 50}, 2, CLayout(100, 100, 50, 50)},
        MergeCase{"OverlapBothWaysMerges", {100, 100, 50, 50}, {120, 140, 50, 50}, 1, CLayout(100, 100, 70, 90)},
        // b comes first in x, so b's record takes a in.
        MergeCase{"LaterImageFirstInXMerges", {140, 100, 50, 50}, {100, 120, 50, 50}, 1, CLayout(100, 100, 90, 70)}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(ImageFilterPage, TallImageTiesARowSoHorizontalOverlapMerges) {
    auto page = pb::MakePage();
    // a and b overlap in x but not in y; the tall c puts all three into one row.
    CImage* a = AddImage(page.get(), {100, 100, 50, 20}, 3);
    // No pointer is kept for this image: a starts further left, so a's record takes it in and this
    // one is freed.
    AddImage(page.get(), {120, 130, 50, 20}, 7);
    CImage* c = AddImage(page.get(), {300, 90, 20, 80}, 5);
    ImageWordFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), 2u);
    // Graphic-sequence order: c (5), then the merged a+b (7).
    EXPECT_EQ(Images(page.get())[0], c);
    EXPECT_EQ(Images(page.get())[1], a);
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(100, 100, 70, 50));
    EXPECT_EQ(a->m_iGraphicSeq, 7);
}

TEST(ImageFilterPage, SeparateRowsDoNotMergeAlthoughXOverlaps) {
    auto page = pb::MakePage();
    AddImage(page.get(), {100, 100, 50, 20}, 1);
    AddImage(page.get(), {120, 130, 50, 20}, 2);
    ImageWordFilter(page.get());
    EXPECT_EQ(page->m_lstImages.size(), 2u);
}

TEST(ImageFilterPage, MergedImageKeepsItsOwnMembers) {
    auto page = pb::MakePage();
    // The left image is the one that survives, as it comes first in x. Only its rectangle grows,
    // to x 100..190 and y 100..160; bytes, path, link and pixel width must not be mixed with those
    // of the other record.
    CImage* left = AddImage(page.get(), {100, 100, 50, 50}, 9);
    left->m_nByteCount = 3;
    left->m_pData = new unsigned char[3]{1, 2, 3};
    left->m_strJpegPath = "left.jpg";
    left->m_link.m_iKind = 1;
    left->m_fPixelWidth = 40;
    CImage* right = AddImage(page.get(), {140, 110, 50, 50}, 4);
    right->m_pData = new unsigned char[2]{7, 8};  // freed with its record
    right->m_nByteCount = 2;
    ImageWordFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    CImage* merged = page->m_lstImages.front();
    ASSERT_EQ(merged, left);
    EXPECT_EQ(merged->m_iGraphicSeq, 9);
    EXPECT_EQ(merged->m_pData[2], 3);
    EXPECT_EQ(merged->m_strJpegPath, "left.jpg");
    EXPECT_EQ(merged->m_link.m_iKind, 1);
    EXPECT_EQ(merged->m_fPixelWidth, 40);
    EXPECT_PRED2(pb::SameRect, merged->m_layout, CLayout(100, 100, 90, 60));
}

TEST(ImageFilterPage, ChainOfOverlapsBecomesOneAndListEndsInSequenceOrder) {
    auto page = pb::MakePage();
    AddImage(page.get(), {400, 400, 10, 10}, 8);
    AddImage(page.get(), {10, 10, 30, 30}, 2);
    // This is the middle link of the chain: it spans x 35..65 and overlaps both 10..40 and 60..90,
    // which do not meet each other. The three become one 80 x 34 image with sequence 6, the
    // largest of 2, 6 and 4. The 5 x 5 image at x 200 shares their row but no x range, so it stays
    // apart.
    AddImage(page.get(), {35, 12, 30, 30}, 6);
    AddImage(page.get(), {60, 14, 30, 30}, 4);
    AddImage(page.get(), {200, 10, 5, 5}, 1);
    ImageWordFilter(page.get());
    std::vector<int64_t> seqs;
    for (const CImage* i : page->m_lstImages) seqs.push_back(i->m_iGraphicSeq);
    EXPECT_EQ(seqs, (std::vector<int64_t>{1, 6, 8}));
    EXPECT_PRED2(pb::SameRect, Images(page.get())[1]->m_layout, CLayout(10, 10, 80, 34));
}

TEST(ImageFilterPage, PageWithoutImagesUnchanged) {
    auto page = pb::MakePage();
    ImageWordFilter(page.get());
    EXPECT_TRUE(page->m_lstImages.empty());
    ImageWordFilter(nullptr);
    SortImageByYPos(nullptr);
}

TEST(ImageFilterPage, SortImageByYPosTopToBottomEqualTopsKeepOrder) {
    auto page = pb::MakePage();
    CImage* a = AddImage(page.get(), {300, 50, 10, 10}, 1);
    CImage* b = AddImage(page.get(), {10, 20, 10, 10}, 2);
    CImage* c = AddImage(page.get(), {10, 50, 10, 10}, 3);
    CImage* d = AddImage(page.get(), {100, 50, 10, 10}, 4);
    SortImageByYPos(page.get());
    // a, c and d all start at y 50 and keep the order they were added in, although their x values
    // are 300, 10 and 100: x is no tie-breaker here.
    EXPECT_EQ(Images(page.get()), (std::vector<CImage*>{b, a, c, d}));
}

// Random pages: every result image lies right of and below the page's top-left corner, is at least
// 0.1 pt both ways, overlaps no other result image, carries a sequence of an input image, and the
// list is in sequence order. The sanitizers check that each dropped or merged record is freed once.
TEST(ImageFilterPage, RandomPagesKeepInvariants) {
    // The fixed seed gives each run of the same build the same pages, so a failing round can be
    // repeated.
    std::mt19937 rng(20240229);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        auto page = pb::MakePage(real(50, 700), real(50, 900));
        const int n = std::uniform_int_distribution<int>(0, 40)(rng);
        std::set<int64_t> inputSeqs;
        for (int i = 0; i < n; ++i) {
            const int64_t seq = std::uniform_int_distribution<int>(0, 60)(rng);
            inputSeqs.insert(seq);
            // Positions reach off the page and sizes go down to -5, so clipping, dropping and
            // merging all get input. Sequences come from 0..60 and may repeat, which is why the
            // order check below accepts equal neighbours.
            AddImage(page.get(), {real(-100, 700), real(-100, 900), real(-5, 300), real(-5, 300)}, seq);
        }
        ImageWordFilter(page.get());
        const std::vector<CImage*> out = Images(page.get());
        ASSERT_LE(out.size(), static_cast<size_t>(n));
        for (size_t i = 0; i < out.size(); ++i) {
            // Only the left and top edges are checked, because the filter caps the size and not
            // the right or bottom edge.
            const CLayout& r = out[i]->m_layout;
            EXPECT_GE(r.pos.x, 0.0f);
            EXPECT_GE(r.pos.y, 0.0f);
            // Compared as double, since 0.1f is slightly above 0.1 there and an image of exactly
            // that size is allowed to stay.
            EXPECT_GE(static_cast<double>(r.siz.sx), 0.1);
            EXPECT_GE(static_cast<double>(r.siz.sy), 0.1);
            EXPECT_TRUE(inputSeqs.count(out[i]->m_iGraphicSeq));
            if (i > 0) {
                EXPECT_LE(out[i - 1]->m_iGraphicSeq, out[i]->m_iGraphicSeq);
            }
            // Starting at i + 1 tests each pair once, which is enough as overlap is mutual.
            for (size_t j = i + 1; j < out.size(); ++j) {
                EXPECT_FALSE(HasCommonRect(r, out[j]->m_layout)) << "round " << round;
            }
        }
    }
}

}  // namespace
