// The page preview's commands: rotation, removing areas, detection and analysis, layout copying,
// merging and splitting cells, and the context menu that offers them.
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

#include "DesktopApp/Preview/PreviewDelegate.h"
#include "DesktopApp/Preview/PreviewHelpers.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/UiText.h"

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CPoint;
using nsPreview::IsTool;
using nsPreview::PointD;
using nsPreview::RectD;
using nsPreview::SelectionNumbered;

// ---- Commands -------------------------------------------------------------------------------------

void WexelPDFView::turnCurrentPage(bool left) {
    // Two rotations are kept for a page: the delegate's for the page image, looked up by page
    // number from 1, and the view's own, looked up by index from 0. Both are turned the same way
    // here. drawPageOverlay works out the overlay's orientation from the pair, so turning only one
    // would change how the grid lines lie over the page.
    if (m_delegate == nullptr || !hasDocument()) return;
    const int index = currentPage();
    const int pageNum = index + 1;
    const int imageRotation = m_delegate->getPageImageRotation(pageNum, -1);
    const int rotation = pageRotation(index);
    m_delegate->setPageImageRotation(pageNum, left ? nsPreview::TurnLeft(imageRotation) : nsPreview::TurnRight(imageRotation));
    setPageRotation(index, left ? nsPreview::TurnLeft(rotation) : nsPreview::TurnRight(rotation));
    zoomOut();
    setAutoScales(true);
    goToPage(index);
    viewport()->update();
}

void WexelPDFView::clickRotateLeft() { turnCurrentPage(true); }
void WexelPDFView::clickRotateRight() { turnCurrentPage(false); }

// Deletes the selected area. The order matters: the repaint reads the area's rectangle, so it
// comes while the area still exists, and the view's other references go before the delegate
// deletes it. After deleteGrid the local pointer must not be read.
void WexelPDFView::clickDeleteGrid() {
    if (m_pSelectedGrid == nullptr) return;
    CGrid* grid = m_pSelectedGrid;
    RefreshGridRect(grid);
    clearReferencesTo(grid);
    if (m_delegate != nullptr) m_delegate->deleteGrid(grid);
    m_pSelectedGrid = nullptr;
    // 0 stands for no part of an area being held. mouseReleaseEvent tests it before treating a
    // drag as a resize.
    m_gridPos = 0;
    setEnabled(BtnDelete, false);
}

// The old rectangles are marked for repainting first, because they can't be read once the delegate
// has cleared the areas. The full viewport update at the end then draws the pages without them.
void WexelPDFView::clickClearGrid() {
    refreshAllGridRect();
    if (m_delegate != nullptr) m_delegate->clearGrid(-1);
    forgetAreas();
    m_gridPos = 0;
    viewport()->update();
}

// Replaces the table areas of the page in view. The view's pointers are dropped even when there is
// no delegate or document, so the three buttons that act on a selection are switched off in every
// case.
void WexelPDFView::clickDetectTableCurrentPage() {
    m_selectedCellInfo.m_pGrid = nullptr;
    // The page's table areas are replaced: nothing may point at them afterwards.
    m_pSelectedGrid = nullptr;
    m_pEditLineGrid = nullptr;
    // The delegate counts pages from 1, while RefreshPageRect below takes the view's index from 0.
    if (m_delegate != nullptr && hasDocument()) m_delegate->clickDetectTableCurrentPage(currentPage() + 1);
    setEnabled(BtnMergeCells, false);
    setEnabled(BtnSplitCells, false);
    setEnabled(BtnDelete, false);
    RefreshPageRect(currentPage());
}

void WexelPDFView::clickDetectTableAllPages() {
    // Cleared before the sheet's thread starts replacing areas.
    forgetAreas();
    setEnabled(BtnDelete, false);
    if (m_delegate != nullptr) m_delegate->clickDetectTableAllPages();
}

void WexelPDFView::clickEnableAutoDetect() {
    if (m_delegate != nullptr) m_delegate->clickEnableAutoDetect();
}
void WexelPDFView::clickDisableAutoDetect() {
    if (m_delegate != nullptr) m_delegate->clickDisableAutoDetect();
}

// Shared path of the three commands for the selected area; the caller passes the delegate method
// to run. The area stays selected, since only its table changes, but a cell selection in it is
// dropped because its row and column numbers belonged to the former table.
void WexelPDFView::analyseSelected(void (IPreviewDelegate::*request)(CGrid*)) {
    if (m_pSelectedGrid == nullptr || m_delegate == nullptr) return;
    (m_delegate->*request)(m_pSelectedGrid);
    RefreshGridRect(m_pSelectedGrid);
    clearCellSelectionIf(m_pSelectedGrid);  // its table was built again
}

// The counterpart for all areas. The cell selection and the table under line editing are let go
// before the request runs, so neither is used against tables that have changed. The selected area
// itself is kept.
void WexelPDFView::analyseAll(void (IPreviewDelegate::*request)()) {
    m_selectedCellInfo.m_pGrid = nullptr;
    m_pEditLineGrid = nullptr;
    if (m_delegate != nullptr) (m_delegate->*request)();
}

void WexelPDFView::clickAnalyzeTableSelectedAuto() { analyseSelected(&IPreviewDelegate::clickAnalyzeTableSelectedAuto); }
void WexelPDFView::clickAnalyzeTableSelectedByData() {
    analyseSelected(&IPreviewDelegate::clickAnalyzeTableSelectedByData);
}
void WexelPDFView::clickAnalyzeTableSelectedMinimunDivide() {
    analyseSelected(&IPreviewDelegate::clickAnalyzeTableSelectedMinimunDivide);
}
void WexelPDFView::clickAnalyzeTableAllAuto() { analyseAll(&IPreviewDelegate::clickAnalyzeTableAllAuto); }
void WexelPDFView::clickAnalyzeTableAllByData() { analyseAll(&IPreviewDelegate::clickAnalyzeTableAllByData); }
void WexelPDFView::clickAnalyzeTableAllMinimunDivide() {
    analyseAll(&IPreviewDelegate::clickAnalyzeTableAllMinimunDivide);
}

void WexelPDFView::clickCopyLayout() {
    if (m_delegate == nullptr || !hasDocument()) return;
    const int page = currentPage() + 1;
    // The table areas of every other page are replaced: drop references to them while they are
    // still valid (a freed area's address may come back for a new one).
    auto replaced = [page](const CGrid* grid) {
        // With page 3 current, a type 1 area on page 5 matches; a type 2 area on page 5 or a type
        // 1 area on page 3 does not. Null gives false, so the three pointers can be passed without
        // a test.
        return grid != nullptr && grid->m_gridType == 1 && grid->m_pageNum != page;
    };
    if (replaced(m_pSelectedGrid)) {
        m_pSelectedGrid = nullptr;
        setEnabled(BtnDelete, false);
    }
    if (replaced(m_pEditLineGrid)) m_pEditLineGrid = nullptr;
    if (replaced(m_selectedCellInfo.m_pGrid)) m_selectedCellInfo.m_pGrid = nullptr;
    // Refreshed on both sides of the copy: this call covers the rectangles about to disappear, the
    // later one those that took their place.
    refreshAllGridRect();
    m_delegate->clickCopyLayout(page);
    refreshAllGridRect();
}

// Merges the selected cells, then rebuilds the table and reads the selection again from it. That
// order lets canSplitCells judge the merged cell and not the cells that went into it.
void WexelPDFView::clickMergeCells() {
    CGrid* grid = m_selectedCellInfo.m_pGrid;
    if (grid == nullptr || m_delegate == nullptr || !SelectionNumbered(m_selectedCellInfo)) return;
    // Leaves only when neither direction spans more than one cell. Row 2, column 3 to row 2,
    // column 3 stops here; row 2, column 3 to row 2, column 5 goes on, because the columns differ.
    if (m_selectedCellInfo.m_startUnitCell.m_iRowNum >= m_selectedCellInfo.m_endUnitCell.m_iRowNum &&
        m_selectedCellInfo.m_startUnitCell.m_iColNum >= m_selectedCellInfo.m_endUnitCell.m_iColNum)
        return;  // one base cell
    m_delegate->MergeSelectedCells(grid, &m_selectedCellInfo);
    m_delegate->rebuildTable(grid);
    m_delegate->GetSelectedCells(grid, &m_selectedCellInfo);
    RefreshGridRect(grid);
    if (canSplitCells()) setEnabled(BtnSplitCells, true);
    setEnabled(BtnMergeCells, false);
    gridEdited();
}

// Splits the selected cells and selects the same block again. The corner numbers are copied by
// value first, because the delegate gets a pointer to the selection and can change it during the
// split.
void WexelPDFView::clickSplitCells() {
    CGrid* grid = m_selectedCellInfo.m_pGrid;
    if (grid == nullptr || m_delegate == nullptr || !SelectionNumbered(m_selectedCellInfo)) return;
    const nsPDFData::CBaseUnitCellNum start = m_selectedCellInfo.m_startUnitCell;
    const nsPDFData::CBaseUnitCellNum end = m_selectedCellInfo.m_endUnitCell;
    m_delegate->SplitSelectedCells(grid, &m_selectedCellInfo);
    m_delegate->rebuildTable(grid);
    // The table pointer is read after the rebuild, so the bounds are the current ones. Without a
    // table the selection points stay as they were.
    if (grid->m_pLogicTable != nullptr) {
        const std::vector<float>& rows = grid->m_pLogicTable->m_vecRowBounds;
        const std::vector<float>& cols = grid->m_pLogicTable->m_vecColBounds;
        // Cell n lies between bounds n - 1 and n, so the end number has to be a valid index
        // itself. Four row bounds make three rows: end row 3 passes, 4 does not, and then the old
        // points are kept.
        if (static_cast<size_t>(end.m_iRowNum) < rows.size() && static_cast<size_t>(end.m_iColNum) < cols.size()) {
            // 3.6 points inside the outer corners, so each point falls in its corner cell.
            m_selectedCellInfo.m_ptStart = CPoint(static_cast<float>(cols[start.m_iColNum - 1] + 3.5 + 0.1),
                                                  static_cast<float>(rows[start.m_iRowNum - 1] + 3.5 + 0.1));
            // With column bounds 100, 150 and 220 and columns 1 to 2 selected, the start x is
            // 103.6 and the end x is 216.4.
            m_selectedCellInfo.m_ptEnd = CPoint(static_cast<float>(cols[end.m_iColNum] - 3.5 - 0.1),
                                                static_cast<float>(rows[end.m_iRowNum] - 3.5 - 0.1));
        }
    }
    // Numbers the selection again from the two points just set, so the button test below sees the
    // cells as they are after the split.
    m_delegate->GetSelectedCells(grid, &m_selectedCellInfo);
    RefreshGridRect(grid);
    if (canMergeCells()) setEnabled(BtnMergeCells, true);
    setEnabled(BtnSplitCells, false);
    gridEdited();
}

// A selection of one cell is passed on as well; the test that stops it in clickMergeCells isn't
// made here.
void WexelPDFView::clickMergeRows() {
    CGrid* grid = m_selectedCellInfo.m_pGrid;
    if (grid == nullptr || m_delegate == nullptr || !SelectionNumbered(m_selectedCellInfo)) return;
    m_delegate->MergeSelectedRows(grid, &m_selectedCellInfo);
    m_delegate->rebuildTable(grid);
    RefreshGridRect(grid);
}

void WexelPDFView::clickHelp() {
    if (m_delegate != nullptr) m_delegate->clickHelp();
}

// ---- Context menu ---------------------------------------------------------------------------------

QMenu* WexelPDFView::menuForEvent(const QPointF& viewportPoint) {
    // Builds the menu for a point, or returns null when the point is on no page. The caller owns
    // the result. Clearing the drag flag makes a following left release end at once in
    // mouseReleaseEvent, so an open drag is not completed.
    m_bMouseDraged = false;
    if (m_bSuperHandle) {
        // The view's own menu: copying the selected text.
        auto* menu = new QMenu(this);
        QAction* copy = menu->addAction(L("Copy"), this, [this] { copySelection(); });
        copy->setEnabled(!selectedText().isEmpty());
        return menu;
    }
    setFocus(Qt::MouseFocusReason);
    const Located at = locate(viewportPoint);
    if (at.index < 0) return nullptr;
    CGrid* under = mouseOnObject(at.p, at.pageNum);
    // Merge and split stay available only when the pointer is over the area already selected, or
    // over one while none is selected. This has to happen before the menu is built, since its
    // entries copy the buttons' enabled flags.
    if (under == nullptr || (m_pSelectedGrid != nullptr && m_pSelectedGrid != under)) {
        setEnabled(BtnMergeCells, false);
        setEnabled(BtnSplitCells, false);
    }
    selectAreaUnderPointer(under);
    if (under == nullptr) setEnabled(BtnDelete, false);

    auto* menu = new QMenu(this);
    // The Delete button's flag doubles as the sign that an area is selected. It is read after the
    // selection has been settled above, and it decides whether the SelectedArea entries can be
    // used.
    const bool selected = m_buttons[BtnDelete].enabled;
    auto item = [this](QMenu* into, const QString& title, void (WexelPDFView::*action)(), bool enabled = true) {
        QAction* a = into->addAction(title, this, action);
        a->setEnabled(enabled);
        return a;
    };
    auto sub = [menu](const char* key) { return menu->addMenu(L(key)); };

    QMenu* detection = sub("TableDetection");
    // Without a delegate the menu shows automatic detection as on. The two entries below are
    // checked from this one value, so exactly one of them carries the mark.
    const bool autoOn = m_delegate == nullptr || m_delegate->enableAutoDetection();
    QAction* enableAuto = item(detection, L("EnableAuto"), &WexelPDFView::clickEnableAutoDetect);
    enableAuto->setCheckable(true);
    enableAuto->setChecked(autoOn);
    QAction* disableAuto = item(detection, L("DisableAuto"), &WexelPDFView::clickDisableAutoDetect);
    disableAuto->setCheckable(true);
    disableAuto->setChecked(!autoOn);
    menu->addSeparator();
    QMenu* show = sub("ShowTableAreas");
    item(show, L("CurrentPage"), &WexelPDFView::clickDetectTableCurrentPage);
    item(show, L("AllPages"), &WexelPDFView::clickDetectTableAllPages);
    menu->addSeparator();
    QMenu* border = sub("AnalyzeByBorder");
    item(border, L("SelectedArea"), &WexelPDFView::clickAnalyzeTableSelectedAuto, selected);
    item(border, L("AllAreas"), &WexelPDFView::clickAnalyzeTableAllAuto);
    // The menu's keys and the commands' names differ here: AnalyzeByStructure runs the ByData
    // commands, and AnalyzeByData runs the MinimunDivide ones.
    QMenu* structure = sub("AnalyzeByStructure");
    item(structure, L("SelectedArea"), &WexelPDFView::clickAnalyzeTableSelectedByData, selected);
    item(structure, L("AllAreas"), &WexelPDFView::clickAnalyzeTableAllByData);
    QMenu* data = sub("AnalyzeByData");
    item(data, L("SelectedArea"), &WexelPDFView::clickAnalyzeTableSelectedMinimunDivide, selected);
    item(data, L("AllAreas"), &WexelPDFView::clickAnalyzeTableAllMinimunDivide);
    menu->addSeparator();
    item(menu, L("ApplyLayout"), &WexelPDFView::clickCopyLayout);
    menu->addSeparator();
    // The drawing tools take their title, enabled state and check mark from the toolbar buttons,
    // so menu and toolbar show the same state. A tool added here needs an entry in m_buttons.
    const std::pair<Button, void (WexelPDFView::*)()> tools[] = {
        {BtnDrawTable, &WexelPDFView::clickDrawTable}, {BtnDrawImage, &WexelPDFView::clickDrawImage},
        {BtnAddHoriLine, &WexelPDFView::clickAddHoriLine}, {BtnAddVertLine, &WexelPDFView::clickAddVertLine},
        {BtnDeleteLine, &WexelPDFView::clickDeleteLine}};
    for (const auto& [b, action] : tools) {
        QAction* a = item(menu, m_buttons[b].toolTip, action, m_buttons[b].enabled);
        a->setCheckable(true);
        a->setChecked(m_buttons[b].selected);
    }
    menu->addSeparator();
    item(menu, m_buttons[BtnSplitCells].toolTip, &WexelPDFView::clickSplitCells, m_buttons[BtnSplitCells].enabled);
    item(menu, m_buttons[BtnMergeCells].toolTip, &WexelPDFView::clickMergeCells, m_buttons[BtnMergeCells].enabled);
    menu->addSeparator();
    QMenu* remove = sub("RemoveAreas");
    item(remove, L("SelectedArea"), &WexelPDFView::clickDeleteGrid, selected);
    item(remove, L("AllAreas"), &WexelPDFView::clickClearGrid);
    // The left button's hidden flag decides for both rotation entries.
    if (!m_buttons[BtnRotateLeft].hidden) {
        menu->addSeparator();
        item(menu, m_buttons[BtnRotateLeft].toolTip, &WexelPDFView::clickRotateLeft, m_buttons[BtnRotateLeft].enabled);
        item(menu, m_buttons[BtnRotateRight].toolTip, &WexelPDFView::clickRotateRight, m_buttons[BtnRotateRight].enabled);
    }
    return menu;
}

void WexelPDFView::contextMenuEvent(QContextMenuEvent* event) {
    // Delivered through the viewport: the position is the viewport's already.
    QMenu* menu = menuForEvent(event->pos());
    if (menu == nullptr) return;
    // exec returns only when the menu has closed, so the deletion below can't come while it is
    // open. The view is the menu's parent, and without that deletion each right click would leave
    // a menu alive as long as the view.
    menu->exec(event->globalPos());
    delete menu;
}
