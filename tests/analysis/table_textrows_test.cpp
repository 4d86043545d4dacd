// Rows and cell groups of a table area's text: bands, groups, horizontal gaps and the row split.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Analysis/Geometry.h"
#include "Analysis/Table/TextRows.h"
#include "tests/analysis/page_builder.h"

namespace {

using namespace nsAnalysis;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using pb::LineOf;

// The list owns what it holds, as the table passes' area text list does.
struct TextList {
    TextList() = default;
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;
    std::list<CTextBase*> items;
    ~TextList() {
        for (CTextBase* e : items) delete e;
    }
};

CTextLine* Nth(const std::list<CTextBase*>& list, size_t i) {
    return static_cast<CTextLine*>(*std::next(list.begin(), static_cast<std::ptrdiff_t>(i)));
}

// Block texts of a band: one string per block, its lines' texts joined by " / ".
std::vector<std::wstring> Groups(const CTextLine* band) {
    std::vector<std::wstring> out;
    for (const CTextBase* b : band->m_lstChildren) {
        std::wstring s;
        for (const CTextBase* l : static_cast<const CTextLine*>(b)->m_lstChildren) {
            if (!s.empty()) s += L" / ";
            s += pb::Texts(static_cast<const CTextLine*>(l));
        }
        out.push_back(s);
    }
    return out;
}

std::vector<std::vector<std::wstring>> Rows(const std::list<CTextBase*>& list) {
    std::vector<std::vector<std::wstring>> out;
    for (const CTextBase* e : list) out.push_back(Groups(static_cast<const CTextLine*>(e)));
    return out;
}

// Detaches every word from a builder tree, so deleting the tree frees only its nodes.
void DetachWords(CTextLine* node) {
    node->m_lstWords.clear();
    for (CTextBase* c : node->m_lstChildren) DetachWords(static_cast<CTextLine*>(c));
}

// Copies whose line copies own the words (nothing else keeps them in these small tests).
void OwnWords(CTextLine* node) {
    if (!node->m_lstWords.empty()) static_cast<CTextLineCopy*>(node)->m_bOwnsWords = true;
    for (CTextBase* c : node->m_lstChildren) OwnWords(static_cast<CTextLine*>(c));
}

// A copy of a builder tree, as the table passes hold the area text; the builder tree is freed.
CTextLineCopy* Own(CTextLine* built) {
    auto* copy = new CTextLineCopy(built);
    DetachWords(built);
    delete built;
    OwnWords(copy);
    return copy;
}

// A band of blocks of lines; its rectangle is the union of theirs.
CTextLineCopy* Band(std::initializer_list<CTextLine*> blocks) { return Own(pb::Flow(blocks)); }

// ---- CombineBlockDistancesHori ----------------------------------------------------------------

TEST(CombineBlockDistancesHoriTest, KeepsPositiveIntersectionsInAMajorOrder) {
    std::vector<CLayout> a{CLayout(0, 10, 0, 10), CLayout(0, 40, 0, 10)};
    const std::vector<CLayout> b{CLayout(0, 15, 0, 30), CLayout(0, 5, 0, 7), CLayout(0, 20, 0, 5)};
    CombineBlockDistancesHori(a, b);
    // (10,20)x(15,45) -> 15..20; x(5,12) -> 10..12; x(20,25) touches -> dropped; (40,50)x(15,45) -> 40..45.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_PRED2(pb::SameRect, a[0], CLayout(0, 15, 0, 5));
    EXPECT_PRED2(pb::SameRect, a[1], CLayout(0, 10, 0, 2));
    EXPECT_PRED2(pb::SameRect, a[2], CLayout(0, 40, 0, 5));

    CombineBlockDistancesHori(a, {});
    EXPECT_TRUE(a.empty());
}

// ---- DivideTextFlow / DivideTextBlock ------------------------------------------------------

struct FlowCase {
    const char* name;
    float secondY;  // second line 10 high; the first spans 100-110
    size_t bands;
};

class DivideTextFlowOverlap : public ::testing::TestWithParam<FlowCase> {};

TEST_P(DivideTextFlowOverlap, JoinsOnlyPositiveVerticalIntersection) {
    const FlowCase& c = GetParam();
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"a", CLayout(10, 100, 50, 10), 1)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"b", CLayout(100, c.secondY, 50, 10), 2)}));
    TextList list;
    for (CTextBase* e : page->m_lstTexts) list.items.push_back(new CTextLineCopy(static_cast<CTextLine*>(e)));
    DivideTextFlow(list.items);
    EXPECT_EQ(list.items.size(), c.bands);
}

INSTANTIATE_TEST_SUITE_P(Threshold, DivideTextFlowOverlap,
                         ::testing::Values(FlowCase{"Apart", 110.5f, 2}, FlowCase{"Touching", 110.0f, 2},
                                           FlowCase{"Overlapping", 109.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DivideTextFlowTest, SortsByYAndGrowsABandThroughAChain) {
    auto page = pb::MakePage();
    // Given out of order; "c" overlaps only "b", which overlaps "a": one band. "d" stands apart.
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"d", CLayout(10, 200, 50, 10), 4)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"c", CLayout(300, 115, 50, 10), 3)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"a", CLayout(10, 100, 50, 10), 1)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"b", CLayout(150, 108, 50, 10), 2)}));
    TextList list;
    for (CTextBase* e : page->m_lstTexts) list.items.push_back(new CTextLineCopy(static_cast<CTextLine*>(e)));
    DivideTextFlow(list.items);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{{L"a", L"b", L"c"}, {L"d"}}));
    EXPECT_PRED2(pb::SameRect, Nth(list.items, 0)->m_layout, CLayout(10, 100, 340, 25));
}

TEST(DivideTextBlockTest, JoinsHorizontallyOverlappingGroupsAndOrdersLinesByY) {
    // Blocks in no order: "b2" (x 40-90) overlaps "b1" (x 10-50); "c" touches "b2" at x 90 and stays apart.
    TextList list;
    list.items.push_back(Band({pb::Block({LineOf(L"c", CLayout(90, 100, 40, 10), 5)}),
                               pb::Block({LineOf(L"b2", CLayout(40, 100, 50, 10), 2)}),
                               pb::Block({LineOf(L"b1", CLayout(10, 115, 40, 10), 1)})}));
    DivideTextBlock(list.items);
    CTextLine* band = Nth(list.items, 0);
    EXPECT_EQ(Groups(band), (std::vector<std::wstring>{L"b2 / b1", L"c"}));
    EXPECT_PRED2(pb::SameRect, static_cast<CTextLine*>(band->m_lstChildren.front())->m_layout,
                 CLayout(10, 100, 80, 25));
    EXPECT_PRED2(pb::SameRect, band->m_layout, CLayout(10, 100, 120, 25));
}

// ---- Horizontal gaps of a group --------------------------------------------------------------

// Upper line 100-110; the lower one 10 high at lowerY. Both carry measured heights, so the overlap
// rule compares 0.8 * (2 * measured) with the extent lower bottom - 100.
struct GapCase {
    const char* name;
    float lowerY;
    float measured;
    bool gap;
    float gapY;
    float gapH;
};

class BlockGapTable : public ::testing::TestWithParam<GapCase> {};

TEST_P(BlockGapTable, GapBetweenTwoLines) {
    const GapCase& c = GetParam();
    CTextLine* block = pb::Block({pb::Line({pb::MeasuredWord(L"u", CLayout(10, 100, 40, 10), c.measured, 1)}),
                                  pb::Line({pb::MeasuredWord(L"l", CLayout(10, c.lowerY, 40, 10), c.measured, 7)})});
    CTextLine* band = pb::Flow({block});  // band = union, so neither a top nor a bottom gap
    std::vector<CLayout> gaps;
    CollectBlockDistancesHori(band, block, false, &pb::FakeMeasure::Measure, gaps);
    if (!c.gap) {
        EXPECT_TRUE(gaps.empty());
    } else {
        ASSERT_EQ(gaps.size(), 1u);
        EXPECT_PRED2(pb::SameRect, gaps[0], CLayout(0, c.gapY, 0, c.gapH));
    }
    delete band;
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, BlockGapTable,
    ::testing::Values(
        // overlap < -2: the whole gap; from -2 up to 0: a 2.0 band centred in the gap
        GapCase{"Gap2_5Whole", 112.5f, 10, true, 110.0f, 2.5f},
        GapCase{"Gap2Centred", 112.0f, 10, true, 110.0f, 2.0f},
        GapCase{"Gap1Centred", 111.0f, 10, true, 109.5f, 2.0f},
        // touching (overlap 0): extent 20 against 0.8 * (2 * measured)
        GapCase{"TouchingTallerThanExtent", 110.0f, 12.6f, false, 0, 0},
        GapCase{"TouchingAtExtent", 110.0f, 12.5f, false, 0, 0},
        GapCase{"TouchingBelowExtent", 110.0f, 12.4f, true, 109.0f, 2.0f},
        // overlap 2: extent 18; the band is centred in the overlap 108-110
        GapCase{"OverlapAtExtent", 108.0f, 11.25f, false, 0, 0},
        GapCase{"OverlapBelowExtent", 108.0f, 11.0f, true, 108.0f, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// One line in a band spanning 100-150: top gap only when the line starts more than 4 below the top,
// bottom gap only when it ends more than 4 above the bottom.
struct EdgeCase {
    const char* name;
    float lineY;
    float lineH;
    std::vector<CLayout> gaps;
};

class BlockEdgeGapTable : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BlockEdgeGapTable, TopAndBottomMargins) {
    const EdgeCase& c = GetParam();
    CTextLine* block = pb::Block({LineOf(L"x", CLayout(10, c.lineY, 40, c.lineH), 1)});
    CTextLine* band = pb::Flow({block});
    band->m_layout = CLayout(10, 100, 40, 50);
    std::vector<CLayout> gaps;
    CollectBlockDistancesHori(band, block, true, &pb::FakeMeasure::Measure, gaps);
    ASSERT_EQ(gaps.size(), c.gaps.size());
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_PRED2(pb::SameRect, gaps[i], c.gaps[i]);
    delete band;
}

INSTANTIATE_TEST_SUITE_P(Margins, BlockEdgeGapTable,
                         ::testing::Values(EdgeCase{"TopInside", 103.5f, 42.5f, {}},
                                           EdgeCase{"TopAt", 104.0f, 42.0f, {}},
                                           EdgeCase{"TopBeyond", 104.5f, 41.5f, {CLayout(0, 104, 0, 0.5f)}},
                                           EdgeCase{"BottomAt", 100.0f, 46.0f, {}},
                                           EdgeCase{"BottomBeyond", 100.0f, 45.5f, {CLayout(0, 145.5f, 0, 0.5f)}},
                                           EdgeCase{"Both", 110.0f, 10.0f,
                                                    {CLayout(0, 104, 0, 6), CLayout(0, 120, 0, 26)}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Row split -----------------------------------------------------------------------------

// Two groups of two lines each, 100-110 and 114-124; the left group's text runs on (seq 1 -> 2).
CTextLineCopy* RunningOnBand() {
    return Band({pb::Block({LineOf(L"a1", CLayout(10, 100, 80, 10), 1),
                                          LineOf(L"a2", CLayout(10, 114, 80, 10), 2)}),
                               pb::Block({LineOf(L"b1", CLayout(200, 100, 80, 10), 10),
                                          LineOf(L"b2", CLayout(200, 114, 80, 10), 20)})});
}

TEST(ReDivideTextFlowTest, ByDataKeepsRunningOnTextInOneRow) {
    TextList list;
    list.items.push_back(RunningOnBand());
    CTextBase* before = list.items.front();
    ReDivideTextFlowByDataStruct(list.items, &pb::FakeMeasure::Measure);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items.front(), before);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{{L"a1 / a2", L"b1 / b2"}}));
}

TEST(ReDivideTextFlowTest, MinimumDivideSplitsRunningOnTextWhenEveryGroupHasTheGap) {
    TextList list;
    list.items.push_back(RunningOnBand());
    ReDivideTextFlowMinimunDivide(list.items, &pb::FakeMeasure::Measure);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{{L"a1", L"b1"}, {L"a2", L"b2"}}));
    CTextLine* row = Nth(list.items, 0);
    EXPECT_PRED2(pb::SameRect, row->m_layout, CLayout(10, 100, 270, 10));
    EXPECT_PRED2(pb::SameRect, Nth(list.items, 1)->m_layout, CLayout(10, 114, 270, 10));
    // New rows and groups are word-sharing copies of the right levels.
    auto* copy = dynamic_cast<CTextLineCopy*>(row);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_type, CTextBase::emFlow);
    EXPECT_FALSE(copy->m_bOwnsWords);
    auto* group = dynamic_cast<CTextLineCopy*>(row->m_lstChildren.front());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_type, CTextBase::emBlock);
    EXPECT_FALSE(group->m_bOwnsWords);
}

struct NoSplitCase {
    const char* name;
    std::vector<std::vector<std::pair<float, float>>> groups;  // per group: lines (y, height), x by group
};

class ReDivideNoSplit : public ::testing::TestWithParam<NoSplitCase> {};

TEST_P(ReDivideNoSplit, BandStaysOneRow) {
    TextList list;
    auto* band = new CTextLineCopy(nullptr);
    band->m_type = CTextBase::emFlow;
    float x = 10;
    for (const auto& lines : GetParam().groups) {
        auto* block = new CTextLineCopy(nullptr);
        block->m_type = CTextBase::emBlock;
        for (const auto& [y, h] : lines) {
            auto* line = new CTextLineCopy(nullptr);  // line copies without words: no sequence run-on
            line->m_layout = CLayout(x, y, 50, h);
            block->m_lstChildren.push_back(line);
        }
        band->m_lstChildren.push_back(block);
        x += 100;
    }
    CombineSubRect(band);
    list.items.push_back(band);
    for (bool byData : {true, false}) {
        if (byData) {
            ReDivideTextFlowByDataStruct(list.items, &pb::FakeMeasure::Measure);
        } else {
            ReDivideTextFlowMinimunDivide(list.items, &pb::FakeMeasure::Measure);
        }
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_EQ(list.items.front(), band);
        EXPECT_EQ(band->m_lstChildren.size(), GetParam().groups.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReDivideNoSplit,
    ::testing::Values(
        // One group, lines far apart: a single cell group is never split.
        NoSplitCase{"SingleGroup", {{{100, 10}, {200, 10}}}},
        // The right group is one tall line: it has no gap at all.
        NoSplitCase{"GroupWithoutGap", {{{100, 10}, {130, 10}}, {{100, 40}}}},
        // Both have gaps, at different heights.
        NoSplitCase{"GapsDoNotMeet", {{{100, 10}, {130, 30}}, {{100, 40}, {150, 10}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReDivideTextFlowTest, GroupWithNothingAboveASplitGivesNoGroupThere) {
    // The right group starts lower: its top gap (104-120) meets the left group's gap 110-120.
    TextList list;
    list.items.push_back(Band({pb::Block({LineOf(L"a1", CLayout(10, 100, 80, 10), 1),
                                          LineOf(L"a2", CLayout(10, 120, 80, 10), 5)}),
                               pb::Block({LineOf(L"b2", CLayout(200, 120, 80, 10), 6)})}));
    ReDivideTextFlowByDataStruct(list.items, &pb::FakeMeasure::Measure);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{{L"a1"}, {L"a2", L"b2"}}));
}

TEST(ReDivideTextFlowTest, OrderIsPerBandRowsThenRemainderAndEmptyBandsGo) {
    TextList list;
    // Band 1: three rows in both groups. Band 2: one group, unchanged. Band 3: no blocks.
    list.items.push_back(Band({pb::Block({LineOf(L"a1", CLayout(10, 100, 80, 10), 1),
                                          LineOf(L"a2", CLayout(10, 120, 80, 10), 5),
                                          LineOf(L"a3", CLayout(10, 140, 80, 10), 9)}),
                               pb::Block({LineOf(L"b1", CLayout(200, 100, 80, 10), 2),
                                          LineOf(L"b2", CLayout(200, 120, 80, 10), 6),
                                          LineOf(L"b3", CLayout(200, 140, 80, 10), 10)})}));
    list.items.push_back(Band({pb::Block({LineOf(L"c1", CLayout(10, 300, 80, 10), 20),
                                          LineOf(L"c2", CLayout(10, 330, 80, 10), 30)})}));
    auto* empty = new CTextLineCopy(nullptr);
    empty->m_type = CTextBase::emFlow;
    list.items.insert(std::next(list.items.begin()), empty);
    CTextBase* first = list.items.front();

    ReDivideTextFlowByDataStruct(list.items, &pb::FakeMeasure::Measure);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{
                                    {L"a1", L"b1"}, {L"a2", L"b2"}, {L"a3", L"b3"}, {L"c1 / c2"}}));
    EXPECT_EQ(Nth(list.items, 2), first);  // the remainder is the original band, last of its rows
    EXPECT_PRED2(pb::SameRect, Nth(list.items, 2)->m_layout, CLayout(10, 140, 270, 10));
}

TEST(ReDivideTextFlowTest, BandWhoseLinesAllMoveUpIsRemoved) {
    // Left: "in" (130-136) lies inside "tall" (100-140); their overlap band is 134-136, split 135, below
    // both middles. Right: "r" with a bottom gap 110-136. Every line goes into the first row.
    TextList list;
    list.items.push_back(
        Band({pb::Block({pb::Line({pb::MeasuredWord(L"tall", CLayout(10, 100, 80, 40), 5, 1)}),
                         pb::Line({pb::MeasuredWord(L"in", CLayout(10, 130, 80, 6), 5, 9)})}),
              pb::Block({LineOf(L"r", CLayout(200, 100, 80, 10), 3)})}));
    ReDivideTextFlowMinimunDivide(list.items, &pb::FakeMeasure::Measure);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{{L"tall / in", L"r"}}));
}

TEST(ReDivideTextFlowTest, LineWhoseMiddleIsOnTheSplitStaysBelow) {
    // As above, but "in" spans 130-140: the split 135 is exactly its middle, so it is not above it.
    TextList list;
    list.items.push_back(
        Band({pb::Block({pb::Line({pb::MeasuredWord(L"tall", CLayout(10, 100, 80, 40), 5, 1)}),
                         pb::Line({pb::MeasuredWord(L"in", CLayout(10, 130, 80, 10), 5, 9)})}),
              pb::Block({LineOf(L"r", CLayout(200, 100, 80, 10), 3)})}));
    ReDivideTextFlowMinimunDivide(list.items, &pb::FakeMeasure::Measure);
    EXPECT_EQ(Rows(list.items), (std::vector<std::vector<std::wstring>>{{L"tall", L"r"}, {L"in"}}));
}

TEST(ReDivideTextFlowTest, ElementsOutsideTheShapeKeepTheirText) {
    TextList list;
    // A bare line at the top level beside a flow, and a flow holding a bare line next to a block: no
    // step absorbs, splits or drops them.
    list.items.push_back(Own(LineOf(L"bare", CLayout(10, 200, 40, 10), 1)));
    CTextLine* odd = Band({pb::Block({LineOf(L"a1", CLayout(10, 200, 40, 10), 2),
                                      LineOf(L"a2", CLayout(10, 230, 40, 10), 5)})});
    odd->m_lstChildren.push_back(Own(LineOf(L"loose", CLayout(200, 200, 40, 10), 3)));
    list.items.push_back(odd);
    DivideTextFlow(list.items);
    DivideTextBlock(list.items);
    ReDivideTextFlowMinimunDivide(list.items, &pb::FakeMeasure::Measure);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(pb::AllText(Nth(list.items, 0)), L"bare");
    EXPECT_EQ(Nth(list.items, 1), odd);
    EXPECT_EQ(pb::AllText(odd), L"a1 a2 loose");
}

// ---- Whole reshaping on random areas: no text lost, nothing freed twice -------------------------

TEST(TextRowsProperty, RandomAreasKeepEveryLineOnceInWellFormedRows) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(0.0f, 300.0f);
    std::uniform_real_distribution<float> size(3.0f, 30.0f);
    std::uniform_int_distribution<int> count(0, 25);
    size_t bandsBefore = 0;
    size_t rowsAfter = 0;
    for (int round = 0; round < 200; ++round) {
        auto page = pb::MakePage();
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            const float h = size(rng);
            page->m_lstTexts.push_back(pb::CapturedFlow(
                {pb::MeasuredWord(L"w" + std::to_wstring(i), CLayout(pos(rng), pos(rng), size(rng) * 3, h),
                                  h * (round % 2 == 0 ? 1.0f : 0.5f), i + 1)}));
        }
        std::vector<const CTextBase*> expected = pb::PageWords(page.get());
        TextList list;
        for (CTextBase* e : page->m_lstTexts) list.items.push_back(new CTextLineCopy(static_cast<CTextLine*>(e)));
        DivideTextFlow(list.items);
        DivideTextBlock(list.items);
        bandsBefore += list.items.size();
        if (round % 2 == 0) {
            ReDivideTextFlowByDataStruct(list.items, page->m_pfnGetStringWidth);
        } else {
            ReDivideTextFlowMinimunDivide(list.items, page->m_pfnGetStringWidth);
        }
        rowsAfter += list.items.size();
        std::vector<const CTextBase*> got;
        for (CTextBase* e : list.items) {
            auto* band = static_cast<CTextLine*>(e);
            ASSERT_EQ(band->m_type, CTextBase::emFlow);
            ASSERT_FALSE(band->m_lstChildren.empty());
            for (CTextBase* b : band->m_lstChildren) {
                ASSERT_EQ(b->m_type, CTextBase::emBlock);
                ASSERT_FALSE(static_cast<CTextLine*>(b)->m_lstChildren.empty());
            }
            pb::CollectWords(e, got);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << "round " << round;
    }
    EXPECT_GT(rowsAfter, bandsBefore);  // the random areas did exercise the split
}

}  // namespace
