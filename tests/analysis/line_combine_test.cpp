// Joining bands into flows: multi-column text with sequence tests, single-column text, table bands,
// and the OCR form that compares gaps only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Analysis/LineCombine.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::CombinePptLines;
using nsAnalysis::CombineWordLines;
using nsAnalysis::HasTable;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

// One block of a band: one line of one word spanning [x0, x1).
struct Piece {
    float x0;
    float x1;
    int seq;
    std::wstring text;
};

// A band at y (12 pt high): a flow with one block per piece, as the column passes leave it.
CTextLine* Band(float y, std::initializer_list<Piece> pieces) {
    auto* flow = new CTextLine(CTextBase::emFlow);
    for (const Piece& p : pieces) {
        flow->m_lstChildren.push_back(pb::Block({pb::Line({pb::Word(p.text, {p.x0, y, p.x1 - p.x0, 12}, p.seq)})}));
    }
    flow->m_layout = pb::UnionOf(flow->m_lstChildren);
    return flow;
}

// A table band: flow -> block -> table.
CTextLine* TableBand(const CLayout& rect) { return pb::Flow({pb::Block({pb::Table(rect)})}); }

void CountWords(const CTextBase* e, int& n) {
    const auto* node = dynamic_cast<const CTextLine*>(e);
    if (node == nullptr) return;
    n += static_cast<int>(node->m_lstWords.size());
    for (const CTextBase* c : node->m_lstChildren) CountWords(c, n);
}
int WordsOnPage(const CTextPage& page) {
    int n = 0;
    for (const CTextBase* e : page.m_lstTexts) CountWords(e, n);
    return n;
}

CTextLine* At(const std::list<CTextBase*>& l, size_t i) {
    auto it = l.begin();
    std::advance(it, static_cast<long>(i));
    return static_cast<CTextLine*>(*it);
}

// The texts of a block's lines, one string per line.
std::vector<std::wstring> BlockLines(const CTextLine* block) {
    std::vector<std::wstring> out;
    for (const CTextBase* c : block->m_lstChildren) out.push_back(pb::Texts(static_cast<const CTextLine*>(c)));
    return out;
}

// Per flow, per block, the line texts.
using Shape = std::vector<std::vector<std::vector<std::wstring>>>;
Shape ShapeOf(const CTextPage& page) {
    Shape s;
    for (const CTextBase* f : page.m_lstTexts) {
        s.emplace_back();
        for (const CTextBase* b : static_cast<const CTextLine*>(f)->m_lstChildren) {
            s.back().push_back(BlockLines(static_cast<const CTextLine*>(b)));
        }
    }
    return s;
}

// ---- CombineWordLines ----------------------------------------------------------------------------

TEST(CombineWordLines, TwoColumnBandsWithInterleavingSequencesBecomeOneFlow) {
    auto page = pb::MakePage(600, 800);
    // The left column is drawn first (1, 2, 3), then the right (10, 11, 12).
    page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 10, L"R1"}}));
    page->m_lstTexts.push_back(Band(120, {{50, 250, 2, L"L2"}, {300, 550, 11, L"R2"}}));
    page->m_lstTexts.push_back(Band(140, {{50, 250, 3, L"L3"}, {300, 550, 12, L"R3"}}));
    CombineWordLines(page.get());
    const Shape expected = {{{L"L1", L"L2", L"L3"}, {L"R1", L"R2", L"R3"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
    EXPECT_EQ(WordsOnPage(*page), 6);
}

TEST(CombineWordLines, LabelsBesideOneColumnJoinItWithoutCuttingTheOtherColumn) {
    // Two columns (50-250, 300-550); the band at 120 also holds two figure labels inside the right
    // column, so it has more blocks than the columns. Left drawn first (1-3), then the right column.
    struct Case {
        const char* name;
        std::vector<Piece> labels;  // besides L2 at y 120
        int secondSeq;              // of L2
        Shape expected;
    };
    const Case cases[] = {
        {"labels inside the right column",
         {{320, 360, 11, L"a"}, {450, 500, 12, L"b"}}, 2,
         {{{L"L1", L"L2", L"L3"}, {L"R1", L"a b", L"R3"}}}},
        // A label reaching across the gutter is not column text: the bands stay apart as before (and
        // each, alone, becomes one line).
        {"a label across the gutter",
         {{240, 320, 11, L"a"}, {450, 500, 12, L"b"}}, 2,
         {{{L"L1 R1"}}, {{L"L2 a b"}}, {{L"L3 R3"}}}},
        // Drawn row by row, after the right column and before the rest of the left one: no column
        // reading order joins it.
        {"labels drawn after everything else",
         {{320, 360, 30, L"a"}, {450, 500, 31, L"b"}}, 29,
         {{{L"L1 R1"}}, {{L"L2 a b"}}, {{L"L3 R3"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = pb::MakePage(600, 800);
        page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 10, L"R1"}}));
        CTextLine* middle = Band(120, {{50, 250, c.secondSeq, L"L2"}});
        for (const Piece& p : c.labels) {
            middle->m_lstChildren.push_back(pb::Block({pb::Line({pb::Word(p.text, {p.x0, 120, p.x1 - p.x0, 12}, p.seq)})}));
        }
        middle->m_layout = pb::UnionOf(middle->m_lstChildren);
        page->m_lstTexts.push_back(middle);
        page->m_lstTexts.push_back(Band(140, {{50, 250, 3, L"L3"}, {300, 550, 13, L"R3"}}));
        CombineWordLines(page.get());
        EXPECT_EQ(ShapeOf(*page), c.expected);
        EXPECT_EQ(WordsOnPage(*page), 7);
    }
}

TEST(CombineWordLines, BandsDrawnRowByRowStayApart) {
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 2, L"R1"}}));
    page->m_lstTexts.push_back(Band(120, {{50, 250, 3, L"L2"}, {300, 550, 4, L"R2"}}));
    CombineWordLines(page.get());
    // Each band joins nothing and, being one line in two pieces, collapses to one line.
    const Shape expected = {{{L"L1 R1"}}, {{L"L2 R2"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

TEST(CombineWordLines, ColumnsReadOneAfterAnotherJoinThroughTheContinuityTest) {
    // No interleaving (B's smallest 2 is not below the group's largest 2), but each column of B
    // continues its column of the group: 1 -> 2 and 2 -> 3.
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 2, L"R1"}}));
    page->m_lstTexts.push_back(Band(120, {{50, 250, 2, L"L2"}, {300, 550, 3, L"R2"}}));
    CombineWordLines(page.get());
    const Shape expected = {{{L"L1", L"L2"}, {L"R1", L"R2"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

TEST(CombineWordLines, TableBandKeepsTheTextGroupsApartAndIsUntouched) {
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 10, L"R1"}}));
    CTextLine* table = TableBand({50, 130, 500, 40});
    CTextBase* tableBlock = table->m_lstChildren.front();
    CTextBase* tableItself = static_cast<CTextLine*>(tableBlock)->m_lstChildren.front();
    page->m_lstTexts.push_back(table);
    page->m_lstTexts.push_back(Band(200, {{50, 250, 2, L"L2"}, {300, 550, 11, L"R2"}}));
    ASSERT_TRUE(HasTable(table));
    CombineWordLines(page.get());

    ASSERT_EQ(page->m_lstTexts.size(), 3u);
    EXPECT_EQ(pb::FlowText(At(page->m_lstTexts, 0)), L"L1 R1");
    EXPECT_EQ(At(page->m_lstTexts, 1), table);
    ASSERT_EQ(table->m_lstChildren.size(), 1u);
    EXPECT_EQ(table->m_lstChildren.front(), tableBlock);
    EXPECT_EQ(static_cast<CTextLine*>(tableBlock)->m_lstChildren.front(), tableItself);
    EXPECT_EQ(pb::FlowText(At(page->m_lstTexts, 2)), L"L2 R2");
}

TEST(CombineWordLines, TableBandFirstAndLastAreLeftAlone) {
    auto page = pb::MakePage(600, 800);
    CTextLine* top = TableBand({50, 20, 500, 40});
    CTextLine* bottom = TableBand({50, 300, 500, 40});
    page->m_lstTexts.push_back(top);
    page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"a"}}));
    page->m_lstTexts.push_back(Band(120, {{60, 240, 2, L"b"}}));
    page->m_lstTexts.push_back(bottom);
    CombineWordLines(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 3u);
    EXPECT_EQ(At(page->m_lstTexts, 0), top);
    const Shape middle = {{{L"a", L"b"}}};
    EXPECT_EQ(BlockLines(static_cast<CTextLine*>(At(page->m_lstTexts, 1)->m_lstChildren.front())), middle[0][0]);
    EXPECT_EQ(At(page->m_lstTexts, 2), bottom);
    EXPECT_EQ(top->m_lstChildren.size(), 1u);
}

// Single-column bands join when their texts overlap horizontally. When the lower band's text ends
// at or left of where the upper band's text starts (x 100), its right margin meets the upper band's
// left margin: three pairs, no join.
TEST(CombineWordLines, SingleColumnJoinBoundary) {
    struct Case {
        const char* name;
        float lowerRight;
        size_t flows;
    };
    const Case cases[] = {
        {"overlap 1 pt: joins", 101.0f, 1},
        {"ends exactly where the upper starts: apart", 100.0f, 2},
        {"ends 1 pt left of it: apart", 99.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = pb::MakePage(600, 800);
        page->m_lstTexts.push_back(Band(100, {{100, 300, 1, L"upper"}}));
        page->m_lstTexts.push_back(Band(120, {{20, c.lowerRight, 2, L"lower"}}));
        CombineWordLines(page.get());
        EXPECT_EQ(page->m_lstTexts.size(), c.flows);
        EXPECT_EQ(WordsOnPage(*page), 2);
    }
}

TEST(CombineWordLines, SingleColumnBandsJoinWithoutSequenceTest) {
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 500, 9, L"first"}}));
    page->m_lstTexts.push_back(Band(120, {{50, 300, 1, L"second"}}));  // sequence far before: irrelevant
    page->m_lstTexts.push_back(Band(140, {{80, 550, 40, L"third"}}));
    CombineWordLines(page.get());
    const Shape expected = {{{L"first", L"second", L"third"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

// Three-gap pairing: touching gaps pair (overlap >= 0). The middle gaps are 250-300 (upper) and
// [300 + d, 320) (lower).
TEST(CombineWordLines, MultiColumnGapPairingBoundary) {
    struct Case {
        const char* name;
        float d;
        size_t flows;
    };
    const Case cases[] = {
        {"middle gaps overlap 1 pt: join", -1.0f, 1},
        {"middle gaps touch: join", 0.0f, 1},
        {"middle gaps 1 pt apart: apart", 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = pb::MakePage(600, 800);
        page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 10, L"R1"}}));
        page->m_lstTexts.push_back(Band(120, {{50, 300 + c.d, 2, L"L2"}, {320, 550, 11, L"R2"}}));
        CombineWordLines(page.get());
        EXPECT_EQ(page->m_lstTexts.size(), c.flows);
        EXPECT_EQ(WordsOnPage(*page), 4);  // a block on a zero-width common gap keeps its text too
    }
}

TEST(CombineWordLines, BandOfOneLineInPiecesBecomesOneLine) {
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 100, 1, L"a"}, {200, 250, 2, L"b"}, {400, 450, 3, L"c"}}));
    CombineWordLines(page.get());
    const Shape expected = {{{L"a b c"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

TEST(CombineWordLines, SortsByYAndToleratesEmptyPages) {
    auto empty = pb::MakePage();
    CombineWordLines(empty.get());
    CombineWordLines(nullptr);
    EXPECT_TRUE(empty->m_lstTexts.empty());

    // A flow without blocks has no gaps and joins nothing.
    auto hollow = pb::MakePage(600, 800);
    hollow->m_lstTexts.push_back(new CTextLine(CTextBase::emFlow));
    hollow->m_lstTexts.push_back(Band(120, {{50, 250, 1, L"x"}}));
    CombineWordLines(hollow.get());
    EXPECT_EQ(hollow->m_lstTexts.size(), 2u);
    EXPECT_EQ(WordsOnPage(*hollow), 1);

    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(140, {{50, 250, 3, L"L3"}, {300, 550, 12, L"R3"}}));
    page->m_lstTexts.push_back(Band(100, {{50, 250, 1, L"L1"}, {300, 550, 10, L"R1"}}));
    page->m_lstTexts.push_back(Band(120, {{50, 250, 2, L"L2"}, {300, 550, 11, L"R2"}}));
    CombineWordLines(page.get());
    const Shape expected = {{{L"L1", L"L2", L"L3"}, {L"R1", L"R2", L"R3"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

// ---- CombinePptLines ------------------------------------------------------------------------------

TEST(CombinePptLines, CorrespondingGapsJoin) {
    // Gaps -10..50, 300..320, 550..700 and -10..60, 290..310, 560..700 on a 600 pt page.
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 300, 5, L"L1"}, {320, 550, 6, L"R1"}}));
    page->m_lstTexts.push_back(Band(120, {{60, 290, 1, L"L2"}, {310, 560, 2, L"R2"}}));
    CombinePptLines(page.get());
    const Shape expected = {{{L"L1", L"L2"}, {L"R1", L"R2"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
    CTextLine* flow = At(page->m_lstTexts, 0);
    EXPECT_EQ(flow->m_vecSpaceRects.size(), 3u);  // gaps rebuilt
    EXPECT_TRUE(pb::SameRect(flow->m_layout, CLayout(50, 100, 510, 32)));
}

TEST(CombinePptLines, GapMeetingTwoGapsPreventsTheJoin) {
    // Gaps -10..50, 200..420, 550..700 and -10..50, 250..300, 350..700: 200..420 meets two.
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 200, 1, L"A1"}, {420, 550, 2, L"A2"}}));
    page->m_lstTexts.push_back(Band(120, {{50, 250, 3, L"B1"}, {300, 350, 4, L"B2"}}));
    CombinePptLines(page.get());
    EXPECT_EQ(page->m_lstTexts.size(), 2u);
    EXPECT_EQ(WordsOnPage(*page), 4);
}

// Gap correspondence needs an overlap above 0: the upper middle gap is 300..320, the lower one
// starts at 320 - d.
TEST(CombinePptLines, GapOverlapBoundary) {
    struct Case {
        const char* name;
        float d;
        size_t flows;
    };
    const Case cases[] = {
        {"overlap 1 pt: join", 1.0f, 1},
        {"touching: apart", 0.0f, 2},
        {"1 pt apart: apart", -1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = pb::MakePage(600, 800);
        page->m_lstTexts.push_back(Band(100, {{50, 300, 1, L"L1"}, {320, 550, 2, L"R1"}}));
        page->m_lstTexts.push_back(Band(120, {{50, 320 - c.d, 3, L"L2"}, {340, 550, 4, L"R2"}}));
        CombinePptLines(page.get());
        EXPECT_EQ(page->m_lstTexts.size(), c.flows);
        EXPECT_EQ(WordsOnPage(*page), 4);
    }
}

TEST(CombinePptLines, BandWithMoreGapsReceivesAndStaysCurrent) {
    // The single-column band on top has fewer gaps, so it joins the two-column band below, which
    // then also takes the third band.
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{60, 280, 1, L"top"}}));
    CTextLine* two = Band(120, {{50, 300, 2, L"L"}, {320, 550, 3, L"R"}});
    page->m_lstTexts.push_back(two);
    page->m_lstTexts.push_back(Band(140, {{330, 540, 4, L"R2"}}));
    CombinePptLines(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(At(page->m_lstTexts, 0), two);
    const Shape expected = {{{L"L", L"top"}, {L"R", L"R2"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

// [guard] A block of the joining band that overlaps no block of the other (it ends exactly where
// the right block starts) gives its lines to the nearest block by centre instead of losing them.
TEST(CombinePptLines, BlockWithoutOverlappingPartnerKeepsItsLines) {
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 100, 1, L"left"}, {400, 550, 2, L"right"}}));
    page->m_lstTexts.push_back(Band(120, {{200, 400, 3, L"between"}}));
    CombinePptLines(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(WordsOnPage(*page), 3);
    const Shape expected = {{{L"left"}, {L"right", L"between"}}};
    EXPECT_EQ(ShapeOf(*page), expected);
}

TEST(CombinePptLines, TableBandJoinsLikeAnyBandAndNothingIsLost) {
    auto page = pb::MakePage(600, 800);
    page->m_lstTexts.push_back(Band(100, {{50, 550, 1, L"text"}}));
    page->m_lstTexts.push_back(TableBand({60, 120, 480, 40}));
    CombinePptLines(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    CTextLine* block = static_cast<CTextLine*>(At(page->m_lstTexts, 0)->m_lstChildren.front());
    ASSERT_EQ(block->m_lstChildren.size(), 2u);
    EXPECT_EQ(block->m_lstChildren.back()->m_type, CTextBase::emTable);
}

TEST(CombinePptLines, EmptyInputs) {
    CombinePptLines(nullptr);
    auto page = pb::MakePage();
    CombinePptLines(page.get());
    page->m_lstTexts.push_back(new CTextLine(CTextBase::emFlow));  // a flow without blocks has no gaps
    page->m_lstTexts.push_back(Band(100, {{50, 550, 1, L"x"}}));
    CombinePptLines(page.get());
    EXPECT_EQ(page->m_lstTexts.size(), 2u);
}

}  // namespace
