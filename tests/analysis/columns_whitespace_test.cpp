// Gaps of a band and the gap-list operations.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Analysis/Bands.h"
#include "tests/analysis/page_builder.h"

namespace {

using namespace nsAnalysis;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// The size check comes first because a mismatch ends this helper, so the loop cannot index past
// the end of gaps. It does not end the calling test, whose later checks still run.
void ExpectGaps(const std::vector<CLayout*>& gaps, const std::vector<CLayout>& expected) {
    ASSERT_EQ(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_PRED2(pb::SameRect, *gaps[i], expected[i]) << "gap " << i;
    }
}

// x1 is the right edge, not a width. Blocks with the default y cover the same height, 100 to 112,
// which lets two merged ones become a single line.
CTextLine* TextBlock(const wchar_t* text, float x0, float x1, float y = 100) {
    return pb::Block({pb::LineOf(text, CLayout(x0, y, x1 - x0, 12))});
}

TEST(CountWhiteWidthTest, MarginsAndTheGapBetweenTwoColumns) {
    // Blocks given right to left: they are sorted by x first.
    std::unique_ptr<CTextLine> flow(pb::Flow({TextBlock(L"right", 300, 550), TextBlock(L"left", 50, 250)}));
    // The gaps reach from -10 to 100 past the given width, here 700: the left margin is -10 to 50,
    // the space between the columns 250 to 300, the right margin 550 to 700.
    CountWhiteWidth(flow.get(), 600);
    ExpectGaps(flow->m_vecSpaceRects, {CLayout(-10, 0, 60, 0), CLayout(250, 0, 50, 0), CLayout(550, 0, 150, 0)});
    EXPECT_EQ(pb::AllText(flow->m_lstChildren.front()), L"left");
}

// The second call has to replace the list left by the first; appending would give four gaps. The
// right margin is 700 - 250 = 450.
TEST(CountWhiteWidthTest, RebuildsInsteadOfAppending) {
    std::unique_ptr<CTextLine> flow(pb::Flow({TextBlock(L"a", 50, 250)}));
    CountWhiteWidth(flow.get(), 600);
    CountWhiteWidth(flow.get(), 600);
    ExpectGaps(flow->m_vecSpaceRects, {CLayout(-10, 0, 60, 0), CLayout(250, 0, 450, 0)});
}

// Without blocks the call returns with the list as it was: nothing is cleared and no margin is
// added.
TEST(CountWhiteWidthTest, FlowWithoutBlocksKeepsItsGaps) {
    std::unique_ptr<CTextLine> flow(pb::Flow({}));
    flow->m_vecSpaceRects.push_back(new CLayout(1, 2, 3, 4));
    CountWhiteWidth(flow.get(), 600);
    ExpectGaps(flow->m_vecSpaceRects, {CLayout(1, 2, 3, 4)});
}

// Second block starting d after the first one's right edge (250).
struct DistanceCase {
    const char* name;
    float d;
    bool merged;
};
class CountWhiteWidthThreshold : public ::testing::TestWithParam<DistanceCase> {};
TEST_P(CountWhiteWidthThreshold, BlocksAtMostOnePointApartAreMerged) {
    const DistanceCase& c = GetParam();
    std::unique_ptr<CTextLine> flow(pb::Flow({TextBlock(L"a", 50, 250), TextBlock(L"b", 250 + c.d, 400)}));
    CountWhiteWidth(flow.get(), 600);
    if (c.merged) {
        ASSERT_EQ(flow->m_lstChildren.size(), 1u);
        EXPECT_EQ(pb::AllText(flow->m_lstChildren.front()), L"a b");  // one line: they lie on each other
        ExpectGaps(flow->m_vecSpaceRects, {CLayout(-10, 0, 60, 0), CLayout(400, 0, 300, 0)});
    } else {
        ASSERT_EQ(flow->m_lstChildren.size(), 2u);
        ExpectGaps(flow->m_vecSpaceRects,
                   {CLayout(-10, 0, 60, 0), CLayout(250, 0, c.d, 0), CLayout(400, 0, 300, 0)});
    }
}
// The limit itself belongs to the merging side. 250 plus 0.5, 1 or 1.5 is exact in a float, so
// "At" hits the limit without rounding.
INSTANTIATE_TEST_SUITE_P(OnePoint, CountWhiteWidthThreshold,
                         ::testing::Values(DistanceCase{"Inside", 0.5f, true}, DistanceCase{"At", 1.0f, true},
                                           DistanceCase{"Outside", 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountWhiteWidthTest, ABlockStartingWithATableIsNeverMerged) {
    for (bool tableSecond : {true, false}) {
        SCOPED_TRACE(tableSecond ? "table right" : "table left");
        // The table takes the side the text leaves free, 250.5 to 400 or 50 to 250. The edges are
        // the same in both rounds, so one expected list serves both.
        CTextLine* tableBlock = pb::Block({pb::Table(tableSecond ? CLayout(250.5f, 90, 149.5f, 40) : CLayout(50, 90, 200, 40))});
        CTextLine* textBlock = tableSecond ? TextBlock(L"a", 50, 250) : TextBlock(L"b", 250.5f, 400);
        std::unique_ptr<CTextLine> flow(pb::Flow({textBlock, tableBlock}));
        CountWhiteWidth(flow.get(), 600);
        EXPECT_EQ(flow->m_lstChildren.size(), 2u);
        ExpectGaps(flow->m_vecSpaceRects,
                   {CLayout(-10, 0, 60, 0), CLayout(250, 0, 0.5f, 0), CLayout(400, 0, 300, 0)});
    }
}

TEST(CountWhiteWidthTest, OverlapNextToATableGivesAnEmptyGapAndAFarRightEdgeNoMargin) {
    // The table keeps the blocks apart, so their overlap reaches the gap calculation: 240 - 250 =
    // -10 becomes a width of 0 at 250. The table ends at 740, beyond the limit of 700, so the
    // right margin is 0 wide as well.
    std::unique_ptr<CTextLine> flow(pb::Flow({TextBlock(L"a", 50, 250), pb::Block({pb::Table(CLayout(240, 90, 500, 40))})}));
    CountWhiteWidth(flow.get(), 600);
    ExpectGaps(flow->m_vecSpaceRects, {CLayout(-10, 0, 60, 0), CLayout(250, 0, 0, 0), CLayout(740, 0, 0, 0)});
}

TEST(CountWhiteWidthTest, TableThatIsNotTheFirstChildSurvivesTheMerge) {
    nsPDFData::CLogicTable* table = pb::Table(CLayout(260, 101, 100, 40));  // lies on the merged line
    std::unique_ptr<CTextLine> flow(
        pb::Flow({TextBlock(L"a", 50, 250), pb::Block({pb::LineOf(L"b", CLayout(250.5f, 100, 150, 12)), table})}));
    CountWhiteWidth(flow.get(), 600);
    ASSERT_EQ(flow->m_lstChildren.size(), 1u);
    const auto* block = static_cast<CTextLine*>(flow->m_lstChildren.front());
    EXPECT_EQ(pb::AllText(block), L"a b");
    // The second block starts with a line, so its table does not prevent the merge. The two lines
    // become one child and the table follows as the same object.
    ASSERT_EQ(block->m_lstChildren.size(), 2u);
    EXPECT_EQ(block->m_lstChildren.back(), table);
}

// ---- Gap lists ------------------------------------------------------------------------------

TEST(WhiteSpaceListTest, CopyMovesOwnershipAndRenewCopies) {
    std::vector<CLayout*> from{new CLayout(1, 0, 2, 0), new CLayout(5, 0, 3, 0)};
    std::vector<CLayout*> to{new CLayout(9, 9, 9, 9)};  // freed by the copy (LSan)
    const std::vector<CLayout*> moved = from;
    CopyWhiteSpace(from, to);
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(to, moved);  // the same objects: no copy, and nothing freed twice at the end (ASan)

    std::vector<CLayout*> renewed{new CLayout(7, 7, 7, 7)};
    // The target's old entry is replaced, and the new ones are separate objects, so both lists
    // need clearing at the end.
    CopyWhiteSpaceRenew(to, renewed);
    ASSERT_EQ(renewed.size(), 2u);
    EXPECT_NE(renewed[0], to[0]);
    EXPECT_PRED2(pb::SameRect, *renewed[1], *to[1]);
    EXPECT_EQ(to, moved);

    // Freeing the target before reading the source would destroy the gaps here, since both are one
    // list.
    CopyWhiteSpace(to, to);  // onto itself: nothing is freed
    EXPECT_EQ(to, moved);
    ClearWhiteSpace(to);
    ClearWhiteSpace(renewed);
    EXPECT_TRUE(to.empty());
}

TEST(WhiteSpaceListTest, MergeCommonKeepsUnclampedIntersectionsInPairOrder) {
    std::vector<CLayout*> a{new CLayout(0, 0, 50, 0), new CLayout(300, 0, 20, 0)};
    std::vector<CLayout*> b{new CLayout(40, 0, 30, 0), new CLayout(325, 0, 10, 0)};
    std::vector<CLayout*> out{new CLayout(1, 1, 1, 1)};
    // The index vectors are read in step: a[1] with b[1], then a[0] with b[0]. A result runs from
    // the larger left edge to the smaller right edge, so 325 to 320 gives -5 and 40 to 50 gives
    // 10. The entry already in out is dropped.
    MergeCommonWhiteSpace(a, b, out, 2, {1, 0}, {1, 0});
    // (300, 20) with (325, 10) do not meet: width -5 stays negative.
    ExpectGaps(out, {CLayout(325, 0, -5, 0), CLayout(40, 0, 10, 0)});
    // Indices outside the lists are skipped, and the count is bounded by the index vectors.
    MergeCommonWhiteSpace(a, b, out, 5, {0, 7, -1}, {0, 0, 0});
    // A count of 5 meets three pairs, and 7 and -1 name nothing in a, so a[0] with b[0] is what
    // remains.
    ExpectGaps(out, {CLayout(40, 0, 10, 0)});
    ClearWhiteSpace(a);
    ClearWhiteSpace(b);
    ClearWhiteSpace(out);
}

}  // namespace
