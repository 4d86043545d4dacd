/*
 * Holds the preview's working state: the selected area, the selected cells, the active drawing
 * tool and the state of each tool button, and converts mouse points into a page's engine
 * coordinates. Viewport points go through locate() to a page, to PDF page space and then to engine
 * points, and the hit tests compare those with the layouts the delegate returns. Repainting runs
 * the other way, from an area's layout to a viewport rectangle that is scheduled for update.
 * Button changes are written into m_buttons and announced through toolsChanged(). Area pointers
 * are borrowed from the delegate's file, so they have to be dropped before those areas go away.
 */
#include "DesktopApp/Preview/WexelPDFView.h"

#include <algorithm>

#include "DesktopApp/AppSeams.h"
#include "DesktopApp/Preview/PreviewDelegate.h"
#include "DesktopApp/Preview/PreviewHelpers.h"

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CPoint;
using nsPreview::IsTool;
using nsPreview::PointD;
using nsPreview::RectD;
using nsPreview::SelectionNumbered;

WexelPDFView::WexelPDFView(QWidget* parent) : PageView(parent) {
    viewport()->setMouseTracking(true);
    // Both lists are matched to the Button enum by position, so a new button needs its entry at
    // the same place in each. A list that is too short still compiles and leaves null pointers at
    // its end.
    static const char* const images[ButtonCount] = {
        "rotate-left", "rotate-right", "remove-frame", "clear-frame", "show-table", "help", "merge-cells",
        "split-cells", "draw-table", "draw-image", "add-horiline", "add-vertline", "delete-line"};
    static const char* const tips[ButtonCount] = {
        "Rotate left", "Rotate right", "Remove the selected area", "Remove all areas", "Detect tables", "Help",
        "Merge cells", "Split cells", "Draw a table area", "Draw an image area", "Add a horizontal line",
        "Add a vertical line", "Delete a line"};
    for (int b = 0; b < ButtonCount; ++b) {
        m_buttons[b].image = images[b];
        m_buttons[b].toolTip = QString::fromUtf8(tips[b]);
    }
    // These three act on a selection, and there is none at the start.
    m_buttons[BtnDelete].enabled = false;
    m_buttons[BtnMergeCells].enabled = false;
    m_buttons[BtnSplitCells].enabled = false;
    // Matches the initial m_eDrawGridType of 1, the number selectTool() gives this button.
    m_buttons[BtnDrawTable].selected = true;
    // Turning pages is offered only for OCR conversions (setUseOCR).
    m_buttons[BtnRotateLeft].hidden = true;
    m_buttons[BtnRotateRight].hidden = true;
}

WexelPDFView::~WexelPDFView() = default;

// Only a stored 0 turns the tip off; a setting that is absent or has another value turns it on.
// With null settings the flag keeps its present value.
void WexelPDFView::setSettings(ISettings* settings) {
    m_settings = settings;
    if (settings != nullptr) {
        const std::optional<int> show = settings->intValue(nsPreview::kShowModifyTips);
        m_bShowModifyTips = !(show.has_value() && *show == 0);
    }
}

// The delegate is asked for page rotations in here, so it must already answer for the new file
// when this is called. On failure nothing below the open call runs, and selection and areas stay
// as they were.
int WexelPDFView::setDocument(const std::string& pathUtf8, const std::string& password) {
    const int code = openDocument(pathUtf8, password);
    if (code != 0) return code;  // locked or unreadable: the previous content stays
    bool turned = false;
    for (int index = pageCount() - 1; index >= 0; --index) {
        const int imageRotation = m_delegate != nullptr ? m_delegate->getPageImageRotation(index + 1, -1) : 0;
        if (imageRotation != 0) {
            // The user's turn is added to the rotation the page itself carries: a page with 90 of
            // its own that the user turned by 90 is shown at 180. relativeRotation() takes the
            // user's part off again, which gives 90 for the engine conversions.
            setPageRotation(index, pageOwnRotation(index) + imageRotation);
            turned = true;
        }
    }
    if (turned) {
        zoomOut();
        setAutoScales(true);
        viewport()->update();
    }
    // The kept pointers belong to the previous file's areas, so they are dropped once the new
    // document has opened.
    forgetAreas();
    m_bMouseDraged = false;
    m_bMouseDownOnGrid = false;
    m_gridPos = 0;
    return 0;
}

// ---- Coordinates ----------------------------------------------------------------------------------

int WexelPDFView::relativeRotation(int pageNum) {
    // Page numbers start at 1 while the page view counts from 0, hence the subtraction here and in
    // the transforms below. Without a delegate the user's rotation counts as 0.
    const int imageRotation = m_delegate != nullptr ? m_delegate->getPageImageRotation(pageNum, -1) : 0;
    return nsPreview::RelativeRotation(pageRotation(pageNum - 1), imageRotation);
}

PointD WexelPDFView::transformPointToView(const CPoint& p, int pageNum) {
    return nsPreview::EngineToPdf(pageBox(pageNum - 1), relativeRotation(pageNum), p.x, p.y);
}

CPoint WexelPDFView::transformPointToPage(const PointD& p, int pageNum) {
    return nsPreview::PdfToEngine(pageBox(pageNum - 1), relativeRotation(pageNum), p.x, p.y);
}

RectD WexelPDFView::transformRectToView(const CLayout& rect, int pageNum) {
    return nsPreview::EngineRectToPdf(pageBox(pageNum - 1), relativeRotation(pageNum), rect);
}

// For a point beside every page, index stays -1, pageNum stays 0 and the points keep their
// defaults, so callers must check index before they use the rest.
WexelPDFView::Located WexelPDFView::locate(const QPointF& viewportPoint) {
    Located at;
    at.index = pageForPoint(viewportPoint);
    if (at.index < 0) return at;
    at.pageNum = at.index + 1;
    at.pdf = convertPointToPage(viewportPoint, at.index);
    at.imageRotation = m_delegate != nullptr ? m_delegate->getPageImageRotation(at.pageNum, -1) : 0;
    at.p = nsPreview::PdfToEngine(pageBox(at.index), nsPreview::RelativeRotation(pageRotation(at.index), at.imageRotation),
                                  at.pdf.x, at.pdf.y);
    return at;
}

std::vector<CGrid*> WexelPDFView::gridsOf(int pageNum) {
    return m_delegate != nullptr ? m_delegate->getGrids(-1, pageNum) : std::vector<CGrid*>();
}

// Where areas overlap, the first one in the delegate's list order wins.
CGrid* WexelPDFView::mouseOnObject(const CPoint& p, int pageNum) {
    for (CGrid* grid : gridsOf(pageNum))
        if (grid != nullptr && nsPreview::AreaHit(grid->m_layout, p)) return grid;
    return nullptr;
}

// Besides returning the position code, this records values for the mouse handling.
// m_mouseDownPtSubVal changes only on a hit and m_mouseDownStablePos only when the position has
// one, so a miss leaves the earlier values in place. A point on another page counts as a miss,
// because engine coordinates are relative to their own page.
int WexelPDFView::mouseOnWhichPos(const QPointF& viewportPoint, CGrid* grid) {
    if (grid == nullptr) return 0;
    const Located at = locate(viewportPoint);
    if (at.index < 0 || at.pageNum != grid->m_pageNum) return 0;
    const nsPreview::AreaPosition pos = nsPreview::PositionOnArea(grid->m_layout, at.p);
    if (pos.code != 0) m_mouseDownPtSubVal = pos.subVal;
    if (pos.hasStablePos) m_mouseDownStablePos = pos.stablePos;
    return pos.code;
}

// Horizontal borders contribute their y and vertical ones their x. A border line that is null
// leaves that side at the default of TableBorders. The grid itself must not be null.
nsPreview::TableBorders WexelPDFView::bordersOf(const CGrid* grid) const {
    nsPreview::TableBorders b;
    if (grid->m_pTopLine != nullptr) b.top = grid->m_pTopLine->m_tableLine.m_ruleLayout.pos.y;
    if (grid->m_pBottomLine != nullptr) b.bottom = grid->m_pBottomLine->m_tableLine.m_ruleLayout.pos.y;
    if (grid->m_pLeftLine != nullptr) b.left = grid->m_pLeftLine->m_tableLine.m_ruleLayout.pos.x;
    if (grid->m_pRightLine != nullptr) b.right = grid->m_pRightLine->m_tableLine.m_ruleLayout.pos.x;
    return b;
}

int WexelPDFView::rowLineAt(CGrid* grid, const CPoint& p) {
    return m_delegate != nullptr ? m_delegate->GetHorilizeRowPos(grid, p) : -1;
}

int WexelPDFView::colLineAt(CGrid* grid, const CPoint& p) {
    return m_delegate != nullptr ? m_delegate->GetVerticalColPos(grid, p) : -1;
}

// ---- Invalidation ---------------------------------------------------------------------------------

void WexelPDFView::RefreshPageRect(int index) {
    if (index < 0 || index >= pageCount()) return;
    const QRectF r = pageRectInViewport(index);
    const RectD wide = nsPreview::RectPlusScale({r.x(), r.y(), r.width(), r.height()}, static_cast<float>(scaleFactor()));
    // toAlignedRect() rounds outwards to whole pixels, so pixels the page covers only partly are
    // repainted too.
    viewport()->update(QRectF(wide.x, wide.y, wide.w, wide.h).toAlignedRect());
}

void WexelPDFView::RefreshAllPageRect() {
    for (int index = 0; index < pageCount(); ++index) RefreshPageRect(index);
}

void WexelPDFView::RefreshVisiblePages() {
    for (int index : visiblePages()) RefreshPageRect(index);
}

void WexelPDFView::RefreshGridRect(const CGrid* grid) {
    // The page number is checked against the open document first, since it is used as a page index
    // below.
    if (grid == nullptr || grid->m_pageNum < 1 || grid->m_pageNum > pageCount()) return;
    const QRectF r = convertRectFromPage(transformRectToView(grid->m_layout, grid->m_pageNum), grid->m_pageNum - 1);
    const RectD wide = nsPreview::RectPlusScale({r.x(), r.y(), r.width(), r.height()}, static_cast<float>(scaleFactor()));
    viewport()->update(QRectF(wide.x, wide.y, wide.w, wide.h).toAlignedRect());
}

// The pages come from the delegate's count, not from the open document's; RefreshGridRect() drops
// areas whose page the document does not have.
void WexelPDFView::refreshAllGridRect() {
    const int pages = m_delegate != nullptr ? m_delegate->selectedPageCount() : 0;
    for (int page = 1; page <= pages; ++page)
        for (const CGrid* grid : gridsOf(page)) RefreshGridRect(grid);
}

// ---- References -----------------------------------------------------------------------------------

void WexelPDFView::clearCellSelectionIf(const CGrid* grid) {
    if (grid != nullptr && m_selectedCellInfo.m_pGrid == grid) m_selectedCellInfo.m_pGrid = nullptr;
}

// Compares pointers without reading the area. m_pSelectedGrid is not touched, so a caller that
// removes the selected area has to reset it itself.
void WexelPDFView::clearReferencesTo(const CGrid* grid) {
    if (m_pEditLineGrid == grid) m_pEditLineGrid = nullptr;
    clearCellSelectionIf(grid);
}

void WexelPDFView::selectAreaUnderPointer(CGrid* under) {
    if (under != nullptr) {
        // Reads the old area's layout, so that area must still exist here. The update is only
        // scheduled, which is why it can be requested before the pointer changes: painting happens
        // later, with the new selection.
        if (m_pSelectedGrid != nullptr && m_pSelectedGrid != under) RefreshGridRect(m_pSelectedGrid);
        m_pSelectedGrid = under;
        RefreshGridRect(under);
        // Only areas of type 1, the table areas, have lines to edit; selecting another kind ends
        // line editing.
        m_pEditLineGrid = under->m_gridType == 1 ? under : nullptr;
        setEnabled(BtnDelete, true);
    } else {
        m_selectedCellInfo.m_pGrid = nullptr;
        m_pEditLineGrid = nullptr;
        if (m_pSelectedGrid != nullptr) RefreshGridRect(m_pSelectedGrid);
        m_pSelectedGrid = nullptr;
    }
}

// Reads none of the areas, so it also works when they have already been freed. The cell list is
// emptied as well because it holds pointers into them.
void WexelPDFView::forgetAreas() {
    m_pSelectedGrid = nullptr;
    m_pEditLineGrid = nullptr;
    m_selectedCellInfo.m_pGrid = nullptr;
    m_selectedCellInfo.m_vecLogicCells.clear();
}

// ---- Tools ----------------------------------------------------------------------------------------

void WexelPDFView::setEnabled(Button b, bool enabled) {
    // An unchanged state sends no signal, which spares the tool bar needless refreshes.
    if (m_buttons[b].enabled == enabled) return;
    m_buttons[b].enabled = enabled;
    emit toolsChanged();
}

// The grid pointer is tested as well as the count, because clearing a cell selection elsewhere
// resets only the pointer and leaves old cells in the list.
bool WexelPDFView::canMergeCells() const {
    return m_selectedCellInfo.m_pGrid != nullptr && m_selectedCellInfo.m_vecLogicCells.size() >= 2;
}

// A cell can be split if it spans more than one row or column: one from row 2, column 1 to row 2,
// column 3 qualifies, one that starts and ends at row 2, column 2 does not.
bool WexelPDFView::canSplitCells() const {
    if (m_selectedCellInfo.m_pGrid == nullptr) return false;
    for (const nsPDFData::CLogicUnitCell* cell : m_selectedCellInfo.m_vecLogicCells)
        if (cell != nullptr && (cell->m_startCell.m_iRowNum != cell->m_endCell.m_iRowNum ||
                                cell->m_startCell.m_iColNum != cell->m_endCell.m_iColNum))
            return true;
    return false;
}

void WexelPDFView::selectTool(int tool) {
    m_eDrawGridType = tool;
    // The order defines the tool numbers: position 0 is tool 1 and so on, so selectTool(3) marks
    // BtnAddHoriLine and unmarks the other four.
    const Button tools[] = {BtnDrawTable, BtnDrawImage, BtnAddHoriLine, BtnAddVertLine, BtnDeleteLine};
    for (int i = 0; i < 5; ++i) m_buttons[tools[i]].selected = i + 1 == tool;
    emit toolsChanged();
}

void WexelPDFView::clickDrawTable() {
    selectTool(1);
    viewport()->setCursor(Qt::ArrowCursor);
}
void WexelPDFView::clickDrawImage() {
    selectTool(2);
    viewport()->setCursor(Qt::ArrowCursor);
}
void WexelPDFView::clickAddHoriLine() { selectTool(3); }
void WexelPDFView::clickAddVertLine() { selectTool(4); }
void WexelPDFView::clickDeleteLine() {
    selectTool(5);
    viewport()->update();
}

void WexelPDFView::setUseOCR(bool useOCR) {
    m_buttons[BtnRotateLeft].hidden = !useOCR;
    m_buttons[BtnRotateRight].hidden = !useOCR;
    // Delete, merge and split are worked out again from the current selection. They are written
    // directly rather than through setEnabled(), so a single signal covers all the changes.
    m_buttons[BtnDelete].enabled = m_pSelectedGrid != nullptr;
    m_buttons[BtnMergeCells].enabled = canMergeCells();
    m_buttons[BtnSplitCells].enabled = canSplitCells();
    emit toolsChanged();
}

// Not symmetric: enabling leaves delete, merge and split off, since they depend on a selection and
// are switched on again elsewhere, for example by setUseOCR(). The help button is not affected.
void WexelPDFView::enableTools(bool enable) {
    for (Button b : {BtnDrawImage, BtnDrawTable, BtnDetectTable, BtnRotateLeft, BtnRotateRight, BtnAddHoriLine,
                     BtnAddVertLine, BtnDeleteLine})
        m_buttons[b].enabled = enable;
    if (!enable) {
        // The clear button too: it would free the areas a conversion may be reading.
        for (Button b : {BtnDelete, BtnMergeCells, BtnSplitCells, BtnClear}) m_buttons[b].enabled = false;
    } else {
        m_buttons[BtnClear].enabled = true;
    }
    emit toolsChanged();
}

// Entering read-only mode drops the selection and any hover or drag state, so that a half-finished
// gesture cannot carry on. Leaving it does not switch delete, merge and split back on, as no area
// is selected then. A call with the current mode changes nothing.
void WexelPDFView::setShowGridWithoutModify(bool readOnly) {
    if (readOnly == m_bShowGridWithoutModify) return;
    m_bShowGridWithoutModify = readOnly;
    if (readOnly) {
        for (Button b : {BtnDelete, BtnDetectTable, BtnRotateLeft, BtnRotateRight, BtnDrawTable, BtnAddHoriLine,
                         BtnAddVertLine, BtnDeleteLine, BtnDrawImage, BtnMergeCells, BtnSplitCells, BtnClear})
            m_buttons[b].enabled = false;
        m_bSuperHandle = true;
        m_pSelectedGrid = nullptr;
        m_pEditLineGrid = nullptr;
        m_selectedCellInfo.m_pGrid = nullptr;
        m_gridPos = 0;
        m_bMouseOnLine = false;
        m_bMouseDraged = false;
        viewport()->setCursor(Qt::ArrowCursor);
    } else {
        clearSelection();
        for (Button b : {BtnDetectTable, BtnRotateLeft, BtnRotateRight, BtnDrawTable, BtnAddHoriLine, BtnAddVertLine,
                         BtnDeleteLine, BtnDrawImage, BtnClear})
            m_buttons[b].enabled = true;
        m_bSuperHandle = false;
    }
    emit toolsChanged();
    viewport()->update();
}

// ---- Notices --------------------------------------------------------------------------------------

void WexelPDFView::gridEdited() {
    if (m_bShowModifyTips)
        showModifyTips(!m_bCanModifyTableGrid);
    else if (!m_bCanModifyTableGrid)
        showCannotModifyTableGrid();
}

void WexelPDFView::showModifyTips(bool thenCannotModify) {
    if (m_alerts == nullptr) return;
    AlertRequest request{"csNotice", "csModifyTips", L"", {"OK", "DonotShowAgain"}};
    m_alerts->showAlert(request, [this, thenCannotModify](int button) {
        // The answer is the position in the button list above, so 1 is "DonotShowAgain". The flag
        // changes at once for this view, and the stored 0 is what setSettings() reads as off.
        if (button == 1) {
            m_bShowModifyTips = false;
            if (m_settings != nullptr) m_settings->setIntValue(nsPreview::kShowModifyTips, 0);
        }
        // Opens after this sheet has closed.
        if (thenCannotModify) QMetaObject::invokeMethod(this, [this] { showCannotModifyTableGrid(); }, Qt::QueuedConnection);
    });
}

void WexelPDFView::showCannotModifyTableGrid() {
    if (m_alerts == nullptr) return;
    AlertRequest request{"csNotice", "csCannotModifyTableGrid", L"", {"OK", "Cancel"}};
    m_alerts->showAlert(request, [this](int button) {
        // Button 0 is "OK"; with any other answer the detection method stays as it is.
        if (button == 0 && m_delegate != nullptr) m_delegate->changeToDetectBaseOnTable();
    });
}
