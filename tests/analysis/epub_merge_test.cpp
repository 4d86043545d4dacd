// Captured-piece clean-up, height alignment and the band steps of reflowable pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Analysis/Epub/EPub.h"
#include "Analysis/Geometry.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::EPubSubColumnByYPos;
using nsAnalysis::MergeWordsForEPub;
using nsAnalysis::ResetFlowLayout;
using nsAnalysis::SubLineByXPosForEPub;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

// The font size is passed apart from the rectangle, so a case can vary one while the other stays
// put. The braces of a CLayout are x, y, width and height.
CTextWord* Sized(const std::wstring& text, const CLayout& r, int seq, float size, const std::wstring& font = L"Arial") {
    return pb::Word(text, r, seq, pb::Font(font, size));
}

// Keeps the order of the page's flow list, so one comparison checks the count, the texts and their
// order together.
std::vector<std::wstring> FlowTexts(CTextPage* page) {
    std::vector<std::wstring> out;
    for (CTextBase* f : page->m_lstTexts) out.push_back(pb::FlowText(f));
    return out;
}

// ---- Drop caps ------------------------------------------------------------------------------------

TEST(EPubMergeWords, InitialJoinsTheLineItOpensWithoutATextBox) {
    auto page = pb::MakePage();
    // The initial covers y 100 to 148 and x 72 to 96; the text line beside it covers only y 110 to
    // 124.5 and starts 2 pt further right, at 98.
    page->m_lstTexts.push_back(pb::CapturedFlow({Sized(L"L", {72, 100, 24, 48}, 1, 40)}));
    page->m_lstTexts.push_back(pb::CapturedFlow(
        {Sized(L"orem", {98, 110, 30, 14.5f}, 2, 12), Sized(L"ipsum", {132, 110, 36, 14.5f}, 2, 12)}));
    MergeWordsForEPub(page.get());
    // A fatal assertion, because the lines below take front() of this list, which must not be
    // empty.
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_TRUE(page->m_vecTextBoxes.empty());
    CTextLine* flow = static_cast<CTextLine*>(page->m_lstTexts.front());
    CTextLine* line = pb::FirstLineOf(flow);
    EXPECT_EQ(pb::Texts(line), L"L orem ipsum");
    // Spans both in x, keeps the text line's y and height.
    const CLayout expected(72, 110, 96, 14.5f);
    // The width runs from the initial's left edge to the end of "ipsum": 132 + 36 - 72 = 96. A
    // plain union would instead start at y 100 and be 48 high. Flow, block and line each store a
    // rectangle of their own, so the three are compared separately.
    EXPECT_TRUE(pb::SameRect(line->m_layout, expected));
    EXPECT_TRUE(pb::SameRect(flow->m_layout, expected));
    EXPECT_TRUE(pb::SameRect(static_cast<CTextLine*>(flow->m_lstChildren.front())->m_layout, expected));
    // The initial keeps its size but lies within the line, so recomputing the line keeps it low.
    const CTextBase* initial = line->m_lstWords.front();
    // Only y and height are taken from the text line (100 to 110, 48 to 14.5); x and width stay as
    // captured, and so does the 40 pt font size.
    EXPECT_TRUE(pb::SameRect(initial->m_layout, CLayout(72, 110, 24, 14.5f)));
    EXPECT_EQ(static_cast<const CTextWord*>(initial)->m_font.m_fSize, 40.0f);
    // Recomputes the rectangle from the words. Had the initial kept its 48 pt height, this would
    // give y 100 to 148 and undo the low line.
    EXPECT_TRUE(pb::SameRect(nsAnalysis::CombineSubRect(line), expected));
}

TEST(EPubMergeWords, InitialTable) {
    struct Case {
        std::wstring initial;
        float size;
        std::wstring next;
        int flows;
        float y;  // y of the joined line
        float h;
    };
    // The zeros in the first row are fillers: y and h are compared only when the two flows became
    // one.
    const Case cases[] = {
        {L"L", 17.99f, L"orem", 2, 0, 0},      // below 18 pt: not an initial
        {L"L", 18, L"orem", 1, 110, 14.5f},    // at 18 pt
        {L"Lore", 40, L"mipsum", 1, 110, 14.5f},  // a longer word before a word of more than 3 characters
        {L"Lore", 40, L"ips", 1, 100, 48},     // otherwise the union's height
    };
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        page->m_lstTexts.push_back(pb::CapturedFlow({Sized(c.initial, {72, 100, 24, 48}, 1, c.size)}));
        page->m_lstTexts.push_back(pb::CapturedFlow({Sized(c.next, {98, 110, 30, 14.5f}, 2, 12)}));
        MergeWordsForEPub(page.get());
        ASSERT_EQ(static_cast<int>(page->m_lstTexts.size()), c.flows) << c.size;
        EXPECT_TRUE(page->m_vecTextBoxes.empty());
        if (c.flows == 1) {
            const CLayout r = pb::FirstLineOf(page->m_lstTexts.front())->m_layout;
            // In the last row the small word's 110 to 124.5 lies inside the initial's 100 to 148,
            // so the union is just the initial's y and height. The rows before it take 110 and
            // 14.5 from the following word.
            EXPECT_EQ(r.pos.y, c.y);
            EXPECT_EQ(r.siz.sy, c.h);
            EXPECT_EQ(pb::FlowText(page->m_lstTexts.front()), c.initial + L" " + c.next);
        }
    }
}

TEST(EPubMergeWords, MuchTallerLaterPieceFloatsTable) {
    struct Case {
        std::wstring text;
        float size;
        bool floats;
    };
    // The rectangle is the same in each row, 36 high against 14.4 for the text before it, so only
    // the text and the font size decide. A lone "*" floats even at the neighbour's 12 pt, while
    // "**" at that size stays in the flow.
    const Case cases[] = {{L"W", 30, true}, {L"*", 12, true}, {L"**", 12, false}};
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        page->m_lstTexts.push_back(pb::CapturedFlow({Sized(L"Text", {72, 100, 60, 14.4f}, 1, 12)}));
                // Another font, so that the two are not aligned to one height first.
        page->m_lstTexts.push_back(pb::CapturedFlow({Sized(c.text, {140, 95, 30, 36}, 2, c.size, L"Times")}));
        MergeWordsForEPub(page.get());
        EXPECT_EQ(page->m_vecTextBoxes.size(), c.floats ? 1u : 0u) << c.size;
        // A floated piece moves out of the flow list into the text boxes, so flows and boxes add
        // up to two in each case.
        EXPECT_EQ(page->m_lstTexts.size(), c.floats ? 1u : 2u);
        if (c.floats) {
            EXPECT_EQ(pb::Texts(static_cast<CTextLine*>(page->m_vecTextBoxes[0]->m_pContent)), c.text);
            // The box keeps the captured rectangle; floating does not fit it to the neighbouring
            // line.
            EXPECT_TRUE(pb::SameRect(page->m_vecTextBoxes[0]->m_layout, CLayout(140, 95, 30, 36)));
        }
    }
}

// ---- Duplicates and pieces ----------------------------------------------------------------------

TEST(EPubMergeWords, TextDrawnTwiceKeepsOneCopy) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Hello", {72, 100, 30, 12}, 1)}));
    // The copy is shifted by 0.2 pt and its sequence number is 7, not 2, so it does not count as
    // the next piece of the same line. It has to be recognised by its text and place.
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Hello", {72.2f, 100, 30, 12}, 7)}));
    MergeWordsForEPub(page.get());
    EXPECT_EQ(FlowTexts(page.get()), std::vector<std::wstring>({L"Hello"}));
}

// Any horizontal overlap lets two lines on one height meet as duplicates (their words then join).
TEST(EPubMergeWords, OverlapTable) {
    struct Case {
        float overlap;
        int flows;
    };
    // A negative overlap is a gap. With 0.5 the second word starts at 101.5, left of the first
    // one's right edge at 102; with 0 both edges are 102 and the flows stay apart. Sequence
    // numbers 1 and 9 keep the consecutive-piece rule out of it.
    const Case cases[] = {{-0.5f, 2}, {0, 2}, {0.5f, 1}};
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Hello", {72, 100, 30, 12}, 1)}));
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"world", {102 - c.overlap, 100, 30, 12}, 9)}));
        MergeWordsForEPub(page.get());
        EXPECT_EQ(static_cast<int>(page->m_lstTexts.size()), c.flows) << c.overlap;
        // The texts differ, so joining must not drop either word as a duplicate; both are still
        // there whether one flow or two remain.
        EXPECT_EQ(pb::PageWords(page.get()).size(), 2u);
    }
}

TEST(EPubMergeWords, ConsecutivePiecesOfOneLineJoin) {
    // The geometry is the same in both rounds, with a gap of 1 pt between 92 and 93. Only the
    // sequence number changes: 2 follows 1 directly, 3 leaves a hole and prevents the join.
    for (int seqB : {2, 3}) {
        auto page = pb::MakePage();
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Hel", {72, 100, 20, 14.5f}, 1)}));
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"lo", {93, 100, 14, 14.5f}, seqB)}));
        MergeWordsForEPub(page.get());
        if (seqB == 2) {
            // The pieces stay two words of one line, hence the space in the text; the characters
            // are not fused into "Hello".
            EXPECT_EQ(FlowTexts(page.get()), std::vector<std::wstring>({L"Hel lo"}));
            // Right edge 93 + 14 = 107, less the left edge 72, gives 35.
            EXPECT_TRUE(pb::SameRect(page->m_lstTexts.front()->m_layout, CLayout(72, 100, 35, 14.5f)));
        } else {
            EXPECT_EQ(FlowTexts(page.get()), std::vector<std::wstring>({L"Hel", L"lo"}));
        }
    }
}

// ---- Height alignment -----------------------------------------------------------------------------

TEST(EPubMergeWords, SameFontFlowsOfDifferentHeightsAreAligned) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Same", {72, 100, 40, 12}, 1)}));
    // Lies 188 pt to the right of the first flow and is not next in sequence, so the two stay
    // separate flows and only their heights are matched.
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"font", {300, 97, 40, 18}, 5)}));
    MergeWordsForEPub(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 2u);
    CTextLine* flowB = static_cast<CTextLine*>(page->m_lstTexts.back());
    CTextLine* lineB = pb::FirstLineOf(flowB);
    // The new y and height must reach each level from the flow down to the word; a level left at
    // 97 and 18 would disagree with its parent. The casts give the braced list a single element
    // type.
    for (const CTextBase* node : {static_cast<CTextBase*>(flowB), flowB->m_lstChildren.front(),
                                  static_cast<CTextBase*>(lineB), lineB->m_lstWords.front()}) {
        EXPECT_TRUE(pb::SameRect(node->m_layout, CLayout(300, 100, 40, 12)));
    }
    // The lower flow is the model for the taller one and does not change itself.
    EXPECT_TRUE(pb::SameRect(page->m_lstTexts.front()->m_layout, CLayout(72, 100, 40, 12)));
}

TEST(EPubResetFlowLayout, ConditionsTable) {
    struct Case {
        std::wstring fontB;
        float sizeB;
        bool secondLine;  // B's block holds two lines
        bool aligned;
    };
    // 12.0625 and 12.125 are exact in binary, so the differences of 0.0625 and 0.125 fall clearly
    // on either side of 0.1 without rounding.
    const Case cases[] = {
        {L"Arial", 12, false, true},
        {L"Arial", 12.0625f, false, true},
        {L"Arial", 12.125f, false, false},  // largest sizes more than 0.1 apart
        {L"Times", 12, false, false},       // font names differ
        {L"Arial", 12, true, false},        // not one line
    };
    for (const Case& c : cases) {
        CTextLine* a = pb::CapturedFlow({Sized(L"a", {72, 100, 40, 12}, 1, 12)});
        CTextLine* b = pb::CapturedFlow({Sized(L"b", {300, 97, 40, 18}, 2, c.sizeB, c.fontB)});
        if (c.secondLine) {
            // Added straight to the child list, which leaves the stored rectangles of block and
            // flow as they were, so an unaligned b still reads y 97 and height 18.
            static_cast<CTextLine*>(b->m_lstChildren.front())->m_lstChildren.push_back(pb::LineOf(L"c", {300, 130, 5, 5}));
        }
        ResetFlowLayout(a, b);
        EXPECT_EQ(b->m_layout.pos.y, c.aligned ? 100.0f : 97.0f) << c.sizeB;
        EXPECT_EQ(b->m_layout.siz.sy, c.aligned ? 12.0f : 18.0f) << c.sizeB;
        EXPECT_TRUE(pb::SameRect(a->m_layout, CLayout(72, 100, 40, 12)));
        delete a;
        delete b;
    }
}

TEST(EPubResetFlowLayout, TallerFirstFlowTakesTheOther) {
    // Here the taller flow is the first argument: the choice of model depends on height, not on
    // argument order. Two words show that the whole line is changed, not just its first word.
    CTextLine* a = pb::CapturedFlow({pb::Word(L"a", {72, 97, 40, 18}, 1), pb::Word(L"b", {120, 97, 40, 18}, 1)});
    CTextLine* b = pb::CapturedFlow({pb::Word(L"c", {300, 100, 40, 12}, 2)});
    ResetFlowLayout(a, b);
    for (const CTextBase* w : pb::FirstLineOf(a)->m_lstWords) {
        EXPECT_EQ(w->m_layout.pos.y, 100.0f);
        EXPECT_EQ(w->m_layout.siz.sy, 12.0f);
    }
    EXPECT_EQ(a->m_layout.pos.y, 100.0f);
    EXPECT_TRUE(pb::SameRect(b->m_layout, CLayout(300, 100, 40, 12)));
    // A missing second flow and a flow paired with itself must both be accepted; there is nothing
    // to align, and the calls only have to return.
    ResetFlowLayout(a, nullptr);
    ResetFlowLayout(a, a);
    delete a;
    delete b;
}

// ---- Blocks of a band ---------------------------------------------------------------------------

TEST(EPubSubLineByXPos, NeighbourBlocksTable) {
    struct Case {
        float gap;  // horizontal distance from the first block's right edge to the second's left
        float dy;   // the second block lies this much lower (both 10 high)
        int blocks;
    };
    // In the first row the blocks share just 1 pt of height, yet the horizontal overlap alone
    // joins them. In the last two the shared height is 10 - dy, compared with 0.8 * 10 = 8, which
    // must be exceeded.
    const Case cases[] = {
        {-1, 9, 1},    // overlapping horizontally: always joined
        {3, 0, 1},     // 3 pt apart, full vertical overlap
        {3.5f, 0, 1},
        {4, 0, 2},     // 4 pt apart: not less than 4
        {5, 0, 2},
        {3, 1.5f, 1},  // overlap 8.5 of 10
        {3, 2, 2},     // overlap 8: not more than 0.8 of the smaller height
    };
    for (const Case& c : cases) {
        // The first block ends at 72 + 100 = 172, so the second starts at 172 plus the gap.
        CTextLine* band = pb::Flow({pb::Block({pb::LineOf(L"p", {72, 100, 100, 10})}),
                                    pb::Block({pb::LineOf(L"q", {172 + c.gap, 100 + c.dy, 100, 10})})});
        SubLineByXPosForEPub(band, nullptr);
        EXPECT_EQ(static_cast<int>(band->m_lstChildren.size()), c.blocks) << c.gap << " " << c.dy;
        if (c.blocks == 1) {
            auto* block = static_cast<CTextLine*>(band->m_lstChildren.front());
            // Joining blocks moves their lines under one parent; the lines themselves are not
            // merged.
            EXPECT_EQ(block->m_lstChildren.size(), 2u);
            EXPECT_TRUE(pb::SameRect(block->m_layout, pb::Union(CLayout(72, 100, 100, 10),
                                                                CLayout(172 + c.gap, 100 + c.dy, 100, 10))));
        }
        delete band;
    }
}

TEST(EPubSubLineByXPos, JoinedBlockMeetsTheNextOne) {
    // The block furthest right is listed first. The expected order, "a b" and then "c", follows x
    // and not the order of the list. The gap from a to b is 174 - 172 = 2.
    CTextLine* band = pb::Flow({pb::Block({pb::LineOf(L"c", {350, 100, 50, 10})}),
                                pb::Block({pb::LineOf(L"a", {72, 100, 100, 10})}),
                                pb::Block({pb::LineOf(L"b", {174, 100, 100, 10})})});
    SubLineByXPosForEPub(band, nullptr);
    ASSERT_EQ(band->m_lstChildren.size(), 2u);  // a and b join; c lies 76 pt away
    EXPECT_EQ(pb::AllText(band->m_lstChildren.front()), L"a b");
    EXPECT_EQ(pb::AllText(band->m_lstChildren.back()), L"c");
    SubLineByXPosForEPub(nullptr, nullptr);
    delete band;
}

// ---- Lines of a block ---------------------------------------------------------------------------

std::unique_ptr<CTextPage> PageWithLines(std::initializer_list<CTextLine*> lines) {
    // Builds one flow with one block that holds the given lines, the shape BlockOf relies on.
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({pb::Block(lines)}));
    return page;
}

// Takes the first block of the first flow, so both lists must be non-empty.
CTextLine* BlockOf(CTextPage* page) {
    return static_cast<CTextLine*>(static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.front());
}

TEST(EPubSubColumnByYPos, LineDrawnTwiceKeepsOneCopy) {
    // The second line repeats both words, shifted by 0.5 pt in x and in y, so the comparison has
    // to allow for a small offset.
    auto page = PageWithLines({pb::Line({pb::Word(L"Hello", {72, 100, 30, 12}), pb::Word(L"world", {105, 100, 30, 12})}),
                               pb::Line({pb::Word(L"Hello", {72.5f, 100.5f, 30, 12}),
                                         pb::Word(L"world", {105.5f, 100.5f, 30, 12})})});
    EPubSubColumnByYPos(page.get());
    CTextLine* block = BlockOf(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 1u);
    EXPECT_EQ(pb::AllText(block), L"Hello world");
}

TEST(EPubSubColumnByYPos, LinesLyingOnEachOtherJoinInReadingOrder) {
    // The higher line lies to the right: its words follow the other's.
    auto page = PageWithLines({pb::LineOf(L"BBB", {100, 100, 100, 12}), pb::LineOf(L"AAA", {72, 101, 48, 12})});
    EPubSubColumnByYPos(page.get());
    CTextLine* block = BlockOf(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 1u);
    EXPECT_EQ(pb::AllText(block), L"AAA BBB");
}

TEST(EPubSubColumnByYPos, DifferentTextOnEachOtherStaysAndIsReLaid) {
    // These two share 97 of their 100 pt of width, unlike the 20 pt shared in the test above, and
    // their texts differ. Neither may be dropped, and they are not run together into one line.
    auto page = PageWithLines({pb::LineOf(L"abc", {72, 100, 100, 14.4f}), pb::LineOf(L"xyz", {75, 101, 100, 14.4f})});
    EPubSubColumnByYPos(page.get());
    CTextLine* block = BlockOf(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 2u);
    const CLayout first = block->m_lstChildren.front()->m_layout;
    const CLayout second = block->m_lstChildren.back()->m_layout;
    // The tolerance allows for float rounding in the new positions; the lines may touch but not
    // overlap.
    EXPECT_LE(nsAnalysis::CommonRect(first, second).siz.sy, 1e-4f);
    EXPECT_EQ(pb::AllText(block), L"abc xyz");
}

TEST(EPubSubColumnByYPos, TouchingLinesAreReLaidOneBelowTheOther) {
    // "one" ends at 114.4 and "two" starts at 110, an overlap of 4.4 pt, which makes them a run.
    // "far" starts 75.6 pt below the end of "two".
    auto page = PageWithLines({pb::LineOf(L"one", {72, 100, 100, 14.4f}), pb::LineOf(L"two", {72, 110, 100, 14.4f}),
                               pb::LineOf(L"far", {72, 200, 100, 14.4f})});
    // Clears the call counter, so that the check after the call sees only the measuring done by
    // this re-laying.
    pb::FakeMeasure::Reset();
    EPubSubColumnByYPos(page.get());
    EXPECT_GT(pb::FakeMeasure::calls, 0);
    CTextLine* block = BlockOf(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 3u);
    auto it = block->m_lstChildren.begin();
    const CLayout one = (*it++)->m_layout;
    const CLayout two = (*it++)->m_layout;
    const CLayout far = (*it)->m_layout;
    EXPECT_LE(nsAnalysis::CommonRect(one, two).siz.sy, 1e-4f);
    EXPECT_FLOAT_EQ(one.pos.y, 100.0f);
    // The run keeps its outer edges: the top stays at 100 and the bottom at 110 + 14.4 = 124.4.
    // The lines are made to fit between them, so the text below need not move.
    EXPECT_FLOAT_EQ(nsAnalysis::BottomOf(two), 124.4f);
    EXPECT_TRUE(pb::SameRect(far, CLayout(72, 200, 100, 14.4f)));  // not part of the run
}

TEST(EPubSubColumnByYPos, TableIsNeitherJoinedNorMoved) {
    auto page = PageWithLines({pb::LineOf(L"text", {72, 100, 100, 14.4f})});
    // The table starts at 105, above the text line's bottom at 114.4. Two text lines overlapping
    // like this would be re-laid, but the table has to keep its exact rectangle.
    BlockOf(page.get())->m_lstChildren.push_back(pb::Table({72, 105, 200, 40}));
    EPubSubColumnByYPos(page.get());
    CTextLine* block = BlockOf(page.get());
    ASSERT_EQ(block->m_lstChildren.size(), 2u);
    EXPECT_TRUE(pb::SameRect(block->m_lstChildren.back()->m_layout, CLayout(72, 105, 200, 40)));
    EPubSubColumnByYPos(nullptr);
}

}  // namespace
