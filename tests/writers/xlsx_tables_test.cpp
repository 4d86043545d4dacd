// Tables rebuilt from text positions: cutting lines at wide gaps, area membership, rows, columns, text
// boxes, stacking page tables, and a page of many candidates.
#include <gtest/gtest.h>

#include "writers/xlsx_kit.h"
#include "XlsxLib/SheetGenerator.h"

namespace {

using namespace xlsx_kit;
using nsPDFData::CLayout;
using nsPDFData::CTable;
using XlsxGenerator::SheetGenerator;

// Shared fixture: Build() turns a page into a table, Grid() turns that table into strings a test
// can compare in one expectation. The stacking tests keep pointers from several Build() calls, so
// a table has to outlive the next call, and only the list of pointers is reset between them.
class XlsxTables : public ::testing::Test {
protected:
    void TearDown() override { XlsxGenerator::XlsxSetting::GetInstance()->ReleaseRegisters(); }

    // The page's one table over the page rectangle.
    const CTable& Build(const nsPDFData::CTextPage& page)
    {
        // With the page's own layout as the area, only text lying mostly off the page is left out.
        // One table is expected even from a page without text, which the stacking tests rely on
        // for their empty pages.
        nsPDFData::TableGetAttr area;
        area.m_layout = page.m_layout;
        tables.clear();
        SheetGenerator::letsGetTablesFromTableBaseTextLayout(page, {area}, tables);
        EXPECT_EQ(tables.size(), 1u);
        return *tables.front();
    }

    // The grid as text: one string per row, each position its cell's first word or "." (-1) or "~" (-2).
    static std::vector<std::string> Grid(const CTable& t)
    {
        std::vector<std::string> rows;
        for (const auto& row : t.m_vecExcelCells) {
            std::string line;
            for (const auto& pos : row) {
                if (!line.empty()) line += '|';
                // Positive indexes count from 1, so cell k sits at m_vecShowCells[k - 1]; the two
                // negative values name no cell and must be handled before the lookup.
                if (pos.m_iShowCellIndex == -1) {
                    line += '.';
                } else if (pos.m_iShowCellIndex == -2) {
                    line += '~';
                } else {
                    const auto* text = t.m_vecShowCells[static_cast<size_t>(pos.m_iShowCellIndex - 1)]->m_pText;
                    // The cell's whole text goes in, not just one word: a piece made of "b" and
                    // "c" reads "b c".
                    line += Utf8(pb::AllText(text));
                }
            }
            rows.push_back(line);
        }
        return rows;
    }

    std::vector<CTable*> tables;
};

struct CutCase {
    const char* name;
    float gap;    // second word's x minus the first word's right edge
    float size;   // second word's font size
    size_t cells;
};

// The first word ends at x 60 and the limit follows the second word's size. At size 10 the limit
// is 8, so a gap of 8.5 cuts and exactly 8.0 does not. A gap of 15 stays whole at size 20 (limit
// 16) but is cut at size 12 (limit 9.6).
TEST_F(XlsxTables, LinesAreCutWhereTheGapExceedsFourFifthsOfTheSize)
{
    const CutCase cases[] = {{"wide", 8.5f, 10.0f, 2}, {"exactly 0.8", 8.0f, 10.0f, 1}, {"narrow", 3.0f, 10.0f, 1},
                             {"big font", 15.0f, 20.0f, 1}, {"small font", 15.0f, 12.0f, 2}};
    for (const CutCase& c : cases) {
        auto page = PageOf({{W(L"a", 50, 100, 10, 10), W(L"b", 60 + c.gap, 100, 10, c.size)}});
        EXPECT_EQ(Build(*page).m_vecShowCells.size(), c.cells) << c.name;
    }
    // One word is never cut, however it is placed.
    auto single = PageOf({{W(L"alone", 500, 100, 60, 10)}});
    EXPECT_EQ(Build(*single).m_vecShowCells.size(), 1u);
}

// The gap from a to b is 40 and cuts; the gap from b (ending at 120) to c (starting at 125) is 5
// and does not. The second piece therefore runs from x 100 to 140, while its top and height come
// from the line, although its words differ in both.
TEST_F(XlsxTables, APieceSpansItsWordsAtTheLinesHeight)
{
    auto page = PageOf({{W(L"a", 50, 100, 10, 10), W(L"b", 100, 98, 20, 12), W(L"c", 125, 101, 15, 10)}});
    const CTable& t = Build(*page);
    ASSERT_EQ(t.m_vecShowCells.size(), 2u);
    const auto* line = pb::FirstLineOf(page->m_lstTexts.front());
    const CLayout& piece = t.m_vecShowCells[1]->m_pText->m_layout;
    EXPECT_TRUE(pb::SameRect(piece, CLayout(100, line->m_layout.pos.y, 40, line->m_layout.siz.sy)));
    EXPECT_EQ(pb::AllText(t.m_vecShowCells[1]->m_pText), L"b c");
}

struct AreaCase {
    const char* name;
    CLayout text;
    CLayout area;
    bool inside;
};

// In the first case the area starts at x 39, leaving 61 of the text's 100 points inside. Texts
// without width or height never belong, and neither does a text wholly inside an area that is
// under one point wide.
TEST_F(XlsxTables, TextBelongsToAnAreaWhenMoreThanSixtyPercentLiesInside)
{
    const AreaCase cases[] = {
        {"61 % inside", {0, 0, 100, 10}, {39, 0, 200, 10}, true},
        {"50 % inside", {0, 0, 100, 10}, {50, 0, 200, 10}, false},
        {"zero width", {10, 10, 0, 10}, {0, 0, 100, 100}, false},
        {"zero height", {10, 10, 10, 0}, {0, 0, 100, 100}, false},
        {"area under one point wide", {0, 0, 0.5f, 10}, {0, 0, 0.9f, 100}, false},
        {"outside", {200, 200, 10, 10}, {0, 0, 100, 100}, false},
    };
    for (const AreaCase& c : cases) EXPECT_EQ(XlsxGenerator::ifExcelRectsIntersect(c.text, c.area), c.inside) << c.name;
    // A line mostly off the page is dropped.
    auto page = PageOf({{W(L"off", 580, 100, 100, 10)}, {W(L"on", 50, 130, 20, 10)}});
    EXPECT_EQ(Grid(Build(*page)), (std::vector<std::string>{"on"}));
}

struct RowCase {
    const char* name;
    float secondX, secondY;
    size_t rows;
};

// Two conditions decide. At y 108.9 the texts share 1.1 of 10 points in height and join; at 109
// they share exactly 1.0 and do not. At x 120 they share 30 of 100 points in width, so they count
// as stacked and get separate rows despite overlapping by 9 points in height; at x 121 they share
// 29 and join.
TEST_F(XlsxTables, RowsJoinByVerticalOverlapUnlessOneStandsAboveTheOther)
{
    // The anchor covers x 50..150, y 100..110; the second text is as large.
    const RowCase cases[] = {
        {"overlap above a tenth", 200, 108.9f, 1},
        {"overlap of exactly a tenth", 200, 109, 2},
        {"side by side, same line", 200, 100, 1},
        {"overlapping 30 % horizontally", 120, 101, 2},
        {"overlapping 29 % horizontally", 121, 101, 1},
    };
    for (const RowCase& c : cases) {
        auto page = pb::MakePage();
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"a", {50, 100, 100, 10}, 0, pb::Font(L"Arial", 10))}));
        page->m_lstTexts.push_back(
            pb::CapturedFlow({pb::Word(L"b", {c.secondX, c.secondY, 100, 10}, 0, pb::Font(L"Arial", 10))}));
        EXPECT_EQ(Build(*page).m_vecExcelCells.size(), c.rows) << c.name;
    }
}

// Column boundaries are the left edge of the table followed by each column's right edge: a ends at
// 90, d at 140, b at 190 and c at 290. The title's right edge, 350, must not appear among them.
// The row boundaries work the same way, with the first top at 50 and then the bottoms 62, 92 and
// 122.
TEST_F(XlsxTables, AWideTitleAloneInItsRowNeverWidensItsColumn)
{
    auto page = PageOf({{W(L"Title", 50, 50, 300)},
                        {W(L"a", 50, 80, 40), W(L"b", 150, 80, 40), W(L"c", 250, 80, 40)},
                        {W(L"d", 100, 110, 40)}});
    const CTable& t = Build(*page);
    EXPECT_EQ(Grid(t), (std::vector<std::string>{"Title|.|.|.", "a|.|b|c", ".|d|.|."}));
    EXPECT_EQ(t.m_vecColPos, (std::vector<float>{50, 90, 140, 190, 290}));
    EXPECT_EQ(t.m_vecRowPos, (std::vector<float>{50, 62, 92, 122}));
}

// On a dense page of staggered texts, no column holds two cells of a row and no position two cells.
TEST_F(XlsxTables, EveryGridPositionHoldsAtMostOneCell)
{
    // The 84 texts are shifted sideways by 0 to 36 points, vary in width from 30 to 51 and sit up
    // to 4 points lower within a row, so their edges rarely line up into neat columns.
    auto page = pb::MakePage();
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 7; ++c)
            page->m_lstTexts.push_back(pb::CapturedFlow({W(L"w", 20.0f + 80.0f * c + 9.0f * ((r * c) % 5),
                                                           40.0f + 14.0f * r + ((c % 3) * 2.0f), 30.0f + 7.0f * (r % 4))}));
    const CTable& t = Build(*page);
    // Indexed by the 1-based cell number, so slot 0 stays unused.
    std::vector<int> seen(t.m_vecShowCells.size() + 1, 0);
    for (const auto& row : t.m_vecExcelCells) {
        // A grid of n columns has n + 1 boundaries, and each row must be filled to the full width.
        ASSERT_EQ(row.size() + 1, t.m_vecColPos.size());
        for (const auto& pos : row)
            if (pos.m_iShowCellIndex > 0) ++seen[static_cast<size_t>(pos.m_iShowCellIndex)];
    }
    // Exactly one, not at most one: a count of 0 would mean a cell was lost from the grid.
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], 1) << k;
    // The link must hold both ways: the start position a cell records, also counted from 1, has to
    // lead back to that same cell.
    for (size_t k = 0; k < t.m_vecShowCells.size(); ++k) {
        const auto& cell = *t.m_vecShowCells[k];
        EXPECT_EQ(t.m_vecExcelCells[static_cast<size_t>(cell.m_startCell.m_iRowNum - 1)]
                                   [static_cast<size_t>(cell.m_startCell.m_iColNum - 1)].m_iShowCellIndex,
                  static_cast<int64_t>(k + 1));
    }
}

TEST_F(XlsxTables, ATextBoxOfSeveralLinesIsOneCell)
{
    auto page = PageOf({{W(L"outside", 50, 50, 60)}});
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = pb::Block({pb::Line({W(L"one", 300, 100, 30)}), pb::Line({W(L"two", 300, 114, 30)}),
                                 pb::Line({W(L"three", 300, 128, 40)})});
    box->m_layout = box->m_pContent->m_layout;
    page->m_vecTextBoxes.push_back(box);
    const CTable& t = Build(*page);
    ASSERT_EQ(t.m_vecShowCells.size(), 2u);
    int blocks = 0;
    // Compares pointers, not text: the box's whole block must be the content of a single cell,
    // rather than its three lines becoming cells of their own.
    for (const auto& cell : t.m_vecShowCells)
        if (cell->m_pText == box->m_pContent) ++blocks;
    EXPECT_EQ(blocks, 1);
}

// A page of the given rows, 20 pt apart; each row holds `columns` words 60 pt apart.
std::unique_ptr<nsPDFData::CTextPage> Rows(int rows, int columns, const wchar_t* tag)
{
    // Large enough for the biggest use, 100 rows of 50 words, where the last word ends at x 3020
    // and the last row starts at y 2030. Anything off the page would be dropped from the table.
    auto page = pb::MakePage(4000, 2500);
    for (int r = 0; r < rows; ++r) {
        auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
        // Words are 30 wide at steps of 60, so the gap of 30 cuts each into its own cell. The text
        // is tag, row, column: "a10" is row 1, column 0.
        for (int c = 0; c < columns; ++c)
            line->m_lstWords.push_back(W(std::wstring(tag) + std::to_wstring(r) + std::to_wstring(c), 50.0f + 60.0f * c,
                                         50.0f + 20.0f * r, 30));
        line->m_layout = pb::UnionOf(line->m_lstWords);
        page->m_lstTexts.push_back(pb::Flow({pb::Block({line})}));
    }
    return page;
}

// The empty middle page adds no rows of its own but still gets its separator, hence two blank rows
// in a row: 2 + 1 + 0 + 1 + 3 = 7.
TEST_F(XlsxTables, StackingPutsABlankRowBetweenPages)
{
    auto p1 = Rows(2, 2, L"a");
    auto p2 = pb::MakePage();
    auto p3 = Rows(3, 2, L"c");
    std::vector<CTable*> pages;
    for (const auto* p : {p1.get(), p2.get(), p3.get()}) pages.push_back(const_cast<CTable*>(&Build(*p)));
    CTable stacked;
    SheetGenerator::letsCombineTablesToOneTable(pages, stacked);
    EXPECT_EQ(Grid(stacked), (std::vector<std::string>{"a00|a01", "a10|a11", "~|~", "~|~", "c00|c01", "c10|c11",
                                                       "c20|c21"}));
    // Stacked rows are evenly spaced whatever their height on the page, and there are as many
    // positions as rows, without the closing boundary a single page's table has.
    ASSERT_EQ(stacked.m_vecRowPos.size(), 7u);
    for (size_t r = 0; r < 7; ++r)
        EXPECT_NEAR(stacked.m_vecRowPos[r], 8.38 * static_cast<double>(r), 1e-4) << r;
    EXPECT_EQ(stacked.m_vecColPos.front(), 0.0f);
    EXPECT_EQ(stacked.m_vecShowCells.size(), 10u);
    // Cells are renumbered for the stack: the fifth cell, c00, was in row 1 of its own page and is
    // now in row 5.
    EXPECT_EQ(stacked.m_vecShowCells[4]->m_startCell.m_iRowNum, 5);
}

// An empty page at the front leaves no blank row either, unlike one in the middle, so the second
// page's rows start the grid.
TEST_F(XlsxTables, StackingAfterAnEmptyFirstPageHasNoRowBoundaries)
{
    auto p1 = pb::MakePage();
    auto p2 = Rows(2, 1, L"b");
    std::vector<CTable*> pages{const_cast<CTable*>(&Build(*p1)), nullptr};
    pages[1] = const_cast<CTable*>(&Build(*p2));
    CTable stacked;
    SheetGenerator::letsCombineTablesToOneTable(pages, stacked);
    EXPECT_TRUE(stacked.m_vecRowPos.empty());
    EXPECT_EQ(Grid(stacked), (std::vector<std::string>{"b00", "b10"}));
}

// The widest page sets the width: four columns, five boundaries. Fillers pad the two-column row
// and make up the whole separator row.
TEST_F(XlsxTables, StackingWidensShortRowsWithFillers)
{
    auto p1 = Rows(1, 2, L"a");
    auto p2 = Rows(1, 4, L"b");
    std::vector<CTable*> pages;
    for (const auto* p : {p1.get(), p2.get()}) pages.push_back(const_cast<CTable*>(&Build(*p)));
    CTable stacked;
    SheetGenerator::letsCombineTablesToOneTable(pages, stacked);
    EXPECT_EQ(Grid(stacked), (std::vector<std::string>{"a00|a01|~|~", "~|~|~|~", "b00|b01|b02|b03"}));
    EXPECT_EQ(stacked.m_vecColPos.size(), 5u);
}

TEST_F(XlsxTables, EqualEdgesGiveTheSameTableEveryTime)
{
    std::vector<std::string> first;
    // The page is built anew for each run, so a result that hung on object addresses or on the
    // order of equal elements could show up as a difference. Words i and i + 3 share the same
    // rectangle.
    for (int run = 0; run < 3; ++run) {
        auto page = pb::MakePage();
        // Same bottoms and same right edges everywhere: every sort meets ties.
        for (int i = 0; i < 6; ++i)
            page->m_lstTexts.push_back(pb::CapturedFlow({W(std::wstring(1, L'a' + i), 50.0f + 40.0f * (i % 3),
                                                           100.0f, 30)}));
        const std::vector<std::string> grid = Grid(Build(*page));
        if (run == 0)
            first = grid;
        else
            EXPECT_EQ(grid, first);
    }
    // Without this, three empty grids would pass as equal.
    EXPECT_FALSE(first.empty());
}

// Speed is the benchmark's business; here a page of 5,000 candidates only has to come out whole (and
// clean under the sanitizers).
TEST_F(XlsxTables, AManyCandidatePage)
{
    auto page = Rows(100, 50, L"x");
    const CTable& t = Build(*page);
    // 100 rows of 50 words: no candidate may be lost or merged, and 50 columns need 51 boundaries.
    EXPECT_EQ(t.m_vecShowCells.size(), 5000u);
    EXPECT_EQ(t.m_vecExcelCells.size(), 100u);
    EXPECT_EQ(t.m_vecColPos.size(), 51u);
}

}  // namespace
