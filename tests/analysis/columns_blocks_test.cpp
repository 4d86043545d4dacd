// Block operations: merging two blocks' lines, collapsing a band cut into pieces, and rebuilding
// several bands as one flow with a block per column.

#include <gtest/gtest.h>

#include <iterator>
#include <list>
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
using Texts = std::vector<std::wstring>;

// Checks the operations that regroup lines. MergeBlock folds one block into another,
// reputBlocksInNewBlock gathers several blocks into a target from left to right,
// RemoveSingleFlowBlocks turns a band of one-line blocks into one line, and ResetBlocksForFlows
// rebuilds several bands as one flow with a block per column. Each test builds small trees, runs
// one operation, then compares the texts in order and often the rectangles. Nodes move between
// trees, so several tests also look at what the source still holds. Nth casts unchecked and needs
// a valid index of a line.
CTextLine* Nth(const std::list<CTextBase*>& list, size_t i) {
    return static_cast<CTextLine*>(*std::next(list.begin(), static_cast<std::ptrdiff_t>(i)));
}

// The texts of a block's children, one string per child, in order.
Texts ChildTexts(const CTextLine* block) {
    Texts out;
    for (const CTextBase* c : block->m_lstChildren) {
        // A table is not a CTextLine, so it must be sorted out before the cast; the marker still
        // shows its place in the order. The qualified pb::Texts is a helper function, while plain
        // Texts is the alias for the vector.
        out.push_back(c->m_type == CTextBase::emTable ? L"<table>" : pb::Texts(static_cast<const CTextLine*>(c)));
    }
    return out;
}

// The order is y, height, x, width, unlike CLayout's x, y, width, height, so that most calls can
// give just a text and a y.
CTextLine* L(const wchar_t* text, float y, float h = 12, float x = 50, float w = 100) {
    return pb::LineOf(text, CLayout(x, y, w, h));
}

// ---- MergeBlock -----------------------------------------------------------------------------

TEST(MergeBlockTest, LineLyingOnADestinationLineGivesItItsWords) {
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"first", 100), L(L"second", 120)}));
    // Spans 101-113 against 100-112 for "first": they share 11 of 12 pt, while "second" starts at
    // 120 and is not touched.
    std::unique_ptr<CTextLine> src(pb::Block({L(L"joined", 101, 12, 160, 40)}));
    MergeBlock(dst.get(), src.get());
    EXPECT_EQ(ChildTexts(dst.get()), Texts({L"first joined", L"second"}));
    // The line grows to hold both: x 50 to 200, y 100 to 113. The block still ends with "second"
    // at 132, hence its height of 32.
    EXPECT_PRED2(pb::SameRect, Nth(dst->m_lstChildren, 0)->m_layout, CLayout(50, 100, 150, 13));
    EXPECT_PRED2(pb::SameRect, dst->m_layout, CLayout(50, 100, 150, 32));
    // A join moves the words but not the line object, whereas a line that finds no partner leaves
    // the source as a whole node. Code that runs after a merge must therefore expect lines without
    // words in the source.
    ASSERT_EQ(src->m_lstChildren.size(), 1u);  // the emptied line stays in src
    EXPECT_TRUE(Nth(src->m_lstChildren, 0)->m_lstWords.empty());
}

TEST(MergeBlockTest, LinesAboveBetweenAndBelowMoveInByY) {
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"b", 100), L(L"d", 140)}));
    // The source is out of y order and none of its lines shares height with b (100-112) or d
    // (140-152), so each has to find its place by y: one before b, one between and one after d.
    std::unique_ptr<CTextLine> src(pb::Block({L(L"e", 170), L(L"a", 70), L(L"c", 120)}));
    MergeBlock(dst.get(), src.get());
    EXPECT_EQ(ChildTexts(dst.get()), Texts({L"a", L"b", L"c", L"d", L"e"}));
    EXPECT_TRUE(src->m_lstChildren.empty());
}

// A 10 pt line S against dst lines P (y 100) and Q (y 130), both 10 pt: S joins P when it overlaps
// P by more than 0.3 of the smaller height.
struct JoinCase {
    const char* name;
    // Shared height in points. The lines compared are 10 pt high, so v / 10 is the fraction
    // tested: 3.5 means 0.35.
    float v;
    Texts expected;
};
class MergeBlockThirtyPercent : public ::testing::TestWithParam<JoinCase> {};
TEST_P(MergeBlockThirtyPercent, JoinsAboveThreeTenths) {
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"P", 100, 10), L(L"Q", 130, 10)}));
    // S starts at 110 - v and P ends at 110, so they share exactly v. Q starts at 130, below the
    // end of S in these rows, and so has no part in the decision.
    std::unique_ptr<CTextLine> src(pb::Block({L(L"S", 110 - GetParam().v, 10, 200, 20)}));
    MergeBlock(dst.get(), src.get());
    EXPECT_EQ(ChildTexts(dst.get()), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(ThreeTenths, MergeBlockThirtyPercent,
                         ::testing::Values(JoinCase{"Below", 2.5f, {L"P", L"S", L"Q"}},
                                           JoinCase{"At", 3.0f, {L"P", L"S", L"Q"}},
                                           JoinCase{"Above", 3.5f, {L"P S", L"Q"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// S overlapping only Q (y 120): above 0.3 it is a candidate, but it joins only above 0.6.
class MergeBlockSixtyPercent : public ::testing::TestWithParam<JoinCase> {};
// S starts at 110 + v, at or below the end of P, and ends v into Q. For v = 5 it spans 115-125 and
// shares 5 pt with Q, which is above 0.3 but not above 0.6.
TEST_P(MergeBlockSixtyPercent, JoinsTheLaterLineAboveSixTenths) {
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"P", 100, 10), L(L"Q", 120, 10)}));
    std::unique_ptr<CTextLine> src(pb::Block({L(L"S", 110 + GetParam().v, 10, 200, 20)}));
    MergeBlock(dst.get(), src.get());
    // When S does not join, it is placed after Q although it starts higher (115 against 120).
    EXPECT_EQ(ChildTexts(dst.get()), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(SixTenths, MergeBlockSixtyPercent,
                         ::testing::Values(JoinCase{"Below", 5.0f, {L"P", L"Q", L"S"}},
                                           JoinCase{"At", 6.0f, {L"P", L"Q", L"S"}},
                                           JoinCase{"Above", 6.5f, {L"P", L"Q S"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// dst with one line L (y 100, 10 pt): the last rule alone decides.
class MergeBlockLastRule : public ::testing::TestWithParam<JoinCase> {};
// With a single destination line there is no later line to weigh against, and 0.5 is not enough
// here, although 0.35 was enough for P when Q followed. For v = 30, S spans 80-90, wholly above L,
// so v is no longer an overlap and S is placed first.
TEST_P(MergeBlockLastRule, JoinsTheOnlyLineAboveSixTenths) {
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"L", 100, 10)}));
    std::unique_ptr<CTextLine> src(pb::Block({L(L"S", 110 - GetParam().v, 10, 200, 20)}));
    MergeBlock(dst.get(), src.get());
    EXPECT_EQ(ChildTexts(dst.get()), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(SixTenths, MergeBlockLastRule,
                         ::testing::Values(JoinCase{"Below", 5.0f, {L"L", L"S"}}, JoinCase{"At", 6.0f, {L"L", L"S"}},
                                           JoinCase{"Above", 6.5f, {L"L S"}}, JoinCase{"WhollyAbove", 30.0f, {L"S", L"L"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeBlockTest, TableOfTheSourceAlwaysMovesInByY) {
    nsPDFData::CLogicTable* table = pb::Table(CLayout(50, 101, 300, 30));  // lies on dst's first line
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"first", 100), L(L"second", 150)}));
    std::unique_ptr<CTextLine> src(pb::Block({L(L"x", 60), table}));
    MergeBlock(dst.get(), src.get());
    // The table shares 11 pt with "first", which would be enough to join if it were a line. It
    // stays a child of its own and starts 1 pt lower, so it comes right after that line.
    EXPECT_EQ(ChildTexts(dst.get()), Texts({L"x", L"first", L"<table>", L"second"}));
    EXPECT_TRUE(src->m_lstChildren.empty());
}

TEST(MergeBlockTest, LineLyingOnATableKeepsItsOwnPlace) {
    // A table has no words to receive: the line must not vanish into it.
    std::unique_ptr<CTextLine> dst(pb::Block({pb::Table(CLayout(50, 100, 300, 30)), L(L"after", 140)}));
    // The line spans 105-115, wholly within the table's 100-130, so the shared fraction is 1.0,
    // the strongest case for a join. It still has to remain a separate child.
    std::unique_ptr<CTextLine> src(pb::Block({L(L"on table", 105, 10)}));
    MergeBlock(dst.get(), src.get());
    EXPECT_EQ(ChildTexts(dst.get()), Texts({L"<table>", L"on table", L"after"}));
}

TEST(MergeBlockTest, EmptyDestinationReceivesEverything) {
    std::unique_ptr<CTextLine> dst(pb::Block({}));
    std::unique_ptr<CTextLine> src(pb::Block({L(L"b", 120), L(L"a", 100)}));
    MergeBlock(dst.get(), src.get());
    // The source order was b, a: lines moved into an empty block are put in y order too.
    EXPECT_EQ(ChildTexts(dst.get()), Texts({L"a", L"b"}));
    // The rectangle is that of the received lines alone, from y 100 to 132; whatever the empty
    // block had before does not widen it.
    EXPECT_PRED2(pb::SameRect, dst->m_layout, CLayout(50, 100, 100, 32));
    EXPECT_TRUE(src->m_lstChildren.empty());
}

TEST(MergeBlockTest, EmptySourceChangesNothing) {
    std::unique_ptr<CTextLine> dst(pb::Block({L(L"b", 120), L(L"a", 100)}));
    // A copy taken before the call, because a reference would follow the change it is meant to
    // detect.
    const CLayout before = dst->m_layout;
    std::unique_ptr<CTextLine> src(pb::Block({}));
    MergeBlock(dst.get(), src.get());
    // Nothing to merge means nothing is touched, so a caller cannot use an empty source as a way
    // to get the destination sorted.
    EXPECT_EQ(ChildTexts(dst.get()), Texts({L"b", L"a"}));  // not even sorted
    EXPECT_PRED2(pb::SameRect, dst->m_layout, before);
}

// ---- reputBlocksInNewBlock ------------------------------------------------------------------

TEST(ReputBlocksInNewBlockTest, FirstBlockMovesTheOthersMerge) {
    std::unique_ptr<CTextLine> right(pb::Block({L(L"r1", 100, 12, 200, 50)}));
    std::unique_ptr<CTextLine> left(pb::Block({L(L"l1", 100, 12, 50, 50), L(L"l2", 120, 12, 50, 50)}));
    std::unique_ptr<CTextLine> target(pb::Block({}));
    // A named vector is needed because the call reorders it in place, as the check on
    // blocks.front() shows.
    std::vector<CTextLine*> blocks{right.get(), left.get()};
    reputBlocksInNewBlock(blocks, target.get());
    EXPECT_EQ(blocks.front(), left.get());  // sorted by x
    // l1 and r1 have the same y and height, so they become one line, with the left block's words
    // first because that block was taken first.
    EXPECT_EQ(ChildTexts(target.get()), Texts({L"l1 r1", L"l2"}));
    EXPECT_TRUE(left->m_lstChildren.empty());
}

// Every merge after the first recomputes only the lines it touched; the outcome must be what
// recomputing the whole target gives: each line's words in x order and every rectangle current.
TEST(ReputBlocksInNewBlockTest, LaterMergesLeaveTheTargetAsAFullRecomputeWould) {
    using pb::Word;
    // Taken in x order (10, 60, 110, 300), the blocks exercise different paths: q1 joins the first
    // line, the line of r1 and r2 moves in between, r3 joins p3, and the last block joins the
    // first line again and brings a table.
    std::unique_ptr<CTextLine> first(pb::Block({pb::Line({Word(L"p1", CLayout(10, 100, 40, 12))}),
                                                pb::Line({Word(L"p3", CLayout(10, 140, 40, 12))})}));
    std::unique_ptr<CTextLine> second(pb::Block({pb::Line({Word(L"q1", CLayout(60, 101, 40, 12))})}));
    // Words out of x order in a line that moves in between, and in one that joins the first line.
    std::unique_ptr<CTextLine> third(pb::Block({pb::Line({Word(L"r2", CLayout(150, 120, 30, 12)),
                                                          Word(L"r1", CLayout(110, 120, 30, 12))}),
                                                pb::Line({Word(L"r3", CLayout(110, 141, 30, 14))})}));
    std::unique_ptr<CTextLine> fourth(pb::Block({pb::Line({Word(L"s2", CLayout(400, 99, 40, 15)),
                                                           Word(L"s1", CLayout(300, 100, 40, 12))}),
                                                 pb::Table(CLayout(300, 200, 100, 50))}));
    std::unique_ptr<CTextLine> target(pb::Block({}));
    // Listed out of x order on purpose; the expected result depends on the blocks being sorted
    // before the first one moves.
    std::vector<CTextLine*> blocks{fourth.get(), second.get(), first.get(), third.get()};
    reputBlocksInNewBlock(blocks, target.get());
    EXPECT_EQ(ChildTexts(target.get()), Texts({L"p1 q1 s1 s2", L"r1 r2", L"p3 r3", L"<table>"}));

    // Copies by value, because CombineSubRect writes its results into the same objects. Index 0 is
    // the target itself, so child i is found at i + 1 below.
    std::vector<CLayout> rects{target->m_layout};
    for (const CTextBase* child : target->m_lstChildren) rects.push_back(child->m_layout);
    // The full recompute serves as the reference. A rectangle left stale or words left unsorted by
    // the step-by-step merges would show up as a difference between before and after.
    nsPageGeometry::CombineSubRect(target.get());
    EXPECT_EQ(ChildTexts(target.get()), Texts({L"p1 q1 s1 s2", L"r1 r2", L"p3 r3", L"<table>"}));
    EXPECT_PRED2(pb::SameRect, rects[0], target->m_layout);
    for (size_t i = 0; i < target->m_lstChildren.size(); ++i) {
        EXPECT_PRED2(pb::SameRect, rects[i + 1], Nth(target->m_lstChildren, i)->m_layout) << i;
    }
    // Absolute numbers as well, since the comparison alone would pass if both ways were wrong
    // alike. x runs from p1 at 10 to the end of s2 at 440; s2 also sets the top at 99 and the
    // bottom at 114.
    EXPECT_PRED2(pb::SameRect, Nth(target->m_lstChildren, 0)->m_layout, CLayout(10, 99, 430, 15));
}

// ---- RemoveSingleFlowBlocks -----------------------------------------------------------------

TEST(RemoveSingleFlowBlocksTest, LineCutIntoPiecesBecomesOneLine) {
    // The middle piece sits 1 pt lower, so the three need not share exactly the same y. The union
    // is x 10 to 240 and y 100 to 113, which gives 230 by 13.
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({L(L"a", 100, 12, 10, 40)}), pb::Block({L(L"b", 101, 12, 100, 40)}),
                                              pb::Block({L(L"c", 100, 12, 200, 40)})}));
    RemoveSingleFlowBlocks(flow.get());
    ASSERT_EQ(flow->m_lstChildren.size(), 1u);
    const CTextLine* block = Nth(flow->m_lstChildren, 0);
    EXPECT_EQ(ChildTexts(block), Texts({L"a b c"}));
    EXPECT_PRED2(pb::SameRect, block->m_layout, CLayout(10, 100, 230, 13));
    // With one line in the block, line and block must have the same rectangle.
    EXPECT_PRED2(pb::SameRect, Nth(block->m_lstChildren, 0)->m_layout, CLayout(10, 100, 230, 13));
}

TEST(RemoveSingleFlowBlocksTest, UnchangedUnlessEveryBlockIsOneLine) {
    struct Case {
        const char* name;
        CTextLine* flow;
    };
    // Each row breaks one condition: collapsing would run b and c together although they are
    // separate lines, a table has no words to give, and a single block has nothing to be joined
    // with.
    const Case cases[] = {
        {"a block of two lines", pb::Flow({pb::Block({L(L"a", 100)}), pb::Block({L(L"b", 100, 12, 200), L(L"c", 115, 12, 200)})})},
        {"a table", pb::Flow({pb::Block({L(L"a", 100)}), pb::Block({pb::Table(CLayout(200, 100, 50, 50))})})},
        {"one block", pb::Flow({pb::Block({L(L"a", 100)})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table of cases holds raw pointers to flows built up front, so each round takes over
        // its own. A row skipped by an early exit would leave its flow without an owner.
        std::unique_ptr<CTextLine> flow(c.flow);
        const size_t before = flow->m_lstChildren.size();
        RemoveSingleFlowBlocks(flow.get());
        EXPECT_EQ(flow->m_lstChildren.size(), before);
    }
}

// ---- ResetBlocksForFlows --------------------------------------------------------------------

struct Gaps {
    // Held as heap pointers because the tested functions take a vector of CLayout pointers. The
    // constructor copies the given rectangles, and the destructor passes the copies to
    // ClearWhiteSpace.
    std::vector<CLayout*> v;
    explicit Gaps(std::vector<CLayout> rects) {
        for (const CLayout& r : rects) v.push_back(new CLayout(r));
    }
    ~Gaps() { ClearWhiteSpace(v); }
};

CTextLine* TwoColumnBand(float y, const wchar_t* left, const wchar_t* right) {
    return pb::Flow({pb::Block({L(left, y, 12, 50, 200)}), pb::Block({L(right, y, 12, 300, 250)})});
}

TEST(ResetBlocksForFlowsTest, TwoBandsOfTwoColumnsBecomeOneFlowWithABlockPerColumn) {
    std::list<CTextBase*> texts{TwoColumnBand(100, L"l1", L"r1"), TwoColumnBand(115, L"l2", L"r2"),
                                pb::CapturedFlow({pb::Word(L"after", CLayout(50, 200, 100, 12))})};
    // Kept to compare by address later: an element past the end of the range must stay the same
    // object, not an equal one.
    CTextBase* untouched = texts.back();
    // The middles of the gaps are 20, 275 and 625, so three gaps give two columns, and the blocks
    // at 50-250 and 300-550 fall cleanly into one each.
    Gaps gaps({CLayout(-10, 0, 60, 0), CLayout(250, 0, 50, 0), CLayout(550, 0, 150, 0)});
    // The range is half-open: the first two bands are rebuilt and the third element is left out.
    ResetBlocksForFlows(texts.begin(), std::next(texts.begin(), 2), gaps.v);
    // The function gets iterators but not the list, so it cannot erase. The new flow takes the
    // first position and the used-up one becomes null, which must be erased before the list is
    // walked again.
    EXPECT_EQ(*std::next(texts.begin()), nullptr);  // for the caller to erase
    texts.erase(std::next(texts.begin()));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.back(), untouched);
    const CTextLine* flow = static_cast<CTextLine*>(texts.front());
    EXPECT_EQ(flow->m_type, CTextBase::emFlow);
    ASSERT_EQ(flow->m_lstChildren.size(), 2u);
    EXPECT_EQ(ChildTexts(Nth(flow->m_lstChildren, 0)), Texts({L"l1", L"l2"}));
    EXPECT_EQ(ChildTexts(Nth(flow->m_lstChildren, 1)), Texts({L"r1", L"r2"}));
    // The union of both columns: x 50 to 550, y 100 to 127.
    EXPECT_PRED2(pb::SameRect, flow->m_layout, CLayout(50, 100, 500, 27));
    for (CTextBase* e : texts) delete e;
}

TEST(ResetBlocksForFlowsTest, BlockInNoColumnGivesItsLinesToTheNearestColumn) {
    // The middle gap has no width (matched gaps that only touched): a block across x 250 lies in
    // neither column, whose bounds are 20-252 and 250-627.
    std::list<CTextBase*> texts{
        TwoColumnBand(100, L"l1", L"r1"),
        pb::Flow({pb::Block({L(L"across", 115, 12, 240, 20)}), pb::Block({L(L"r2", 115, 12, 300, 250)})})};
    // The middles are 20, 250 and 625. The block spans 240-260: it ends beyond 252, so it is not
    // in the left column, and starts before 250, so it is not in the right one. Without a fallback
    // its line would be missing from the result.
    Gaps gaps({CLayout(-10, 0, 60, 0), CLayout(250, 0, 0, 0), CLayout(550, 0, 150, 0)});
    ResetBlocksForFlows(texts.begin(), texts.end(), gaps.v);
    texts.erase(std::next(texts.begin()));
    const CTextLine* flow = static_cast<CTextLine*>(texts.front());
    ASSERT_EQ(flow->m_lstChildren.size(), 2u);
    // The centres 135 and 437.5 lie halfway between neighbouring gap middles. The distances from
    // 250 are 115 and 187.5, so the left column gets the line, below l1 by y.
    EXPECT_EQ(ChildTexts(Nth(flow->m_lstChildren, 0)), Texts({L"l1", L"across"}));  // centre 250: nearer 135 than 437.5
    EXPECT_EQ(ChildTexts(Nth(flow->m_lstChildren, 1)), Texts({L"r1", L"r2"}));
    for (CTextBase* e : texts) delete e;
}

TEST(ResetBlocksForFlowsTest, FewerThanTwoGapsPutEverythingIntoOneBlock) {
    std::list<CTextBase*> texts{TwoColumnBand(100, L"l1", L"r1"), TwoColumnBand(115, L"l2", L"r2")};
    // One gap bounds no column, so there is nothing to sort the blocks into.
    Gaps gaps({CLayout(-10, 0, 60, 0)});
    ResetBlocksForFlows(texts.begin(), texts.end(), gaps.v);
    texts.erase(std::next(texts.begin()));
    const CTextLine* flow = static_cast<CTextLine*>(texts.front());
    ASSERT_EQ(flow->m_lstChildren.size(), 1u);
    // Pieces at the same y join into one line across the former columns, while the rows at 100 and
    // 115 stay apart because the first ends at 112.
    EXPECT_EQ(ChildTexts(Nth(flow->m_lstChildren, 0)), Texts({L"l1 r1", L"l2 r2"}));
    for (CTextBase* e : texts) delete e;
}

}  // namespace
