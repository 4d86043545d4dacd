// Bands: flows joined by vertical overlap, blocks of a band joined by horizontal overlap.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Analysis/Bands.h"
#include "tests/analysis/page_builder.h"

namespace {

using namespace nsAnalysis;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using pb::Word;

// Checks the two joining steps on hand-built trees: SubLineByYPos turns flows of a page that share
// height into one band, and SubLineByXPos merges blocks within a band that share width. The
// parameterised suites probe each threshold just below, at and just above its limit, while the
// plain tests cover sorting, growth of the band and which object survives. Results are read back
// by position through Nth, whose cast is unchecked: the index must be below the list's size and
// the element must be a line, not a table.
CTextLine* Nth(const std::list<CTextBase*>& list, size_t i) {
    return static_cast<CTextLine*>(*std::next(list.begin(), static_cast<std::ptrdiff_t>(i)));
}

// ---- SubLineByYPos --------------------------------------------------------------------------

struct BandCase {
    // Becomes part of the test's name, where gtest accepts just letters, digits and underscores;
    // hence "0_5" for 0.5.
    const char* name;
    float secondY;   // the second flow is 12 pt high, the first spans 100-112
    size_t bands;
};

class SubLineByYPosThreshold : public ::testing::TestWithParam<BandCase> {};

// The shared height V is 112 - secondY, because the first flow ends at 112. The limit is strict:
// at secondY = 111, V is 1 and the flows stay two bands.
TEST_P(SubLineByYPosThreshold, JoinsOnlyMoreThanOnePointOfOverlap) {
    const BandCase& c = GetParam();
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"left", CLayout(50, 100, 100, 12), 1)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"right", CLayout(300, c.secondY, 100, 12), 2)}));
    SubLineByYPos(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), c.bands);
    if (c.bands == 1) {
        CTextLine* band = Nth(page->m_lstTexts, 0);
        ASSERT_EQ(band->m_lstChildren.size(), 2u);
        EXPECT_EQ(pb::AllText(band), L"left right");
        // The band's rectangle is the union of both flows: x from 50 to 400, and y from 100 to the
        // second flow's bottom, which is 122.5 for secondY = 110.5.
        EXPECT_PRED2(pb::SameRect, band->m_layout, CLayout(50, 100, 350, c.secondY + 12 - 100));
    }
}

INSTANTIATE_TEST_SUITE_P(Overlap, SubLineByYPosThreshold,
                         ::testing::Values(BandCase{"Apart0_5", 111.5f, 2},   // V = 0.5: inside the "apart" side
                                           BandCase{"AtOne", 111.0f, 2},      // V = 1: exactly at
                                           BandCase{"Join1_5", 110.5f, 1}),   // V = 1.5: just outside
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubLineByYPosTest, SortsByYAndGrowsTheBandAsFlowsJoin) {
    auto page = pb::MakePage();
    // Out of y order; the third overlaps only the union of the first two.
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"c", CLayout(400, 120, 50, 12), 3)}));
    // The spans are a 100-112, b 105-125 and c 120-132. After b joins, the band reaches down to
    // 125 and shares 5 pt with c; measured against a alone, c would start a new band. d, at 200,
    // is clear of them.
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"a", CLayout(50, 100, 50, 12), 1)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"b", CLayout(200, 105, 50, 20), 2)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"d", CLayout(50, 200, 50, 12), 4)}));
    SubLineByYPos(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 2u);
    EXPECT_EQ(pb::AllText(Nth(page->m_lstTexts, 0)), L"a b c");
    EXPECT_PRED2(pb::SameRect, Nth(page->m_lstTexts, 0)->m_layout, CLayout(50, 100, 400, 32));
    EXPECT_EQ(pb::AllText(Nth(page->m_lstTexts, 1)), L"d");
}

TEST(SubLineByYPosTest, TextFlowSurvivesAndHoldsTheTableBlockAfterItsOwn) {
    for (bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "table above" : "text above");
        auto page = pb::MakePage();
        // The table spans 95-135 or 105-145 and the text 100-112, so they share 12 or 7 pt and
        // join in both rounds. What changes is which flow comes first in y order.
        CTextLine* tableFlow = pb::Flow({pb::Block({pb::Table(CLayout(300, tableFirst ? 95 : 105, 200, 40))})});
        CTextLine* textFlow = pb::CapturedFlow({Word(L"text", CLayout(50, 100, 100, 12), 1)});
        page->m_lstTexts.push_back(tableFlow);
        page->m_lstTexts.push_back(textFlow);
        SubLineByYPos(page.get());  // the table flow is freed or emptied: ASan checks no use after
        ASSERT_EQ(page->m_lstTexts.size(), 1u);
        CTextLine* band = Nth(page->m_lstTexts, 0);
        // Compares pointers, not contents: the text flow must be the object that survives even
        // when the table flow sorts ahead of it.
        EXPECT_EQ(band, textFlow);
        ASSERT_EQ(band->m_lstChildren.size(), 2u);
        EXPECT_EQ(pb::AllText(Nth(band->m_lstChildren, 0)), L"text");
        const auto* tableBlock = Nth(band->m_lstChildren, 1);
        ASSERT_EQ(tableBlock->m_lstChildren.size(), 1u);
        EXPECT_EQ(tableBlock->m_lstChildren.front()->m_type, CTextBase::emTable);
    }
}

// ---- SubLineByXPos --------------------------------------------------------------------------

struct BlockCase {
    const char* name;
    // The overlap O is 250 - secondX, measured from the first block's right edge.
    float secondX;  // the first block spans 50-250
    size_t blocks;
};

class SubLineByXPosThreshold : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SubLineByXPosThreshold, TouchingBlocksStayApart) {
    const BlockCase& c = GetParam();
    // The right-hand block is listed first, so the expected order also depends on sorting by x.
    // Its line at y 130 lies below both others (100-112 and 115-127): the blocks share no height,
    // and width alone decides the join.
    std::unique_ptr<CTextLine> band(pb::Flow({pb::Block({pb::LineOf(L"two", CLayout(c.secondX, 130, 100, 12), 2)}),
                                              pb::Block({pb::LineOf(L"one", CLayout(50, 100, 200, 12), 1),
                                                         pb::LineOf(L"one2", CLayout(50, 115, 200, 12), 3)})}));
    SubLineByXPos(band.get(), nullptr);
    ASSERT_EQ(band->m_lstChildren.size(), c.blocks);
    CTextLine* first = Nth(band->m_lstChildren, 0);
    if (c.blocks == 1) {
        // Joining blocks moves lines without fusing them, so the count is 2 + 1.
        EXPECT_EQ(first->m_lstChildren.size(), 3u);  // the lines of both, appended
        EXPECT_EQ(pb::AllText(first), L"one one2 two");
        // With secondX = 249.9 the union runs from x 50 to 349.9 and from y 100 to 142.
        EXPECT_PRED2(pb::SameRect, first->m_layout, CLayout(50, 100, c.secondX + 100 - 50, 42));
    } else {
        EXPECT_EQ(pb::AllText(first), L"one one2");  // sorted by x
    }
}

INSTANTIATE_TEST_SUITE_P(Overlap, SubLineByXPosThreshold,
                         ::testing::Values(BlockCase{"Gap", 251.0f, 2},          // O = -1
                                           BlockCase{"SharedEdge", 250.0f, 2},   // O = 0: exactly at
                                           BlockCase{"Overlap0_1", 249.9f, 1}),  // O = 0.1
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
