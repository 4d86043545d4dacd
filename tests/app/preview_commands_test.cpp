// The preview's context menu and tools, read-only mode, and the window's side of its commands:
// the detection sheet over every page, commands refused without a selection or on a locked file,
// and the references the view drops when the file's areas are replaced.

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "DesktopApp/Preview/TableDetectWndCtrl.h"
#include "DesktopApp/UiText.h"
#include "preview_harness.h"

using namespace preview_test;
using nsPDFData::CGrid;

namespace {

class PreviewCommandsTest : public PreviewSuite {};

// The key of the menu's own texts that a title shows, else the title itself (a tool's tip).
std::string KeyOf(const QString& title) {
    // The first key whose text equals the title wins. A menu title whose key is not in this list
    // comes out as its displayed text, so a new menu entry needs its key added here for the
    // expected lines to stay readable.
    for (const char* key : {"TableDetection", "EnableAuto", "DisableAuto", "ShowTableAreas", "CurrentPage", "AllPages",
                            "AnalyzeByBorder", "AnalyzeByStructure", "AnalyzeByData", "SelectedArea", "AllAreas",
                            "ApplyLayout", "RemoveAreas"})
        if (title == L(key)) return key;
    return title.toStdString();
}

// The menu as lines: keys or titles, "-" for separators, "[x]" for a check, "(off)" for a disabled item.
std::vector<std::string> Lines(QMenu* menu) {
    std::vector<std::string> lines;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            lines.push_back("-");
            continue;
        }
        std::string line = KeyOf(a->text());
        // The marks go on in a fixed order: check, then off, then the submenu in braces. The tests
        // compare whole strings, so changing this order changes every expected line that carries
        // more than one mark.
        if (a->isChecked()) line += " [x]";
        if (!a->isEnabled()) line += " (off)";
        if (a->menu() != nullptr) {
            line += " {";
            // Submenus are read by the same function, so their items carry the same marks, each
            // closed by a semicolon.
            for (const std::string& sub : Lines(a->menu())) line += " " + sub + ";";
            line += " }";
        }
        lines.push_back(line);
    }
    return lines;
}

// Waits on the main thread while keeping its event loop running, so that work other threads hand
// to the main thread can happen. The condition is tested before the clock, so one that already
// holds succeeds at once; false means the time ran out.
bool WaitFor(const std::function<bool()>& done, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST_F(PreviewCommandsTest, ContextMenuTree) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    // The image area (kind 2) covers x 10 to 40 and y 140 to 170. The first menu is opened outside
    // it at (150, 180), the second inside it at (20, 150).
    CGrid* image = preview.addArea(1, 2, 10, 140, 30, 30);
    preview.file.setEnableAutoDetect(false);
    const WexelPDFView& view = preview.view;
    // Drawing tables is the tool chosen from the start, so its line is the one that carries the
    // check.
    const std::string draw = view.button(WexelPDFView::BtnDrawTable).toolTip.toStdString();
    const std::string tools[] = {draw + " [x]", view.button(WexelPDFView::BtnDrawImage).toolTip.toStdString(),
                                 view.button(WexelPDFView::BtnAddHoriLine).toolTip.toStdString(),
                                 view.button(WexelPDFView::BtnAddVertLine).toolTip.toStdString(),
                                 view.button(WexelPDFView::BtnDeleteLine).toolTip.toStdString()};
    // Split and merge stay off in both menus, as no cell is selected.
    const std::string split = view.button(WexelPDFView::BtnSplitCells).toolTip.toStdString() + " (off)";
    const std::string merge = view.button(WexelPDFView::BtnMergeCells).toolTip.toStdString() + " (off)";

    // Empty page space: nothing selected, the "SelectedArea" items are off.
    std::unique_ptr<QMenu> menu(preview.view.menuForEvent(preview.at(150, 180)));
    ASSERT_NE(menu, nullptr);
    // Twenty lines, index 0 to 19. The OCR menu below adds a separator and two rotation items
    // behind them, which is why it has three more and its separator sits at index 20.
    const std::vector<std::string> expected = {
        "TableDetection { EnableAuto; DisableAuto [x]; }", "-", "ShowTableAreas { CurrentPage; AllPages; }", "-",
        "AnalyzeByBorder { SelectedArea (off); AllAreas; }", "AnalyzeByStructure { SelectedArea (off); AllAreas; }",
        "AnalyzeByData { SelectedArea (off); AllAreas; }", "-", "ApplyLayout", "-", tools[0], tools[1], tools[2],
        tools[3], tools[4], "-", split, merge, "-", "RemoveAreas { SelectedArea (off); AllAreas; }"};
    EXPECT_EQ(Lines(menu.get()), expected);
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);

    // On the image area: selected, "SelectedArea" on; with OCR the rotation items follow.
    preview.view.setUseOCR(true);
    preview.file.setEnableAutoDetect(true);
    // Opening the menu also selects the area under the pointer, so the SelectedArea items have
    // something to act on. The test owns each menu it is given.
    menu.reset(preview.view.menuForEvent(preview.at(20, 150)));
    EXPECT_EQ(preview.view.selectedGrid(), image);
    const std::vector<std::string> lines = Lines(menu.get());
    ASSERT_EQ(lines.size(), expected.size() + 3);
    EXPECT_EQ(lines[0], "TableDetection { EnableAuto [x]; DisableAuto; }");
    EXPECT_EQ(lines[4], "AnalyzeByBorder { SelectedArea; AllAreas; }");
    EXPECT_EQ(lines[19], "RemoveAreas { SelectedArea; AllAreas; }");
    EXPECT_EQ(lines[20], "-");
    EXPECT_EQ(lines[21], view.button(WexelPDFView::BtnRotateLeft).toolTip.toStdString());

    // "RemoveAreas" > "SelectedArea" removes it.
    for (QAction* a : menu->actions())
        if (a->text() == L("RemoveAreas")) a->menu()->actions()[0]->trigger();
    // The selection must go together with the area, or the view would keep pointing at one the
    // file no longer has. The image pointer is not used after this.
    EXPECT_TRUE(preview.file.getGrids(1).empty());
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
}

TEST_F(PreviewCommandsTest, ToolsActAsOneRadioGroup) {
    Preview preview("ruled_table.pdf", 1);
    WexelPDFView& view = preview.view;
    using B = WexelPDFView;
    EXPECT_TRUE(view.button(B::BtnDrawTable).selected);
    // These three act on a selection, and there is none yet.
    for (B::Button b : {B::BtnDelete, B::BtnMergeCells, B::BtnSplitCells}) EXPECT_FALSE(view.button(b).enabled) << b;
    const std::pair<void (WexelPDFView::*)(), B::Button> clicks[] = {
        {&WexelPDFView::clickDrawImage, B::BtnDrawImage}, {&WexelPDFView::clickAddHoriLine, B::BtnAddHoriLine},
        {&WexelPDFView::clickAddVertLine, B::BtnAddVertLine}, {&WexelPDFView::clickDeleteLine, B::BtnDeleteLine},
        {&WexelPDFView::clickDrawTable, B::BtnDrawTable}};
    // The clicks run through types 2 to 5 in the order of the list above. The last one goes back
    // to drawing tables, type 1; the counter is 6 by then, hence the test for more than 5.
    int tool = 2;
    for (const auto& [click, button] : clicks) {
        (view.*click)();
        EXPECT_EQ(view.drawGridType(), tool > 5 ? 1 : tool);
        for (B::Button other : {B::BtnDrawTable, B::BtnDrawImage, B::BtnAddHoriLine, B::BtnAddVertLine, B::BtnDeleteLine})
            EXPECT_EQ(view.button(other).selected, other == button) << other;
        ++tool;
    }
    view.setUseOCR(false);
    EXPECT_TRUE(view.button(B::BtnRotateLeft).hidden);
    view.setUseOCR(true);
    EXPECT_FALSE(view.button(B::BtnRotateRight).hidden);
}

TEST_F(PreviewCommandsTest, ReadOnlyModeTurnsEveryEditingToolOff) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    // The drag draws a table area and leaves it selected, so the null check after the switch
    // proves that read-only mode dropped the selection.
    preview.dragFromTo(preview.at(47, 47), preview.at(253, 128));
    ASSERT_NE(preview.view.selectedGrid(), nullptr);
    using B = WexelPDFView;
    preview.view.setShowGridWithoutModify(true);
    // Walks the button values from 0, so a button added before ButtonCount is covered without a
    // change here. Help is left out because it edits nothing.
    for (int b = 0; b < B::ButtonCount; ++b) {
        if (b == B::BtnHelp) continue;
        EXPECT_FALSE(preview.view.button(static_cast<B::Button>(b)).enabled) << b;  // the clear button too
    }
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
    // With the table tool this drag would normally add a second area, so a count of 1 shows that
    // drawing was refused.
    preview.dragFromTo(preview.at(10, 140), preview.at(40, 190));
    EXPECT_EQ(preview.file.getGrids(1).size(), 1u) << "no area drawn; the one there stays";

    preview.view.setShowGridWithoutModify(false);
    for (B::Button b : {B::BtnDrawTable, B::BtnDrawImage, B::BtnAddHoriLine, B::BtnAddVertLine, B::BtnDeleteLine,
                        B::BtnDetectTable, B::BtnRotateLeft, B::BtnClear})
        EXPECT_TRUE(preview.view.button(b).enabled) << b;
    // Leaving read-only mode does not bring the selection back, so the buttons that need one stay
    // off.
    for (B::Button b : {B::BtnDelete, B::BtnMergeCells, B::BtnSplitCells})
        EXPECT_FALSE(preview.view.button(b).enabled) << "left as they were: " << b;

    preview.view.enableTools(false);
    EXPECT_FALSE(preview.view.button(B::BtnClear).enabled);
    EXPECT_FALSE(preview.view.button(B::BtnDrawTable).enabled);
}

TEST_F(PreviewCommandsTest, RotationTurnsPageAndImageTogether) {
    Preview preview("three_pages.pdf", 3, 500, 800);
    ASSERT_EQ(preview.open(), 0);
    preview.view.setUseOCR(true);
    CGrid* area = preview.addArea(1, 1, 20, 20, 50, 50);
    preview.view.clickRotateLeft();
    // The view counts pages from 0 and the file from 1, so pageRotation(0) and
    // pageImageRotation(1) speak of the same page. A left turn from 0 gives 270 on both, and the
    // relative rotation stays 0 because they moved together.
    EXPECT_EQ(preview.view.pageRotation(0), 270);
    EXPECT_EQ(preview.file.pageImageRotation(1), 270);
    EXPECT_EQ(preview.view.relativeRotation(1), 0);
    preview.view.clickRotateRight();
    EXPECT_EQ(preview.view.pageRotation(0), 0);
    EXPECT_EQ(preview.file.pageImageRotation(1), 0);
    // A left and a right turn cancel out, so the area has to be back at its starting x.
    EXPECT_EQ(area->m_layout.pos.x, 20);
    EXPECT_EQ(preview.file.pageImageRotation(2), 0) << "only the current page";
}

TEST_F(PreviewCommandsTest, RemovingAllAreasLeavesNothingToDraw) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    preview.dragFromTo(preview.at(47, 47), preview.at(253, 128));
    // The click inside the drawn table picks a cell. The view then holds the area in three places:
    // the selection, the line-editing area and the selected cell. The asserts make sure these are
    // set, so that the nulls after clearing mean something.
    preview.click(preview.at(100, 88));
    ASSERT_NE(preview.view.selectedCellInfo().m_pGrid, nullptr);
    ASSERT_NE(preview.view.editLineGrid(), nullptr);
    preview.view.clickClearGrid();
    EXPECT_TRUE(preview.file.getGrids(1).empty());
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
    EXPECT_EQ(preview.view.editLineGrid(), nullptr);
    EXPECT_EQ(preview.view.selectedCellInfo().m_pGrid, nullptr);
    preview.shot();  // draws without touching what went
}

TEST_F(PreviewCommandsTest, ReplacedAreasAreForgotten) {
    Preview preview("three_pages.pdf", 3, 500, 800);
    ASSERT_EQ(preview.open(), 0);
    // The two areas differ in x, 20 on page 1 and 30 on page 2, so the position read after the
    // copy tells which one page 1 holds.
    CGrid* first = preview.addArea(1, 1, 20, 20, 100, 60);
    preview.addArea(2, 1, 30, 30, 100, 60);
    preview.click(preview.at(50, 50, 1));
    ASSERT_EQ(preview.view.selectedGrid(), first);
    // The view's index 1 is page 2, which makes page 2 the source of the copy below.
    preview.view.goToPage(1);
    ASSERT_EQ(preview.view.currentPage(), 1);
    preview.view.clickCopyLayout();  // page 2's table areas replace page 1's
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
    EXPECT_EQ(preview.view.editLineGrid(), nullptr);
    ASSERT_EQ(preview.file.getGrids(1).size(), 1u);
    // 30 is the x of page 2's area. The replaced area is not read again through its old pointer.
    EXPECT_EQ(preview.file.getGrids(1)[0]->m_layout.pos.x, 30);
    preview.shot();

    // Detection on the current page replaces its table areas too.
    preview.click(preview.at(50, 50, 2));
    ASSERT_NE(preview.view.selectedGrid(), nullptr);
    // Page 2 is still the current page, so this replaces the area just selected. Nothing is found
    // there, and the old area goes all the same.
    preview.view.clickDetectTableCurrentPage();
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
    EXPECT_EQ(preview.view.editLineGrid(), nullptr);
    EXPECT_TRUE(preview.file.getGrids(2).empty()) << "no table on that page";
    // The flag falls once a page has been through detection, even when no table was found. The
    // window-closing test reads it the other way round: still true means the page was never
    // processed.
    EXPECT_FALSE(preview.file.autoDetectTable(2));

    // Showing another document forgets everything.
    preview.click(preview.at(50, 50, 1));
    ASSERT_NE(preview.view.selectedGrid(), nullptr);
    ASSERT_EQ(preview.open(), 0);
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
    EXPECT_EQ(preview.view.editLineGrid(), nullptr);
}

TEST_F(PreviewCommandsTest, NoSelectionOrLockedFileRefusesTheCommands) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    PreviewCommands& commands = *preview.commands;
    CGrid* grid = preview.addArea(1, 1, 47, 47, 206, 81);
    // The commands are called directly, not through the view. Each must return before changing
    // anything: no sheet, no analysed table, no new line, and automatic detection still on.
    preview.locked = true;
    commands.clickDetectTableCurrentPage(1);
    commands.clickAnalyzeTableSelectedAuto(grid);
    commands.clickDetectTableAllPages();
    commands.clickDisableAutoDetect();
    commands.clickCopyLayout(1);
    // The line at y 90 lies inside the area, which spans y 47 to 128, so its position is no reason
    // for a refusal.
    commands.AddGridLine(grid, nsPDFData::CLayout(47, 90, 206, 1));
    EXPECT_EQ(commands.detectionSheet(), nullptr);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    EXPECT_TRUE(grid->m_lstHoriLines.empty());
    EXPECT_TRUE(preview.file.enableAutoDetect());
    EXPECT_TRUE(commands.enableAutoDetection());

    preview.locked = false;
    // With no file selected the queries give neutral answers instead of failing: a null area, -1
    // for a row or column position, and an empty list.
    preview.selected = false;
    EXPECT_TRUE(commands.enableAutoDetection());
    EXPECT_EQ(commands.allocGrid(), nullptr);
    EXPECT_EQ(commands.GetHorilizeRowPos(grid, nsPDFData::CPoint(100, 75)), -1);
    EXPECT_EQ(commands.GetVerticalColPos(grid, nsPDFData::CPoint(150, 110)), -1);
    EXPECT_TRUE(commands.getGrids(-1, 1).empty());
    commands.clickAnalyzeTableAllAuto();
    EXPECT_EQ(commands.detectionSheet(), nullptr);

    // The same command that was refused under the lock now goes through, so it was the lock that
    // stopped it.
    preview.selected = true;
    commands.clickDisableAutoDetect();
    EXPECT_FALSE(preview.file.enableAutoDetect()) << "carried by the next job";
    commands.changeToDetectBaseOnTable();
    // The chosen method has to reach both the file's own options and the stored settings.
    EXPECT_EQ(preview.file.excelOption.m_detectMethod, 1);
    EXPECT_EQ(preview.settings.values["Detect Method"], 1);
}

TEST_F(PreviewCommandsTest, DetectionSheetOverEveryPage) {
    Preview preview("ruled_table_ten.pdf", 10, 500, 400);
    ASSERT_EQ(preview.open(), 0);
    // An image area on page 4, there to show that detection adds tables without removing image
    // areas.
    preview.addArea(4, 2, 10, 140, 30, 30);
    preview.view.clickDetectTableAllPages();
    ASSERT_NE(preview.commands->detectionSheet(), nullptr);
    EXPECT_TRUE(preview.commands->getGrids(-1, 4).empty()) << "no areas drawn while the thread writes them";
    // The wait has to run the event loop: the thread pauses before each page until the main thread
    // has written its progress line, so a plain sleep here would stall the run.
    ASSERT_TRUE(WaitFor([&] { return preview.commands->detectionSheet() == nullptr; }));
    for (int page = 1; page <= 10; ++page) {
        int tables = 0;
        // The comparison adds 1 for a table area and 0 for the image area, so page 4 also counts
        // one table.
        for (const CGrid* grid : preview.file.getGrids(page)) tables += grid->m_gridType == 1;
        EXPECT_EQ(tables, 1) << page;
        EXPECT_FALSE(preview.file.autoDetectTable(page)) << page;
    }
    // One detected table and the image area added at the start.
    EXPECT_EQ(preview.file.getGrids(4).size(), 2u) << "the image area stays";
}

// A file whose pages take a while, recording the pages it processed.
class SlowFile : public IDetectTarget {
public:
    void detectTable(int page, bool, bool) override {
        // The pause gives the main thread time to see a page's progress line and click Cancel
        // while that page is still in work. It comes before the lock, so done() is not held up by
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        std::lock_guard<std::mutex> lock(m_mutex);
        pages.push_back(page);
    }
    std::vector<CGrid*> gridsOf(int) override { return {}; }
    void detectTableArea(CGrid*, bool, bool) override {}
    // Hands out a copy made under the lock, because the detection thread may be adding pages at
    // that moment.
    std::vector<int> done() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return pages;
    }

private:
    std::mutex m_mutex;
    std::vector<int> pages;
};

TEST_F(PreviewCommandsTest, SheetShowsProgressAndCancelStopsAfterThePage) {
    SlowFile file;
    // Declared outside the inner block so that it outlives the sheet, whose callback writes to it.
    std::atomic<bool> finished{false};
    std::vector<QString> seen;
    {
        TableDetectWndCtrl sheet(nullptr, &file, 10, true, false, false, [&finished] { finished = true; });
        sheet.begin();
        ASSERT_TRUE(WaitFor([&] {
            const QString line = sheet.progressText();
            // Keeps a line only when it differs from the last one. Lines are sampled between event
            // rounds and a short-lived one could be missed, so only the first is checked at the
            // end.
            if (!line.isEmpty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
            return sheet.progressText() == L("DetectingTable") + " 3 / 10";
        }));
        // The line for page 3 is up, so that page's work has been let through. Cancel takes effect
        // before the next page.
        sheet.cancelButton()->click();
        EXPECT_EQ(sheet.progressText(), L("Canceling"));
        ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
        // The thread still uses the file and the sheet, so it is joined before the block ends and
        // the sheet is destroyed.
        sheet.join();
    }
    // Page 3 is finished rather than cut short, and page 4 is never started.
    EXPECT_EQ(file.done(), (std::vector<int>{1, 2, 3}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), L("DetectingTable") + " 1 / 10");
}

TEST_F(PreviewCommandsTest, ClosingTheWindowDuringARunStopsTheThread) {
    // The window goes while the thread waits for a progress line the main thread never writes:
    // the commands cancel the run and join it, and the page being waited for is not processed.
    Preview preview("ruled_table_ten.pdf", 10);
    ASSERT_EQ(preview.open(), 0);
    preview.commands->clickDetectTableAllPages();
    ASSERT_NE(preview.commands->detectionSheet(), nullptr);
    // A plain sleep, not WaitFor: without the event loop the progress line stays unwritten and the
    // thread stays waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread has asked for page 1
    // The view lets go of the commands before they are destroyed, so it is not left with a pointer
    // to them.
    preview.view.setDelegateObject(nullptr);
    preview.commands.reset();
    // The thread has been joined by now, so the file can be read without a lock. The flag is still
    // true on all ten pages, page 1 included, so none was processed.
    for (int page = 1; page <= 10; ++page) EXPECT_TRUE(preview.file.autoDetectTable(page)) << page;
}

}  // namespace
