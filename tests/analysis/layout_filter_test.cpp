// Destination layout passes: how detected tables enter the text tree or text boxes, the clean-up of
// the flowing and positioned passes, the OCR differences, and a two-column page read column by
// column.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Analysis/LayoutFilter.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::PptFilter;
using nsAnalysis::PptFilterOCR;
using nsAnalysis::PushTableInTextBox;
using nsAnalysis::PushTableInTextList;
using nsAnalysis::WordFilter;
using nsAnalysis::WordFilterOCR;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

// The cast yields null for a null element or one that is not a CTextLine. NthChild tests for that,
// but most callers below dereference the result at once, so a tree of the wrong shape can crash a
// test instead of failing an expectation.
CTextLine* Node(CTextBase* e) { return dynamic_cast<CTextLine*>(e); }

// Counts children from zero and returns null when e is not a CTextLine, when it has too few
// children, or when the child is itself not a CTextLine. Callers that dereference the result
// should assert the child count first, as the parameterised tests do.
CTextLine* NthChild(CTextBase* e, size_t n) {
    CTextLine* node = Node(e);
    if (node == nullptr || node->m_lstChildren.size() <= n) return nullptr;
    return Node(*std::next(node->m_lstChildren.begin(), static_cast<long>(n)));
}

// Font size of the first word of a line.
float FirstSize(const CTextLine* line) {
    // The line must hold at least one word, since front() on an empty list is undefined, and the
    // cast takes for granted that the entries of m_lstWords are CTextWord objects.
    return static_cast<const CTextWord*>(line->m_lstWords.front())->m_font.m_fSize;
}

// A one-cell table whose cell words have the given sizes.
CLogicTable* SizedTable(const CLayout& rect, std::initializer_list<float> sizes) {
    // Words are 5 pt wide and start 6 pt apart, the first one 1 pt inside the cell. With
    // rect.pos.x = 50 and three sizes they start at 51, 57 and 63, so neighbours never touch.
    auto* line = new CTextLine(CTextBase::emLine);
    float x = rect.pos.x + 1;
    for (float s : sizes) {
        line->m_lstWords.push_back(pb::Word(L"c", {x, rect.pos.y + 1, 5, 10}, -1, pb::Font(L"Arial", s)));
        x += 6;
    }
    // The line's rectangle is the union of its words, so it can only be set once all of them have
    // been added.
    line->m_layout = pb::UnionOf(line->m_lstWords);
    return pb::TableWithCells(rect, {line});
}

// ---- Tables on a page without text ---------------------------------------------------------------

struct NoTextCase {
    const char* name;
    // The passes differ in their parameters, some taking an extra flag, so each case wraps its
    // call in a lambda of one common signature.
    std::function<void(CTextPage*)> pass;
    bool boxes;  // tables end in text boxes rather than table wrappers
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// Without it a failure message would show the raw bytes of the struct.
void PrintTo(const NoTextCase& c, std::ostream* os) { *os << c.name; }

class LayoutNoText : public ::testing::TestWithParam<NoTextCase> {};

// The first table lies at y 400 and the second at y 100, so list order and top-to-bottom order
// disagree. A pass that sorted the tables by position would fail here.
TEST_P(LayoutNoText, TwoTablesKeepListOrderAndLeaveTheirGrids) {
    auto page = pb::MakePage();
    CLogicTable* t1 = SizedTable({50, 400, 200, 50}, {10});
    CLogicTable* t2 = SizedTable({50, 100, 200, 50}, {10});  // higher on the page, second in the list
    page->m_vecTables = {pb::GridWithTable(t1), pb::GridWithTable(t2)};

    GetParam().pass(page.get());

    EXPECT_TRUE(page->m_vecTables.empty());
    // Both pointers are compared and dereferenced after the pass, so the test depends on the
    // tables outliving the grids that held them.
    const std::vector<CLogicTable*> expected{t1, t2};
    // Slide-style cases expect one box per table, holding the table directly, and no text flows.
    // The other cases expect the opposite: no boxes, and for each table a flow with one block with
    // the table as its only child.
    if (GetParam().boxes) {
        EXPECT_TRUE(page->m_lstTexts.empty());
        ASSERT_EQ(page->m_vecTextBoxes.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const CTextBox* box = page->m_vecTextBoxes[i];
            EXPECT_EQ(box->m_pContent, expected[i]);
            EXPECT_TRUE(pb::SameRect(box->m_layout, CLayout(0, 0, 0, 0)));
            EXPECT_EQ(box->m_iRotation, 0);
            EXPECT_EQ(expected[i]->m_iTextSeq, 65535);
        }
        return;
    }
    EXPECT_TRUE(page->m_vecTextBoxes.empty());
    ASSERT_EQ(page->m_lstTexts.size(), 2u);
    size_t i = 0;
    for (CTextBase* e : page->m_lstTexts) {
        CTextLine* flow = Node(e);
        ASSERT_EQ(flow->m_type, CTextBase::emFlow);
        // This stops the test before NthChild could return null for an empty flow, because the
        // block is dereferenced without a check of its own.
        ASSERT_EQ(flow->m_lstChildren.size(), 1u);
        CTextLine* block = NthChild(flow, 0);
        ASSERT_EQ(block->m_type, CTextBase::emBlock);
        ASSERT_EQ(block->m_lstChildren.size(), 1u);
        EXPECT_EQ(block->m_lstChildren.front(), expected[i]);
        EXPECT_EQ(expected[i]->m_iTextSeq, 65535);
        // Block and flow are mere wrappers here, so both must take over the table's rectangle
        // exactly.
        EXPECT_TRUE(pb::SameRect(block->m_layout, expected[i]->m_layout));
        EXPECT_TRUE(pb::SameRect(flow->m_layout, expected[i]->m_layout));
        ++i;
    }
    // The page now frees the tables once, through its tree (ASan reports a double free otherwise).
}

// The last argument builds the test names. GoogleTest accepts only letters, digits and underscores
// there and needs each name to be unique within the suite, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Passes, LayoutNoText,
    ::testing::Values(NoTextCase{"WordFilter", [](CTextPage* p) { WordFilter(p); }, false},
                      NoTextCase{"WordFilterOCR", [](CTextPage* p) { WordFilterOCR(p); }, false},
                      NoTextCase{"PptFilterSheet", [](CTextPage* p) { PptFilter(p, false); }, false},
                      NoTextCase{"PptFilterSlide", [](CTextPage* p) { PptFilter(p, true); }, true},
                      NoTextCase{"PptFilterOCRSheet", [](CTextPage* p) { PptFilterOCR(p, false); }, false},
                      NoTextCase{"PptFilterOCRSlide", [](CTextPage* p) { PptFilterOCR(p, true); }, true},
                      NoTextCase{"PushInList", [](CTextPage* p) { PushTableInTextList(p, false); }, false},
                      NoTextCase{"PushInBox", [](CTextPage* p) { PushTableInTextBox(p); }, true}),
    [](const ::testing::TestParamInfo<NoTextCase>& info) { return std::string(info.param.name); });

TEST(LayoutPushTables, GridsWithoutTableAddNothingAndSetFontUnifiesSizes) {
    auto page = pb::MakePage();
    // No word starts at 9.0, so finding that size on all three afterwards shows that each one was
    // rewritten and not that one of the given sizes was copied to the others.
    CLogicTable* table = SizedTable({50, 100, 200, 50}, {9.6f, 9.2f, 10.4f});
    // Three kinds of entry are mixed: a grid without a table, a grid with one, and a null pointer.
    // Only the second may produce a flow, yet the whole vector must end up empty.
    page->m_vecTables = {pb::Grid({10, 10, 50, 50}, {10, 60}, {10, 60}), pb::GridWithTable(table), nullptr};

    PushTableInTextList(page.get(), true);

    EXPECT_TRUE(page->m_vecTables.empty());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(NthChild(page->m_lstTexts.front(), 0)->m_lstChildren.front(), table);
    for (const CTextBase* w : table->m_vecCells[0]->m_pContent->m_lstWords) {
        EXPECT_EQ(static_cast<const CTextWord*>(w)->m_font.m_fSize, 9.0f);
    }
}

TEST(LayoutPushTables, WithoutSetFontSizesStay) {
    auto page = pb::MakePage();
    CLogicTable* table = SizedTable({50, 100, 200, 50}, {9.6f, 10.4f});
    page->m_vecTables = {pb::GridWithTable(table)};
    PushTableInTextList(page.get(), false);
    // With the flag off, the fractional size must survive unchanged, neither rounded nor levelled
    // with the 10.4 pt word beside it.
    EXPECT_EQ(FirstSize(table->m_vecCells[0]->m_pContent), 9.6f);
}

// ---- Tables sharing a band with text --------------------------------------------------------------

struct BandCase {
    const char* name;
    std::function<void(CTextPage*)> pass;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class LayoutTableInBand : public ::testing::TestWithParam<BandCase> {};

// The text spans y 110 to 122, inside the table's 100 to 140, so both share one band. The text
// ends at x 90 and the table starts at 300, which makes the table the right-hand piece, and that
// is what sends it to a box.
TEST_P(LayoutTableInBand, TableRightOfTextFloatsIntoABoxWithItsRectangle) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Left", {50, 110, 40, 12}, 1)}));
    CLogicTable* table = pb::TableWithCells({300, 100, 200, 40}, {});
    page->m_vecTables = {pb::GridWithTable(table)};

    GetParam().pass(page.get());

    EXPECT_TRUE(page->m_vecTables.empty());
    ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
    EXPECT_EQ(page->m_vecTextBoxes[0]->m_pContent, table);
    EXPECT_TRUE(pb::SameRect(page->m_vecTextBoxes[0]->m_layout, CLayout(300, 100, 200, 40)));
    EXPECT_EQ(page->m_vecTextBoxes[0]->m_iRotation, 0);
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    CTextLine* flow = Node(page->m_lstTexts.front());
    ASSERT_EQ(flow->m_lstChildren.size(), 1u);  // the table's block, left empty, is gone
    EXPECT_EQ(pb::AllText(flow), L"Left");
}

// The mirror image of the test above: the table ends at x 250 and the text starts at 400. As the
// leftmost piece the table stays in the flow, with the text in a second block after it.
TEST_P(LayoutTableInBand, TableLeftOfTextStaysInTheFlowsFirstBlock) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Right", {400, 110, 50, 12}, 1)}));
    CLogicTable* table = pb::TableWithCells({50, 100, 200, 40}, {});
    page->m_vecTables = {pb::GridWithTable(table)};

    GetParam().pass(page.get());

    EXPECT_TRUE(page->m_vecTextBoxes.empty());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    CTextLine* flow = Node(page->m_lstTexts.front());
    ASSERT_EQ(flow->m_lstChildren.size(), 2u);
    EXPECT_EQ(NthChild(flow, 0)->m_lstChildren.front(), table);
    EXPECT_EQ(pb::AllText(NthChild(flow, 1)), L"Right");
}

// Only these two passes run here because the slide form of PptFilter boxes its tables by another
// route, which the next test covers with the same rectangles.
INSTANTIATE_TEST_SUITE_P(Passes, LayoutTableInBand,
                         ::testing::Values(BandCase{"WordFilter", [](CTextPage* p) { WordFilter(p); }},
                                           BandCase{"PptFilterSheet", [](CTextPage* p) { PptFilter(p, false); }}),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// Text and table have the same rectangles as in TableRightOfTextFloatsIntoABoxWithItsRectangle,
// and only the slide flag differs from the PptFilterSheet case. The box now has a zero rectangle
// instead of (300, 100, 200, 40), which shows that the table was not floated out of a band.
TEST(LayoutPptFilter, SlideTablesGoToZeroRectBoxesBeforeTheText) {
    auto page = pb::MakePage();
    page->m_vecTextBoxes.push_back(new CTextBox());  // a box the page already had stays first
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Left", {50, 110, 40, 12}, 1)}));
    CLogicTable* table = pb::TableWithCells({300, 100, 200, 40}, {});
    page->m_vecTables = {pb::GridWithTable(table)};

    PptFilter(page.get(), true);

    ASSERT_EQ(page->m_vecTextBoxes.size(), 2u);
    EXPECT_EQ(page->m_vecTextBoxes[1]->m_pContent, table);
    EXPECT_TRUE(pb::SameRect(page->m_vecTextBoxes[1]->m_layout, CLayout(0, 0, 0, 0)));
    EXPECT_EQ(table->m_iTextSeq, 65535);
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(pb::AllText(page->m_lstTexts.front()), L"Left");
}

// ---- Lines without words ------------------------------------------------------------------------

// A text flow, a flow whose only line lost its words, and a block whose second line did.
std::unique_ptr<CTextPage> PageWithWordlessLines() {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::LineOf(L"Kept", {50, 100, 40, 12}, 1),
                                                    pb::EmptyLine({50, 130, 40, 12})})}));
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::EmptyLine({50, 300, 100, 12})})}));
    return page;
}

// Counts the children of every block, so a table would count as a line too. Flows and blocks must
// all be CTextLine objects, as the casts are not checked.
size_t CountLines(const CTextPage* page) {
    size_t n = 0;
    for (CTextBase* f : page->m_lstTexts) {
        for (CTextBase* b : Node(f)->m_lstChildren) {
            n += Node(b)->m_lstChildren.size();
        }
    }
    return n;
}

// Of the three lines only "Kept" remains. Its block loses the wordless line but survives, while
// the second flow is left with nothing and must disappear, hence one flow.
TEST(LayoutWordlessLines, WordFilterRemovesThemAndWhatTheyLeaveEmpty) {
    auto page = PageWithWordlessLines();
    WordFilter(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(CountLines(page.get()), 1u);
    EXPECT_EQ(pb::AllText(page->m_lstTexts.front()), L"Kept");
}

TEST(LayoutWordlessLines, PptFilterRemovesThemToo) {
    auto page = PageWithWordlessLines();
    PptFilter(page.get(), false);
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(CountLines(page.get()), 1u);
}

// The same page keeps both flows and all three lines: two in the first block and the wordless one
// in the second flow.
TEST(LayoutWordlessLines, WordFilterOCRKeepsThem) {
    auto page = PageWithWordlessLines();
    WordFilterOCR(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 2u);
    EXPECT_EQ(CountLines(page.get()), 3u);
}

// ---- OCR font runs --------------------------------------------------------------------------------

// Three stacked single-line captured flows of 10, 11 and 12 pt join into one block.
std::unique_ptr<CTextPage> PageOfThreeSizes() {
    // The lines start at y 100, 120 and 140 and are 12 pt high, leaving 8 pt between them. They
    // share x and width and carry sequences 1 to 3, so that they differ in font size and not in
    // column.
    auto page = pb::MakePage();
    const float sizes[] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        page->m_lstTexts.push_back(pb::CapturedFlow(
            {pb::Word(L"w" + std::to_wstring(i), {50, 100.0f + 20.0f * static_cast<float>(i), 100, 12}, i + 1,
                      pb::Font(L"Arial", sizes[i]))}));
    }
    return page;
}

// The lines go in at 10, 11 and 12 pt and all come out at 12, which is both the largest and the
// last size of the run.
TEST(LayoutFontRuns, WordFilterOCRGivesABlockItsRunSize) {
    auto page = PageOfThreeSizes();
    WordFilterOCR(page.get());
    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    CTextLine* block = NthChild(page->m_lstTexts.front(), 0);
    ASSERT_EQ(block->m_lstChildren.size(), 3u);
    for (CTextBase* line : block->m_lstChildren) {
        EXPECT_EQ(FirstSize(Node(line)), 12.0f);
    }
}

TEST(LayoutFontRuns, WordFilterKeepsCapturedSizes) {
    auto page = PageOfThreeSizes();
    WordFilter(page.get());
    // The block must hold three lines here as well, so the sizes are compared after joining and
    // not on three separate flows.
    CTextLine* block = NthChild(page->m_lstTexts.front(), 0);
    ASSERT_EQ(block->m_lstChildren.size(), 3u);
    EXPECT_EQ(FirstSize(NthChild(block, 0)), 10.0f);
    EXPECT_EQ(FirstSize(NthChild(block, 2)), 12.0f);
}

// ---- OCR tables in their own blocks ---------------------------------------------------------------

// What one child of a block reads as: the line's text, or "T" for a table.
std::wstring Describe(CTextBase* child) {
    // The type is tested before the cast because a table is not read as a line of words.
    if (child->m_type == CTextBase::emTable) return L"T";
    return pb::Texts(Node(child));
}

// Gives one inner vector per block, in list order, so a single comparison checks how the children
// are divided, their order inside a block and the order of the blocks.
std::vector<std::vector<std::wstring>> BlockContents(CTextBase* flow) {
    std::vector<std::vector<std::wstring>> out;
    for (CTextBase* b : Node(flow)->m_lstChildren) {
        std::vector<std::wstring> children;
        for (CTextBase* c : Node(b)->m_lstChildren) children.push_back(Describe(c));
        out.push_back(children);
    }
    return out;
}

struct SplitCase {
    const char* name;
    // Lines are numbered by themselves and tables do not use up a number: L, T, L reads as L1, T,
    // L2.
    std::vector<char> kinds;  // 'L' a line, 'T' a table, stacked from the top
    std::vector<std::vector<std::wstring>> expected;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class LayoutOcrSplit : public ::testing::TestWithParam<SplitCase> {};

// One flow holding one block whose children are stacked 30 pt apart (tables 25 pt high), so no
// earlier step moves or joins them.
TEST_P(LayoutOcrSplit, EveryTableGetsABlockOfItsOwn) {
    auto page = pb::MakePage();
    auto* block = new CTextLine(CTextBase::emBlock);
    std::vector<CLogicTable*> tables;
    float y = 100;
    int n = 0;
    for (char k : GetParam().kinds) {
        if (k == 'T') {
            tables.push_back(pb::TableWithCells({50, y, 300, 25}, {}));
            block->m_lstChildren.push_back(tables.back());
        } else {
            ++n;
            block->m_lstChildren.push_back(pb::LineOf(L"L" + std::to_wstring(n), {50, y + 5, 200, 12}, n));
        }
        y += 30;
    }
    // The block was created by hand, so its rectangle has to be set here, after the last child and
    // before the flow is built around it.
    block->m_layout = pb::UnionOf(block->m_lstChildren);
    page->m_lstTexts.push_back(pb::Flow({block}));

    PptFilterOCR(page.get(), false);

    ASSERT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(BlockContents(page->m_lstTexts.front()), GetParam().expected);
    // Every block's rectangle covers exactly its own children, and blocks stay top to bottom.
    float lastY = -1;
    for (CTextBase* b : Node(page->m_lstTexts.front())->m_lstChildren) {
        // A block cut out of the original one must not keep the old, taller rectangle. In
        // LineTableLineLine the first block has to shrink to the 12 pt of L1.
        EXPECT_TRUE(pb::SameRect(b->m_layout, pb::UnionOf(Node(b)->m_lstChildren)));
        EXPECT_GT(b->m_layout.pos.y, lastY);
        lastY = b->m_layout.pos.y;
    }
}

// Together the cases fix the rules at the edges: a table at either end leaves no empty block,
// neighbouring tables are not merged, lines between tables stay together, and a block without
// tables is not split.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutOcrSplit,
    ::testing::Values(
        SplitCase{"LineTableLineLine", {'L', 'T', 'L', 'L'}, {{L"L1"}, {L"T"}, {L"L2", L"L3"}}},
        SplitCase{"TableFirst", {'T', 'L', 'L'}, {{L"T"}, {L"L1", L"L2"}}},
        SplitCase{"TableLast", {'L', 'L', 'T'}, {{L"L1", L"L2"}, {L"T"}}},
        SplitCase{"TwoTables", {'L', 'T', 'L', 'T', 'L'}, {{L"L1"}, {L"T"}, {L"L2"}, {L"T"}, {L"L3"}}},
        SplitCase{"AdjacentTables", {'T', 'T', 'L'}, {{L"T"}, {L"T"}, {L"L1"}}},
        SplitCase{"NoTable", {'L', 'L'}, {{L"L1", L"L2"}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// On a page that also has text the box holds a block around the table. In the PptFilterOCRSlide
// case above, where the page has no text, the box holds the table itself. Code that reads box
// contents has to accept both forms.
TEST(LayoutOcrSlide, BoxedTablesAreWrappedInABlock) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Text", {50, 50, 40, 12}, 1)}));
    CLogicTable* table = pb::TableWithCells({50, 200, 300, 60}, {});
    page->m_vecTables = {pb::GridWithTable(table)};

    PptFilterOCR(page.get(), true);

    EXPECT_TRUE(page->m_vecTables.empty());
    ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
    const CTextBox* box = page->m_vecTextBoxes[0];
    EXPECT_TRUE(pb::SameRect(box->m_layout, CLayout(0, 0, 0, 0)));
    ASSERT_NE(box->m_pContent, nullptr);
    // Checking the type first is what justifies the static_cast on the next line.
    ASSERT_EQ(box->m_pContent->m_type, CTextBase::emBlock);
    const auto* block = static_cast<const CTextLine*>(box->m_pContent);
    ASSERT_EQ(block->m_lstChildren.size(), 1u);
    EXPECT_EQ(block->m_lstChildren.front(), table);
    EXPECT_TRUE(pb::SameRect(block->m_layout, table->m_layout));
}

// ---- A two-column page ----------------------------------------------------------------------------

// A Letter page set like a word processor's two-column export: a title across both columns, then
// 12 lines per column on a 14.4 pt pitch, the left column (x 72-288) drawn before the right one
// (x 324-540), one text command per line, each line captured as a flow of its words.
std::unique_ptr<CTextPage> TwoColumnPage(std::vector<std::wstring>& left, std::vector<std::wstring>& right) {
    // The expected line texts are appended to left and right, so callers must pass them empty.
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Title", {250, 60, 60, 18}, 1, pb::Font(L"Arial", 15)),
                                                 pb::Word(L"page", {315, 60, 40, 18}, 1, pb::Font(L"Arial", 15))}));
    const int rows = 12;
    for (int col = 0; col < 2; ++col) {
        const float x0 = col == 0 ? 72.0f : 324.0f;
        for (int r = 0; r < rows; ++r) {
            // The title has sequence 1, the left column gets 2 to 13 and the right one 14 to 25.
            // Row 3 of the right column, for example, is 2 + 12 + 3 = 17.
            const int seq = 2 + col * rows + r;
            const float y = 100.0f + 14.4f * static_cast<float>(r);
            const std::wstring a = (col == 0 ? L"l" : L"r") + std::to_wstring(r) + L"a";
            const std::wstring b = (col == 0 ? L"l" : L"r") + std::to_wstring(r) + L"b";
            // Last line of each column is short, as a paragraph end.
            const float wb = r == rows - 1 ? 40.0f : 120.0f;
            // The two words are 4 pt apart, while full lines of the left column end at 72 + 84 +
            // 120 = 276, 48 pt short of the right column. That difference is what separates a word
            // space from the gutter.
            page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(a, {x0, y, 80, 12}, seq),
                                                         pb::Word(b, {x0 + 84, y, wb, 12}, seq)}));
            (col == 0 ? left : right).push_back(a + L" " + b);
        }
    }
    return page;
}

std::vector<std::wstring> LinesOf(CTextBase* block) {
    std::vector<std::wstring> out;
    for (CTextBase* line : Node(block)->m_lstChildren) out.push_back(pb::Texts(Node(line)));
    return out;
}

// The title runs from x 250 to 355, across the gutter, and must remain a flow of its own. The body
// becomes one flow with a block per column, so reading the blocks in order gives the whole left
// column before the right.
TEST(LayoutTwoColumns, WordFilterReadsColumnByColumn) {
    std::vector<std::wstring> left;
    std::vector<std::wstring> right;
    auto page = TwoColumnPage(left, right);

    WordFilter(page.get());

    ASSERT_EQ(page->m_lstTexts.size(), 2u);
    EXPECT_EQ(pb::AllText(page->m_lstTexts.front()), L"Title page");
    CTextBase* body = page->m_lstTexts.back();
    ASSERT_EQ(Node(body)->m_lstChildren.size(), 2u);
    EXPECT_EQ(LinesOf(NthChild(body, 0)), left);
    EXPECT_EQ(LinesOf(NthChild(body, 1)), right);
    EXPECT_TRUE(page->m_vecTextBoxes.empty());
}

TEST(LayoutTwoColumns, PptFilterOCRJoinsTheColumnsWithoutSequences) {
    std::vector<std::wstring> left;
    std::vector<std::wstring> right;
    auto page = TwoColumnPage(left, right);
    // Recognised text carries no drawing order.
    for (CTextBase* f : page->m_lstTexts) {
        // Each flow was captured from a single line, so clearing the words of its first line
        // clears the whole flow. With every sequence equal, only the geometry can tell the columns
        // apart.
        for (CTextBase* w : pb::FirstLineOf(f)->m_lstWords) static_cast<CTextWord*>(w)->m_iTextSeq = 0;
    }

    PptFilterOCR(page.get(), false);

    ASSERT_EQ(page->m_lstTexts.size(), 2u);
    CTextBase* body = page->m_lstTexts.back();
    ASSERT_EQ(Node(body)->m_lstChildren.size(), 2u);
    EXPECT_EQ(LinesOf(NthChild(body, 0)), left);
    EXPECT_EQ(LinesOf(NthChild(body, 1)), right);
}

// There is nothing to compare: the test passes if every call returns without crashing.
TEST(LayoutNullPage, EveryPassIgnoresNull) {
    WordFilter(nullptr);
    WordFilterOCR(nullptr);
    PptFilter(nullptr, true);
    PptFilterOCR(nullptr, false);
    PushTableInTextList(nullptr, true);
    PushTableInTextBox(nullptr);
}

}  // namespace
