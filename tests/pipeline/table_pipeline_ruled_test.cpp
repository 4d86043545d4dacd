// A ruled table drawn with stroked rules, read through the page reader with the default passes:
// the table is detected with its cells' text and header fill, the words leave the page text, and the
// rules and the fill leave the page graphics. The same page with a user area builds the table in a
// copy of the area. Tables whose rules are thin filled rectangles (as generated reports draw them)
// come out the same, and an underline drawn that way stays an underline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "capture/capture_paths.h"
#include "capture/command_list_support.h"
#include "capture/page_dump.h"

namespace {

using namespace nsPDFData;

// 400 x 300 page; columns at x 50, 125, 200, 275, 350 and rows at PDF y 250, 225, 200, 175 (page y
// 50, 75, 100, 125): a 3 x 4 table with a light blue header row and a word in every cell.
std::string RuledTablePdf() {
    std::string content = "0.8 0.9 1 rg 50 225 300 25 re f\n0.5 w 0 0 0 RG\n";
    for (int y : {250, 225, 200, 175}) content += "50 " + std::to_string(y) + " m 350 " + std::to_string(y) + " l S\n";
    for (int x : {50, 125, 200, 275, 350}) content += std::to_string(x) + " 250 m " + std::to_string(x) + " 175 l S\n";
    content += "0 g\n";
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            content += "BT /F1 10 Tf " + std::to_string(55 + 75 * (c - 1)) + " " + std::to_string(258 - 25 * r) +
                       " Td (r" + std::to_string(r) + "c" + std::to_string(c) + ") Tj ET\n";
        }
    }
    content += "BT /F1 10 Tf 50 100 Td (Below the table) Tj ET\n";
    return capture_test::OnePagePdf(
        content, "<< /Font << /F1 5 0 R >> >>",
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}, "0 0 400 300");
}

std::wstring CellWords(const CLogicTable* t, int row, int col) {
    for (const CLogicUnitCell* c : t->m_vecCells) {
        if (c->m_startCell.m_iRowNum != row || c->m_startCell.m_iColNum != col || c->m_pContent == nullptr) continue;
        std::wstring out;
        std::vector<const CTextLine*> stack{c->m_pContent};
        while (!stack.empty()) {
            const CTextLine* n = stack.back();
            stack.pop_back();
            for (const CTextBase* w : n->m_lstWords) out += static_cast<const CTextWord*>(w)->m_wstrText;
            for (auto it = n->m_lstChildren.rbegin(); it != n->m_lstChildren.rend(); ++it) {
                stack.push_back(static_cast<const CTextLine*>(*it));
            }
        }
        return out;
    }
    return L"";
}

// The tables a read built: still held by the page's grids, or already moved into the text list
// (positioned Word output runs no layout pass but still hands its tables on as flows of their own).
std::vector<const CLogicTable*> Tables(const CTextPage* page) {
    std::vector<const CLogicTable*> out;
    for (const CGrid* g : page->m_vecTables)
        if (g != nullptr && g->m_pLogicTable != nullptr) out.push_back(g->m_pLogicTable);
    for (const CTextBase* f : page->m_lstTexts)
        for (const CTextBase* b : static_cast<const CTextLine*>(f)->m_lstChildren)
            for (const CTextBase* c : static_cast<const CTextLine*>(b)->m_lstChildren)
                if (c->m_type == CTextBase::emTable) out.push_back(static_cast<const CLogicTable*>(c));
    return out;
}

size_t PageWords(const CTextBase* t) {
    if (t == nullptr || t->m_type == CTextBase::emTable) return 0;
    if (t->m_type == CTextBase::emWord) return 1;
    const auto* l = static_cast<const CTextLine*>(t);
    size_t n = l->m_lstWords.size();
    for (const CTextBase* c : l->m_lstChildren) n += PageWords(c);
    return n;
}

TEST(TablePipelineRuled, DetectedTableTakesTextRulesAndFill) {
    capture_test::TempPdf file(RuledTablePdf());
    ASSERT_FALSE(file.path.empty());
    reader_test::Reader reader;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emDocx, emWordOption3);
    ASSERT_EQ(reader.Open(file.wpath(), "", ""), 1);
    const CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);

    const std::vector<const CLogicTable*> tables = Tables(page);
    ASSERT_EQ(tables.size(), 1u) << capture_test::DumpPage(*page);
    const CLogicTable* t = tables.front();
    EXPECT_EQ(t->m_vecRowBounds.size(), 4u);
    EXPECT_EQ(t->m_vecColBounds.size(), 5u);
    EXPECT_EQ(CellWords(t, 1, 1), L"r1c1");
    EXPECT_EQ(CellWords(t, 3, 4), L"r3c4");
    EXPECT_GT(t->m_vecCells.front()->m_attributes.m_fillAttr.m_fillColor.a, 0.0);
    EXPECT_EQ(t->m_vecCells.back()->m_attributes.m_fillAttr.m_fillColor.a, 0.0);

    size_t words = 0;
    for (const CTextBase* e : page->m_lstTexts) words += PageWords(e);
    EXPECT_EQ(words, 3u);  // "Below the table"
    EXPECT_TRUE(page->m_vecGraphics.empty()) << capture_test::DumpPage(*page);

    // Without tables asked for, the page keeps everything.
    const CTextPage* plain = reader.Read(1, false, false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->m_vecTables.empty());
    EXPECT_EQ(plain->m_vecGraphics.size(), 10u);
    reader.Close();
}

TEST(TablePipelineRuled, UserAreaBuildsInACopyAndLeavesTheAreaAlone) {
    capture_test::TempPdf file(RuledTablePdf());
    CGrid area;
    area.m_gridType = 1;
    area.m_layout = CLayout(50, 50, 300, 75);
    auto add = [&area](float x, float y, float w, float h, bool horizontal) {
        auto* l = new CLineObject();
        l->m_bounds = CLayout(x, y, w, h);
        l->m_tableLine.m_ruleLayout = l->m_bounds;
        l->m_tableLine.m_bHorizontal = horizontal;
        (horizontal ? area.m_lstHoriLines : area.m_lstVertLines).push_back(l);
        return l;
    };
    area.m_pTopLine = add(50, 50, 300, 1, true);
    area.m_pBottomLine = add(50, 125, 300, 1, true);
    area.m_pLeftLine = add(50, 50, 1, 75, false);
    area.m_pRightLine = add(350, 50, 1, 75, false);

    reader_test::Reader reader;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emDocx, emWordOption3);
    reader.settings.customizedTable = true;
    reader.AddGrid(&area);
    ASSERT_EQ(reader.Open(file.wpath(), "", ""), 1);
    const CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);
    const std::vector<const CLogicTable*> tables = Tables(page);
    ASSERT_EQ(tables.size(), 1u);
    for (const CGrid* g : page->m_vecTables) EXPECT_NE(g, &area);
    const CLogicTable* t = tables.front();
    ASSERT_EQ(t->m_vecCells.size(), 1u);  // the area's own lines: one cell
    EXPECT_EQ(area.m_pLogicTable, nullptr);
    EXPECT_EQ(area.m_lstHoriLines.size(), 2u);
    EXPECT_TRUE(area.m_lstRealHoriLines.empty());
    // The rules inside the area went with the table; the header fill did not fill its one cell.
    ASSERT_EQ(page->m_vecGraphics.size(), 1u) << capture_test::DumpPage(*page);
    EXPECT_TRUE(page->m_vecGraphics.front()->m_bFilled);
    reader.Close();
    reader.ClearGrids();
}

// The words of a cell's content, each with its underline flag.
std::vector<std::pair<std::wstring, bool>> CellUnderlines(const CLogicTable* t, int row, int col) {
    std::vector<std::pair<std::wstring, bool>> out;
    for (const CLogicUnitCell* c : t->m_vecCells) {
        if (c->m_startCell.m_iRowNum != row || c->m_startCell.m_iColNum != col || c->m_pContent == nullptr) continue;
        for (const CTextBase* l : c->m_pContent->m_lstChildren)
            for (const CTextBase* w : static_cast<const CTextLine*>(l)->m_lstWords) {
                const auto* word = static_cast<const CTextWord*>(w);
                out.emplace_back(word->m_wstrText, word->m_font.m_bUnderLine);
            }
    }
    return out;
}

// Reads page 1 of a fixture with table detection on; the page's one table, or null (with the reason).
const CLogicTable* ReadOneTable(reader_test::Reader& reader, const char* name, const CTextPage*& page) {
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emDocx, emWordOption3);
    page = reader.Open(capture_paths::Fixture(name), "", "") == 1 ? reader.Read(1, true, false, false) : nullptr;
    if (page == nullptr) {
        ADD_FAILURE() << name << ": no page";
        return nullptr;
    }
    const std::vector<const CLogicTable*> tables = Tables(page);
    if (tables.size() != 1) {
        ADD_FAILURE() << name << ": " << tables.size() << " tables\n" << capture_test::DumpPage(*page);
        return nullptr;
    }
    return tables.front();
}

// Every rule a 0.5 pt filled rectangle (one fill path each), a grey header row behind the first row.
TEST(TablePipelineThinRules, FilledRectangleRulesMakeTheTableAndLeaveThePage) {
    reader_test::Reader reader;
    const CTextPage* page = nullptr;
    const CLogicTable* t = ReadOneTable(reader, "thin_rule_table.pdf", page);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->m_vecRowBounds.size(), 4u);
    ASSERT_EQ(t->m_vecColBounds.size(), 5u);
    ASSERT_EQ(t->m_vecCells.size(), 12u);
    // Rows and columns on the rules' centres (the rectangles' rule rectangles start at their top-left).
    EXPECT_NEAR(t->m_vecRowBounds[1], 75.0f, 0.6f);
    EXPECT_NEAR(t->m_vecColBounds[2], 150.0f, 0.6f);
    const struct {
        int row, col;
        const wchar_t* text;
        bool filled;
    } cells[] = {{1, 1, L"Item", true}, {1, 4, L"Q3", true}, {2, 1, L"Apples", false}, {3, 4, L"11", false}};
    for (const auto& c : cells) {
        EXPECT_EQ(CellWords(t, c.row, c.col), c.text) << c.row << "," << c.col;
        const CLogicUnitCell* cell = t->m_vecCells[(c.row - 1) * 4 + (c.col - 1)];
        EXPECT_EQ(cell->m_attributes.m_fillAttr.m_fillColor.a > 0.0, c.filled) << c.row << "," << c.col;
        // Each border is the 0.5 pt rule drawn there, in its fill colour.
        const CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
        for (float w : {b.m_fLeftWidth, b.m_fRightWidth, b.m_fTopWidth, b.m_fBottomWidth}) EXPECT_NEAR(w, 0.5f, 0.01f);
        EXPECT_EQ(b.m_topColor.a, 255.0);
    }
    size_t words = 0;
    for (const CTextBase* e : page->m_lstTexts) words += PageWords(e);
    EXPECT_EQ(words, 0u);
    // No rule is left to be drawn over the table, and the header fill went into its cells.
    EXPECT_TRUE(page->m_vecGraphics.empty()) << capture_test::DumpPage(*page);
    reader.Close();
}

// A word inside a table cell underlined by a 0.5 pt filled rectangle that meets no column rule: the
// rectangle underlines the word and gives the table no rule; the table's own rules make it 2 x 2.
TEST(TablePipelineThinRules, UnderlineDrawnAsAThinRectangleStaysAnUnderline) {
    reader_test::Reader reader;
    const CTextPage* page = nullptr;
    const CLogicTable* t = ReadOneTable(reader, "thin_rule_underline.pdf", page);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_vecRowBounds.size(), 3u);
    EXPECT_EQ(t->m_vecColBounds.size(), 3u);
    EXPECT_EQ(CellWords(t, 1, 2), L"Twelve");
    const auto underlined = CellUnderlines(t, 1, 2);
    ASSERT_FALSE(underlined.empty());
    for (const auto& w : underlined) EXPECT_TRUE(w.second) << std::string(w.first.begin(), w.first.end());
    for (const auto& w : CellUnderlines(t, 2, 2)) EXPECT_FALSE(w.second);
    EXPECT_TRUE(page->m_vecGraphics.empty()) << capture_test::DumpPage(*page);
    reader.Close();
}

// The page view finds the table the conversion finds, whole-page and in a drawn area, by border,
// by data and by minimum division.
TEST(TablePipelineThinRules, PageViewFindsTheSameTable) {
    reader_test::Reader reader;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emDocx, emWordOption3);
    ASSERT_EQ(reader.Open(capture_paths::Fixture("thin_rule_table.pdf"), "", ""), 1);
    const struct {
        bool byData, minDivide;
    } methods[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& m : methods) {
        CTextPage* page = reader.RecognizeTable(1, m.byData, m.minDivide);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->m_vecTables.size(), 1u) << capture_test::DumpPage(*page);
        const CLogicTable* t = page->m_vecTables.front()->m_pLogicTable;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_vecRowBounds.size(), 4u);
        EXPECT_EQ(t->m_vecColBounds.size(), 5u);
        for (CGrid* g : page->m_vecTables) delete g;
        page->m_vecTables.clear();
        delete page;

        std::unique_ptr<CTextPage> view(reader.RecognizePage(1));
        ASSERT_NE(view, nullptr);
        CGrid* grid = new CGrid();
        grid->m_layout = CLayout(38, 48, 224, 79);
        grid->m_pageNum = 1;
        nsAnalysis::RecognizeTableArea(view.get(), grid, m.byData, m.minDivide);
        ASSERT_NE(grid->m_pLogicTable, nullptr);
        EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), 4u) << m.byData << m.minDivide;
        EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), 5u) << m.byData << m.minDivide;
        EXPECT_EQ(grid->m_pLogicTable->m_vecCells.size(), 12u) << m.byData << m.minDivide;
        delete grid;
    }
    reader.Close();
}

}  // namespace
