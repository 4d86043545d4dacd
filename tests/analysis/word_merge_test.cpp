/*
 * Builds small text lines, flows and pages from words with explicit rectangles, runs the merging
 * code on them and checks which words survive, where they end up and which rectangles result. The
 * tests climb three levels: DeleteSameWords on bare lines, DeleteSubText and DeleteSameText on
 * flows, then MergeWords on a whole page, where flows are dropped, joined or turned into text
 * boxes. Rectangles are given as x, y, width, height, so most expected numbers can be recomputed
 * from the words by hand. Many inputs sit exactly on or just beside a limit, so small coordinate
 * changes can move a case to another branch. Several checks compare pointers, because it matters
 * which object survives and not just which text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Analysis/WordMerge.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;
using pb::Word;
using Texts = std::vector<std::wstring>;

namespace {

// Copies the pointers into a vector, so a later comparison checks identity and order; two
// different word objects with equal text do not compare equal.
std::vector<CTextBase*> WordsOf(const CTextLine* line) { return {line->m_lstWords.begin(), line->m_lstWords.end()}; }

std::vector<std::wstring> PageFlowTexts(nsPDFData::CTextPage* page) {
    std::vector<std::wstring> out;
    for (CTextBase* flow : page->m_lstTexts) out.push_back(pb::FlowText(flow));
    return out;
}

// ---- DeleteSameWords ------------------------------------------------------------------------

TEST(DeleteSameWordsTest, TextDrawnTwiceKeepsEachWordOnceAndFreesTheCopies) {
    std::unique_ptr<CTextLine> a(pb::Line({Word(L"Hello", CLayout(10, 100, 30, 12)), Word(L"World", CLayout(45, 100, 30, 12))}));
    // The copies are shifted by 0.5 pt and listed in the opposite order, so pairs have to be found
    // by place and text, not by index.
    std::unique_ptr<CTextLine> b(pb::Line({Word(L"World", CLayout(45.5f, 100.5f, 30, 12)),
                                           Word(L"Hello", CLayout(10.5f, 100.5f, 30, 12))}));
    const std::vector<CTextBase*> kept = WordsOf(a.get());
    ASSERT_TRUE(DeleteSameWords(a.get(), b.get(), 0));
    EXPECT_EQ(WordsOf(a.get()), kept);  // the earlier copy of each pair stays; the others were freed (LSan)
    EXPECT_TRUE(b->m_lstWords.empty());
    // The rectangle covers only the kept words: x runs from 10 to 75, which gives 65. Counting the
    // shifted copies as well would give 65.5 by 12.5.
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(10, 100, 65, 12));
}

TEST(DeleteSameWordsTest, NegativeMarkMarksDroppedWordsOfSharedCopiesWithoutFreeingThem) {
    // The page's lines own the words; the cell works on copies that share them.
    std::unique_ptr<CTextLine> pageA(pb::Line({Word(L"Total", CLayout(10, 100, 30, 12), 4)}));
    std::unique_ptr<CTextLine> pageB(pb::Line({Word(L"Total", CLayout(10.5f, 100, 30, 12), 9)}));
    CTextBase* dup = pageB->m_lstWords.front();
    // The copies are declared after the page lines, so they are destroyed first, while the words
    // they share still exist.
    CTextLineCopy copyA(pageA.get());
    CTextLineCopy copyB(pageB.get());
    ASSERT_TRUE(DeleteSameWords(&copyA, &copyB, -2));
    EXPECT_EQ(pb::WordTexts(&copyA), Texts({L"Total"}));
    // With a negative mark, the mark itself is written into the dropped word's sequence number (9
    // becomes -2), so the owning line can still tell that the word was dropped. The kept word
    // retains its 4.
    EXPECT_EQ(static_cast<CTextWord*>(dup)->m_iTextSeq, -2);
    EXPECT_EQ(static_cast<CTextWord*>(pageA->m_lstWords.front())->m_iTextSeq, 4);
    // pageB still owns (and will free) the dropped word: a free here would be a double free under ASan.
    EXPECT_EQ(pageB->m_lstWords.front(), dup);
}

// The Hello pair alone would be a match, but Foo and Bar overlap by 29.5 of 30 pt with different
// texts, which refuses the whole call. The refusal must also undo the Hello pair, so a caller can
// go on using both lines after false.
TEST(DeleteSameWordsTest, FalseLeavesBothListsAsTheyWereEvenAfterAnEarlierDrop) {
    std::unique_ptr<CTextLine> a(pb::Line({Word(L"Hello", CLayout(10, 100, 30, 12), 1), Word(L"Foo", CLayout(45, 100, 30, 12), 2)}));
    std::unique_ptr<CTextLine> b(pb::Line({Word(L"Hello", CLayout(10.5f, 100, 30, 12), 3), Word(L"Bar", CLayout(45.5f, 100, 30, 12), 4)}));
    const auto wordsA = WordsOf(a.get());
    const auto wordsB = WordsOf(b.get());
    const CLayout layoutA = a->m_layout;
    // Both marks run on the same two lines, so the second pass also depends on the first one
    // having changed nothing.
    for (int mark : {0, -2}) {
        SCOPED_TRACE(mark);
        EXPECT_FALSE(DeleteSameWords(a.get(), b.get(), mark));
        EXPECT_EQ(WordsOf(a.get()), wordsA);
        EXPECT_EQ(WordsOf(b.get()), wordsB);
        EXPECT_EQ(static_cast<CTextWord*>(wordsB[0])->m_iTextSeq, 3);  // the would-be drop is not marked
        EXPECT_PRED2(pb::SameRect, a->m_layout, layoutA);
    }
}

TEST(DeleteSameWordsTest, LinesApartOrTablesAreRefused) {
    std::unique_ptr<CTextLine> a(pb::Line({Word(L"x", CLayout(0, 0, 10, 10))}));
    // Starts at x = 10, exactly where the word in a ends, so the overlap is 0: sharing an edge
    // does not count as overlapping.
    std::unique_ptr<CTextLine> touching(pb::Line({Word(L"x", CLayout(10, 0, 10, 10))}));
    std::unique_ptr<CTextLine> apart(pb::Line({Word(L"x", CLayout(50, 0, 10, 10))}));
    std::unique_ptr<CTextLine> table(pb::Table(CLayout(0, 0, 10, 10)));
    EXPECT_FALSE(DeleteSameWords(a.get(), touching.get(), 0));
    EXPECT_FALSE(DeleteSameWords(a.get(), apart.get(), 0));
    EXPECT_FALSE(DeleteSameWords(a.get(), table.get(), 0));
    // A line compared with itself would match every word and empty itself, so this call has to be
    // refused too.
    EXPECT_FALSE(DeleteSameWords(a.get(), a.get(), 0));
    EXPECT_EQ(a->m_lstWords.size(), 1u);
    EXPECT_EQ(touching->m_lstWords.size(), 1u);
    EXPECT_EQ(apart->m_lstWords.size(), 1u);
}

TEST(DeleteSameWordsTest, AtMostOneOverlappingWordMergesEverythingIntoA) {
    std::unique_ptr<CTextLine> a(pb::Line({Word(L"x", CLayout(0, 0, 10, 10)), Word(L"y", CLayout(100, 0, 10, 10))}));
    // z lies inside the x range of line a (0 to 110) but falls in the gap between x and y, so no
    // pair of words overlaps even though the line rectangles do.
    std::unique_ptr<CTextLine> b(pb::Line({Word(L"z", CLayout(50, 2, 10, 10))}));
    ASSERT_TRUE(DeleteSameWords(a.get(), b.get(), 0));
    EXPECT_EQ(pb::WordTexts(a.get()), Texts({L"x", L"z", L"y"}));
    EXPECT_TRUE(b->m_lstWords.empty());
    // The height grows to 12 because z covers y from 2 to 12 while the other words cover 0 to 10.
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(0, 0, 110, 12));
}

// Two 30 pt words, the second starting where the first ends minus the overlap.
struct TrimCase {
    const char* name;
    const wchar_t* first;
    const wchar_t* second;
    // How far the second word reaches back into the first: it starts at 30 - overlap.
    float overlap;
    // Expected return value. A false result also means that the first word keeps its text and
    // width.
    bool merged;
    const wchar_t* firstAfter;
    // When trimmed, the width ends where the second word begins, 30 - overlap; otherwise it stays
    // 30.
    float firstWidthAfter;
};

// Trimming needs the first word's last character to equal the second word's first one, and an
// overlap above 1 pt and up to a tenth of the width. With overlap 2, "abc" before "cde" loses two
// characters, becomes "a" and shrinks from 30 to 28. "bc" would have nothing left after losing
// two, so it stays whole. At 3.5 the words count as being at the same place, and their different
// texts make the call return false.
TEST(DeleteSameWordsTest, TouchingWordsRepeatingACharacterAreTrimmed) {
    const TrimCase cases[] = {
        {"abc/cde overlap 2: trimmed by two", L"abc", L"cde", 2.0f, true, L"a", 28.0f},
        {"overlap exactly 1: not touching enough", L"abc", L"cde", 1.0f, true, L"abc", 30.0f},
        {"overlap 1.5: trimmed", L"abc", L"cde", 1.5f, true, L"a", 28.5f},
        {"overlap exactly 0.1 w = 3: still touching", L"abc", L"cde", 3.0f, true, L"a", 27.0f},
        {"overlap 3.5 > 0.1 w: same place, texts differ", L"abc", L"cde", 3.5f, false, L"abc", 30.0f},
        {"no repeated character", L"abc", L"xde", 2.0f, true, L"abc", 30.0f},
        {"[guard] two characters never become empty", L"bc", L"cd", 2.0f, true, L"bc", 30.0f},
        {"one character unchanged", L"c", L"cd", 2.0f, true, L"c", 30.0f},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Line a owns this word; the raw pointer can still be read after the call because the
        // first word stays in a in all these cases, merged or not.
        CTextWord* first = Word(c.first, CLayout(0, 0, 30, 10), 0, pb::Font(), true);
        std::unique_ptr<CTextLine> a(pb::Line({first}));
        std::unique_ptr<CTextLine> b(pb::Line({Word(c.second, CLayout(30 - c.overlap, 0, 30, 10))}));
        EXPECT_EQ(DeleteSameWords(a.get(), b.get(), 0), c.merged);
        EXPECT_EQ(first->m_wstrText, c.firstAfter);
        // Exact float comparison works here because the overlaps and the resulting widths, such as
        // 28.5, have exact binary representations.
        EXPECT_EQ(first->m_layout.siz.sx, c.firstWidthAfter);
        EXPECT_TRUE(first->HasCharRects());  // the rectangles follow the text
        if (c.merged) {
            // Neither word is a duplicate of the other, so a successful call leaves both of them
            // in a.
            EXPECT_EQ(a->m_lstWords.size(), 2u);
        }
    }
}

// ---- DeleteSubText / DeleteSameText ---------------------------------------------------------

TEST(DeleteSubTextTest, JoinedTextContainment) {
    // The words are joined without a space for the search: "abcd" contains "bc" across the word
    // boundary. The rectangles do not overlap (0 to 22 against 50 to 60), so position plays no
    // part in this check.
    std::unique_ptr<CTextLine> abcd(pb::CapturedFlow({Word(L"ab", CLayout(0, 0, 10, 10)), Word(L"cd", CLayout(12, 0, 10, 10))}));
    std::unique_ptr<CTextLine> bc(pb::CapturedFlow({Word(L"bc", CLayout(50, 0, 10, 10))}));
    std::unique_ptr<CTextLine> xy(pb::CapturedFlow({Word(L"xy", CLayout(0, 0, 10, 10))}));
    std::unique_ptr<CTextLine> tableFlow(pb::Flow({pb::Block({pb::Table(CLayout(0, 0, 10, 10))})}));
    // Starts as true so that the first call has to write false itself. The flag says which side is
    // the contained one: true means the first argument lies within the second.
    bool containsA = true;
    EXPECT_TRUE(DeleteSubText(abcd.get(), bc.get(), containsA));
    EXPECT_FALSE(containsA);
    EXPECT_TRUE(DeleteSubText(bc.get(), abcd.get(), containsA));
    EXPECT_TRUE(containsA);
    EXPECT_FALSE(DeleteSubText(abcd.get(), xy.get(), containsA));
    EXPECT_FALSE(DeleteSubText(abcd.get(), tableFlow.get(), containsA));
    EXPECT_FALSE(DeleteSubText(tableFlow.get(), abcd.get(), containsA));
    // The successful calls only report containment; the flow still holds both of its words, and
    // removing one is left to the caller.
    EXPECT_EQ(pb::FlowText(abcd.get()), L"ab cd");
}

TEST(DeleteSameTextTest, FlowsAndBlocksTakeTheirLinesLayouts) {
    std::unique_ptr<CTextLine> a(pb::CapturedFlow({Word(L"Hi", CLayout(10, 10, 20, 10))}));
    std::unique_ptr<CTextLine> b(pb::CapturedFlow({Word(L"Hi", CLayout(11, 10, 20, 10)), Word(L"there", CLayout(40, 10, 30, 10))}));
    ASSERT_TRUE(DeleteSameText(a.get(), b.get(), 0));
    EXPECT_EQ(pb::FlowText(a.get()), L"Hi there");
    // The duplicate Hi is dropped and "there" moves over, so the right edge becomes 70 and the
    // width 60. The flow and its child must both take the new rectangle, or later overlap tests on
    // the flow would use the old one.
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(10, 10, 60, 10));
    EXPECT_PRED2(pb::SameRect, static_cast<CTextLine*>(a->m_lstChildren.front())->m_layout, CLayout(10, 10, 60, 10));
    // The emptied line keeps its layout, and so does its flow.
    EXPECT_PRED2(pb::SameRect, b->m_layout, CLayout(11, 10, 59, 10));
}

// ---- MergeWords -----------------------------------------------------------------------------

class MergeWordsTest : public ::testing::Test {
protected:
    // GoogleTest creates a new fixture object for each test, so every test starts with its own
    // page. Tests that loop over cases replace the page themselves.
    std::unique_ptr<nsPDFData::CTextPage> page = pb::MakePage();
    // Puts the flow on the page and returns it for later checks. The pointer may be used after
    // MergeWords only when the test expects that flow to survive.
    CTextLine* Add(std::initializer_list<CTextWord*> words) {
        CTextLine* flow = pb::CapturedFlow(words);
        page->m_lstTexts.push_back(flow);
        return flow;
    }
    // Uses at(), so a missing text box raises an exception instead of reading past the end of the
    // vector.
    CTextBase* BoxContent(size_t i) { return page->m_vecTextBoxes.at(i)->m_pContent; }
};

TEST_F(MergeWordsTest, SortsBySequenceAndLeavesASingleFlowAlone) {
    CTextLine* only = Add({Word(L"one", CLayout(10, 10, 30, 12), 5)});
    MergeWords(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(page->m_lstTexts.front(), only);
    EXPECT_PRED2(pb::SameRect, only->m_layout, CLayout(10, 10, 30, 12));

    // The sequences are 1, 5 and 9 while the y positions are 500, 10 and 300, so the expected
    // order follows the drawing sequence and not the position on the page.
    page->m_lstTexts.push_back(pb::CapturedFlow({Word(L"later", CLayout(10, 300, 30, 12), 9)}));
    page->m_lstTexts.push_front(pb::CapturedFlow({Word(L"first", CLayout(10, 500, 30, 12), 1)}));
    MergeWords(page.get());
    EXPECT_EQ(PageFlowTexts(page.get()), Texts({L"first", L"one", L"later"}));

    // A page without flows and a null page must both simply return; reaching the end of the test
    // is the check.
    auto empty = pb::MakePage();
    MergeWords(empty.get());
    MergeWords(nullptr);
}

TEST_F(MergeWordsTest, TitleDrawnTwiceBecomesOneFlow) {
    Add({Word(L"Big", CLayout(100, 50, 60, 20), 1), Word(L"Title", CLayout(170, 50, 80, 20), 2)});
    Add({Word(L"Big", CLayout(100.3f, 50.3f, 60, 20), 3), Word(L"Title", CLayout(170.3f, 50.3f, 80, 20), 4)});
    MergeWords(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(PageFlowTexts(page.get()), Texts({L"Big Title"}));
    // The title runs from 100 to 250, so the width is 150; the copies shifted by 0.3 pt must not
    // widen it.
    EXPECT_PRED2(pb::SameRect, page->m_lstTexts.front()->m_layout, CLayout(100, 50, 150, 20));
}

TEST_F(MergeWordsTest, WordPaintedOverALongerRunDisappears) {
    // "World" painted over "Hello" of "HelloWorld": not the same word at that place, but its text
    // is part of the longer run.
    CTextLine* longer = Add({Word(L"Hello", CLayout(10, 100, 30, 12), 1), Word(L"World", CLayout(40, 100, 30, 12), 2)});
    // Covers x from 15 to 45 and so overlaps Hello by 25 of 30 pt but the real World by only 5.
    // Comparing word by word finds a disagreement, and the containment of the joined text decides
    // instead.
    Add({Word(L"World", CLayout(15, 100, 30, 12), 3)});
    const CLayout before = longer->m_layout;
    MergeWords(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(page->m_lstTexts.front(), longer);
    EXPECT_PRED2(pb::SameRect, longer->m_layout, before);
    EXPECT_EQ(PageFlowTexts(page.get()), Texts({L"Hello World"}));
}

TEST_F(MergeWordsTest, ShorterEarlierFlowInsideALongerLaterOneDisappears) {
    Add({Word(L"World", CLayout(15, 100, 30, 12), 1)});
    CTextLine* longer = Add({Word(L"Hello", CLayout(10, 100, 30, 12), 2), Word(L"World", CLayout(40, 100, 30, 12), 3)});
    // An unrelated third flow shows that the pass carries on correctly after the first flow in the
    // list has been removed.
    Add({Word(L"next", CLayout(10, 200, 30, 12), 4)});
    MergeWords(page.get());
    EXPECT_EQ(page->m_lstTexts.front(), longer);
    EXPECT_EQ(PageFlowTexts(page.get()), Texts({L"Hello World", L"next"}));
}

// The words share 28 of 30 pt, but neither text contains the other, so dropping either would lose
// content.
TEST_F(MergeWordsTest, DifferingOverlappingWordsBothStay) {
    Add({Word(L"Hello", CLayout(10, 100, 30, 12), 1)});
    Add({Word(L"Jelly", CLayout(12, 100, 30, 12), 2)});
    MergeWords(page.get());
    EXPECT_EQ(PageFlowTexts(page.get()), Texts({L"Hello", L"Jelly"}));
}

TEST_F(MergeWordsTest, InitialLetterBesideTheNextCommandsLineBecomesATextBox) {
    // The initial is 40 high against 12 for the line beside it, and the line lies wholly within
    // its height. The gap is 5 pt and the sequences 1 and 2 are consecutive, but the height
    // difference makes the initial a text box instead of joining the two.
    Add({Word(L"T", CLayout(50, 100, 30, 40), 1, pb::Font(L"Arial", 40))});
    CTextLine* rest = Add({Word(L"he", CLayout(85, 110, 20, 12), 2), Word(L"quick", CLayout(108, 110, 40, 12), 3)});
    MergeWords(page.get());
    ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
    EXPECT_EQ(pb::Texts(static_cast<CTextLine*>(BoxContent(0))), L"T");
    EXPECT_EQ(BoxContent(0)->m_type, CTextBase::emLine);
    EXPECT_PRED2(pb::SameRect, page->m_vecTextBoxes[0]->m_layout, CLayout(50, 100, 30, 40));
    EXPECT_EQ(page->m_vecTextBoxes[0]->m_iRotation, 0);
    // The boxed flow leaves the page's list, so the letter is not present both as a box and as
    // running text.
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(page->m_lstTexts.front(), rest);
}

// Drop caps whose pieces overlap vertically by more than 0.8 and at most 0.95 of the smaller height.
TEST_F(MergeWordsTest, DropCapCases) {
    struct Case {
        const char* name;
        const wchar_t* capText;
        float capSize;
        const wchar_t* nextText;
        float nextX;
        size_t boxes;
        Texts flows;
    } cases[] = {
        {"short initial: text box", L"T", 40, L"he", 85, 1, {L"he"}},
        {"long initial, long next word: text box", L"Once", 40, L"upon", 85, 1, {L"upon"}},
        {"long initial, short next word: joined", L"Once", 40, L"up", 85, 0, {L"Once up"}},
        {"initial below 18 pt: both stay", L"T", 17.5f, L"he", 85, 0, {L"T", L"he"}},
        {"overlapping more than 0.7 of the narrower: both stay", L"T", 40, L"he", 58, 0, {L"T", L"he"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case keeps the boxes and flows of earlier cases out of the counts.
        page = pb::MakePage();
        // A: 40 high; B: 16 high, 15 of it inside A (15 / 16 = 0.9375).
        Add({Word(c.capText, CLayout(50, 100, 30, 40), 1, pb::Font(L"Arial", c.capSize))});
        // Sequence 7 does not follow 1, which keeps the rule for consecutive commands out of play.
        // In the last case this word spans 58 to 78, entirely within the initial's 50 to 80, so
        // the horizontal overlap is 1.0 of the narrower width.
        Add({Word(c.nextText, CLayout(c.nextX, 125, 20, 16), 7)});
        MergeWords(page.get());
        EXPECT_EQ(page->m_vecTextBoxes.size(), c.boxes);
        EXPECT_EQ(PageFlowTexts(page.get()), c.flows);
    }
}

TEST_F(MergeWordsTest, MuchTallerLaterPieceBecomesATextBox) {
    struct Case {
        const char* name;
        float size;
        const wchar_t* text;
        size_t boxes;
    } cases[] = {
        {"18 pt", 18, L"Big", 1},
        {"small but one character", 10, L"*", 1},
        {"small, several characters", 10, L"ab", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = pb::MakePage();
        Add({Word(L"line", CLayout(10, 100, 100, 12), 1)});
        // Twice as tall as the line and not the next command, so neither the 2.5 height ratio nor
        // joining applies. What decides is the font size or a single character; 11 / 12 is about
        // 0.92 of the smaller height.
        Add({Word(c.text, CLayout(120, 101, 30, 24), 9, pb::Font(L"Arial", c.size))});  // V = 11 of 12
        MergeWords(page.get());
        EXPECT_EQ(page->m_vecTextBoxes.size(), c.boxes);
        // A boxed piece is taken out of the flow list, so flows and boxes together always make two
        // here.
        EXPECT_EQ(page->m_lstTexts.size(), 2 - c.boxes);
    }
}

TEST_F(MergeWordsTest, PiecesOfOneLineThresholds) {
    struct Case {
        const char* name;
        CLayout a;
        CLayout b;
        int seqB;  // A's sequence is 1
        // One flow does not by itself mean joined: when boxes is 1, the other piece became a text
        // box instead.
        size_t flows;
        size_t boxes;
    } cases[] = {
        {"3 pt gap, consecutive commands: joined", CLayout(10, 100, 30, 12), CLayout(43, 100, 30, 12), 2, 1, 0},
        {"a command between them: two flows", CLayout(10, 100, 30, 12), CLayout(43, 100, 30, 12), 3, 2, 0},
        {"gap 19.5 < 20: joined", CLayout(10, 100, 30, 12), CLayout(59.5f, 100, 30, 12), 2, 1, 0},
        {"gap exactly 20: two flows", CLayout(10, 100, 30, 12), CLayout(60, 100, 30, 12), 2, 2, 0},
        {"B left of A: two flows", CLayout(50, 100, 30, 12), CLayout(10, 100, 30, 12), 2, 2, 0},
        {"overlap 0.75 < 0.2 W (W 5): joined", CLayout(10, 100, 5, 12), CLayout(14.25f, 100, 5, 12), 2, 1, 0},
        {"overlap exactly 0.2 W: two flows", CLayout(10, 100, 5, 12), CLayout(14, 100, 5, 12), 2, 2, 0},
        {"taller exactly 2.5 x shorter: joined", CLayout(10, 100, 30, 12), CLayout(45, 94, 30, 30), 2, 1, 0},
        {"taller B above 2.5 x: B boxed", CLayout(10, 100, 30, 12), CLayout(45, 94, 30, 30.5f), 2, 1, 1},
        {"taller A above 2.5 x: A boxed", CLayout(10, 94, 30, 30.5f), CLayout(45, 100, 30, 12), 2, 1, 1},
        {"vertical overlap 0.8 H exactly: two flows", CLayout(10, 100, 30, 10), CLayout(43, 102, 30, 10), 2, 2, 0},
    };
    // The limits on gap, horizontal overlap and vertical overlap are strict. A gap of 19.5 joins
    // and 20 does not; for width 5 the overlap must stay below 1, so 0.75 joins and 1 does not; a
    // vertical overlap of 8 out of 10 is not enough. The height ratio is inclusive: 30 / 12 = 2.5
    // still joins, while 30.5 / 12 boxes the taller piece, whichever side it is on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = pb::MakePage();
        Add({Word(L"left", c.a, 1)});
        Add({Word(L"right", c.b, c.seqB)});
        MergeWords(page.get());
        EXPECT_EQ(page->m_lstTexts.size(), c.flows);
        EXPECT_EQ(page->m_vecTextBoxes.size(), c.boxes);
    }
}

TEST_F(MergeWordsTest, JoinedPiecesHoldBothWordListsInXOrder) {
    CTextLine* a = Add({Word(L"Hello", CLayout(10, 100, 30, 12), 1), Word(L"big", CLayout(42, 100, 20, 12), 2)});
    Add({Word(L"World", CLayout(65, 100, 30, 12), 3)});
    // Starts 3 pt after World ends at 95. Without the sequence of the joined flow moving on from 2
    // to 3, command 4 would look as if another command lay between them.
    Add({Word(L"again", CLayout(98, 100, 30, 12), 4)});  // joins too: A's largest sequence became 3
    MergeWords(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(pb::FlowText(a), L"Hello big World again");
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(10, 100, 118, 12));
    // The line inside the flow must grow along with the flow: both run from 10 to 128, which is
    // 118 wide.
    EXPECT_PRED2(pb::SameRect, pb::FirstLineOf(a)->m_layout, CLayout(10, 100, 118, 12));
}

TEST_F(MergeWordsTest, OverlapUnderTenPointsJoinsWhenTheWordsDisagree) {
    // The overlapping words sit at the same place with different texts, so no duplicate is found;
    // the pieces then join when they overlap by less than 10 pt.
    for (float bx : {100.5f, 100.0f}) {
        SCOPED_TRACE(bx);
        page = pb::MakePage();
        Add({Word(L"aaaa", CLayout(10, 100, 50, 12), 1), Word(L"bbbb", CLayout(60, 100, 50, 12), 2)});
        Add({Word(L"cccc", CLayout(bx, 100, 100, 12), 3)});
        MergeWords(page.get());
        // The first flow ends at 110. Starting at 100.5 gives an overlap of 9.5 and one flow;
        // starting at 100 gives exactly 10, which no longer joins.
        EXPECT_EQ(page->m_lstTexts.size(), bx > 100.0f ? 1u : 2u);
    }
}

TEST_F(MergeWordsTest, FlowsWithMoreThanOneLineAreNotMergedAway) {
    // [guard] The merge looks only at a flow's first line; destroying such a flow would lose the rest.
    CTextLine* twoLines = pb::Flow({pb::Block({pb::Line({Word(L"Hello", CLayout(10.5f, 100, 30, 12), 2)}),
                                               pb::Line({Word(L"second", CLayout(10, 120, 30, 12), 3)})})});
    // Duplicates the first line of the other flow, so judged by first lines alone the two would
    // merge. Both flows stay, even though Hello then remains on the page twice.
    Add({Word(L"Hello", CLayout(10, 100, 30, 12), 1)});
    page->m_lstTexts.push_back(twoLines);
    MergeWords(page.get());
    EXPECT_EQ(page->m_lstTexts.size(), 2u);
    EXPECT_EQ(pb::Texts(static_cast<CTextLine*>(static_cast<CTextLine*>(twoLines->m_lstChildren.front())->m_lstChildren.back())),
              L"second");
}

TEST_F(MergeWordsTest, DegenerateFlowsDoNotDivideByZero) {
    // Zero height, zero width and a font size of 0 each give a ratio with a zero denominator if it
    // is not checked first. Pairs at the same place make sure the overlap code is actually
    // reached.
    Add({Word(L"flat", CLayout(10, 100, 30, 0), 1)});
    Add({Word(L"flat", CLayout(10, 100, 30, 0), 2)});
    Add({Word(L"thin", CLayout(50, 100, 0, 12), 3)});
    Add({Word(L"x", CLayout(50, 100, 0, 40), 4, pb::Font(L"Arial", 0))});
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::EmptyLine(CLayout(50, 100, 10, 12))})}));
    MergeWords(page.get());  // UBSan traps on a float division by zero or a bad cast
    EXPECT_FALSE(page->m_lstTexts.empty());
}

// A line read bottom to top (a recognised vertical line): each word is narrow and tall, and the x
// order of the words, which wobbles by a few points, is not their reading order.
CTextLine* StackedLine() {
    // Read in order, y falls from 200 to 160 to 120 while x goes 100, 109.5, 90.5. Sorting by x
    // would give "Street, 18720 Oxnard". The line is newly allocated and the caller has to take
    // ownership of it.
    return pb::Line({Word(L"18720", CLayout(100, 200, 10, 30), 0), Word(L"Oxnard", CLayout(109.5f, 160, 10, 30), 1),
                     Word(L"Street,", CLayout(90.5f, 120, 10, 30), 2)});
}

TEST(DeleteSameWordsTest, StackedLineKeepsReadingOrderWhenACopyIsDropped) {
    std::unique_ptr<CTextLine> a(StackedLine());
    std::unique_ptr<CTextLine> b(pb::Line({Word(L"Oxnard", CLayout(109.6f, 160.2f, 10, 30))}));
    // Nothing is moved over from b, so the words in a must not be sorted again by x.
    ASSERT_TRUE(DeleteSameWords(a.get(), b.get(), 0));  // the copy is freed (LSan)
    EXPECT_EQ(pb::WordTexts(a.get()), Texts({L"18720", L"Oxnard", L"Street,"}));
    EXPECT_TRUE(b->m_lstWords.empty());
    // x runs from 90.5 to 119.5 and y from 120 to 230, the extent of the three original words; the
    // copy reaching 119.6 does not count.
    EXPECT_PRED2(pb::SameRect, a->m_layout, CLayout(90.5f, 120, 29, 110));
}

TEST_F(MergeWordsTest, StackedLineKeepsReadingOrderWhenADuplicateFlowIsMerged) {
    CTextLine* flow = pb::Flow({pb::Block({StackedLine()})});
    page->m_lstTexts.push_back(flow);
    // The same duplicate, now going through the page pass: it has to vanish into the stacked flow
    // without that flow being replaced or its words reordered.
    Add({Word(L"Oxnard", CLayout(109.6f, 160.2f, 10, 30), 3)});
    MergeWords(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(page->m_lstTexts.front(), flow);
    EXPECT_EQ(pb::WordTexts(pb::FirstLineOf(flow)), Texts({L"18720", L"Oxnard", L"Street,"}));
}

}  // namespace
