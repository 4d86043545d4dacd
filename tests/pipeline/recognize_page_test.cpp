// The page view's recognition capture and grid services through the reader, on fixture PDFs: what
// the light capture keeps and leaves out, how it fails, the tables it finds, and grids that outlive
// the page they were found on.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Analysis/Table/Rules.h"
#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "Analysis/Table/GridEdit.h"
#include "Pipeline/PassTable.h"
#include "capture/capture_paths.h"
#include "capture/page_dump.h"

namespace {

using capture_paths::Fixture;

using namespace nsPDFData;

// Walks the text tree depth first, adding a line's own words before those of its children. Null
// nodes are skipped. The pointers added still belong to the page.
void CollectWords(const CTextBase* t, std::vector<const CTextWord*>& out) {
    if (t == nullptr) return;
    if (t->m_type == CTextBase::emWord) {
        out.push_back(static_cast<const CTextWord*>(t));
        return;
    }
    // Tables are left out, so text inside a table is not found by these helpers. The return must
    // also come before the cast below, which treats every remaining node as a CTextLine.
    if (t->m_type == CTextBase::emTable) return;
    const auto* l = static_cast<const CTextLine*>(t);
    for (const CTextBase* w : l->m_lstWords) CollectWords(w, out);
    for (const CTextBase* c : l->m_lstChildren) CollectWords(c, out);
}

// Lists the words of the page's texts first and then those of its text boxes. The pointers are
// valid only while the page lives.
std::vector<const CTextWord*> Words(const CTextPage* page) {
    std::vector<const CTextWord*> out;
    for (const CTextBase* t : page->m_lstTexts) CollectWords(t, out);
    for (const CTextBox* b : page->m_vecTextBoxes) CollectWords(b->m_pContent, out);
    return out;
}

// Returns the first word whose whole text matches exactly, or null if there is none. A word that
// the capture split or joined differently is therefore not found.
const CTextWord* FindWord(const CTextPage* page, const std::wstring& text) {
    for (const CTextWord* w : Words(page))
        if (w->m_wstrText == text) return w;
    return nullptr;
}

// The cells a table cell covers, first and last row and column included, counted from 1: {1, 1, 1,
// 2} is a cell in row 1 that spans columns 1 and 2.
struct Span {
    int r0, c0, r1, c1;
    bool operator==(const Span& o) const { return r0 == o.r0 && c0 == o.c0 && r1 == o.r1 && c1 == o.c1; }
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Span.
// A failed comparison then shows (1,1)-(1,2) instead of raw bytes.
void PrintTo(const Span& s, std::ostream* os) {
    *os << "(" << s.r0 << "," << s.c0 << ")-(" << s.r1 << "," << s.c1 << ")";
}

// Keeps the order of m_vecCells, so the expected lists check the order of the cells as well as
// their extent. The table must not be null; callers assert that first.
std::vector<Span> Spans(const CLogicTable* t) {
    std::vector<Span> out;
    for (const CLogicUnitCell* c : t->m_vecCells)
        out.push_back(
            {c->m_startCell.m_iRowNum, c->m_startCell.m_iColNum, c->m_endCell.m_iRowNum, c->m_endCell.m_iColNum});
    return out;
}

// Takes the page's grids over, as the page view does before deleting the page.
std::vector<std::unique_ptr<CGrid>> TakeGrids(CTextPage* page) {
    std::vector<std::unique_ptr<CGrid>> out;
    for (CGrid* g : page->m_vecTables) out.emplace_back(g);
    // The list is emptied without deleting anything, because the unique pointers own the grids now
    // and the page must no longer refer to them.
    page->m_vecTables.clear();
    return out;
}

class Recognize : public ::testing::Test {
protected:
    // The measure callback and the type are set before Open because the wrapper passes its
    // settings along with the call. The helper returns void since ASSERT_EQ needs that.
    void OpenReader(reader_test::Reader& reader, const std::string& file, int pages) {
        reader.settings.measure = capture_test::StubMeasure;
        reader.setType(emDocx, emWordOption3);
        ASSERT_EQ(reader.Open(Fixture(file), "", ""), pages);
    }
};

TEST_F(Recognize, PageGetsItsNumberAndLeavesTheReadersPageAlone) {
    reader_test::Reader reader;
    OpenReader(reader, "ruled_table.pdf", 1);
    CTextPage* read = reader.Read(1, false, false, false);
    // A page from Read keeps number 0, whereas RecognizePage below numbers its page 1.
    EXPECT_EQ(read->m_iPageNum, 0);
    // This dump is the baseline for the last check, which shows that recognising did not alter the
    // page held by the reader.
    const std::string readDump = capture_test::DumpPage(*read);

    // The caller owns a recognised page, hence the unique_ptr; the page from Read stays with the
    // reader, which still returns it from getTextPage.
    std::unique_ptr<CTextPage> page(reader.RecognizePage(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_iPageNum, 1);
    EXPECT_EQ(page->m_pfnGetStringWidth, &capture_test::StubMeasure);
    for (const wchar_t* w : {L"Quarter", L"North", L"Twelve", L"South", L"Seven"})
        EXPECT_NE(FindWord(page.get(), w), nullptr) << capture_test::DumpPage(*page);
    // The fixture does contain a ruled table, but RecognizePage only captures; the grids come from
    // RecognizeTable.
    EXPECT_TRUE(page->m_vecTables.empty());
    EXPECT_EQ(reader.getTextPage(), read);
    EXPECT_EQ(capture_test::DumpPage(*read), readDump);
}

TEST_F(Recognize, GraphicsLieWhereAPageReadPutsThem) {
    // The settings hold only a pointer to this table, so it is declared before the reader and
    // outlives it.
    const nsPipeline::SPassTable noPasses = nsPipeline::NoOpPassTable();
    reader_test::Reader reader;
    reader.settings.passes = &noPasses;  // the graphics as converted, untouched by any pass
    OpenReader(reader, "ruled_table.pdf", 1);
    std::unique_ptr<CTextPage> recognised(reader.RecognizePage(1));
    const CTextPage* read = reader.Read(1, false, false, false);

    // Equal sizes are asserted before the loop, which indexes both lists with the same i.
    ASSERT_EQ(recognised->m_vecGraphics.size(), read->m_vecGraphics.size());
    ASSERT_EQ(read->m_vecGraphics.size(), 4u) << capture_test::DumpPage(*read);
    for (size_t i = 0; i < read->m_vecGraphics.size(); ++i) {
        const CLayout& a = recognised->m_vecGraphics[i]->m_bounds;
        const CLayout& b = read->m_vecGraphics[i]->m_bounds;
        // The two captures may differ by up to one point in position and size; they need not agree
        // exactly.
        EXPECT_LE(std::fabs(a.pos.x - b.pos.x), 1.0f) << i;
        EXPECT_LE(std::fabs(a.pos.y - b.pos.y), 1.0f) << i;
        EXPECT_LE(std::fabs(a.siz.sx - b.siz.sx), 1.0f) << i;
        EXPECT_LE(std::fabs(a.siz.sy - b.siz.sy), 1.0f) << i;
    }
    // The frame, in points from the top left: x 50 to 250, y 50 to 125.
    const CLayout& frame = recognised->m_vecGraphics.front()->m_bounds;
    EXPECT_NEAR(frame.pos.x, 50.0f, 1.0f);
    EXPECT_NEAR(frame.pos.y, 50.0f, 1.0f);
    EXPECT_NEAR(frame.siz.sx, 200.0f, 1.0f);
    EXPECT_NEAR(frame.siz.sy, 75.0f, 1.0f);
    EXPECT_EQ(recognised->m_layout.siz.sx, 300.0f);
    EXPECT_EQ(recognised->m_layout.siz.sy, 200.0f);
}

TEST_F(Recognize, FillThenStrokeTextIsNotTakenForBold) {
    reader_test::Reader reader;
    OpenReader(reader, "fake_bold.pdf", 1);
    std::unique_ptr<CTextPage> page(reader.RecognizePage(1));
    const CTextWord* word = FindWord(page.get(), L"Bold");
    ASSERT_NE(word, nullptr) << capture_test::DumpPage(*page);
    EXPECT_FALSE(word->m_font.m_bBold);

    // A page read of the same page does see fake bold, so the fixture shows what it should.
    const CTextWord* read = FindWord(reader.Read(1, false, false, false), L"Bold");
    // This word belongs to the reader's page, the one above to the recognised page, so both stay
    // valid side by side.
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->m_font.m_bBold);
}

// TeX-style fonts name no style ("CMBX10", "CMTI10", "CMTT10"): bold, italic and fixed pitch come from
// the fonts' own descriptors, in a page read and in recognition alike. An unknown fixed-pitch font
// takes the monospace row; an unknown proportional one keeps the default.
TEST_F(Recognize, TypeStylesComeFromTheFontsThemselves) {
    reader_test::Reader reader;
    OpenReader(reader, "tex_styles.pdf", 1);
    struct Case {
        const wchar_t* word;
        bool bold, italic;
        const wchar_t* family;
    };
    // The last two rows expect the fixed-pitch family for a plain word and for one made only of
    // symbols.
    const Case cases[] = {
        {L"Introduction", true, false, L"Times New Roman"},
        {L"Plain", false, false, L"Times New Roman"},
        {L"slanted", false, true, L"Times New Roman"},
        {L"total", false, false, L"Courier New"},
        {L"+=", false, false, L"Courier New"},
    };
    std::unique_ptr<CTextPage> recognised(reader.RecognizePage(1));
    const CTextPage* read = reader.Read(1, false, false, false);
    // The cast gives both elements the same pointer type, which the braced list needs. Running one
    // loop over both pages holds recognition and page read to the same expectations.
    for (const CTextPage* page : {static_cast<const CTextPage*>(recognised.get()), read}) {
        ASSERT_NE(page, nullptr);
        for (const Case& c : cases) {
            const CTextWord* w = FindWord(page, c.word);
            ASSERT_NE(w, nullptr) << capture_test::DumpPage(*page);
            EXPECT_EQ(w->m_font.m_bBold, c.bold) << capture_test::DumpPage(*page);
            EXPECT_EQ(w->m_font.m_bItalic, c.italic) << capture_test::DumpPage(*page);
            EXPECT_EQ(w->m_font.m_wstrFamily, c.family) << capture_test::DumpPage(*page);
        }
    }
}

// Fonts the matcher has no row for: the engine's serif flag picks the stand-in. Helvetica (no
// descriptor) and a subset grotesque whose descriptor has no serif flag take the sans-serif row, with
// its italic face; a subset font whose descriptor sets the serif flag keeps the serif default.
TEST_F(Recognize, UnknownSansSerifFontsTakeTheSansRow) {
    reader_test::Reader reader;
    OpenReader(reader, "sans_fallback.pdf", 1);
    struct Case {
        const wchar_t* word;
        bool italic;
        const wchar_t* family;
    };
    // "leaning" checks that the fallback changes the family without losing the slant. Bold plays
    // no part here, so the rows do not carry it.
    const Case cases[] = {
        {L"Plain", false, L"Arial"},
        {L"leaning", true, L"Arial"},
        {L"Grotesk", false, L"Arial"},
        {L"Bookish", false, L"Times New Roman"},
    };
    std::unique_ptr<CTextPage> recognised(reader.RecognizePage(1));
    const CTextPage* read = reader.Read(1, false, false, false);
    for (const CTextPage* page : {static_cast<const CTextPage*>(recognised.get()), read}) {
        ASSERT_NE(page, nullptr);
        for (const Case& c : cases) {
            const CTextWord* w = FindWord(page, c.word);
            ASSERT_NE(w, nullptr) << capture_test::DumpPage(*page);
            EXPECT_EQ(w->m_font.m_bItalic, c.italic) << capture_test::DumpPage(*page);
            EXPECT_EQ(w->m_font.m_wstrFamily, c.family) << capture_test::DumpPage(*page);
        }
    }
}

TEST_F(Recognize, PagesThatCannotBeLoadedComeBackEmpty) {
    reader_test::Reader reader;
    OpenReader(reader, "text_two_pages.pdf", 2);
    // Pages count from 1 and the file has two, so 3 is just past the end while 0 and -1 lie before
    // the start.
    for (int n : {3, 0, -1}) {
        testing::internal::CaptureStderr();
        std::unique_ptr<CTextPage> page(reader.RecognizePage(n));
        // The capture is ended before any assertion: an ASSERT that returned early would leave it
        // running, and GoogleTest allows only one stderr capture at a time.
        const std::string err = testing::internal::GetCapturedStderr();
        // A failed load gives an empty page, not null, so the caller still has an object to
        // delete.
        ASSERT_NE(page, nullptr) << n;
        EXPECT_NE(err.find("cannot load page " + std::to_string(n)), std::string::npos) << err;
        EXPECT_TRUE(page->m_lstTexts.empty());
        EXPECT_TRUE(page->m_vecGraphics.empty());
        EXPECT_TRUE(page->m_lstImages.empty());
    }
    testing::internal::CaptureStderr();
    std::unique_ptr<CTextPage> tables(reader.RecognizeTable(9, true, true));
    // This only ends the capture; the message text is not checked here.
    testing::internal::GetCapturedStderr();
    ASSERT_NE(tables, nullptr);
    EXPECT_TRUE(tables->m_vecTables.empty());

    reader_test::Reader closed;  // no document at all
    testing::internal::CaptureStderr();
    std::unique_ptr<CTextPage> none(closed.RecognizePage(1));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->m_lstTexts.empty());
}

TEST_F(Recognize, TableOfARuledPageOutlivesThePageAndCanBeEdited) {
    reader_test::Reader reader;
    OpenReader(reader, "ruled_table.pdf", 1);
    // A plain recognition of the same page serves as the baseline for the comparison after
    // detection.
    std::unique_ptr<CTextPage> plain(reader.RecognizePage(1));
    CTextPage* page = reader.RecognizeTable(1, false, false);
    ASSERT_NE(page, nullptr);
    // Detection takes no text and no rule from the page.
    EXPECT_EQ(capture_test::DumpPage(*page), capture_test::DumpPage(*plain));
    ASSERT_EQ(page->m_vecTables.size(), 1u) << capture_test::DumpPage(*page);
    std::vector<std::unique_ptr<CGrid>> grids = TakeGrids(page);
    // The page goes before its grids are looked at, so everything below shows that a grid and its
    // table do not depend on the page.
    delete page;

    CGrid* grid = grids.front().get();
    EXPECT_EQ(grid->m_gridType, 1);
    EXPECT_EQ(grid->m_pageNum, 1);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    // Three rows of two columns; "Quarter" spans the top row.
    EXPECT_EQ(Spans(grid->m_pLogicTable), (std::vector<Span>{{1, 1, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}, {3, 1, 3, 1},
                                                             {3, 2, 3, 2}}));

    // Remove the rule between "North" and "South" (PDF y 100 is 100 from the top) and rebuild.
    const int row = nsAnalysis::GetHorilizeRowPos(grid, 100, 100);
    // The rule at y 100 is the lower edge of row 2, counted from the top, so the position is 2.
    ASSERT_EQ(row, 2);
    nsAnalysis::RemoveRow(grid, row);
    // RemoveRow is followed by a rebuild before the cells are checked, and m_pLogicTable is read
    // from the grid again rather than kept from before.
    nsAnalysis::RebuildTableArea(grid);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    // Rows 2 and 3 have become one, so the five cells are now three: the spanning top cell and two
    // below it.
    EXPECT_EQ(Spans(grid->m_pLogicTable), (std::vector<Span>{{1, 1, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}}));

    // Put a column line back into the top row and merge the two lower cells instead.
    nsAnalysis::AddGridLine(grid, 150, 50, 1, 25);
    nsPDFData::CSelectedCellInfo sel;
    sel.m_pGrid = grid;
    // With the rule at y 100 gone, the lower row reaches down to 125, so y 110 falls in row 2. The
    // x values 60 and 200 lie on either side of the column line at 150.
    sel.m_ptStart = CPoint(60, 110);
    sel.m_ptEnd = CPoint(200, 110);
    // This turns the two points into start and end cells in sel, so it has to run before the
    // merge, which is given the same sel.
    nsAnalysis::GetSelectedCells(grid, &sel);
    EXPECT_EQ(sel.m_startUnitCell.m_iRowNum, 2);
    EXPECT_EQ(sel.m_endUnitCell.m_iColNum, 2);
    nsAnalysis::MergeSelectedCells(grid, &sel);
    nsAnalysis::RebuildTableArea(grid);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    // The added line splits the top row into two cells, and the merge joins the lower two into one
    // that spans both columns.
    EXPECT_EQ(Spans(grid->m_pLogicTable), (std::vector<Span>{{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 2}}));
}

TEST_F(Recognize, PageWithoutRulesHasNoTables) {
    reader_test::Reader reader;
    OpenReader(reader, "text_two_pages.pdf", 2);
    for (int n : {1, 2}) {
        std::unique_ptr<CTextPage> page(reader.RecognizeTable(n, false, false));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_iPageNum, n);
        // The page still has its words and its number, so the empty table list is not the result
        // of a failed load.
        EXPECT_FALSE(Words(page.get()).empty());
        EXPECT_TRUE(page->m_vecTables.empty());
    }
}

TEST_F(Recognize, DrawnAreaGetsItsTableFromThePage) {
    reader_test::Reader reader;
    OpenReader(reader, "ruled_table.pdf", 1);
    std::unique_ptr<CTextPage> page(reader.RecognizePage(1));
    const std::string before = capture_test::DumpPage(*page);
    CGrid* grid = new CGrid();
    // The area runs from 48 to 252 across and from 48 to 127 down, about 2 points outside the
    // frame on each side, as a hand-drawn box would.
    grid->m_layout = CLayout(48, 48, 204, 79);
    grid->m_pageNum = 1;

    nsAnalysis::RecognizeTableArea(page.get(), grid, false, false);
    EXPECT_EQ(capture_test::DumpPage(*page), before);
    // The page is destroyed before the table is examined, so the table must not rely on objects of
    // the page. The dump above has already shown that the page itself was not changed.
    page.reset();
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(Spans(grid->m_pLogicTable), (std::vector<Span>{{1, 1, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}, {3, 1, 3, 1},
                                                             {3, 2, 3, 2}}));
    // This grid was never added to the page's list, so the test has to delete it.
    delete grid;
}

// Grid positions as the rule rectangles give them: y of horizontal lines, x of vertical ones.
std::vector<float> Positions(const std::list<CLineObject*>& lines, bool horizontal) {
    std::vector<float> out;
    for (const CLineObject* l : lines) out.push_back(nsAnalysis::RuleCross(l, horizontal));
    return out;
}

TEST(GridEditors, GridWithoutTableIsLeftAlone) {
    std::unique_ptr<CGrid> grid(new CGrid());
    grid->m_layout = CLayout(100, 100, 100, 60);
    // Three rules each way would outline two rows and two columns, but no logic table has been
    // built from them, and that is the state under test.
    for (float y : {100.0f, 130.0f, 160.0f})
        grid->m_lstHoriLines.push_back(nsAnalysis::CreateFakeLineObject(100, y, 100, 1));
    for (float x : {100.0f, 150.0f, 200.0f})
        grid->m_lstVertLines.push_back(nsAnalysis::CreateFakeLineObject(x, 100, 1, 60));
    const std::vector<float> hori = Positions(grid->m_lstHoriLines, true);
    const std::vector<float> vert = Positions(grid->m_lstVertLines, false);

    // The point lies exactly on the middle rule in both directions, so -1 comes from the missing
    // table and not from a miss.
    EXPECT_EQ(nsAnalysis::GetHorilizeRowPos(grid.get(), 150, 130), -1);
    EXPECT_EQ(nsAnalysis::GetVerticalColPos(grid.get(), 150, 130), -1);
    nsAnalysis::AddGridLine(grid.get(), 100, 145, 100, 1);
    nsAnalysis::RemoveRow(grid.get(), 1);
    nsAnalysis::RemoveColumn(grid.get(), 1);
    // Index 1 is the middle of three rules, and 140 and 170 lie inside the area, so the moves are
    // not ignored for being out of range.
    nsAnalysis::MoveHorilizeLine(grid.get(), 1, 140);
    nsAnalysis::MoveVerticalLine(grid.get(), 1, 170);
    // The line passed in is one of the grid's own, so a deletion would show up in the comparison
    // of positions below.
    nsAnalysis::DeleteGridLine(grid.get(), grid->m_lstHoriLines.front());
    CSelectedCellInfo sel;
    sel.m_pGrid = grid.get();
    sel.m_ptStart = CPoint(110, 110);
    sel.m_ptEnd = CPoint(190, 150);
    nsAnalysis::GetSelectedCells(grid.get(), &sel);
    // Without a table the selection finds no cell, and -1 marks that. The merge and split calls
    // below must then do nothing with such a selection.
    EXPECT_EQ(sel.m_startUnitCell.m_iRowNum, -1);
    EXPECT_EQ(sel.m_endUnitCell.m_iColNum, -1);
    nsAnalysis::MergeSelectedCells(grid.get(), &sel);
    nsAnalysis::MergeSelectedRows(grid.get(), &sel);
    nsAnalysis::SplitSelectedCells(grid.get(), &sel);

    EXPECT_EQ(Positions(grid->m_lstHoriLines, true), hori);
    EXPECT_EQ(Positions(grid->m_lstVertLines, false), vert);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);

    // Null grids are ignored as well.
    EXPECT_EQ(nsAnalysis::GetHorilizeRowPos(nullptr, 0, 0), -1);
    nsAnalysis::AddGridLine(nullptr, 0, 0, 10, 1);
    nsAnalysis::RebuildTableArea(nullptr);
    // Both the page and the grid are null here; the call only has to return.
    nsAnalysis::RecognizeTableArea(nullptr, nullptr, false, false);
}

}  // namespace
