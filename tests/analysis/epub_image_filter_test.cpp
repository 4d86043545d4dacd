// Clipping and merging of a page's images, and their top-to-bottom order.

#include <gtest/gtest.h>

#include <vector>

#include "Analysis/Epub/ImageFilter.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::ImageWordFilter;
using nsAnalysis::SortImageByYPos;
using nsPDFData::CImage;
using nsPDFData::CLayout;

// An image with a few bytes of pixel data, so that a leak or a double free shows under the sanitizers.
CImage* Img(const CLayout& r, int64_t seq) {
    auto* image = new CImage();
    image->m_layout = r;
    image->m_iGraphicSeq = seq;
    // Must equal the length of the array allocated on the next line.
    image->m_nByteCount = 3;
    image->m_pData = new unsigned char[3]{1, 2, 3};
    return image;
}

std::vector<CLayout> Rects(const nsPDFData::CTextPage* page) {
    std::vector<CLayout> out;
    for (const CImage* i : page->m_lstImages) out.push_back(i->m_layout);
    return out;
}

// Sequence numbers serve as the images' identity here, showing both which ones are left and in
// what order.
std::vector<int64_t> Seqs(const nsPDFData::CTextPage* page) {
    std::vector<int64_t> out;
    for (const CImage* i : page->m_lstImages) out.push_back(i->m_iGraphicSeq);
    return out;
}

TEST(ImageWordFilter, ClipsToThePage) {
    auto page = pb::MakePage();
    page->m_lstImages.push_back(Img({-20, 10, 100, 50}, 1));
    // Moving the top from -5 to 0 leaves a height of 895, which is then cut to 792. The width
    // drops from 700 to 612 although x is 100, so the right edge is at 712. The first image ends
    // at 80, so the two do not merge.
    page->m_lstImages.push_back(Img({100, -5, 700, 900}, 2));
    ImageWordFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), 2u);
    EXPECT_TRUE(pb::SameRect(page->m_lstImages.front()->m_layout, CLayout(0, 10, 80, 50)));
    // Width and height are cut to the page's; the image keeps its own x.
    EXPECT_TRUE(pb::SameRect(page->m_lstImages.back()->m_layout, CLayout(100, 0, 612, 792)));
}

TEST(ImageWordFilter, ThinImagesAreDroppedTable) {
    struct Case {
        CLayout rect;
        bool kept;
    };
    const Case cases[] = {
        {{-50, 10, 40, 50}, false},  // wholly left of the page: width -10
        {{10, 10, 50, 0.05f}, false},
        {{10, 10, 50, 0.09f}, false},
        {{10, 10, 50, 0.1f}, true},  // 0.1 is not below 0.1
        {{10, 10, 0.11f, 50}, true},
        {{10, 10, 0.09f, 50}, false},
    };
    // A fresh page for each case keeps the images from merging with one another, so the size alone
    // decides.
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        page->m_lstImages.push_back(Img(c.rect, 1));
        ImageWordFilter(page.get());
        EXPECT_EQ(page->m_lstImages.size(), c.kept ? 1u : 0u) << c.rect.siz.sx << " x " << c.rect.siz.sy;
    }
}

TEST(ImageWordFilter, OverlapTable) {
    struct Case {
        float secondX;  // the first image spans 10 to 60
        size_t images;
    };
    // The first image ends at 60: a gap of 0.5 and mere touching both leave two images, and an
    // overlap of 0.5 merges them.
    const Case cases[] = {{60.5f, 2}, {60, 2}, {59.5f, 1}};
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        page->m_lstImages.push_back(Img({10, 10, 50, 20}, 7));
        page->m_lstImages.push_back(Img({c.secondX, 12, 50, 20}, 3));
        ImageWordFilter(page.get());
        ASSERT_EQ(page->m_lstImages.size(), c.images) << c.secondX;
        if (c.images == 1) {
            // The union runs from x 10 to 109.5 and from y 10 to 32. The merged image carries 7,
            // the larger of the two sequence numbers.
            EXPECT_TRUE(pb::SameRect(page->m_lstImages.front()->m_layout, CLayout(10, 10, 99.5f, 22)));
            EXPECT_EQ(page->m_lstImages.front()->m_iGraphicSeq, 7);
        }
    }
}

TEST(ImageWordFilter, RowThroughATallImageMergesImagesApartVertically) {
    auto page = pb::MakePage();
    page->m_lstImages.push_back(Img({10, 10, 50, 20}, 1));
    page->m_lstImages.push_back(Img({40, 100, 50, 20}, 2));
    // This image covers y 0 to 200 and so shares a row with both others, which do not meet
    // vertically (10 to 30 and 100 to 120). Within the row their x ranges, 10 to 60 and 40 to 90,
    // overlap and they merge, while this one at x 300 stays apart. The result again has the larger
    // number, 2.
    page->m_lstImages.push_back(Img({300, 0, 20, 200}, 3));
    ImageWordFilter(page.get());
    ASSERT_EQ(page->m_lstImages.size(), 2u);
    EXPECT_EQ(Seqs(page.get()), std::vector<int64_t>({2, 3}));
    EXPECT_TRUE(pb::SameRect(page->m_lstImages.front()->m_layout, CLayout(10, 10, 80, 110)));
}

TEST(ImageWordFilter, SeparateRowsStayApartAndEndInSequenceOrder) {
    auto page = pb::MakePage();
    page->m_lstImages.push_back(Img({10, 300, 50, 20}, 1));
    page->m_lstImages.push_back(Img({10, 100, 50, 20}, 5));
    page->m_lstImages.push_back(Img({10, 121, 50, 20}, 2));  // overlaps the one above in x only
    ImageWordFilter(page.get());
    EXPECT_EQ(Seqs(page.get()), std::vector<int64_t>({1, 2, 5}));
    // The filter leaves the images in sequence order, so sorting by position has to come after it.
    // The tops 100, 121 and 300 belong to numbers 5, 2 and 1.
    SortImageByYPos(page.get());
    EXPECT_EQ(Seqs(page.get()), std::vector<int64_t>({5, 2, 1}));
}

TEST(SortImageByYPos, EqualTopsKeepTheirOrder) {
    auto page = pb::MakePage();
    page->m_lstImages.push_back(Img({300, 50, 10, 10}, 1));
    page->m_lstImages.push_back(Img({10, 20, 10, 10}, 2));
    page->m_lstImages.push_back(Img({100, 50, 10, 10}, 3));
    page->m_lstImages.push_back(Img({0, 50, 10, 10}, 4));
    SortImageByYPos(page.get());
    // Images 1, 3 and 4 share the top 50 at x 300, 100 and 0. They keep their list order, so the
    // sort must be stable and must not use x to break ties.
    EXPECT_EQ(Seqs(page.get()), std::vector<int64_t>({2, 1, 3, 4}));
    SortImageByYPos(nullptr);
}

TEST(ImageWordFilter, PageWithoutImagesIsUnchanged) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"x", {1, 1, 5, 5})}));
    ImageWordFilter(page.get());
    ImageWordFilter(nullptr);
    EXPECT_TRUE(page->m_lstImages.empty());
    // The image filter must leave the page's text alone.
    EXPECT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_TRUE(Rects(page.get()).empty());
}

}  // namespace
