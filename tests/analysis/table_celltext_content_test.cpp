// Cell text, second half: the content each cell ends with, the word marks, and the removal of the
// moved words from the page's text tree. The whole sequence the table pass runs per table is
// exercised on hand-built tables; the sanitizers check that every word is freed exactly once.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Analysis/Geometry.h"
#include "Analysis/Table/CellText.h"
#include "Analysis/Table/TableAreas.h"
#include "page_builder.h"

namespace {

using nsPDFData::CBaseUnitCellNum;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

struct Span {
    int r1, c1, r2, c2;
};

// A table with the given boundaries and cells; without spans, one cell per base cell row by row.
std::unique_ptr<CLogicTable> MakeTable(const std::vector<float>& xs, const std::vector<float>& ys,
                                       std::vector<Span> spans = {}) {
    std::unique_ptr<CLogicTable> table(
        pb::Table(CLayout(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front()), ys, xs));
    if (spans.empty()) {
        for (int r = 1; r < static_cast<int>(ys.size()); ++r) {
            for (int c = 1; c < static_cast<int>(xs.size()); ++c) spans.push_back({r, c, r, c});
        }
    }
    for (const Span& s : spans) {
        auto* cell = new CLogicUnitCell();
        cell->m_startCell = CBaseUnitCellNum(s.r1, s.c1);
        cell->m_endCell = CBaseUnitCellNum(s.r2, s.c2);
        table->m_vecCells.push_back(cell);
    }
    return table;
}

CTextLine* AddFlow(CTextPage* page, std::initializer_list<CTextWord*> words) {
    CTextLine* flow = pb::CapturedFlow(words);
    page->m_lstTexts.push_back(flow);
    return flow;
}

// What the table pass does with an accepted table's text.
void MoveCellText(CTextPage* page, CLogicTable* table) {
    std::list<CTextBase*> texts;
    nsAnalysis::GetTableAreaText(texts, page, table->m_layout);
    texts.sort(nsAnalysis::SortByYPos);
    for (CLogicUnitCell* cell : table->m_vecCells) {
        std::list<CTextBase*> cellTexts;
        nsAnalysis::getTextForLogicCells(texts, cellTexts, table, cell);
        if (!cellTexts.empty()) {
            nsAnalysis::MergeLogicCellWords(cellTexts);
            nsAnalysis::formatLogicCellText(cell, cellTexts);
        }
    }
    nsAnalysis::ClearTextsForTable(texts, page->m_lstTexts);
}

std::vector<std::wstring> CellTexts(const CLogicTable& table) {
    std::vector<std::wstring> out;
    for (const CLogicUnitCell* cell : table.m_vecCells) out.push_back(pb::AllText(cell->m_pContent));
    return out;
}

// Every line of the content, each as its words joined by spaces.
std::vector<std::wstring> ContentLines(const CTextLine* content) {
    std::vector<std::wstring> out;
    if (content == nullptr) return out;
    for (const CTextBase* child : content->m_lstChildren) out.push_back(pb::Texts(static_cast<const CTextLine*>(child)));
    return out;
}

void ExpectNoMarkedWordOnPage(const CTextPage* page) {
    for (const CTextBase* w : pb::PageWords(page)) {
        EXPECT_GE(static_cast<const CTextWord*>(w)->m_iTextSeq, 0) << static_cast<const CTextWord*>(w)->m_wstrText;
    }
}

// ---- The whole sequence on hand-built tables -------------------------------------------------------

TEST(CellTextTest, RuledThreeByFourTableGivesEachCellItsText) {
    const std::vector<float> xs{100, 200, 300, 400, 500};
    const std::vector<float> ys{100, 120, 140, 160};
    auto table = MakeTable(xs, ys);
    auto page = pb::MakePage();
    std::vector<std::wstring> expected;
    int seq = 1;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::wstring text = L"r" + std::to_wstring(r + 1) + L"c" + std::to_wstring(c + 1);
            AddFlow(page.get(), {pb::Word(text, {xs[c] + 10, ys[r] + 5, 30, 10}, seq++)});
            expected.push_back(text);
        }
    }
    CTextLine* outside = AddFlow(page.get(), {pb::Word(L"caption", {100, 200, 60, 10}, seq++)});

    MoveCellText(page.get(), table.get());

    EXPECT_EQ(CellTexts(*table), expected);
    ASSERT_EQ(page->m_lstTexts.size(), 1u);  // the cell flows left the page, emptied
    EXPECT_EQ(page->m_lstTexts.front(), outside);
    EXPECT_EQ(pb::FlowText(outside), L"caption");
}

TEST(CellTextTest, MergedHeaderCellTakesTheWholeHeaderLine) {
    auto table = MakeTable({100, 200, 300}, {100, 120, 140}, {{1, 1, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}});
    auto page = pb::MakePage();
    AddFlow(page.get(), {pb::Word(L"Quarterly", {150, 105, 50, 10}, 1), pb::Word(L"report", {205, 105, 40, 10}, 2)});
    AddFlow(page.get(), {pb::Word(L"Q1", {110, 125, 20, 10}, 3)});
    AddFlow(page.get(), {pb::Word(L"Q2", {210, 125, 20, 10}, 4)});
    MoveCellText(page.get(), table.get());
    EXPECT_EQ(CellTexts(*table), (std::vector<std::wstring>{L"Quarterly report", L"Q1", L"Q2"}));
    EXPECT_TRUE(page->m_lstTexts.empty());
}

TEST(CellTextTest, ElementExactlyHalfInsideARowStaysOnThePageWithItsSequence) {
    auto table = MakeTable({100, 200, 300}, {100, 120, 140});
    auto page = pb::MakePage();
    AddFlow(page.get(), {pb::Word(L"in", {110, 102, 20, 10}, 1)});
    CTextWord* straddling = pb::Word(L"between", {210, 115, 40, 10}, 2);  // 5 of 10 in each row
    CTextLine* kept = AddFlow(page.get(), {straddling});
    MoveCellText(page.get(), table.get());
    EXPECT_EQ(CellTexts(*table), (std::vector<std::wstring>{L"in", L"", L"", L""}));
    EXPECT_EQ(table->m_vecCells[1]->m_pContent, nullptr);
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(page->m_lstTexts.front(), kept);
    EXPECT_EQ(straddling->m_iTextSeq, 2);
    EXPECT_TRUE(pb::SameRect(kept->m_layout, CLayout(210, 115, 40, 10)));
}

TEST(CellTextTest, DuplicateTextIsKeptOnceAndTheCopyFreedByTheTextRemoval) {
    auto table = MakeTable({100, 200, 300}, {100, 120, 140});
    auto page = pb::MakePage();
    AddFlow(page.get(), {pb::Word(L"Total", {110, 105, 40, 10}, 5)});
    AddFlow(page.get(), {pb::Word(L"Total", {110.5f, 105, 40, 10}, 6)});  // fake bold
    AddFlow(page.get(), {pb::Word(L"Sum", {210, 125, 40, 10}, 7)});
    MoveCellText(page.get(), table.get());  // ASan/LSan: the copy is freed once, by the removal
    EXPECT_EQ(CellTexts(*table), (std::vector<std::wstring>{L"Total", L"", L"", L"Sum"}));
    EXPECT_TRUE(page->m_lstTexts.empty());
}

TEST(CellTextTest, CellOfTwoVisualLinesHoldsTwoContentLines) {
    auto table = MakeTable({100, 300, 400}, {100, 140});
    auto page = pb::MakePage();
    AddFlow(page.get(), {pb::Word(L"second", {110, 122, 40, 10}, 3)});
    AddFlow(page.get(), {pb::Word(L"world", {160, 104, 40, 10}, 2)});  // same line as "Hello", drawn apart
    AddFlow(page.get(), {pb::Word(L"Hello", {110, 105, 40, 10}, 9)});
    MoveCellText(page.get(), table.get());
    const CTextLine* content = table->m_vecCells[0]->m_pContent;
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(ContentLines(content), (std::vector<std::wstring>{L"Hello world", L"second"}));
    EXPECT_TRUE(table->m_vecCells[1]->m_pContent == nullptr);
}

// ---- Content shape and marks ------------------------------------------------------------------------

TEST(FormatLogicCellTextTest, ContentIsAnOwningBlockOfLinesWithWordsInXOrderAllMarked) {
    auto page = pb::MakePage();
    CTextLine* right = AddFlow(page.get(), {pb::Word(L"b", {150, 100, 20, 10}, 1)});
    CTextLine* left = AddFlow(page.get(), {pb::Word(L"a", {110, 101, 20, 10}, 2)});
    CTextLine* below = AddFlow(page.get(), {pb::Word(L"c", {110, 130, 20, 10}, 3)});
    std::list<CTextBase*> cellTexts{new CTextLineCopy(right), new CTextLineCopy(below), new CTextLineCopy(left)};
    CLogicUnitCell cell;
    nsAnalysis::formatLogicCellText(&cell, cellTexts);
    EXPECT_TRUE(cellTexts.empty());

    const auto* content = dynamic_cast<const CTextLineCopy*>(cell.m_pContent);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->m_type, CTextBase::emBlock);
    EXPECT_TRUE(content->m_bOwnsWords);
    EXPECT_EQ(ContentLines(content), (std::vector<std::wstring>{L"a b", L"c"}));
    for (const CTextBase* child : content->m_lstChildren) {
        const auto* line = dynamic_cast<const CTextLineCopy*>(child);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_type, CTextBase::emLine);
        EXPECT_TRUE(line->m_bOwnsWords);
        for (const CTextBase* w : line->m_lstWords) EXPECT_EQ(static_cast<const CTextWord*>(w)->m_iTextSeq, nsAnalysis::kSeqInCell);
    }
    EXPECT_TRUE(pb::SameRect(content->m_lstChildren.front()->m_layout, CLayout(110, 100, 60, 11)));
    EXPECT_TRUE(pb::SameRect(content->m_layout, CLayout(110, 100, 60, 40)));

    // The words now belong to the cell; the page lets go of them.
    std::list<CTextBase*> none;
    nsAnalysis::ClearTextsForTable(none, page->m_lstTexts);
    EXPECT_TRUE(page->m_lstTexts.empty());
}

TEST(FormatLogicCellTextTest, VerticalOverlapOfFourTenthsMakesOneLine) {
    struct Case {
        float secondY;  // the first element is at y 100, both 10 high
        size_t lines;
    };
    const Case cases[] = {{104.0f, 1}, {106.0f, 1}, {106.5f, 2}, {110.0f, 2}};
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        CTextLine* a = AddFlow(page.get(), {pb::Word(L"a", {110, 100, 20, 10}, 1)});
        CTextLine* b = AddFlow(page.get(), {pb::Word(L"b", {150, c.secondY, 20, 10}, 5)});
        std::list<CTextBase*> cellTexts{new CTextLineCopy(a), new CTextLineCopy(b)};
        CLogicUnitCell cell;
        nsAnalysis::formatLogicCellText(&cell, cellTexts);
        ASSERT_NE(cell.m_pContent, nullptr);
        EXPECT_EQ(cell.m_pContent->m_lstChildren.size(), c.lines) << c.secondY;
        std::list<CTextBase*> none;
        nsAnalysis::ClearTextsForTable(none, page->m_lstTexts);
    }
}

TEST(FormatLogicCellTextTest, AGroupMemberMustOverlapEveryMember) {
    auto page = pb::MakePage();
    // b overlaps a by 5 of 10 and c by 5, but c and a do not overlap at all.
    CTextLine* a = AddFlow(page.get(), {pb::Word(L"a", {110, 100, 20, 10}, 1)});
    CTextLine* b = AddFlow(page.get(), {pb::Word(L"b", {140, 105, 20, 10}, 2)});
    CTextLine* c = AddFlow(page.get(), {pb::Word(L"c", {170, 110, 20, 10}, 3)});
    std::list<CTextBase*> cellTexts{new CTextLineCopy(a), new CTextLineCopy(b), new CTextLineCopy(c)};
    CLogicUnitCell cell;
    nsAnalysis::formatLogicCellText(&cell, cellTexts);
    EXPECT_EQ(ContentLines(cell.m_pContent), (std::vector<std::wstring>{L"a b", L"c"}));
    std::list<CTextBase*> none;
    nsAnalysis::ClearTextsForTable(none, page->m_lstTexts);
}

// A further element of a visual line that holds a second line keeps it in the cell rather than
// leaving it behind on the page, on top of the table.
TEST(FormatLogicCellTextTest, FurtherElementsLaterLinesStayInTheCell) {
    auto page = pb::MakePage();
    CTextLine* a = AddFlow(page.get(), {pb::Word(L"a", {110, 100, 20, 10}, 1)});
    CTextLine* two = pb::Flow({pb::Block({pb::LineOf(L"b1", {150, 100, 20, 10}, 2), pb::LineOf(L"b2", {150, 112, 20, 10}, 3)})});
    page->m_lstTexts.push_back(two);
    std::list<CTextBase*> cellTexts{new CTextLineCopy(a), new CTextLineCopy(two)};
    CLogicUnitCell cell;
    nsAnalysis::formatLogicCellText(&cell, cellTexts);
    EXPECT_EQ(ContentLines(cell.m_pContent), (std::vector<std::wstring>{L"a b1", L"b2"}));
    std::list<CTextBase*> none;
    nsAnalysis::ClearTextsForTable(none, page->m_lstTexts);
    EXPECT_TRUE(page->m_lstTexts.empty());
}

TEST(FormatLogicCellTextTest, NothingTakenLeavesANullContentAndLaterGroupsAppend) {
    CLogicUnitCell empty;
    std::list<CTextBase*> none;
    nsAnalysis::formatLogicCellText(&empty, none);
    EXPECT_EQ(empty.m_pContent, nullptr);

    // A cell that already has content gets the new lines appended.
    auto page = pb::MakePage();
    CTextLine* a = AddFlow(page.get(), {pb::Word(L"a", {110, 100, 20, 10}, 1)});
    CTextLine* b = AddFlow(page.get(), {pb::Word(L"b", {110, 120, 20, 10}, 2)});
    CLogicUnitCell cell;
    std::list<CTextBase*> first{new CTextLineCopy(a)};
    nsAnalysis::formatLogicCellText(&cell, first);
    std::list<CTextBase*> second{new CTextLineCopy(b)};
    nsAnalysis::formatLogicCellText(&cell, second);
    EXPECT_EQ(ContentLines(cell.m_pContent), (std::vector<std::wstring>{L"a", L"b"}));
    nsAnalysis::ClearTextsForTable(none, page->m_lstTexts);
}

TEST(MarkForTableTest, MarksEveryWordAndMakesTheContentOwnThem) {
    nsAnalysis::MarkTextLineForTable(nullptr);
    nsAnalysis::MarkUnitCellTextWordsForTable(nullptr);

    auto* content = new CTextLineCopy(nullptr);
    content->m_type = CTextBase::emBlock;
    auto* line = new CTextLineCopy(nullptr);
    line->m_lstWords.push_back(pb::Word(L"y", {30, 0, 10, 10}, 4));
    line->m_lstWords.push_back(pb::Word(L"x", {10, 2, 10, 10}, 3));
    content->m_lstChildren.push_back(line);
    CLogicUnitCell cell;  // frees the content and, once it owns them, its words (LSan)
    cell.m_pContent = content;
    nsAnalysis::MarkUnitCellTextWordsForTable(content);
    EXPECT_TRUE(content->m_bOwnsWords);
    EXPECT_TRUE(line->m_bOwnsWords);
    EXPECT_EQ(pb::WordTexts(line), (std::vector<std::wstring>{L"x", L"y"}));
    for (const CTextBase* w : line->m_lstWords) EXPECT_EQ(static_cast<const CTextWord*>(w)->m_iTextSeq, -1);
    EXPECT_TRUE(pb::SameRect(content->m_layout, CLayout(10, 0, 30, 12)));

    // An empty content stays as it is and owns nothing.
    CTextLineCopy emptyContent(nullptr);
    emptyContent.m_type = CTextBase::emBlock;
    nsAnalysis::MarkUnitCellTextWordsForTable(&emptyContent);
    EXPECT_FALSE(emptyContent.m_bOwnsWords);
}

// ---- Removal of the moved words from the page -------------------------------------------------------

TEST(ClearTextsForTableTest, UnlinksMarkedWordsAndPrunesWhatTheyEmptied) {
    auto page = pb::MakePage();
    // Flow 1: every word moved into a cell.
    auto cellOwned = std::make_unique<CTextLineCopy>(nullptr);  // stands for the cell content
    cellOwned->m_bOwnsWords = true;
    CTextWord* moved = pb::Word(L"moved", {100, 100, 30, 10}, -1);
    cellOwned->m_lstWords.push_back(moved);
    AddFlow(page.get(), {moved});
    // Flow 2: its first line moved (and one duplicate to destroy), its second line stays.
    CTextWord* movedToo = pb::Word(L"cell", {100, 120, 30, 10}, -1);
    cellOwned->m_lstWords.push_back(movedToo);
    CTextWord* duplicate = pb::Word(L"cell", {100.5f, 120, 30, 10}, -2);
    CTextWord* stays = pb::Word(L"stays", {100, 300, 50, 12}, 8);
    CTextLine* partly = pb::Flow({pb::Block({pb::Line({movedToo, duplicate}), pb::Line({stays})})});
    page->m_lstTexts.push_back(partly);
    // Flow 3: a word marked otherwise negative, which nothing else holds: freed.
    CTextWord* stray = pb::Word(L"stray", {300, 300, 30, 10}, -7);
    CTextWord* keep = pb::Word(L"keep", {340, 300, 30, 10}, 9);
    CTextLine* mixed = AddFlow(page.get(), {stray, keep});
    // Flow 4: untouched, with an empty line and a table that must both stay.
    CTextLine* untouched = pb::Flow({pb::Block({pb::LineOf(L"other", {400, 400, 30, 10}, 10), pb::EmptyLine({400, 420, 30, 10})}),
                                     pb::Block({pb::Table({400, 450, 50, 50})})});
    const CLayout untouchedRect = untouched->m_layout;
    page->m_lstTexts.push_back(untouched);

    std::list<CTextBase*> cellTexts;
    cellTexts.push_back(new CTextLineCopy(partly));  // a leftover area copy sharing the words
    nsAnalysis::ClearTextsForTable(cellTexts, page->m_lstTexts);

    EXPECT_TRUE(cellTexts.empty());
    ExpectNoMarkedWordOnPage(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 3u);
    auto it = page->m_lstTexts.begin();
    EXPECT_EQ(*it, partly);
    const auto* block = static_cast<const CTextLine*>(partly->m_lstChildren.front());
    EXPECT_EQ(block->m_lstChildren.size(), 1u);
    EXPECT_EQ(pb::AllText(partly), L"stays");
    EXPECT_TRUE(pb::SameRect(partly->m_layout, CLayout(100, 300, 50, 12)));
    EXPECT_TRUE(pb::SameRect(block->m_layout, CLayout(100, 300, 50, 12)));
    EXPECT_EQ(*++it, mixed);
    EXPECT_EQ(pb::FlowText(mixed), L"keep");
    EXPECT_TRUE(pb::SameRect(mixed->m_layout, CLayout(340, 300, 30, 10)));
    EXPECT_EQ(*++it, untouched);
    EXPECT_TRUE(pb::SameRect(untouched->m_layout, untouchedRect));
    EXPECT_EQ(untouched->m_lstChildren.size(), 2u);
    EXPECT_EQ(static_cast<const CTextLine*>(untouched->m_lstChildren.front())->m_lstChildren.size(), 2u);
    // cellOwned frees "moved" and "cell"; the page freed "cell"'s duplicate and "stray" (LSan, ASan).
}

TEST(ClearTextsTest, DeletesEveryElement) {
    auto page = pb::MakePage();
    CTextLine* flow = AddFlow(page.get(), {pb::Word(L"a", {0, 0, 10, 10}, 1)});
    std::list<CTextBase*> copies{new CTextLineCopy(flow), new CTextLineCopy(flow)};
    nsAnalysis::ClearTexts(copies);
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(pb::FlowText(flow), L"a");  // copies shared the word and freed none
}

}  // namespace
