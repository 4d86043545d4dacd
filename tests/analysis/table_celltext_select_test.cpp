// Cell text, first half: the acceptance test of a candidate table, which area text each cell takes,
// cutting a line at a cell's right edge, and the duplicate and piece clean-up inside one cell.
// Area text is made as the table pass makes it: copies of page flows that share the page's words.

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

// A table with the given boundaries and one cell per base cell, row by row.
std::unique_ptr<CLogicTable> GridTable(const std::vector<float>& xs, const std::vector<float>& ys) {
    // pb::Table takes the row boundaries before the column boundaries, the reverse of this
    // helper's own parameters. The layout is a position plus a size, hence the last-minus-first
    // differences; both vectors must hold at least one value, since front() and back() are
    // undefined on an empty one.
    std::unique_ptr<CLogicTable> table(
        pb::Table(CLayout(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front()), ys, xs));
    // Rows and columns count from 1, and n boundaries enclose n - 1 of them: xs {100, 200, 300,
    // 400} with ys {100, 120, 140} gives rows 1..2 and columns 1..3, six cells. Cell (1,1) comes
    // first, which the tests using front() depend on.
    for (int r = 1; r < static_cast<int>(ys.size()); ++r) {
        for (int c = 1; c < static_cast<int>(xs.size()); ++c) {
            auto* cell = new CLogicUnitCell();
            cell->m_startCell = CBaseUnitCellNum(r, c);
            cell->m_endCell = CBaseUnitCellNum(r, c);
            table->m_vecCells.push_back(cell);
        }
    }
    return table;
}

// Matches on the start cell alone, which is enough for tables whose cells span one base cell each.
// A position outside the grid gives null, and foundTextForLogicCell answers 0 for a null cell, so
// a mistyped index can look like "no text" instead of crashing.
CLogicUnitCell* CellAt(const CLogicTable& table, int row, int col) {
    for (CLogicUnitCell* cell : table.m_vecCells) {
        if (cell->m_startCell == CBaseUnitCellNum(row, col)) return cell;
    }
    return nullptr;
}

// Owns the copies of a text list.
struct Texts {
    std::list<CTextBase*> v;
    // Has to be spelled out: declaring the copy constructor below, even as deleted, suppresses the
    // implicit default constructor.
    Texts() = default;
    // A copied list would hold the same pointers, and both destructors would then delete them.
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;
    // Deletes the copies but not the words in them, which the page keeps. The tests declare the
    // page before its Texts, so the copies go first, while the words they share still exist.
    ~Texts() { nsAnalysis::ClearTexts(v); }
};

// Adds a captured flow of one word per rect to the page and returns it.
CTextLine* AddFlow(CTextPage* page, std::initializer_list<CTextWord*> words) {
    CTextLine* flow = pb::CapturedFlow(words);
    page->m_lstTexts.push_back(flow);
    return flow;
}

std::wstring ElementText(const CTextBase* element) { return pb::AllText(element); }

// ---- Acceptance test -----------------------------------------------------------------------------

TEST(FoundTextForLogicCellTest, CellCoveringMostOfTheTableBothWays) {
    // Coverage is tested strictly and both ways at once: 71 of 100 passes 0.7 in width and height
    // and gives -1, while 30 x 100 passes in height only and gives 0.
    struct Case {
        float cellW, cellH;
        int expected;
    };
    // Table 100 x 100 at the origin; the cell is (1,1) with the given far boundaries.
    const Case cases[] = {
        {70.0f, 80.0f, 0},     // exactly 0.7 wide: not more
        {71.0f, 71.0f, -1},    // just over both ways
        {71.0f, 70.0f, 0},     // exactly 0.7 high
        {100.0f, 100.0f, -1},  // the whole table
        {30.0f, 100.0f, 0},    // one way only
    };
    for (const Case& c : cases) {
        auto table = GridTable({0.0f, c.cellW, 100.0f}, {0.0f, c.cellH, 100.0f});
        // With cellW at 100 the grid was built from {0, 100, 100}, which has a second column of no
        // width. Replacing the boundaries leaves one real column, so cell (1,1) spans the whole
        // table width; the next line does the same for rows.
        if (c.cellW == 100.0f) table->m_vecColBounds = {0.0f, 100.0f};
        if (c.cellH == 100.0f) table->m_vecRowBounds = {0.0f, 100.0f};
        const std::list<CTextBase*> none;
        // The text list is empty, so a result other than 0 can only come from the coverage test.
        EXPECT_EQ(nsAnalysis::foundTextForLogicCell(none, table.get(), table->m_vecCells.front()), c.expected)
            << c.cellW << " x " << c.cellH;
    }
}

// Both shares must exceed one half, measured against the element's own size and not the cell's. At
// y 114.5 the element has 5.5 of its 10 inside the row that ends at 120, and at x 151 it has 51 of
// its 100 inside the column that starts at 200.
TEST(FoundTextForLogicCellTest, ElementMoreThanHalfInsideBothWays) {
    struct Case {
        CLayout element;
        int expected;
    };
    // Cell (1,2): x 200..300, y 100..120 of a 3 x 2 table.
    const Case cases[] = {
        {{210, 105, 50, 10}, 1},   // inside
        {{210, 115, 50, 10}, 0},   // exactly half its height inside
        {{210, 114.5f, 50, 10}, 1},
        {{150, 105, 100, 10}, 0},  // exactly half its width inside
        {{151, 105, 100, 10}, 1},
        {{210, 121, 50, 10}, 0},   // below the cell
        {{210, 80, 50, 10}, 0},    // above the cell
    };
    auto table = GridTable({100, 200, 300, 400}, {100, 120, 140});
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        AddFlow(page.get(), {pb::Word(L"w", c.element, 1)});
        Texts texts;
        // The copy is made directly rather than through GetTableAreaText, so the result depends on
        // the cell test alone and not on which flows the area selection would pick up.
        texts.v.push_back(new CTextLineCopy(static_cast<CTextLine*>(page->m_lstTexts.front())));
        EXPECT_EQ(nsAnalysis::foundTextForLogicCell(texts.v, table.get(), CellAt(*table, 1, 2)), c.expected)
            << testing::PrintToString(c.element);
    }
}

TEST(FoundTextForLogicCellTest, SumOverTheCellsExceedsOneOnlyWithTextInTwoCells) {
    auto table = GridTable({100, 200, 300}, {100, 120, 140});
    // Adds the per-cell answers as a count of cells holding text. Each cell here is half the
    // table's width and half its height, below the 0.7 limit, so no -1 can enter the total and
    // hide a filled cell.
    auto sum = [&](const std::list<CTextBase*>& texts) {
        int total = 0;
        for (CLogicUnitCell* cell : table->m_vecCells) total += nsAnalysis::foundTextForLogicCell(texts, table.get(), cell);
        return total;
    };
    auto page = pb::MakePage();
    AddFlow(page.get(), {pb::Word(L"a", {110, 105, 20, 10}, 1)});
    AddFlow(page.get(), {pb::Word(L"b", {120, 107, 20, 10}, 2)});  // same cell again
    Texts texts;
    nsAnalysis::GetTableAreaText(texts.v, page.get(), table->m_layout);
    // Both "a" and "b" lie in cell (1,1), and a cell answers 1 however many elements it holds, so
    // two elements still add up to 1.
    EXPECT_EQ(sum(texts.v), 1);

    AddFlow(page.get(), {pb::Word(L"c", {210, 125, 20, 10}, 3)});
    // Collected afresh because the first list was filled before "c" was put on the page. "c" lies
    // in cell (2,2), a second cell with text, which lifts the sum to 2.
    Texts more;
    nsAnalysis::GetTableAreaText(more.v, page.get(), table->m_layout);
    more.v.sort(nsAnalysis::SortByYPos);
    EXPECT_EQ(sum(more.v), 2);
}

TEST(FoundTextForLogicCellTest, CellOutsideTheBoundariesOrNullGivesZero) {
    auto table = GridTable({100, 200, 300}, {100, 120, 140});
    CLogicUnitCell outside;
    outside.m_startCell = CBaseUnitCellNum(2, 2);
    // The start (2,2) is valid, but the end needs a fourth boundary each way and this table has
    // three. One corner out of range is enough to make the cell unusable.
    outside.m_endCell = CBaseUnitCellNum(3, 3);
    const std::list<CTextBase*> none;
    EXPECT_EQ(nsAnalysis::foundTextForLogicCell(none, table.get(), &outside), 0);
    EXPECT_EQ(nsAnalysis::foundTextForLogicCell(none, nullptr, &outside), 0);
    EXPECT_EQ(nsAnalysis::foundTextForLogicCell(none, table.get(), nullptr), 0);

    std::list<CTextBase*> cellTexts;
    std::list<CTextBase*> texts;
    // An empty rectangle is the sign of an unusable cell; for a usable one the function returns
    // the cell's rectangle, even when no text was taken.
    EXPECT_TRUE(nsAnalysis::IsEmptyRect(nsAnalysis::getTextForLogicCells(texts, cellTexts, table.get(), &outside)));
}

// ---- Which elements a cell takes ----------------------------------------------------------------

TEST(GetTextForLogicCellsTest, TakesElementsByHeightWidthAndWordMiddle) {
    // Taking text is looser in width than the acceptance test: over half the height, but only over
    // a tenth of the width, and then a word middle no further right than the right edge. A word at
    // x 250.5..350.5 has 49.5 of its 100 inside and is still refused, because its middle is 300.5.
    struct Case {
        CLayout word;
        bool taken;
        const char* why;
    };
    // Cell (1,2): x 200..300, y 100..120.
    const Case cases[] = {
        {{210, 105, 50, 10}, true, "inside"},
        {{210, 115, 50, 10}, false, "height inside exactly half"},
        {{210, 114.5f, 50, 10}, true, "height inside just over half"},
        {{110, 105, 100, 10}, false, "width inside exactly a tenth"},
        {{111, 105, 100, 10}, true, "width inside just over a tenth"},
        {{250, 105, 100, 10}, true, "word middle exactly on the right edge"},
        {{250.5f, 105, 100, 10}, false, "word middle just right of the edge"},
        {{210, 121, 50, 10}, false, "below"},
    };
    auto table = GridTable({100, 200, 300, 400}, {100, 120, 140});
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        AddFlow(page.get(), {pb::Word(L"w", c.word, 1)});
        Texts texts;
        texts.v.push_back(new CTextLineCopy(static_cast<CTextLine*>(page->m_lstTexts.front())));
        Texts cellTexts;
        const CLayout r = nsAnalysis::getTextForLogicCells(texts.v, cellTexts.v, table.get(), CellAt(*table, 1, 2));
        EXPECT_TRUE(pb::SameRect(r, CLayout(200, 100, 100, 20)));
        // A taken element moves from one list to the other and is not copied. It must end up in
        // exactly one of them, since both Texts delete what they hold.
        EXPECT_EQ(cellTexts.v.size(), c.taken ? 1u : 0u) << c.why;
        EXPECT_EQ(texts.v.size(), c.taken ? 0u : 1u) << c.why;
    }
}

// The words have their middles at 130, 200, 250 and 310 against right edges at 200, 300 and 400. A
// middle exactly on an edge counts as left of it, so "beta" goes to the first cell although half
// of it lies in the second.
TEST(GetTextForLogicCellsTest, LineAcrossTwoCellsIsCutByWordMiddles) {
    auto table = GridTable({100, 200, 300, 400}, {100, 120});
    auto page = pb::MakePage();
    CTextWord* alpha = pb::Word(L"alpha", {110, 105, 40, 10}, 1);
    CTextWord* beta = pb::Word(L"beta", {180, 105, 40, 10}, 2);    // middle exactly on x = 200
    CTextWord* gamma = pb::Word(L"gamma", {230, 105, 40, 10}, 3);  // middle 250
    CTextWord* delta = pb::Word(L"delta", {280, 105, 60, 10}, 4);  // middle 310: third cell
    AddFlow(page.get(), {alpha, beta, gamma, delta});
    Texts texts;
    nsAnalysis::GetTableAreaText(texts.v, page.get(), table->m_layout);
    ASSERT_EQ(texts.v.size(), 1u);

    std::vector<std::wstring> got;
    // The columns must be visited left to right. A cut looks at the right edge only, so each cell
    // relies on the cells before it having already removed the words that belong to them.
    for (int col = 1; col <= 3; ++col) {
        Texts cellTexts;
        nsAnalysis::getTextForLogicCells(texts.v, cellTexts.v, table.get(), CellAt(*table, 1, col));
        // Fatal on purpose: the lines below call front(), which is undefined on an empty list.
        ASSERT_EQ(cellTexts.v.size(), 1u) << col;
        got.push_back(ElementText(cellTexts.v.front()));
        // The part's rectangles are those of its own words.
        const CTextLine* line = pb::FirstLineOf(cellTexts.v.front());
        EXPECT_TRUE(pb::SameRect(cellTexts.v.front()->m_layout, line->m_layout));
    }
    EXPECT_EQ(got, (std::vector<std::wstring>{L"alpha beta", L"gamma", L"delta"}));
    EXPECT_TRUE(texts.v.empty());
    // Nothing was marked or moved out of the page.
    EXPECT_EQ(pb::FlowText(page->m_lstTexts.front()), L"alpha beta gamma delta");
    EXPECT_EQ(alpha->m_iTextSeq, 1);
}

TEST(GetTextForLogicCellsTest, RestOfACutElementStaysWithRecomputedRectangle) {
    auto table = GridTable({100, 200, 300}, {100, 120});
    auto page = pb::MakePage();
    // The words differ in top and height as well as in x, so the cut must change the rectangle in
    // every respect. The whole flow spans x 110..280 and y 104..116; a rectangle left over from
    // before the cut would match neither half.
    AddFlow(page.get(), {pb::Word(L"left", {110, 105, 40, 10}, 1), pb::Word(L"right", {240, 104, 40, 12}, 2)});
    Texts texts;
    nsAnalysis::GetTableAreaText(texts.v, page.get(), table->m_layout);
    Texts cellTexts;
    nsAnalysis::getTextForLogicCells(texts.v, cellTexts.v, table.get(), CellAt(*table, 1, 1));
    ASSERT_EQ(texts.v.size(), 1u);
    EXPECT_EQ(ElementText(texts.v.front()), L"right");
    EXPECT_TRUE(pb::SameRect(texts.v.front()->m_layout, CLayout(240, 104, 40, 12)));
    EXPECT_TRUE(pb::SameRect(cellTexts.v.front()->m_layout, CLayout(110, 105, 40, 10)));
}

TEST(CutTextLineTest, ElementsWithoutExactlyOneBlockAreNeverTakenOrCut) {
    const CLayout cell(100, 100, 100, 20);
    std::unique_ptr<CTextLine> noBlock(new CTextLine(CTextBase::emFlow));
    // The first block's word lies wholly inside the cell, and the second's has its middle at 205,
    // right of the edge at 200. If blocks were looked at one by one, the element would count as
    // both taken and in need of a cut.
    std::unique_ptr<CTextLine> twoBlocks(pb::Flow({pb::Block({pb::LineOf(L"a", {110, 105, 10, 10}, 1)}),
                                                   pb::Block({pb::LineOf(L"b", {190, 105, 30, 10}, 2)})}));
    for (CTextLine* element : {noBlock.get(), twoBlocks.get()}) {
        EXPECT_FALSE(nsAnalysis::HasTextWordIn(cell, element));
        EXPECT_FALSE(nsAnalysis::NeedCutTextLine(cell, element));
        EXPECT_EQ(nsAnalysis::CutTextLineForLogicCell(cell, element), nullptr);
    }
}

TEST(CutTextLineTest, LeadingWordRightOfTheEdgeYieldsNothingAndLeavesTheElement) {
    auto page = pb::MakePage();
    // Out of x order: the first word already lies right of the edge.
    CTextLine* flow = AddFlow(page.get(), {pb::Word(L"far", {250, 105, 20, 10}, 2), pb::Word(L"near", {110, 105, 20, 10}, 1)});
    Texts texts;
    texts.v.push_back(new CTextLineCopy(flow));
    const CLayout cell(100, 100, 100, 20);
    // Needing a cut does not promise a part. "far" has its middle at 260, right of the edge at
    // 200, so a cut is called for; but only leading words are taken, and the scan stops at "far"
    // before reaching "near". Callers must therefore accept null from the cut and keep the
    // element.
    EXPECT_TRUE(nsAnalysis::NeedCutTextLine(cell, texts.v.front()));
    EXPECT_EQ(nsAnalysis::CutTextLineForLogicCell(cell, texts.v.front()), nullptr);
    EXPECT_EQ(pb::WordTexts(pb::FirstLineOf(texts.v.front())), (std::vector<std::wstring>{L"far", L"near"}));
}

TEST(CutTextLineTest, EveryLineOfTheBlockGivesItsLeadingWords) {
    auto page = pb::MakePage();
    // The edge is at 200 and each line is cut on its own: the first gives "a1" and keeps "a2", the
    // second gives its only word, and the third gives nothing because the middle of "c1" is at
    // 230.
    CTextLine* flow = pb::Flow({pb::Block({pb::Line({pb::Word(L"a1", {110, 100, 20, 10}, 1), pb::Word(L"a2", {210, 100, 20, 10}, 2)}),
                                           pb::Line({pb::Word(L"b1", {120, 112, 20, 10}, 3)}),
                                           pb::Line({pb::Word(L"c1", {220, 124, 20, 10}, 4)})})});
    page->m_lstTexts.push_back(flow);
    Texts texts;
    texts.v.push_back(new CTextLineCopy(flow));
    // The returned part is a new element that the caller must delete; the remainder stays in the
    // list and is still owned by Texts.
    std::unique_ptr<CTextBase> part(nsAnalysis::CutTextLineForLogicCell(CLayout(100, 100, 100, 40), texts.v.front()));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->m_type, CTextBase::emFlow);
    const auto* partFlow = dynamic_cast<const CTextLineCopy*>(part.get());
    ASSERT_NE(partFlow, nullptr);
    // The part only borrows its words. If it owned them, deleting it would free words that the
    // page still holds.
    EXPECT_FALSE(partFlow->m_bOwnsWords);
    EXPECT_EQ(pb::AllText(part.get()), L"a1 b1");
    // The rest keeps the lines that still hold words: "b1"'s line left with its only word.
    const auto* restBlock = static_cast<const CTextLine*>(static_cast<CTextLine*>(texts.v.front())->m_lstChildren.front());
    EXPECT_EQ(restBlock->m_lstChildren.size(), 2u);
    EXPECT_EQ(pb::AllText(texts.v.front()), L"a2 c1");
    // The union of "a1" at x 110..130, y 100..110 and "b1" at x 120..140, y 112..122, which makes
    // it 30 wide and 22 high.
    EXPECT_TRUE(pb::SameRect(part->m_layout, CLayout(110, 100, 30, 22)));
}

// ---- Clean-up inside one cell --------------------------------------------------------------------

// Area copies of the given page flows, as one cell's text list.
void CopiesOf(std::list<CTextBase*>& out, std::initializer_list<CTextLine*> flows) {
    // The copies share their words with the flows, so a mark set through a copy can be read on the
    // page's word. The list keeps the given order, which lets a test pass elements out of
    // sequence.
    for (CTextLine* flow : flows) out.push_back(new CTextLineCopy(flow));
}

TEST(MergeLogicCellWordsTest, SameTextAtTheSamePlaceIsKeptOnceAndTheCopyMarkedForDestruction) {
    auto page = pb::MakePage();
    CTextWord* first = pb::Word(L"Total", {110, 105, 40, 10}, 5);
    CTextWord* again = pb::Word(L"Total", {110.5f, 105, 40, 10}, 9);  // drawn again for fake bold
    CTextLine* a = AddFlow(page.get(), {first});
    CTextLine* b = AddFlow(page.get(), {again});
    Texts cell;
    // The later drawing is listed first, yet the word with sequence 5 is the one that survives:
    // the choice follows the text sequence, not the list order.
    CopiesOf(cell.v, {b, a});
    nsAnalysis::MergeLogicCellWords(cell.v);
    ASSERT_EQ(cell.v.size(), 1u);
    EXPECT_EQ(ElementText(cell.v.front()), L"Total");
    EXPECT_EQ(first->m_iTextSeq, 5);
    EXPECT_EQ(again->m_iTextSeq, nsAnalysis::kSeqDestroy);
    // Only marked: the page still holds and frees it.
    EXPECT_EQ(pb::FlowText(b), L"Total");
}

TEST(MergeLogicCellWordsTest, TextContainedInAnOverlappingElementIsDiscarded) {
    auto page = pb::MakePage();
    CTextLine* full = AddFlow(page.get(), {pb::Word(L"Total", {100, 105, 50, 10}, 1), pb::Word(L"2024", {155, 105, 40, 10}, 2)});
    CTextWord* piece = pb::Word(L"al20", {130, 105, 40, 10}, 7);  // overlaps both words, matches neither
    CTextLine* over = AddFlow(page.get(), {piece});
    Texts cell;
    CopiesOf(cell.v, {full, over});
    // Containment is tested on the words run together without spaces: "al20" occurs in "Total2024"
    // but not in "Total 2024". Comparing word by word would miss it, since the piece spans the end
    // of one word and the start of the next.
    nsAnalysis::MergeLogicCellWords(cell.v);
    ASSERT_EQ(cell.v.size(), 1u);
    EXPECT_EQ(ElementText(cell.v.front()), L"Total 2024");
    EXPECT_EQ(piece->m_iTextSeq, nsAnalysis::kSeqDestroy);

    // The other way round: the current element's text is inside the next one's, so it goes.
    auto page2 = pb::MakePage();
    // Sequence 1 puts the short piece ahead of the full text, so here the earlier element is the
    // one removed, whereas above it was the later one.
    CTextWord* shortWord = pb::Word(L"al20", {130, 105, 40, 10}, 1);
    CTextLine* s = AddFlow(page2.get(), {shortWord});
    CTextLine* l = AddFlow(page2.get(), {pb::Word(L"Total", {100, 105, 50, 10}, 3), pb::Word(L"2024", {155, 105, 40, 10}, 4)});
    Texts cell2;
    CopiesOf(cell2.v, {s, l});
    nsAnalysis::MergeLogicCellWords(cell2.v);
    ASSERT_EQ(cell2.v.size(), 1u);
    EXPECT_EQ(ElementText(cell2.v.front()), L"Total 2024");
    EXPECT_EQ(shortWord->m_iTextSeq, nsAnalysis::kSeqDestroy);
}

TEST(MergeLogicCellWordsTest, PiecesSideBySideWithConsecutiveSequencesAreJoined) {
    struct Case {
        float nx, nw;  // the second piece; the first is "Hello" at x 100..200
        int nSeq;      // the first piece has sequence 3
        bool joined;
        const char* why;
    };
    // The overlap must stay below both limits, 10 and a fifth of the second piece's width. For a
    // width of 60 the tighter limit is 10 (the fifth is 12), for a width of 40 it is 8. The
    // sequence must be exactly one higher, so 5 after 3 is refused despite the same gap as the
    // first case.
    const Case cases[] = {
        {260, 60, 4, true, "gap of 60"},
        {190.5f, 60, 4, true, "overlap 9.5: under 10 and under 0.2 x 60"},
        {190, 60, 4, false, "overlap exactly 10"},
        {192.5f, 40, 4, true, "overlap 7.5 under 0.2 x 40"},
        {192, 40, 4, false, "overlap exactly 0.2 x 40"},
        {260, 60, 5, false, "sequence does not run on"},
        {260, 60, 2, false, "sequence runs backwards"},
    };
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        CTextLine* a = AddFlow(page.get(), {pb::Word(L"Hello", {100, 105, 100, 10}, 3)});
        CTextLine* b = AddFlow(page.get(), {pb::Word(L"world", {c.nx, 105, c.nw, 10}, c.nSeq)});
        Texts cell;
        CopiesOf(cell.v, {a, b});
        nsAnalysis::MergeLogicCellWords(cell.v);
        ASSERT_EQ(cell.v.size(), c.joined ? 1u : 2u) << c.why;
        if (c.joined) {
            const CTextLine* line = pb::FirstLineOf(cell.v.front());
            EXPECT_EQ(pb::Texts(line), L"Hello world") << c.why;
            // Runs from the left of the first piece to the right of the second, with any gap
            // included: for the second piece at 260, width 60, that is 260 + 60 - 100 = 220.
            const CLayout expected(100, 105, c.nx + c.nw - 100, 10);
            EXPECT_TRUE(pb::SameRect(line->m_layout, expected)) << c.why;
            // The enclosing flow has a rectangle of its own, which has to grow together with that
            // of its line.
            EXPECT_TRUE(pb::SameRect(cell.v.front()->m_layout, expected)) << c.why;
        }
        for (const CTextBase* w : pb::PageWords(page.get())) {
            // A negative sequence is the mark of a word taken from the page. Joining only regroups
            // words, so none may be marked; disposing of the second copy through
            // DeleteFlowForLogicCell while its word was still in it would mark that word.
            EXPECT_GE(static_cast<const CTextWord*>(w)->m_iTextSeq, 0) << c.why;
        }
    }
}

TEST(MergeLogicCellWordsTest, SecondPieceLeftOfTheFirstIsNotJoined) {
    auto page = pb::MakePage();
    // The sequences run on from 3 to 4 and the heights agree, so the order in x is the only thing
    // that keeps these two apart.
    CTextLine* a = AddFlow(page.get(), {pb::Word(L"world", {200, 105, 60, 10}, 3)});
    CTextLine* b = AddFlow(page.get(), {pb::Word(L"Hello", {100, 105, 60, 10}, 4)});
    Texts cell;
    CopiesOf(cell.v, {a, b});
    nsAnalysis::MergeLogicCellWords(cell.v);
    EXPECT_EQ(cell.v.size(), 2u);
}

TEST(MergeLogicCellWordsTest, ElementsOnDifferentLinesStayApartAndAreSortedBySequence) {
    auto page = pb::MakePage();
    // Vertical overlap 8 of heights 10: exactly 0.8, so not the same line.
    CTextLine* a = AddFlow(page.get(), {pb::Word(L"Total", {100, 105, 40, 10}, 4)});
    // Same text at the same x as the first element, so it would pass for a duplicate if the two
    // counted as one line. The overlap must exceed 0.8, and y 107..115 is just 8 of 10.
    CTextLine* b = AddFlow(page.get(), {pb::Word(L"Total", {100, 107, 40, 10}, 2)});
    Texts cell;
    CopiesOf(cell.v, {a, b});
    nsAnalysis::MergeLogicCellWords(cell.v);
    ASSERT_EQ(cell.v.size(), 2u);
    // The element with sequence 4 was listed first, so finding y 107 at the front shows that the
    // list is reordered even when nothing is merged.
    EXPECT_EQ(cell.v.front()->m_layout.pos.y, 107.0f);  // sequence 2 first
}

// An element of several lines is never merged into another nor discarded, so its further lines
// cannot be destroyed along with a duplicate first line.
TEST(MergeLogicCellWordsTest, ElementWithSeveralLinesIsNeitherMergedNorDiscarded) {
    auto page = pb::MakePage();
    CTextLine* single = AddFlow(page.get(), {pb::Word(L"Total", {100, 105, 40, 10}, 1)});
    CTextWord* below = pb::Word(L"note", {100, 110, 40, 10}, 3);
    CTextLine* twoLines = pb::Flow({pb::Block({pb::LineOf(L"Total", {100, 105, 40, 10}, 2), pb::Line({below})})});
    // A rectangle around both lines would reach from 105 to 120, and the 10 shared with the single
    // line would be only two thirds of it. The elements could then stay apart for that reason, and
    // the rule about several lines would go untested.
    twoLines->m_layout = CLayout(100, 105, 40, 10);  // as high as its first line, to meet the same-line test
    page->m_lstTexts.push_back(twoLines);
    Texts cell;
    CopiesOf(cell.v, {single, twoLines});
    nsAnalysis::MergeLogicCellWords(cell.v);
    EXPECT_EQ(cell.v.size(), 2u);
    EXPECT_EQ(below->m_iTextSeq, 3);
}

TEST(DeleteFlowForLogicCellTest, MarksRemainingWordsAndLeavesThemToThePage) {
    auto page = pb::MakePage();
    CTextWord* w1 = pb::Word(L"a", {100, 100, 10, 10}, 1);
    CTextWord* w2 = pb::Word(L"b", {120, 100, 10, 10}, 2);
    CTextLine* flow = AddFlow(page.get(), {w1, w2});
    // The function takes over the copy and disposes of it, so the test keeps no pointer to it. The
    // marks land on w1 and w2 because the copy shares them with the page's flow.
    nsAnalysis::DeleteFlowForLogicCell(new CTextLineCopy(flow));
    // Null is accepted and does nothing.
    nsAnalysis::DeleteFlowForLogicCell(nullptr);
    EXPECT_EQ(w1->m_iTextSeq, nsAnalysis::kSeqDestroy);
    EXPECT_EQ(w2->m_iTextSeq, nsAnalysis::kSeqDestroy);
    EXPECT_EQ(pb::FlowText(flow), L"a b");  // the page frees them (ASan: once)
}

}  // namespace
