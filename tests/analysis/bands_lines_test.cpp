// Lines inside blocks: floating out tables and much taller lines, joining lines drawn on top of each
// other, and re-laying runs of touching lines.

#include <gtest/gtest.h>

#include <cmath>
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
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using pb::MeasuredWord;
using pb::Word;

CTextLine* Nth(const std::list<CTextBase*>& list, size_t i) {
    return static_cast<CTextLine*>(*std::next(list.begin(), static_cast<std::ptrdiff_t>(i)));
}

// A page with one band holding one block of the given children; returns the block.
CTextLine* OneBlockPage(CTextPage* page, std::initializer_list<CTextLine*> children) {
    CTextLine* block = pb::Block(children);
    page->m_lstTexts.push_back(pb::Flow({block}));
    return block;
}

// A line of one word with the given rectangle whose measured height is cached.
CTextLine* MLine(const std::wstring& text, const CLayout& rect, float measured) {
    return pb::Line({MeasuredWord(text, rect, measured)});
}

// ---- Phase 1: overlapping children ----------------------------------------------------------

TEST(SubColumnByYPosTest, LinesAlmostOnTopOfEachOtherBecomeOneLineInXOrder) {
    auto page = pb::MakePage();
    // 10 and 12 pt high, overlapping by 9.5; the later one lies further left.
    CTextLine* block = OneBlockPage(page.get(), {pb::LineOf(L"right", CLayout(200, 100, 50, 10), 1),
                                                 pb::LineOf(L"left", CLayout(50, 100.5f, 50, 12), 2)});
    SubColumnByYPos(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 1u);
    EXPECT_EQ(pb::Texts(Nth(block->m_lstChildren, 0)), L"left right");
    EXPECT_PRED2(pb::SameRect, Nth(block->m_lstChildren, 0)->m_layout, CLayout(50, 100, 200, 12.5f));
    EXPECT_TRUE(page->m_vecTextBoxes.empty());
}

TEST(SubColumnByYPosTest, MuchTallerOverlappingLineFloatsAsTextBox) {
    auto page = pb::MakePage();
    CTextLine* big = pb::LineOf(L"BIG", CLayout(50, 100.5f, 60, 30), 2);
    CTextLine* block = OneBlockPage(page.get(), {pb::LineOf(L"small", CLayout(200, 100, 50, 10), 1), big});
    SubColumnByYPos(page.get());
    ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
    EXPECT_EQ(page->m_vecTextBoxes[0]->m_pContent, big);
    EXPECT_EQ(page->m_vecTextBoxes[0]->m_iRotation, 0);
    EXPECT_PRED2(pb::SameRect, page->m_vecTextBoxes[0]->m_layout, CLayout(50, 100.5f, 60, 30));
    ASSERT_EQ(block->m_lstChildren.size(), 1u);
    EXPECT_EQ(pb::Texts(Nth(block->m_lstChildren, 0)), L"small");
    EXPECT_PRED2(pb::SameRect, block->m_layout, CLayout(200, 100, 50, 10));
}

// Two 10 pt lines: V <= 0.8 H keeps them apart, above it they join.
struct OverlapCase {
    const char* name;
    float v;
    size_t lines;
};
class LineJoinThreshold : public ::testing::TestWithParam<OverlapCase> {};
TEST_P(LineJoinThreshold, JoinsAboveEightTenthsOfTheSmallerHeight) {
    auto page = pb::MakePage();
    CTextLine* block = OneBlockPage(page.get(), {pb::LineOf(L"a", CLayout(50, 100, 50, 10), 1),
                                                 pb::LineOf(L"b", CLayout(150, 110 - GetParam().v, 50, 10), 2)});
    SubColumnByYPos(page.get());
    EXPECT_EQ(block->m_lstChildren.size(), GetParam().lines);
    EXPECT_EQ(pb::AllText(block), L"a b");
}
INSTANTIATE_TEST_SUITE_P(EightTenths, LineJoinThreshold,
                         ::testing::Values(OverlapCase{"Below", 7.5f, 2}, OverlapCase{"At", 8.0f, 2},
                                           OverlapCase{"Above", 8.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 10 pt line overlapped by 9 pt by a taller one: up to 2.5 times as tall they join, beyond it the
// taller floats.
struct RatioCase {
    const char* name;
    float tallHeight;
    size_t lines;
    size_t boxes;
};
class TallerRatioThreshold : public ::testing::TestWithParam<RatioCase> {};
TEST_P(TallerRatioThreshold, FloatsOnlyBeyondTwoAndAHalfTimes) {
    auto page = pb::MakePage();
    CTextLine* block = OneBlockPage(page.get(), {pb::LineOf(L"a", CLayout(50, 100, 50, 10), 1),
                                                 pb::LineOf(L"B", CLayout(150, 101, 50, GetParam().tallHeight), 2)});
    SubColumnByYPos(page.get());
    EXPECT_EQ(block->m_lstChildren.size(), GetParam().lines);
    EXPECT_EQ(page->m_vecTextBoxes.size(), GetParam().boxes);
}
INSTANTIATE_TEST_SUITE_P(TwoAndAHalf, TallerRatioThreshold,
                         ::testing::Values(RatioCase{"Below", 24.0f, 1, 0}, RatioCase{"At", 25.0f, 1, 0},
                                           RatioCase{"Above", 26.0f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table below a 10 pt line: overlap above 0.2 H floats the table with its own rectangle.
struct TableCase {
    const char* name;
    float v;
    bool floats;
};
class TableOverlapThreshold : public ::testing::TestWithParam<TableCase> {};
TEST_P(TableOverlapThreshold, TableFloatsAboveOneFifthOfTheSmallerHeight) {
    auto page = pb::MakePage();
    const CLayout tableRect(50, 110 - GetParam().v, 300, 40);
    nsPDFData::CLogicTable* table = pb::Table(tableRect);
    CTextLine* block = OneBlockPage(page.get(), {pb::LineOf(L"a", CLayout(50, 100, 50, 10), 1), table});
    SubColumnByYPos(page.get());
    if (GetParam().floats) {
        ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
        EXPECT_EQ(page->m_vecTextBoxes[0]->m_pContent, table);
        EXPECT_PRED2(pb::SameRect, page->m_vecTextBoxes[0]->m_layout, tableRect);
        EXPECT_EQ(block->m_lstChildren.size(), 1u);
    } else {
        EXPECT_TRUE(page->m_vecTextBoxes.empty());
        EXPECT_EQ(block->m_lstChildren.size(), 2u);
    }
}
INSTANTIATE_TEST_SUITE_P(OneFifth, TableOverlapThreshold,
                         ::testing::Values(TableCase{"Below", 1.5f, false}, TableCase{"At", 2.0f, false},
                                           TableCase{"Above", 2.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubColumnByYPosTest, TableAboveTheLineFloatsToo) {
    auto page = pb::MakePage();
    nsPDFData::CLogicTable* table = pb::Table(CLayout(50, 100, 300, 30));
    CTextLine* block = OneBlockPage(page.get(), {table, pb::LineOf(L"a", CLayout(50, 127, 50, 10), 1),
                                                 pb::LineOf(L"b", CLayout(50, 150, 50, 10), 2)});
    SubColumnByYPos(page.get());
    ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
    EXPECT_EQ(page->m_vecTextBoxes[0]->m_pContent, table);
    EXPECT_EQ(pb::AllText(block), L"a b");
}

TEST(SubColumnByYPosTest, DegenerateHeightsNeitherJoinNorFloat) {
    auto page = pb::MakePage();
    CTextLine* block = OneBlockPage(page.get(), {pb::LineOf(L"flat", CLayout(50, 100, 50, 0), 1),
                                                 pb::LineOf(L"tall", CLayout(60, 100, 50, 20), 2),
                                                 pb::LineOf(L"neg", CLayout(70, 105, 50, -5), 3)});
    SubColumnByYPos(page.get());
    EXPECT_EQ(block->m_lstChildren.size(), 3u);
    EXPECT_TRUE(page->m_vecTextBoxes.empty());
    for (const CTextBase* line : block->m_lstChildren) {
        EXPECT_TRUE(std::isfinite(line->m_layout.pos.y) && std::isfinite(line->m_layout.siz.sy));
    }
}

// ---- Phase 2: runs of touching lines --------------------------------------------------------

TEST(SubColumnByYPosTest, LinesOverlappingByHalfAreReLaidApart) {
    auto page = pb::MakePage();
    CTextLine* block = OneBlockPage(page.get(), {MLine(L"a", CLayout(50, 100, 50, 10), 10),
                                                 MLine(L"b", CLayout(50, 105, 50, 10), 10)});
    SubColumnByYPos(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 2u);
    // 15 pt for 20 pt of text: r = 0.75.
    EXPECT_PRED2(pb::SameRect, Nth(block->m_lstChildren, 0)->m_layout, CLayout(50, 100, 50, 7.5f));
    EXPECT_PRED2(pb::SameRect, Nth(block->m_lstChildren, 1)->m_layout, CLayout(50, 107.5f, 50, 7.5f));
    EXPECT_FLOAT_EQ(Nth(block->m_lstChildren, 0)->m_fLineHeight, 10.0f);
}

TEST(SubColumnByYPosTest, TouchingLinesThatFitExactlyAreStackedAtTheirMeasuredHeights) {
    // Lines at their measured heights (10, 10, 12) touching from y 100 to 132; their words are drawn
    // smaller, a point below each line's top.
    auto page = pb::MakePage();
    auto line = [](const wchar_t* text, float y, float measured) {
        CTextLine* l = pb::Line({MeasuredWord(text, CLayout(50, y + 1, 50, measured - 2), measured)});
        l->m_layout = CLayout(50, y, 50, measured);
        return l;
    };
    CTextLine* block = OneBlockPage(page.get(), {line(L"a", 100, 10), line(L"b", 110, 10), line(L"c", 120, 12)});
    SubColumnByYPos(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 3u);
    const CLayout expected[] = {CLayout(50, 100, 50, 10), CLayout(50, 110, 50, 10), CLayout(50, 120, 50, 12)};
    for (size_t i = 0; i < 3; ++i) {
        const CTextLine* l = Nth(block->m_lstChildren, i);
        EXPECT_PRED2(pb::SameRect, l->m_layout, expected[i]);
        EXPECT_PRED2(pb::SameRect, l->m_lstWords.front()->m_layout, expected[i]);  // words take their measured height
    }
}

TEST(SubColumnByYPosTest, LineTouchingTheTableAboveIsReLaidAloneBelowIt) {
    auto page = pb::MakePage();
    nsPDFData::CLogicTable* table = pb::Table(CLayout(50, 50, 300, 40));  // bottom 90
    CTextLine* block = OneBlockPage(page.get(), {table, MLine(L"a", CLayout(50, 88, 50, 12), 10),
                                                 MLine(L"b", CLayout(50, 110, 50, 10), 10)});
    SubColumnByYPos(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 3u);
    EXPECT_PRED2(pb::SameRect, table->m_layout, CLayout(50, 50, 300, 40));
    // Between 90 and 100; the line is drawn taller than its text, so r = (10 + 88 - 90) / 10.
    EXPECT_PRED2(pb::SameRect, Nth(block->m_lstChildren, 1)->m_layout, CLayout(50, 90, 50, 8));
    EXPECT_PRED2(pb::SameRect, Nth(block->m_lstChildren, 2)->m_layout, CLayout(50, 110, 50, 10));
}

TEST(SubColumnByYPosTest, TableIsNeverReLaid) {
    // A table overlapping the table above it by less than a fifth stays in the block; re-laying it
    // would move its rectangle away from its row and column bounds.
    auto page = pb::MakePage();
    nsPDFData::CLogicTable* upper = pb::Table(CLayout(50, 50, 300, 40));
    nsPDFData::CLogicTable* lower = pb::Table(CLayout(50, 89, 300, 31));
    OneBlockPage(page.get(), {upper, lower, MLine(L"a", CLayout(50, 130, 50, 10), 10)});
    SubColumnByYPos(page.get());
    EXPECT_PRED2(pb::SameRect, lower->m_layout, CLayout(50, 89, 300, 31));
}

// ---- HandleCrossedLinesInBlock --------------------------------------------------------------

TEST(HandleCrossedLinesInBlockTest, RoomToSpareKeepsMeasuredHeightsAndTheFirstTextAtItsBottom) {
    std::unique_ptr<CTextLine> a(MLine(L"a", CLayout(50, 100, 50, 20), 10));
    std::unique_ptr<CTextLine> b(MLine(L"b", CLayout(50, 115, 50, 10), 10));
    HandleCrossedLinesInBlock({a.get(), b.get()}, 100, 150, nullptr);
    // r = 2.5 > 1 and the first line is taller than its text: y = 120 - 25 = 95, r = 55 / 20.
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(50, 95, 50, 10));
    EXPECT_PRED2(pb::SameRect, b->m_layout, CLayout(50, 122.5f, 50, 10));
    EXPECT_PRED2(pb::SameRect, a->m_lstWords.front()->m_layout, CLayout(50, 95, 50, 10));
    EXPECT_PRED2(pb::SameRect, b->m_lstWords.front()->m_layout, CLayout(50, 122.5f, 50, 10));
}

TEST(HandleCrossedLinesInBlockTest, LastLineTallerThanItsTextSetsTheRatio) {
    std::unique_ptr<CTextLine> a(MLine(L"a", CLayout(50, 100, 50, 10), 10));
    std::unique_ptr<CTextLine> b(MLine(L"b", CLayout(50, 110, 50, 14), 10));
    HandleCrossedLinesInBlock({a.get(), b.get()}, 100, 116, nullptr);
    // r = 0.8 <= 1, then r = (10 + 110 - 100) / 20 = 1.
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(50, 100, 50, 10));
    EXPECT_PRED2(pb::SameRect, b->m_layout, CLayout(50, 110, 50, 10));
}

TEST(HandleCrossedLinesInBlockTest, MeasuresThroughTheCallbackAndStoresLineHeights) {
    pb::FakeMeasure::Reset();
    std::unique_ptr<CTextLine> a(pb::Line({Word(L"ab", CLayout(50, 100, 20, 12), 1, pb::Font(L"Arial", 10))}));
    HandleCrossedLinesInBlock({a.get()}, 100, 124, &pb::FakeMeasure::Measure);
    EXPECT_EQ(pb::FakeMeasure::calls, 1);
    EXPECT_FLOAT_EQ(a->m_fLineHeight, 12.0f);  // 1.2 x 10
    EXPECT_FLOAT_EQ(a->m_layout.pos.y, 100.0f);
    EXPECT_FLOAT_EQ(a->m_layout.siz.sy, 12.0f);  // r = 2 > 1: the measured height
}

TEST(HandleCrossedLinesInBlockTest, RunsWithoutMeasuredHeightOrRoomAreUntouched) {
    struct Case {
        const char* name;
        std::wstring font;  // "Missing" fails to measure
        float top, bottom;
    };
    const Case cases[] = {
        {"no measured height", L"Missing", 100, 130},
        {"bottom above top", L"Arial", 100, 90},
        {"non-finite bottom", L"Arial", 100, std::nanf("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTextLine> a(pb::Line({Word(L"a", CLayout(50, 100, 20, 12), 1, pb::Font(c.font, 10))}));
        a->m_fLineHeight = 7.0f;
        HandleCrossedLinesInBlock({a.get()}, c.top, c.bottom, &pb::FakeMeasure::Measure);
        EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(50, 100, 20, 12));
        EXPECT_PRED2(pb::SameRect, a->m_lstWords.front()->m_layout, CLayout(50, 100, 20, 12));
        EXPECT_FLOAT_EQ(a->m_fLineHeight, 7.0f);
    }
}

TEST(HandleCrossedLinesInBlockTest, LineWithoutWordsTakesNoRoomAndGetsNoNegativeHeight) {
    std::unique_ptr<CTextLine> a(MLine(L"a", CLayout(50, 100, 50, 10), 10));
    std::unique_ptr<CTextLine> empty(pb::EmptyLine(CLayout(50, 105, 50, 10)));
    std::unique_ptr<CTextLine> c(MLine(L"c", CLayout(50, 110, 50, 10), 10));
    HandleCrossedLinesInBlock({a.get(), empty.get(), c.get()}, 100, 120, nullptr);
    EXPECT_FLOAT_EQ(empty->m_fLineHeight, -1.0f);
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(50, 100, 50, 10));
    EXPECT_PRED2(pb::SameRect, empty->m_layout, CLayout(50, 110, 50, 0));
    EXPECT_PRED2(pb::SameRect, c->m_layout, CLayout(50, 110, 50, 10));
}

// ---- ResetTextWordsLayout -------------------------------------------------------------------

TEST(ResetTextWordsLayoutTest, ShiftsScalesAndLiftsWordsAboveTheBottom) {
    struct Case {
        float bottom;
        float yMeasured, hMeasured, yUnmeasured;
    };
    // A measured word (text 12 pt) and a never-measured one, both drawn at y 100, 10 pt high;
    // shift 5, scale 0.5.
    const Case cases[] = {
        {200, 105, 6, 105},  // nothing below the bottom
        {110, 104, 6, 100},  // both lifted to end at 110
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextLine> line(pb::Line({MeasuredWord(L"m", CLayout(50, 100, 20, 10), 12),
                                                  Word(L"u", CLayout(80, 100, 20, 10))}));
        ResetTextWordsLayout(line.get(), 5, 0.5f, c.bottom);
        const CTextBase* measured = line->m_lstWords.front();
        const CTextBase* unmeasured = line->m_lstWords.back();
        EXPECT_PRED2(pb::SameRect, measured->m_layout, CLayout(50, c.yMeasured, 20, c.hMeasured));
        EXPECT_PRED2(pb::SameRect, unmeasured->m_layout, CLayout(80, c.yUnmeasured, 20, 10));
    }
}

}  // namespace
