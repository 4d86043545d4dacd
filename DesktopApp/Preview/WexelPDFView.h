#pragma once
// The page preview: the page view with the selected file's table and image areas drawn over every
// page, and the mouse, key, menu and tool commands that draw, select, move, resize and delete areas
// and edit their grids. The view never owns an area: it reads each page's list from its delegate
// (the window) and sends every change there; it only keeps pointers to the file's areas, which it
// clears whenever those areas may have gone.
//
// Tool buttons are plain state here (enabled, hidden, selected, tool tip, image name); the window's
// tool bar mirrors them on toolsChanged() and calls the click... commands.

#include <QCursor>

#include <array>

#include "Common/BaseData/Tables.h"
#include "DesktopApp/Preview/PageView.h"

class IAlerts;
class IPreviewDelegate;
class ISettings;
class QMenu;

class WexelPDFView : public PageView {
    Q_OBJECT
public:
    enum Button {
        BtnRotateLeft, BtnRotateRight, BtnDelete, BtnClear, BtnDetectTable, BtnHelp, BtnMergeCells,
        BtnSplitCells, BtnDrawTable, BtnDrawImage, BtnAddHoriLine, BtnAddVertLine, BtnDeleteLine, ButtonCount
    };
    struct ButtonState {
        bool enabled = true;
        bool hidden = false;
        bool selected = false;
        QString toolTip;
        const char* image = "";  // "%@-normal", "%@-down", "%@-disable" with this name
    };

    explicit WexelPDFView(QWidget* parent = nullptr);
    ~WexelPDFView() override;

    void setDelegateObject(IPreviewDelegate* delegate) { m_delegate = delegate; }
    // Notices and the "Show Modify Tips" setting (read here once); neither is owned.
    void setAlerts(IAlerts* alerts) { m_alerts = alerts; }
    void setSettings(ISettings* settings);

    // Shows the file; a document the password does not open (-4) or that cannot be opened (-5) is
    // ignored and the previous content stays. Pages the user turned are shown turned.
    int setDocument(const std::string& pathUtf8, const std::string& password);

    // ---- Invalidation
    void RefreshAllPageRect();
    void RefreshGridRect(const nsPDFData::CGrid* grid);
    void refreshAllGridRect();
    void RefreshPageRect(int index);
    void RefreshVisiblePages();

    // ---- Coordinates of a page (1-based page number)
    nsPreview::PointD transformPointToView(const nsPDFData::CPoint& p, int pageNum);
    nsPDFData::CPoint transformPointToPage(const nsPreview::PointD& p, int pageNum);
    nsPreview::RectD transformRectToView(const nsPDFData::CLayout& rect, int pageNum);
    // r of the page: R less the user's rotation I.
    int relativeRotation(int pageNum);

    // ---- Tools
    const ButtonState& button(Button b) const { return m_buttons[b]; }
    void setButtonToolTip(Button b, const QString& tip) { m_buttons[b].toolTip = tip; }
    int drawGridType() const { return m_eDrawGridType; }
    void setUseOCR(bool useOCR);
    void enableTools(bool enable);
    void setShowGridWithoutModify(bool readOnly);
    bool showGridWithoutModify() const { return m_bShowGridWithoutModify; }
    void setCanModifyTableGrid(bool can) { m_bCanModifyTableGrid = can; }
    bool canModifyTableGrid() const { return m_bCanModifyTableGrid; }
    bool canMergeCells() const;
    bool canSplitCells() const;

    // ---- Commands
    void clickRotateLeft();
    void clickRotateRight();
    void clickDrawTable();
    void clickDrawImage();
    void clickAddHoriLine();
    void clickAddVertLine();
    void clickDeleteLine();
    void clickDeleteGrid();
    void clickClearGrid();
    void clickDetectTableCurrentPage();
    void clickDetectTableAllPages();
    void clickEnableAutoDetect();
    void clickDisableAutoDetect();
    void clickAnalyzeTableSelectedAuto();
    void clickAnalyzeTableSelectedByData();
    void clickAnalyzeTableSelectedMinimunDivide();
    void clickAnalyzeTableAllAuto();
    void clickAnalyzeTableAllByData();
    void clickAnalyzeTableAllMinimunDivide();
    void clickCopyLayout();
    void clickMergeCells();
    void clickMergeRows();
    void clickSplitCells();
    void clickHelp();

    // The context menu for a right click at a viewport point, or null; the caller owns it.
    QMenu* menuForEvent(const QPointF& viewportPoint);

    // The notices after a grid edit.
    void showModifyTips(bool thenCannotModify);
    void showCannotModifyTableGrid();

    // ---- State the tests look at
    nsPDFData::CGrid* selectedGrid() const { return m_pSelectedGrid; }
    nsPDFData::CGrid* editLineGrid() const { return m_pEditLineGrid; }
    const nsPDFData::CSelectedCellInfo& selectedCellInfo() const { return m_selectedCellInfo; }
    bool showModifyTipsEnabled() const { return m_bShowModifyTips; }
    // The "disappearing item" cursor (a line that a click removes).
    static QCursor disappearingItemCursor();

signals:
    // A button's enabled, hidden or selected state changed.
    void toolsChanged();

protected:
    void drawPageOverlay(QPainter& painter, int index) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where an event landed: the page (-1 none), its number, the PDF page space and engine points.
    struct Located {
        int index = -1;
        int pageNum = 0;
        nsPreview::PointD pdf;
        nsPDFData::CPoint p;
        int imageRotation = 0;
    };
    Located locate(const QPointF& viewportPoint);
    std::vector<nsPDFData::CGrid*> gridsOf(int pageNum);
    nsPDFData::CGrid* mouseOnObject(const nsPDFData::CPoint& p, int pageNum);
    int mouseOnWhichPos(const QPointF& viewportPoint, nsPDFData::CGrid* grid);
    nsPreview::TableBorders bordersOf(const nsPDFData::CGrid* grid) const;
    // The row (column) boundary index under p, below 1 for none.
    int rowLineAt(nsPDFData::CGrid* grid, const nsPDFData::CPoint& p);
    int colLineAt(nsPDFData::CGrid* grid, const nsPDFData::CPoint& p);
    void setCursorForGrid(int code);
    void setEnabled(Button b, bool enabled);
    void selectTool(int tool);
    void gridEdited();
    // A click on an area selects it (a table area's lines become editable); a click beside every
    // area clears the selection.
    void selectAreaUnderPointer(nsPDFData::CGrid* under);
    // Clears every reference to an area; the file's areas may be gone.
    void forgetAreas();
    void clearCellSelectionIf(const nsPDFData::CGrid* grid);
    void clearReferencesTo(const nsPDFData::CGrid* grid);

    void drawGrid(QPainter& painter, const nsPDFData::CGrid& grid, bool needDot);
    void drawTableLine(QPainter& painter, const nsPDFData::CPoint& a, const nsPDFData::CPoint& b, bool fake,
                       int pageNum);
    void drawDot(QPainter& painter, const nsPreview::PointD& p);
    void DrawSelectedCells(QPainter& painter, const nsPDFData::CSelectedCellInfo& info);
    void drawAddLine(QPainter& painter, int r, int imageRotation);
    void turnCurrentPage(bool left);
    // Sends an analysis of the selected area, or of every area, and drops what it invalidates.
    void analyseSelected(void (IPreviewDelegate::*request)(nsPDFData::CGrid*));
    void analyseAll(void (IPreviewDelegate::*request)());

    IPreviewDelegate* m_delegate = nullptr;
    IAlerts* m_alerts = nullptr;
    ISettings* m_settings = nullptr;
    std::array<ButtonState, ButtonCount> m_buttons;

    int m_eDrawGridType = 1;
    bool m_bSuperHandle = false;
    bool m_bShowGridWithoutModify = false;
    nsPDFData::CGrid m_currGrid;
    nsPDFData::CGrid* m_pSelectedGrid = nullptr;
    nsPDFData::CGrid* m_pEditLineGrid = nullptr;
    nsPDFData::CSelectedCellInfo m_selectedCellInfo;
    nsPreview::PointD m_ptPageMouseDown;
    nsPreview::PointD m_ptMouseMove;
    nsPreview::PointD m_ptMouseDragged;
    bool m_bMouseDownOnGrid = false;
    bool m_bMouseDraged = false;
    bool m_bDrawGrid = false;
    bool m_bMouseOnLine = false;
    bool m_bMoveHorilizeLine = false;
    int m_rowIndex = 0;
    int m_colIndex = 0;
    int m_gridPos = 0;
    nsPDFData::CPoint m_mouseDownPtSubVal;
    nsPDFData::CPoint m_mouseDownStablePos;
    bool m_bCanModifyTableGrid = true;
    bool m_bShowModifyTips = true;
};
