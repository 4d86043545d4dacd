// The record's table detection and area analysis on committed fixtures, compared with what the
// command-line dump prints for the same area.

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <atomic>
#include <future>
#include <thread>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Preview/PreviewCommands.h"
#include "Pipeline/PageReader.h"
#include "area_dump.h"
#include "desktop_fakes.h"

using namespace desktop_test;
using area_dump::Cells;
using area_dump::DumpArea;
using area_dump::ExpectBounds;
using area_dump::ExpectSameTable;
using nsPDFData::CGrid;

namespace {

// The page count is whatever the caller states and is not read from the PDF, so a test can claim a
// page that the document lacks.
std::unique_ptr<PDFFileInfo> Record(const char* fixture, int pages) {
    auto file = std::make_unique<PDFFileInfo>();
    file->setFilePathName(Fixture(fixture));
    file->setPageCount(pages);
    file->index = 1;
    return file;
}

// The grid is allocated by the record but belongs to no page list until the test calls addGrid.
// Kind 1 is a table area and kind 2 an image area. The four numbers are left, top, width and
// height: 47, 47, 206, 81 reaches right to 253 and down to 128.
CGrid* Area(PDFFileInfo& file, int page, int kind, float x, float y, float w, float h) {
    CGrid* grid = file.allocGrid();
    grid->m_pageNum = page;
    grid->m_gridType = kind;
    grid->m_layout = nsPDFData::CLayout(x, y, w, h);
    return grid;
}

TEST(TableDetection, RuledTableKeepsImageAreasFirst) {
    auto file = Record("ruled_table.pdf", 1);
    // The image area is added before the table area, and the pointer check on grids[0] below
    // proves that detection keeps this very object rather than a copy.
    CGrid* image = Area(*file, 1, 2, 200, 150, 40, 30);
    file->addGrid(image);
    CGrid* stale = Area(*file, 1, 1, 10, 10, 20, 20);
    file->addGrid(stale);  // a table area drawn before: detection replaces it
    ASSERT_TRUE(file->detectTable(1, false, false));

    const auto& grids = file->getGrids(1);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0], image);
    const CGrid* table = grids[1];
    EXPECT_EQ(table->m_gridType, 1);
    EXPECT_EQ(table->m_pageNum, 1);
    ASSERT_NE(table->m_pLogicTable, nullptr);
    // Four row bounds make three rows and three column bounds make two columns. Each bound may be
    // off by half a unit.
    ExpectBounds(table->m_pLogicTable->m_vecRowBounds, {50, 75, 100, 126}, 0.5f, "rows");
    ExpectBounds(table->m_pLogicTable->m_vecColBounds, {50, 150, 251}, 0.5f, "columns");
    // Each group of four is start row, start column, end row, end column, counted from 1. The
    // first group, 1, 1, 1, 2, is a top cell spanning both columns; the other four groups are
    // single cells, so the table has five cells in all.
    EXPECT_EQ(Cells(*table->m_pLogicTable), (std::vector<int>{1, 1, 1, 2, 2, 1, 2, 1, 2, 2, 2, 2,  //
                                                              3, 1, 3, 1, 3, 2, 3, 2}));
    EXPECT_FALSE(file->autoDetectTable(1));
}

TEST(TableDetection, PageWithoutRulesKeepsImagesAndTurnsTheFlagOff) {
    auto file = Record("three_pages.pdf", 3);
    CGrid* image = Area(*file, 2, 2, 10, 10, 40, 30);
    file->addGrid(image);
    // True means that the page was analysed, not that a table was found: this page gains no table
    // area and the call still succeeds.
    ASSERT_TRUE(file->detectTable(2, false, false));
    ASSERT_EQ(file->getGrids(2).size(), 1u);
    EXPECT_EQ(file->getGrids(2)[0], image);
    EXPECT_FALSE(file->autoDetectTable(2));
    // The flag is kept per page, so detection on page 2 must leave page 1 alone.
    EXPECT_TRUE(file->autoDetectTable(1));
}

TEST(TableDetection, ProtectedFileChangesNothingUntilThePasswordIsKnown) {
    auto file = Record("enc_aes256.pdf", 2);
    CGrid* table = Area(*file, 1, 1, 10, 10, 40, 30);
    file->addGrid(table);
    CGrid* image = Area(*file, 2, 2, 10, 10, 40, 30);
    file->addGrid(image);
    // The flag is read after the areas are added, so the later comparison shows only what the
    // failed detections did to it.
    const bool flagBefore = file->autoDetectTable(2);

    EXPECT_FALSE(file->detectTable(2, false, false));
    EXPECT_FALSE(file->detectTable(1, false, false));
    EXPECT_FALSE(file->detectTableArea(table, false, false));
    // These vectors hold pointers, so equality means the same area objects in the same order, not
    // merely areas that look alike.
    EXPECT_EQ(file->getGrids(1), std::vector<CGrid*>{table});
    EXPECT_EQ(file->getGrids(2), std::vector<CGrid*>{image});
    EXPECT_EQ(file->autoDetectTable(2), flagBefore);
    EXPECT_FALSE(file->hasReader()) << "a reader that could not open is not kept";

    // Setting the password on the same record is enough. No failed reader was kept, so the next
    // detection opens the document anew with it.
    file->userPassword = "user";
    EXPECT_TRUE(file->detectTable(2, false, false));
    EXPECT_EQ(file->getGrids(2), std::vector<CGrid*>{image});
    EXPECT_FALSE(file->autoDetectTable(2));
    EXPECT_TRUE(file->hasReader());
}

TEST(TableDetection, AreaAnalysisMatchesTheDump) {
    struct Case {
        const char* name;
        bool byData;
        bool minimumDivide;
        QStringList flags;
    };
    // Each row pairs the two analysis switches with the dump option for the same mode. Border
    // analysis is the dump's default and needs no option, while --min-divide alone stands for both
    // switches being on.
    const Case cases[] = {
        {"by border", false, false, {}},
        {"by structure", true, false, {"--by-data"}},
        {"by data", true, true, {"--min-divide"}},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps the table of one mode from being taken for the result
        // of the next.
        auto file = Record("ruled_table.pdf", 1);
        CGrid* grid = Area(*file, 1, 1, 47, 47, 206, 81);
        file->addGrid(grid);
        ASSERT_TRUE(file->detectTableArea(grid, c.byData, c.minimumDivide)) << c.name;
        ASSERT_NE(grid->m_pLogicTable, nullptr) << c.name;
        ExpectSameTable(*grid->m_pLogicTable, DumpArea(c.flags), c.name);
        EXPECT_FALSE(file->autoDetectTable(1)) << "drawing the area turned it off, analysis leaves it";
    }
}

TEST(TableDetection, BorderAnalysisOfAnAreaJustOutsideTheFrame) {
    auto file = Record("ruled_table.pdf", 1);
    CGrid* grid = Area(*file, 1, 1, 47, 47, 206, 81);
    file->addGrid(grid);
    ASSERT_TRUE(file->detectTableArea(grid, false, false));
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    // The outer bounds are the edges of the drawn area, not the outer rules of the table: 47
    // instead of 50 at the top, and 47 + 81 = 128 instead of 126 at the bottom. The inner rules at
    // 75 and 100 stay where they are. The columns follow the same pattern, ending at 47 + 206 =
    // 253.
    ExpectBounds(grid->m_pLogicTable->m_vecRowBounds, {47, 75, 100, 128}, 0.5f, "rows");
    ExpectBounds(grid->m_pLogicTable->m_vecColBounds, {47, 150, 253}, 0.5f, "columns");
    // This has to stop the test on an empty list, because the next line reads the first cell.
    ASSERT_FALSE(grid->m_pLogicTable->m_vecCells.empty());
    EXPECT_EQ(grid->m_pLogicTable->m_vecCells[0]->m_endCell.m_iColNum, 2) << "the top row is one cell";
}

TEST(TableDetection, CopyLayoutOfAnAnalysedArea) {
    auto file = Record("three_pages.pdf", 3);
    CGrid* drawn = Area(*file, 2, 1, 20, 20, 200, 100);
    file->addGrid(drawn);
    ASSERT_TRUE(file->detectTableArea(drawn, false, false));
    // Page 1 gets an image area and page 3 a table area, to show both outcomes of the copy: the
    // image stays and the copied table joins it, giving two areas, while the old table makes way,
    // giving one.
    file->addGrid(Area(*file, 1, 2, 5, 5, 10, 10));
    file->addGrid(Area(*file, 3, 1, 5, 5, 10, 10));  // replaced by the copy
    file->copyLayout(2);

    for (int page : {1, 3}) {
        const auto& grids = file->getGrids(page);
        // The copied table is looked up at the end of the list because image areas come first.
        const CGrid* copy = grids.back();
        EXPECT_NE(copy, drawn);
        EXPECT_EQ(copy->m_pageNum, page);
        EXPECT_EQ(copy->m_gridType, 1);
        EXPECT_EQ(copy->m_layout.pos.x, drawn->m_layout.pos.x);
        EXPECT_EQ(copy->m_layout.siz.sx, drawn->m_layout.siz.sx);
        // Only the presence of a logic table is compared, so the test holds whether or not the
        // analysis of page 2 produced one.
        EXPECT_EQ(copy->m_pLogicTable != nullptr, drawn->m_pLogicTable != nullptr);
        EXPECT_FALSE(file->autoDetectTable(page));
    }
    EXPECT_EQ(file->getGrids(1).size(), 2u);
    EXPECT_EQ(file->getGrids(1)[0]->m_gridType, 2);
    EXPECT_EQ(file->getGrids(3).size(), 1u);
    EXPECT_EQ(file->getGrids(2), std::vector<CGrid*>{drawn});
}

TEST(TableDetection, UncapturablePageLeavesTheAreaAsItWas) {
    // Page 2 exists in the record but not in the document: its capture comes back empty.
    auto file = Record("ruled_table.pdf", 2);
    CGrid* grid = Area(*file, 2, 1, 47, 47, 206, 81);
    file->addGrid(grid);
    // The area is on page 2, so the call fails at the capture. It must leave no half-built table
    // behind and keep the drawn width of 206.
    EXPECT_FALSE(file->detectTableArea(grid, false, false));
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(grid->m_layout.siz.sx, 206.0f);
}

// The page view's grid edits go straight to the table editors: the record's document is never needed.
TEST(GridEditing, EditsWorkWithoutAnOpenDocument) {
    // A table made on one record, copied into another that never opened its document.
    auto source = Record("ruled_table.pdf", 1);
    ASSERT_TRUE(source->detectTable(1, false, false));
    ASSERT_EQ(source->getGrids(1).size(), 1u);
    // This record gets a page count but no path, so an edit that needed the document would have
    // nothing to open. The hasReader check at the end confirms that none tried.
    PDFFileInfo file;
    file.setPageCount(1);
    // The copy carries the logic table along, which the edits below need; the grid named bare has
    // none and covers the cases without a table.
    CGrid* grid = new CGrid(source->getGrids(1)[0], 1);
    file.addGrid(grid);
    CGrid* bare = file.allocGrid();
    bare->m_pageNum = 1;
    bare->m_layout = nsPDFData::CLayout(0, 0, 100, 100);
    file.addGrid(bare);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    PreviewCommands commands([&file] { return &file; }, [&file] { return &file; }, nullptr);

    // Row boundary 1 lies at y 75; x 100 is inside the table.
    struct RowCase {
        float y;
        int index;
    };
    // A point hits a boundary when it is less than 4 units away: 78.9 and 71.1 find the line at
    // 75, while 79.0 and 71.0, exactly 4 away, give -1. Index 0 is the top edge at 50, so 75 is 1
    // and 100 is 2.
    for (const RowCase& c : {RowCase{75.0f, 1}, RowCase{78.9f, 1}, RowCase{71.1f, 1}, RowCase{79.0f, -1},
                             RowCase{71.0f, -1}, RowCase{100.0f, 2}}) {
        EXPECT_EQ(commands.GetHorilizeRowPos(grid, nsPDFData::CPoint(100, c.y)), c.index) << c.y;
    }
    EXPECT_EQ(commands.GetHorilizeRowPos(grid, nsPDFData::CPoint(300, 75)), -1) << "outside the table";
    EXPECT_EQ(commands.GetHorilizeRowPos(bare, nsPDFData::CPoint(50, 50)), -1) << "no table";
    // Column boundary 1 is at x 150. The y of 110 falls in the third row, where that line
    // separates two cells, unlike in the merged top row.
    EXPECT_EQ(commands.GetVerticalColPos(grid, nsPDFData::CPoint(150, 110)), 1);

    const size_t rows = grid->m_lstHoriLines.size();
    const size_t cols = grid->m_lstVertLines.size();
    commands.AddGridLine(grid, nsPDFData::CLayout(50, 90, 200, 0));  // wider than 2: a row line
    EXPECT_EQ(grid->m_lstHoriLines.size(), rows + 1);
    // The width here is exactly 2, which still counts as a column line; a row line must be wider
    // than that.
    commands.AddGridLine(grid, nsPDFData::CLayout(100, 75, 2, 50));  // a column line
    EXPECT_EQ(grid->m_lstVertLines.size(), cols + 1);
    commands.AddGridLine(bare, nsPDFData::CLayout(0, 50, 100, 0));  // no table: nothing
    EXPECT_TRUE(bare->m_lstHoriLines.empty());

    const size_t before = grid->m_lstHoriLines.size();
    // None of these indices may remove a line: a negative one, the top edge at 0, 3, and one far
    // past the end.
    for (int index : {-1, 0, 3, 99}) commands.RemoveRow(grid, index);
    EXPECT_EQ(grid->m_lstHoriLines.size(), before);

    nsPDFData::CSelectedCellInfo selection;
    selection.m_pGrid = grid;
    selection.m_ptStart = nsPDFData::CPoint(60, 80);
    selection.m_ptEnd = nsPDFData::CPoint(240, 120);
    // This call turns the two points into cells and must come before the merge, which works on the
    // filled selection. The start point at y 80 lies below the line at 75, hence row 2.
    commands.GetSelectedCells(grid, &selection);
    EXPECT_EQ(selection.m_startUnitCell.m_iRowNum, 2);
    commands.MergeSelectedRows(grid, &selection);
    // Merging joins cells but keeps the grid's lines, so both counts stay as they were after the
    // additions.
    EXPECT_EQ(grid->m_lstHoriLines.size(), before);
    EXPECT_EQ(grid->m_lstVertLines.size(), cols + 1);
    EXPECT_FALSE(file.hasReader());
}

TEST(TableDetection, DetectionBesideAnotherReadersCapture) {
    // The record's reader and another reader capture at the same time; both take the capture lock
    // themselves, so neither waits on itself. A deadlock fails the wait below instead of hanging.
    std::atomic<bool> stop{false};
    std::thread reading([&stop] {
        nsPipeline::CPageReader other;
        const nsPipeline::SReadSettings read;
        // If the other document cannot be opened the thread ends at once, and detection then runs
        // without a competitor.
        if (other.Open(Fixture("text_two_pages.pdf"), "", "", read) < 0) return;
        while (!stop.load()) other.Read(1, read);
    });
    auto detection = std::async(std::launch::async, [] {
        auto file = Record("ruled_table.pdf", 1);
        bool ok = true;
        // Five rounds on one record also show that each detection replaces the previous table: the
        // page holds one area every time, not a growing list.
        for (int i = 0; i < 5 && ok; ++i) ok = file->detectTable(1, false, false) && file->getGrids(1).size() == 1;
        return ok;
    });
    // The wait comes before the stop signal, so the other reader keeps capturing for as long as
    // detection runs.
    const bool finished = detection.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    stop.store(true);
    // The thread is joined before the ASSERT below, because a failed ASSERT returns from the test
    // and destroying a joinable thread terminates the program.
    reading.join();
    ASSERT_TRUE(finished) << "detection did not finish";
    EXPECT_TRUE(detection.get());
}

}  // namespace
