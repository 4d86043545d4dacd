// Area marking and grid editing with the mouse on the offscreen platform, checked against what the
// command-line dump builds for the same area, and the references the view keeps to the file's areas.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>

#include "DesktopApp/UiText.h"
#include "preview_harness.h"

using namespace preview_test;
using area_dump::DumpArea;
using area_dump::ExpectSameTable;
using nsPDFData::CGrid;

namespace {

// Drives the preview view with mouse, key and menu events, then checks the file's areas, the
// analysed table behind an area and the view's selection. Preview::at lets a pointer position be
// written in the engine units of the area layouts, whatever the page's rotation. Tests on tables
// open the preview, call DrawRuledArea on a page that has no areas yet, and keep the returned
// CGrid while later edits change what its m_pLogicTable holds. The expected bounds follow from
// that one drawn area, 47..253 by 47..128, with inner row lines at 75 and 100 and a column line at
// 150.
class PreviewEditing : public PreviewSuite {};

// The menu item shown with the text behind a key.
QAction* Find(QMenu* menu, const char* key) {
    // Compares with the text L() gives for the key, so the lookup does not depend on the interface
    // language. The first match wins, and an item that is absent gives nullptr for the caller to
    // assert on.
    for (QAction* action : menu->actions())
        if (action->text() == L(key)) return action;
    return nullptr;
}

QAction* Find(QMenu* menu, const char* sub, const char* title) {
    // Searches the menu for the parent first and then that parent's own submenu. A missing parent,
    // a parent without a submenu and a missing title all end in nullptr.
    QAction* parent = Find(menu, sub);
    return parent != nullptr && parent->menu() != nullptr ? Find(parent->menu(), title) : nullptr;
}

// The table area drawn by a tool-1 drag over ruled_table's frame.
CGrid* DrawRuledArea(Preview& preview) {
    preview.dragFromTo(preview.at(47, 47), preview.at(253, 128));
    // Exactly one area must exist after the drag, otherwise nullptr is returned. The helper
    // therefore fits only a page without areas, and a drag that made nothing is caught by the
    // caller's ASSERT_NE.
    const auto& grids = preview.file.getGrids(1);
    return grids.size() == 1 ? grids[0] : nullptr;
}

TEST_F(PreviewEditing, DraggedTableAreaGetsTheDumpsTable) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_gridType, 1);
    // The area keeps the dragged rectangle itself and does not snap to the ruled frame: 253 - 47 =
    // 206 wide and 128 - 47 = 81 high.
    EXPECT_NEAR(grid->m_layout.pos.x, 47, 0.01);
    EXPECT_NEAR(grid->m_layout.pos.y, 47, 0.01);
    EXPECT_NEAR(grid->m_layout.siz.sx, 206, 0.01);
    EXPECT_NEAR(grid->m_layout.siz.sy, 81, 0.01);
    ASSERT_NE(grid->m_pLogicTable, nullptr) << "analysed by border at once";
    ExpectSameTable(*grid->m_pLogicTable, DumpArea({}), "by border");
    // A freshly drawn area is selected without a further click, which is what enables the delete
    // button and lets the menu commands below act on it.
    EXPECT_EQ(preview.view.selectedGrid(), grid);
    EXPECT_TRUE(preview.view.button(WexelPDFView::BtnDelete).enabled);
    EXPECT_TRUE(preview.view.button(WexelPDFView::BtnClear).enabled);

    struct Case {
        const char* submenu;
        QStringList flags;
    };
    // The menu keys and the dump flags do not match by name: AnalyzeByStructure must equal the
    // --by-data dump, and AnalyzeByData the --min-divide dump. Each pass analyses the same area
    // again, starting from the table the pass before it left.
    for (const Case& c : {Case{"AnalyzeByStructure", {"--by-data"}}, Case{"AnalyzeByData", {"--min-divide"}}}) {
        // The menu is asked for at a point inside the area and owned here, so it lives until the
        // action has been triggered and is freed at the end of the pass.
        std::unique_ptr<QMenu> menu(preview.view.menuForEvent(preview.at(100, 110)));
        ASSERT_NE(menu, nullptr);
        QAction* action = Find(menu.get(), c.submenu, "SelectedArea");
        ASSERT_NE(action, nullptr) << c.submenu;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // Read through the grid again, since the analysis may have put another table behind the
        // same area.
        ASSERT_NE(grid->m_pLogicTable, nullptr);
        ExpectSameTable(*grid->m_pLogicTable, DumpArea(c.flags), c.submenu);
    }
}

TEST_F(PreviewEditing, SmallDragsAreDiscarded) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    // One short side is enough to discard the drag: this one is 40 high but only 19.9 - 10 = 9.9
    // wide.
    preview.dragFromTo(preview.at(10, 10), preview.at(19.9f, 50));
    EXPECT_TRUE(preview.file.getGrids(1).empty()) << "9.9 wide";
    // The limit of 10 is itself accepted, in both directions. The count of 1 also shows that the
    // first drag left nothing behind.
    preview.dragFromTo(preview.at(10, 150), preview.at(20, 160));
    ASSERT_EQ(preview.file.getGrids(1).size(), 1u) << "10 x 10";
    EXPECT_EQ(preview.view.selectedGrid(), preview.file.getGrids(1)[0]);
}

TEST_F(PreviewEditing, LineToolsAddRemoveAndMoveGridLines) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    const size_t rows = grid->m_pLogicTable->m_vecRowBounds.size();
    // The click is placed from the table's own top line, not from the area's edge, because the
    // band that accepts new lines is measured from the table's borders.
    const float top = grid->m_pTopLine->m_tableLine.m_ruleLayout.pos.y;

    preview.view.clickAddHoriLine();
    // 3.4 below the top line is just short of the 3.5 margin, so the click must leave the row
    // bounds alone.
    preview.click(preview.at(100, top + 3.4f));
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), rows) << "outside the line band";
    // 88 lies between the row lines at 75 and 100, far enough from both that the click adds a line
    // and does not hit an existing one.
    preview.click(preview.at(100, 88));
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), rows + 1) << "a row line inside the band";
    // A line edit drops the cell selection, which described cells of the table as it was before
    // the edit.
    EXPECT_EQ(preview.view.selectedCellInfo().m_pGrid, nullptr);
    // The same tool works as a toggle: with a line now at 88, the second click takes it away and
    // the count returns to its first value.
    preview.click(preview.at(100, 88));
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), rows) << "a click on the row line removes it";

    // Tool 1 at the column line moves it; the table's boundary follows.
    preview.view.clickDrawTable();
    // At y 110 the pointer is on the column line but 10 away from the row line at 100, so only the
    // column can be grabbed.
    preview.dragFromTo(preview.at(150, 110), preview.at(170, 110));
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    // Still three bounds, left border, inner line and right border: the line was moved, not added.
    // The assertion also guards the index below.
    ASSERT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), 3u);
    EXPECT_NEAR(grid->m_pLogicTable->m_vecColBounds[1], 170, 0.5);
    EXPECT_NEAR(grid->m_layout.pos.x, 47, 0.01) << "the area itself stays";

    // Tool 5 removes the line under the pointer.
    preview.view.clickDeleteLine();
    // The click must go to 170, where the drag above left the line; nothing is left at 150.
    // Removing it leaves just the two outer borders.
    preview.click(preview.at(170, 110));
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), 2u);
}

TEST_F(PreviewEditing, ColumnLineWithTheUserRotation) {
    // With the page turned by 90 the add-horizontal tool adds a column line.
    Preview preview("ruled_table.pdf", 1, 700, 700);
    // Set before open(), so the page is already turned when it is first shown and the drag is made
    // on the turned page.
    preview.file.setPageImageRotation(1, 90);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_NEAR(grid->m_layout.pos.x, 47, 0.01) << "areas keep engine coordinates when the page is turned";
    EXPECT_NEAR(grid->m_layout.siz.sy, 81, 0.01);
    const size_t cols = grid->m_pLogicTable->m_vecColBounds.size();
    preview.view.clickAddHoriLine();
    // A line that looks horizontal on the turned page has a constant engine x, so this click
    // splits the column between 47 and 150 at x 100.
    preview.click(preview.at(100, 110));
    EXPECT_EQ(grid->m_pLogicTable->m_vecColBounds.size(), cols + 1);
}

TEST_F(PreviewEditing, DragAtACrossingMovesTheLineThatLooksVertical) {
    // Row line y 100 and column line x 150 cross at (150, 100).
    struct Case {
        int imageRotation;
        // A function and not a point, because the position can only be computed once the case's
        // own Preview exists and is open.
        QPointF (*to)(Preview&);
        bool rowMoved;
    };
    // Both cases drag by the same engine offset, 20 in x and 10 in y. Unturned, the column line
    // looks vertical and goes from 150 to 170; turned by 90, the row line does and goes from 100
    // to 110.
    const Case cases[] = {
        {0, [](Preview& p) { return p.at(170, 110); }, false},
        {90, [](Preview& p) { return p.at(170, 110); }, true},
    };
    for (const Case& c : cases) {
        Preview preview("ruled_table.pdf", 1, 700, 700);
        preview.file.setPageImageRotation(1, c.imageRotation);
        ASSERT_EQ(preview.open(), 0);
        CGrid* grid = DrawRuledArea(preview);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->m_pLogicTable, nullptr);
        preview.dragFromTo(preview.at(150, 100), c.to(preview));
        ASSERT_NE(grid->m_pLogicTable, nullptr);
        const auto& rows = grid->m_pLogicTable->m_vecRowBounds;
        const auto& cols = grid->m_pLogicTable->m_vecColBounds;
        // The counts prove that no line was added or lost, and they keep the indexes below in
        // range.
        ASSERT_EQ(rows.size(), 4u);
        ASSERT_EQ(cols.size(), 3u);
        // Both lines are checked in each case, since the one that was not picked has to stay
        // exactly where it was.
        EXPECT_NEAR(rows[2], c.rowMoved ? 110 : 100, 0.5) << c.imageRotation;
        EXPECT_NEAR(cols[1], c.rowMoved ? 150 : 170, 0.5) << c.imageRotation;
    }
}

TEST_F(PreviewEditing, LineReleasedOverNoPageStays) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    preview.press(preview.at(150, 110));
    preview.drag(preview.at(170, 110));
    // A plain view position, not one from at(), so that the release falls outside the page. The
    // move to 170 before it must not be kept.
    preview.release(QPointF(2, 2));  // the grey around the page
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_NEAR(grid->m_pLogicTable->m_vecColBounds[1], 150, 0.5);
    // A real line edit brings up a notice, so an empty list shows that the drag was dropped and
    // not applied and then undone.
    EXPECT_TRUE(preview.alerts.shown.empty()) << "nothing was edited";
}

TEST_F(PreviewEditing, MergeAndSplitRestoreTheCells) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    const std::vector<int> original = Cells(*grid->m_pLogicTable);

    // One base cell: merge is not offered and does nothing.
    preview.click(preview.at(100, 88));
    // A single base cell has nothing to merge with. The command is then called directly, past the
    // disabled state, to show that it checks for itself.
    EXPECT_FALSE(preview.view.canMergeCells());
    preview.view.clickMergeCells();
    EXPECT_EQ(Cells(*grid->m_pLogicTable), original);

    // The middle row's two cells.
    preview.dragFromTo(preview.at(100, 88), preview.at(200, 88));
    // With tool 1, a drag that starts inside a table and off its lines selects the cells it
    // covers, here x 47..150 and 150..253 of the row 75..100.
    EXPECT_EQ(preview.view.selectedCellInfo().m_pGrid, grid);
    EXPECT_TRUE(preview.view.canMergeCells());
    EXPECT_TRUE(preview.view.button(WexelPDFView::BtnMergeCells).enabled);
    EXPECT_NEAR(grid->m_layout.pos.x, 47, 0.01) << "dragging inside a table never moves it";
    preview.view.clickMergeRows();
    EXPECT_EQ(Cells(*grid->m_pLogicTable), original) << "merging rows changes nothing";
    preview.view.clickMergeCells();
    EXPECT_NE(Cells(*grid->m_pLogicTable), original);
    EXPECT_TRUE(preview.view.canSplitCells());
    // The merged pair now counts as one cell, so merging is off and only splitting is offered.
    EXPECT_FALSE(preview.view.button(WexelPDFView::BtnMergeCells).enabled);
    preview.view.clickSplitCells();
    // Splitting has to bring back the cell list saved before the merge, value for value.
    EXPECT_EQ(Cells(*grid->m_pLogicTable), original);
    // The selection's points sit 3.6 inside its outer corners: row 2 spans 75..100, the columns 47..253.
    const nsPDFData::CSelectedCellInfo& after = preview.view.selectedCellInfo();
    EXPECT_NEAR(after.m_ptStart.x, 47 + 3.6, 0.5);
    EXPECT_NEAR(after.m_ptStart.y, 75 + 3.6, 0.5);
    EXPECT_NEAR(after.m_ptEnd.x, 253 - 3.6, 0.5);
    EXPECT_NEAR(after.m_ptEnd.y, 100 - 3.6, 0.5);
    EXPECT_TRUE(preview.view.canMergeCells()) << "the selection covers the separate cells again";
    EXPECT_FALSE(preview.view.button(WexelPDFView::BtnSplitCells).enabled);
}

TEST_F(PreviewEditing, HitMarginsAndOverlaps) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    // The two areas cover 20..60 and 40..80 in both directions, so they share the square 40..60
    // that the first click goes into.
    CGrid* first = preview.addArea(1, 2, 20, 20, 40, 40);
    CGrid* second = preview.addArea(1, 2, 40, 40, 40, 40);
    preview.click(preview.at(50, 50));
    EXPECT_EQ(preview.view.selectedGrid(), first) << "the earlier area wins";
    preview.click(preview.at(36, 150));  // away from both: clears the selection
    EXPECT_EQ(preview.view.selectedGrid(), nullptr);
    // The second area's right edge is 40 + 40 = 80, and the margin ends just before 84. On the
    // left, 40 - 4 = 36 still belongs to it. At y 70 the first area, which ends at 60, is out of
    // reach in both clicks.
    preview.click(preview.at(84, 70));
    EXPECT_EQ(preview.view.selectedGrid(), nullptr) << "exactly 4 right of the right edge";
    preview.click(preview.at(36, 70));
    EXPECT_EQ(preview.view.selectedGrid(), second) << "4 left of the left edge";
}

TEST_F(PreviewEditing, ImageAreasMoveAndEdgesResizeWithoutLimits) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* image = preview.addArea(1, 2, 20, 20, 40, 30);
    preview.click(preview.at(40, 35));
    ASSERT_EQ(preview.view.selectedGrid(), image);
    // The area spans 20..60 by 20..50, so this starts well inside it and moves it by the pointer's
    // offset: 20 + 10 = 30 and 20 - 5 = 15. The size stays.
    preview.dragFromTo(preview.at(40, 35), preview.at(50, 30));
    EXPECT_NEAR(image->m_layout.pos.x, 30, 0.01);
    EXPECT_NEAR(image->m_layout.pos.y, 15, 0.01);
    EXPECT_NEAR(image->m_layout.siz.sx, 40, 0.01);
    // The right edge (x 70) past the left edge (x 30).
    preview.dragFromTo(preview.at(70, 30), preview.at(10, 30));
    EXPECT_NEAR(image->m_layout.pos.x, 10, 0.01);
    EXPECT_NEAR(image->m_layout.siz.sx, 20, 0.01);
    EXPECT_GT(image->m_layout.siz.sx, 0);
    // Over the page's edge: not limited to the page.
    preview.dragFromTo(preview.at(20, 30), preview.at(5, 30));
    EXPECT_NEAR(image->m_layout.pos.x, -5, 0.01);
}

TEST_F(PreviewEditing, ResizedTableIsAnalysedAgain) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    // The bottom edge up from 128 to 110: the last row ends at the new border.
    preview.dragFromTo(preview.at(120, 128), preview.at(120, 110));
    ASSERT_NE(grid->m_pLogicTable, nullptr);
    EXPECT_NEAR(grid->m_layout.siz.sy, 63, 0.01);
    EXPECT_NEAR(grid->m_pLogicTable->m_vecRowBounds.back(), 110, 0.5);
}

TEST_F(PreviewEditing, DeleteKeyDeletesTheSelectedArea) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    // A key the view has no use for is still accepted, so it does not travel on to the parent
    // widget, and the area stays.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&preview.view, &other);
    EXPECT_EQ(preview.file.getGrids(1).size(), 1u);
    EXPECT_TRUE(other.isAccepted()) << "swallowed";
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // The first pass uses the area drawn above; the second needs a new one. The local grid
        // pointer is not used from here on, because its area has left the file.
        if (preview.file.getGrids(1).empty()) DrawRuledArea(preview);
        ASSERT_NE(preview.view.selectedGrid(), nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&preview.view, &press);
        EXPECT_TRUE(preview.file.getGrids(1).empty()) << key;
        EXPECT_EQ(preview.view.selectedGrid(), nullptr);
        // The view keeps this pointer apart from the selection, so it has to be cleared too or it
        // would go on naming a removed area.
        EXPECT_EQ(preview.view.editLineGrid(), nullptr);
        EXPECT_FALSE(preview.view.button(WexelPDFView::BtnDelete).enabled);
    }
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&preview.view, &again);  // nothing selected: nothing happens
    EXPECT_TRUE(again.isAccepted());
}

TEST_F(PreviewEditing, CursorsFollowThePointer) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    DrawRuledArea(preview);
    // The cursor is read after a hover because the view sets it on pointer movement; after a tool
    // change the old shape may still be there.
    auto shape = [&](float x, float y) {
        preview.hover(preview.at(x, y));
        return preview.view.viewport()->cursor().shape();
    };
    EXPECT_EQ(shape(20, 180), Qt::CrossCursor) << "empty page, tool 1";
    EXPECT_EQ(shape(47, 110), Qt::SizeHorCursor) << "left edge";
    EXPECT_EQ(shape(120, 47), Qt::SizeVerCursor) << "top edge";
    EXPECT_EQ(shape(100, 88), Qt::ArrowCursor) << "inside, off the lines";
    preview.view.clickAddHoriLine();
    // 49 is only 2 below the area's top, inside the 3.5 margin where no line can be added.
    EXPECT_EQ(shape(100, 49), Qt::ForbiddenCursor) << "outside the line band";
    // The same point gave an arrow with tool 1, so the shape depends on the tool as well as on the
    // position.
    EXPECT_EQ(shape(100, 88), Qt::PointingHandCursor);
    preview.view.clickDeleteLine();
    EXPECT_EQ(shape(150, 110), Qt::BitmapCursor) << "our own cursor on a line";
}

TEST_F(PreviewEditing, TipAfterAnEditUntilTheUserDeclinesIt) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    CGrid* grid = DrawRuledArea(preview);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(preview.alerts.shown.empty()) << "drawing an area is no grid edit";
    // This makes the edit raise a second notice after the modify tip, about a grid that cannot be
    // modified under the current settings.
    preview.view.setCanModifyTableGrid(false);
    preview.view.clickAddHoriLine();
    preview.click(preview.at(100, 88));
    ASSERT_EQ(preview.alerts.shown.size(), 1u);
    EXPECT_EQ(preview.alerts.shown[0].messageKey, "csNotice");
    EXPECT_EQ(preview.alerts.shown[0].informativeKey, "csModifyTips");
    EXPECT_EQ(preview.alerts.shown[0].buttonKeys, (std::vector<std::string>{"OK", "DonotShowAgain"}));
    // Closers take the index of the pressed button in buttonKeys, so 1 declines the tip for good
    // and 0 is OK.
    preview.alerts.closers[0](1);  // "DonotShowAgain"
    EXPECT_EQ(preview.settings.values["Show Modify Tips"], 0);
    EXPECT_EQ(preview.alerts.shown.size(), 1u) << "the second notice waits for the first to close";
    // The second notice is posted to the event loop and not raised inside the first one's closer,
    // so it appears only after events are processed.
    QApplication::processEvents();
    ASSERT_EQ(preview.alerts.shown.size(), 2u);
    EXPECT_EQ(preview.alerts.shown[1].informativeKey, "csCannotModifyTableGrid");
    int panelShown = 0;
    preview.commands->setExcelOptionShown([&panelShown](const nsPDFData::ExcelConvertOption& option) {
        // Adds 1 only when the option handed over already has the new detect method, so the count
        // checks both the call and its content.
        panelShown += option.m_detectMethod == 1;
    });
    // Changed from outside just before OK, so that an answer which overwrote the whole option
    // would be noticed.
    preview.file.excelOption.m_bAllInOneSheet = true;
    preview.alerts.closers[1](0);  // "OK": switch to the table areas
    EXPECT_EQ(preview.file.excelOption.m_detectMethod, 1);
    EXPECT_TRUE(preview.file.excelOption.m_bAllInOneSheet) << "the other fields stay";
    EXPECT_EQ(panelShown, 1);
    EXPECT_TRUE(preview.view.canModifyTableGrid());
    EXPECT_EQ(preview.settings.values["Detect Method"], 1);

    // The row line from the first click is at 88, so this removes it and the bounds are back to 4.
    // It is an edit too, but the tip is declined and the grid may now be modified, so both reasons
    // for a notice are gone.
    preview.click(preview.at(100, 88));  // removes the line again: no more notices
    QApplication::processEvents();
    EXPECT_EQ(preview.alerts.shown.size(), 2u);
    EXPECT_EQ(grid->m_pLogicTable->m_vecRowBounds.size(), 4u) << "the edits stay";

    // A second view on the same settings stands in for the next start of the program: the choice
    // must come from the stored value, not from the first view's memory.
    WexelPDFView restarted;
    restarted.setSettings(&preview.settings);
    EXPECT_FALSE(restarted.showModifyTipsEnabled());
}

}  // namespace
