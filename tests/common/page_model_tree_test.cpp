// Text tree ownership: words, lines and their copies, text boxes, pages and conversion settings.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Common/BaseData/BaseData.h"

using namespace nsPDFData;
namespace fs = std::filesystem;

namespace {

// A word that counts its destructions, so a test sees exactly which owner freed it.
struct CountedWord : CTextWord {
    explicit CountedWord(const wchar_t* text) { m_wstrText = text; }
    ~CountedWord() override { ++s_destroyed; }
    static int s_destroyed;
};
int CountedWord::s_destroyed = 0;

CTextLine* MakeLine(std::initializer_list<const wchar_t*> words, int32_t seq) {
    auto* line = new CTextLine(CTextBase::emLine);
    line->m_iTextSeq = seq;
    for (const wchar_t* w : words) {
        line->m_lstWords.push_back(new CountedWord(w));
    }
    line->m_vecSpaceRects.push_back(new CLayout(1, 2, 3, 4));
    return line;
}

class PageModelTree : public ::testing::Test {
protected:
    void SetUp() override { CountedWord::s_destroyed = 0; }
};

TEST_F(PageModelTree, LineCopySharesItsWordsAndFreesNone) {
    CTextLine* line = MakeLine({L"alpha", L"beta", L"gamma"}, 4);
    line->m_fLeftIndent = 9.0f;
    line->m_lstChildren.push_back(MakeLine({L"child"}, 5));

    auto* copy = new CTextLine(*line);
    EXPECT_TRUE(copy->m_bSharesContent);
    EXPECT_EQ(copy->m_type, CTextBase::emLine);
    EXPECT_EQ(copy->m_iTextSeq, 4);
    EXPECT_EQ(copy->m_fLeftIndent, 9.0f);
    EXPECT_EQ(copy->m_lstWords, line->m_lstWords);
    EXPECT_EQ(copy->m_lstChildren, line->m_lstChildren);
    EXPECT_EQ(copy->m_vecSpaceRects, line->m_vecSpaceRects);

    delete copy;
    EXPECT_EQ(CountedWord::s_destroyed, 0);
    // The source still reads its words and frees everything exactly once.
    EXPECT_EQ(static_cast<CTextWord*>(line->m_lstWords.front())->m_wstrText, L"alpha");
    delete line;
    EXPECT_EQ(CountedWord::s_destroyed, 4);
}

TEST_F(PageModelTree, LineCopyOfBlockWithTwoLinesSharesEachLinesWords) {
    auto* block = new CTextLine(CTextBase::emBlock);
    block->m_layout = CLayout(10, 20, 300, 40);
    block->m_iTextSeq = 3;
    block->m_bCompress = true;
    block->m_fTextRightEnd = 310.0f;
    block->m_fMaxFontSize = 12.0f;
    block->m_bListItem = true;
    block->m_sectionLayout = CLayout(1, 1, 1, 1);
    // Format members that a cell copy does not take.
    block->m_fLineHeight = 14.0f;
    block->m_fSpaceBefore = 6.0f;
    block->m_bUniformStyle = false;
    block->m_lineMode = emLineExact;
    block->m_vecSpaceRects.push_back(new CLayout());
    block->m_lstChildren.push_back(MakeLine({L"one", L"two"}, 1));
    block->m_lstChildren.push_back(MakeLine({L"three"}, 2));
    block->m_lstChildren.push_back(new CLogicTable());

    auto* copy = new CTextLineCopy(block);
    EXPECT_EQ(copy->m_type, CTextBase::emBlock);
    EXPECT_EQ(copy->m_layout.siz.sx, 300.0f);
    EXPECT_EQ(copy->m_iTextSeq, 3);
    EXPECT_TRUE(copy->m_bCompress);
    EXPECT_EQ(copy->m_fTextRightEnd, 310.0f);
    EXPECT_EQ(copy->m_fMaxFontSize, 12.0f);
    EXPECT_TRUE(copy->m_bListItem);
    EXPECT_EQ(copy->m_sectionLayout.pos.x, 1.0f);
    EXPECT_EQ(copy->m_fLineHeight, 0.0f);
    EXPECT_EQ(copy->m_fSpaceBefore, 0.0f);
    EXPECT_TRUE(copy->m_bUniformStyle);
    EXPECT_EQ(copy->m_lineMode, emLineModeNone);
    EXPECT_TRUE(copy->m_vecSpaceRects.empty());
    EXPECT_TRUE(copy->m_lstWords.empty());
    EXPECT_FALSE(copy->m_bOwnsWords);

    ASSERT_EQ(copy->m_lstChildren.size(), 3u);
    auto srcIt = block->m_lstChildren.begin();
    int index = 0;
    for (CTextBase* child : copy->m_lstChildren) {
        auto* lineCopy = dynamic_cast<CTextLineCopy*>(child);
        ASSERT_NE(lineCopy, nullptr) << index;
        const auto* srcLine = static_cast<const CTextLine*>(*srcIt);
        EXPECT_EQ(lineCopy->m_type, srcLine->m_type) << index;
        // Lines share their words; a table copy holds nothing.
        EXPECT_EQ(lineCopy->m_lstWords, srcLine->m_lstWords) << index;
        EXPECT_TRUE(lineCopy->m_lstChildren.empty()) << index;
        ++srcIt;
        ++index;
    }

    delete copy;
    EXPECT_EQ(CountedWord::s_destroyed, 0);
    delete block;
    EXPECT_EQ(CountedWord::s_destroyed, 3);
}

TEST_F(PageModelTree, OwningCopyPassesWordOwnershipDownTheTree) {
    auto* flow = new CTextLine(CTextBase::emFlow);
    auto* block = new CTextLine(CTextBase::emBlock);
    block->m_lstChildren.push_back(MakeLine({L"a", L"b"}, 1));
    block->m_lstChildren.push_back(MakeLine({L"c"}, 2));
    flow->m_lstChildren.push_back(block);

    auto* copy = new CTextLineCopy(flow);
    // The cell takes the words over: the source lines give them up.
    for (CTextBase* line : block->m_lstChildren) {
        static_cast<CTextLine*>(line)->m_lstWords.clear();
    }
    copy->m_bOwnsWords = true;
    delete copy;
    EXPECT_EQ(CountedWord::s_destroyed, 3);
    delete flow;
    EXPECT_EQ(CountedWord::s_destroyed, 3);
}

TEST_F(PageModelTree, OwningLineCopyDeletesItsWords) {
    CTextLine* line = MakeLine({L"x", L"y"}, 1);
    auto* copy = new CTextLineCopy(line);
    line->m_lstWords.clear();
    copy->m_bOwnsWords = true;
    delete copy;
    EXPECT_EQ(CountedWord::s_destroyed, 2);
    delete line;
}

TEST_F(PageModelTree, CharacterRectanglesAreOnePerCharacterOrNone) {
    CTextWord word;
    word.m_wstrText = L"abc";
    EXPECT_FALSE(word.GetCharRect(0).has_value()) << "no rectangles";

    word.m_vecCharRects = {CLayout(0, 0, 1, 1), CLayout(1, 0, 1, 1), CLayout(2, 0, 1, 1)};
    ASSERT_TRUE(word.GetCharRect(2).has_value());
    EXPECT_EQ(word.GetCharRect(2)->pos.x, 2.0f);
    EXPECT_FALSE(word.GetCharRect(3).has_value()) << "past the end";
    EXPECT_FALSE(word.GetCharRect(static_cast<size_t>(-1)).has_value());

    word.m_vecCharRects.pop_back();
    EXPECT_FALSE(word.HasCharRects());
    EXPECT_FALSE(word.GetCharRect(0).has_value()) << "count does not match the text";
}

TEST_F(PageModelTree, PageSequenceCounterStartsAtOne) {
    CTextPage page;
    EXPECT_EQ(page.m_type, CTextBase::emPage);
    EXPECT_EQ(page.getSeqNum(), 1);
    EXPECT_EQ(page.getSeqNum(), 2);
    EXPECT_EQ(page.m_iSeqNum, 3);
}

// Builds every kind of element into one page, hands one grid's table to the text tree and keeps
// another grid on the page; deleting the page must free each element exactly once and leave what
// the page only refers to alive.
TEST_F(PageModelTree, FullPageTreeIsFreedOnceAndReferencesSurvive) {
    WexelLink link;
    link.m_iKind = 3;
    CGrid userArea;
    userArea.m_gridType = 2;

    auto* page = new CTextPage();
    page->m_layout = CLayout(0, 0, 612, 792);
    page->m_lstLinks.push_back(&link);
    page->m_vecAreas.push_back(&userArea);
    page->m_vecFonts.emplace_back(CFont());

    // Graphics, with rules extracted from them.
    for (int i = 0; i < 3; ++i) {
        auto* graphic = new CGraphicsLine();
        graphic->m_vecSegments.push_back(new CLineObject(CPoint(0, float(i)), CPoint(), CPoint(), CPoint(100, float(i)), false));
        graphic->m_vecSegments.push_back(new CLineObject(CPoint(0, 0), CPoint(), CPoint(), CPoint(0, 100), false));
        page->m_vecGraphics.push_back(graphic);
        page->m_lstHoriRules.push_back(graphic->m_vecSegments[0]);
        page->m_lstVertRules.push_back(graphic->m_vecSegments[1]);
    }
    page->m_bRulesExtracted = true;

    auto* image = new CImage();
    image->m_nByteCount = 30;
    image->m_pData = new unsigned char[30]();
    page->m_lstImages.push_back(image);

    // A table built in a grid, whose real rules point at the page's graphics.
    auto* grid = new CGrid();
    grid->m_lstHoriLines.push_back(new CLineObject());
    grid->m_pTopLine = grid->m_lstHoriLines.front();
    grid->m_lstRealHoriLines = page->m_lstHoriRules;
    grid->m_pLogicTable = new CLogicTable();
    auto* cell = new CLogicUnitCell();
    cell->m_pContent = MakeLine({L"cell"}, -1);
    grid->m_pLogicTable->m_vecCells.push_back(cell);
    page->m_vecTables.push_back(grid);

    // Flow > block > lines and the table taken from the grid.
    auto* flow = new CTextLine(CTextBase::emFlow);
    auto* block = new CTextLine(CTextBase::emBlock);
    block->m_lstChildren.push_back(MakeLine({L"Hello", L"world"}, 1));
    block->m_lstChildren.push_back(MakeLine({L"again"}, 2));
    block->m_lstChildren.push_back(grid->TakeLogicTable());
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    flow->m_lstChildren.push_back(block);
    page->m_lstTexts.push_back(flow);

    // A second grid that still owns its table when the page goes.
    auto* grid2 = new CGrid();
    grid2->m_pLogicTable = new CLogicTable();
    grid2->m_pLogicTable->m_vecCells.push_back(new CLogicUnitCell());
    page->m_vecTables.push_back(grid2);

    // Text boxes holding a line, a block and a table.
    auto* boxLine = new CTextBox();
    boxLine->m_pContent = MakeLine({L"rotated"}, 9);
    boxLine->m_iRotation = 90;
    auto* boxBlock = new CTextBox();
    auto* innerBlock = new CTextLine(CTextBase::emBlock);
    innerBlock->m_lstChildren.push_back(MakeLine({L"boxed"}, 10));
    boxBlock->m_pContent = innerBlock;
    auto* boxTable = new CTextBox();
    auto* boxedTable = new CLogicTable();
    auto* boxedCell = new CLogicUnitCell();
    boxedCell->m_pContent = MakeLine({L"in", L"box"}, -1);
    boxedTable->m_vecCells.push_back(boxedCell);
    boxTable->m_pContent = boxedTable;
    boxTable->m_layout = CLayout(5, 5, 50, 50);
    page->m_vecTextBoxes = {boxLine, boxBlock, boxTable};
    page->m_vecTextBoxes.push_back(new CTextBox());  // an empty box is harmless

    delete page;
    EXPECT_EQ(CountedWord::s_destroyed, 8);
    // What the page only referred to is untouched.
    EXPECT_EQ(link.m_iKind, 3);
    EXPECT_EQ(userArea.m_gridType, 2);
}

TEST_F(PageModelTree, PageDeletesItsImageFileAndAnEmptyPathTouchesNothing) {
    char tmpl[] = "/tmp/velmora-page-model-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir(tmpl);
    const std::string dirUtf8(tmpl);
    const std::wstring dirWide(dirUtf8.begin(), dirUtf8.end());  // mkdtemp gives ASCII

    const std::string imageUtf8 = dirUtf8 + "/page 1 \xE5\xA0\xB1\xE5\x91\x8A.png";
    const std::wstring imageWide = dirWide + L"/page 1 \u5831\u544A.png";
    const std::string keepUtf8 = dirUtf8 + "/keep.png";
    std::ofstream(imageUtf8) << "png";
    std::ofstream(keepUtf8) << "png";
    ASSERT_TRUE(fs::exists(imageUtf8));

    // Empty path: run from inside the folder so a stray deletion of "" or "." would show.
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir);
    delete new CTextPage();
    fs::current_path(oldCwd);
    EXPECT_TRUE(fs::exists(imageUtf8));
    EXPECT_TRUE(fs::exists(keepUtf8));

    auto* page = new CTextPage();
    page->m_wstrPageImageFile = imageWide;
    delete page;
    EXPECT_FALSE(fs::exists(imageUtf8));
    EXPECT_TRUE(fs::exists(keepUtf8));

    fs::remove_all(dir);
}

TEST_F(PageModelTree, FontRecordCopiesTheFourNames) {
    CFont font;
    font.m_wstrName = L"Times New Roman";
    font.m_wstrFamily = L"Times New Roman";
    font.m_wstrPSName = L"TimesNewRomanPSMT";
    font.m_wstrPdfFontName = L"Garamond-Bold";
    const sFontInfo info(font);
    const sFontInfo copy(info);
    EXPECT_EQ(copy.m_wstrName, L"Times New Roman");
    EXPECT_EQ(copy.m_wstrFamily, L"Times New Roman");
    EXPECT_EQ(copy.m_wstrPSName, L"TimesNewRomanPSMT");
    EXPECT_EQ(copy.m_wstrPdfFontName, L"Garamond-Bold");
}

}  // namespace

// The cheap casts must answer exactly as dynamic_cast does for every class an element can be made
// as, whatever its m_type says: blocks and flows of both classes share m_type values, node builders
// rewrite m_type after construction, and copies keep the class of their source.
TEST_F(PageModelTree, CheapCastsAnswerAsDynamicCastForEveryClass) {
    CTextWord word;
    CountedWord derivedWord(L"x");
    CTextWord wordCopy(word);
    CTextLine line(CTextBase::emLine);
    CTextLine lineAsFlow(CTextBase::emFlow);
    CTextLine lineCopy(lineAsFlow);
    CTextLineCopy copyNode(nullptr);
    copyNode.m_type = CTextBase::emBlock;
    CTextLineCopy copyOfBlock(&lineAsFlow);
    CLogicTable table;
    CTextFlow flow;
    CTextBlock block;
    CTextPage page;
    CTextLine retyped(CTextBase::emSection);
    retyped.m_type = CTextBase::emWord;  // a type the class does not match must not mislead the cast
    CTextWord retypedWord;
    retypedWord.m_type = CTextBase::emLine;
    CTextWord assigned;
    assigned = derivedWord;

    struct Row {
        const char* name;
        CTextBase* element;
    };
    const Row rows[] = {
        {"word", &word},         {"derived word", &derivedWord}, {"word copy", &wordCopy},
        {"line", &line},         {"line of type flow", &lineAsFlow}, {"shallow line copy", &lineCopy},
        {"copy node", &copyNode}, {"copy of a block", &copyOfBlock}, {"logic table", &table},
        {"flow class", &flow},   {"block class", &block},       {"page", &page},
        {"line typed word", &retyped}, {"word typed line", &retypedWord}, {"assigned word", &assigned},
        {"null", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CTextBase* constElement = row.element;
        EXPECT_EQ(AsTextWord(row.element), dynamic_cast<CTextWord*>(row.element));
        EXPECT_EQ(AsTextLine(row.element), dynamic_cast<CTextLine*>(row.element));
        EXPECT_EQ(AsTextWord(constElement), dynamic_cast<const CTextWord*>(constElement));
        EXPECT_EQ(AsTextLine(constElement), dynamic_cast<const CTextLine*>(constElement));
    }
    // The logic table reached through its line base is the same object.
    EXPECT_EQ(static_cast<CTextBase*>(AsTextLine(static_cast<CTextBase*>(&table))), static_cast<CTextBase*>(&table));
}
