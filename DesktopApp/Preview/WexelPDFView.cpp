#include "DesktopApp/Preview/WexelPDFView.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "DesktopApp/AppSeams.h"
#include "DesktopApp/LocalizedStrings.h"
#include "DesktopApp/Preview/PreviewDelegate.h"

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CPoint;
using nsPreview::PointD;
using nsPreview::RectD;

namespace {

constexpr char kShowModifyTips[] = "Show Modify Tips";

QString Text(const char* key) { return QString::fromStdWString(LocalizedString(key)); }

QColor Rgba(double r, double g, double b, double a) { return QColor::fromRgbF(r, g, b, a); }

bool IsTool(int tool, std::initializer_list<int> tools) {
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

// The selection's four cell numbers are all usable (1 or more).
bool SelectionNumbered(const nsPDFData::CSelectedCellInfo& info) {
    return info.m_startUnitCell.m_iRowNum >= 1 && info.m_startUnitCell.m_iColNum >= 1 &&
           info.m_endUnitCell.m_iRowNum >= 1 && info.m_endUnitCell.m_iColNum >= 1;
}

}  // namespace

WexelPDFView::WexelPDFView(QWidget* parent) : PageView(parent) {
    viewport()->setMouseTracking(true);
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
    m_buttons[BtnDelete].enabled = false;
    m_buttons[BtnMergeCells].enabled = false;
    m_buttons[BtnSplitCells].enabled = false;
    m_buttons[BtnDrawTable].selected = true;
    // Turning pages is offered only for OCR conversions (setUseOCR).
    m_buttons[BtnRotateLeft].hidden = true;
    m_buttons[BtnRotateRight].hidden = true;
}

WexelPDFView::~WexelPDFView() = default;

void WexelPDFView::setSettings(ISettings* settings) {
    m_settings = settings;
    if (settings != nullptr) {
        const std::optional<int> show = settings->intValue(kShowModifyTips);
        m_bShowModifyTips = !(show.has_value() && *show == 0);
    }
}

int WexelPDFView::setDocument(const std::string& pathUtf8, const std::string& password) {
    const int code = openDocument(pathUtf8, password);
    if (code != 0) return code;  // locked or unreadable: the previous content stays
    bool turned = false;
    for (int index = pageCount() - 1; index >= 0; --index) {
        const int imageRotation = m_delegate != nullptr ? m_delegate->getPageImageRotation(index + 1, -1) : 0;
        if (imageRotation != 0) {
            setPageRotation(index, pageOwnRotation(index) + imageRotation);
            turned = true;
        }
    }
    if (turned) {
        zoomOut();
        setAutoScales(true);
        viewport()->update();
    }
    forgetAreas();
    m_bMouseDraged = false;
    m_bMouseDownOnGrid = false;
    m_gridPos = 0;
    return 0;
}

// ---- Coordinates ----------------------------------------------------------------------------------

int WexelPDFView::relativeRotation(int pageNum) {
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

CGrid* WexelPDFView::mouseOnObject(const CPoint& p, int pageNum) {
    for (CGrid* grid : gridsOf(pageNum))
        if (grid != nullptr && nsPreview::AreaHit(grid->m_layout, p)) return grid;
    return nullptr;
}

int WexelPDFView::mouseOnWhichPos(const QPointF& viewportPoint, CGrid* grid) {
    if (grid == nullptr) return 0;
    const Located at = locate(viewportPoint);
    if (at.index < 0 || at.pageNum != grid->m_pageNum) return 0;
    const nsPreview::AreaPosition pos = nsPreview::PositionOnArea(grid->m_layout, at.p);
    if (pos.code != 0) m_mouseDownPtSubVal = pos.subVal;
    if (pos.hasStablePos) m_mouseDownStablePos = pos.stablePos;
    return pos.code;
}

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
    viewport()->update(QRectF(wide.x, wide.y, wide.w, wide.h).toAlignedRect());
}

void WexelPDFView::RefreshAllPageRect() {
    for (int index = 0; index < pageCount(); ++index) RefreshPageRect(index);
}

void WexelPDFView::RefreshVisiblePages() {
    for (int index : visiblePages()) RefreshPageRect(index);
}

void WexelPDFView::RefreshGridRect(const CGrid* grid) {
    if (grid == nullptr || grid->m_pageNum < 1 || grid->m_pageNum > pageCount()) return;
    const QRectF r = convertRectFromPage(transformRectToView(grid->m_layout, grid->m_pageNum), grid->m_pageNum - 1);
    const RectD wide = nsPreview::RectPlusScale({r.x(), r.y(), r.width(), r.height()}, static_cast<float>(scaleFactor()));
    viewport()->update(QRectF(wide.x, wide.y, wide.w, wide.h).toAlignedRect());
}

void WexelPDFView::refreshAllGridRect() {
    const int pages = m_delegate != nullptr ? m_delegate->selectedPageCount() : 0;
    for (int page = 1; page <= pages; ++page)
        for (const CGrid* grid : gridsOf(page)) RefreshGridRect(grid);
}

// ---- Drawing --------------------------------------------------------------------------------------

void WexelPDFView::drawPageOverlay(QPainter& painter, int index) {
    if (m_delegate == nullptr) return;
    const int pageNum = index + 1;
    const int imageRotation = m_delegate->getPageImageRotation(pageNum, -1);
    const int r = nsPreview::RelativeRotation(pageRotation(index), imageRotation);
    for (const CGrid* grid : gridsOf(pageNum))
        if (grid != nullptr) drawGrid(painter, *grid, grid == m_pSelectedGrid);
    if (m_bDrawGrid && m_bMouseDraged && m_currGrid.m_pageNum == pageNum) drawGrid(painter, m_currGrid, false);
    if (m_pEditLineGrid != nullptr && m_pEditLineGrid->m_pageNum == pageNum) drawAddLine(painter, r, imageRotation);
    if (m_selectedCellInfo.m_pGrid != nullptr && m_selectedCellInfo.m_pGrid->m_pageNum == pageNum)
        DrawSelectedCells(painter, m_selectedCellInfo);
}

void WexelPDFView::drawGrid(QPainter& painter, const CGrid& grid, bool needDot) {
    const RectD rect = transformRectToView(grid.m_layout, grid.m_pageNum);
    const QRectF shown(rect.x, rect.y, rect.w, rect.h);
    const bool table = grid.m_gridType == 1;
    // The outline first; the fill then covers its inner half.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(table ? Rgba(0, 0, 1, 1) : Rgba(0.5, 0, 0.5, 1), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(shown);
    painter.fillRect(shown, table ? Rgba(0, 0.3, 0.5, 0.2) : Rgba(0.5, 0, 0.5, 0.1));

    const nsPDFData::CLogicTable* logic = grid.m_pLogicTable;
    if (table && logic != nullptr) {
        const CLayout& area = grid.m_layout;
        const std::vector<float>& rows = logic->m_vecRowBounds;
        if (rows.size() >= 3) {
            for (size_t i = 1; i + 1 < rows.size(); ++i) {
                drawTableLine(painter, CPoint(area.pos.x, rows[i]), CPoint(area.pos.x + area.siz.sx, rows[i]), true,
                              grid.m_pageNum);
                for (const nsPDFData::CLineObject* line : grid.m_lstHoriLines) {
                    const CLayout& l = line->m_tableLine.m_ruleLayout;
                    if (rows[i] > l.pos.y + 3.5) continue;
                    if (l.pos.y > rows[i] + 3.5) break;
                    if (std::fabs(l.pos.y - rows[i]) < 3.5)
                        drawTableLine(painter, CPoint(l.pos.x, rows[i]), CPoint(l.pos.x + l.siz.sx, rows[i]), false,
                                      grid.m_pageNum);
                }
            }
        }
        const std::vector<float>& cols = logic->m_vecColBounds;
        if (cols.size() >= 3) {
            for (size_t i = 1; i + 1 < cols.size(); ++i) {
                drawTableLine(painter, CPoint(cols[i], area.pos.y), CPoint(cols[i], area.pos.y + area.siz.sy), true,
                              grid.m_pageNum);
                for (const nsPDFData::CLineObject* line : grid.m_lstVertLines) {
                    const CLayout& l = line->m_tableLine.m_ruleLayout;
                    if (cols[i] > l.pos.x + 3.5) continue;
                    if (l.pos.x > cols[i] + 3.5) break;
                    if (std::fabs(l.pos.x - cols[i]) < 3.5)
                        drawTableLine(painter, CPoint(cols[i], l.pos.y), CPoint(cols[i], l.pos.y + l.siz.sy), false,
                                      grid.m_pageNum);
                }
            }
        }
    }
    if (needDot) {
        const double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
        for (const PointD& p : {PointD{x, y}, PointD{x + w / 2, y}, PointD{x + w, y}, PointD{x, y + h / 2},
                                PointD{x + w, y + h / 2}, PointD{x, y + h}, PointD{x + w / 2, y + h}, PointD{x + w, y + h}})
            drawDot(painter, p);
    }
}

void WexelPDFView::drawTableLine(QPainter& painter, const CPoint& a, const CPoint& b, bool fake, int pageNum) {
    const PointD pa = transformPointToView(a, pageNum);
    const PointD pb = transformPointToView(b, pageNum);
    painter.setPen(QPen(fake ? Rgba(0, 0, 0.8, 0.2) : Rgba(0, 0, 1, 1), 1.0));
    painter.drawLine(QPointF(pa.x, pa.y), QPointF(pb.x, pb.y));
}

void WexelPDFView::drawDot(QPainter& painter, const PointD& p) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Rgba(0.3, 0.3, 0.3, 1));
    painter.drawEllipse(QPointF(p.x, p.y), 4.0, 4.0);
    painter.setBrush(Rgba(0.925, 0.925, 0.925, 1));
    painter.drawEllipse(QPointF(p.x, p.y), 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
}

void WexelPDFView::DrawSelectedCells(QPainter& painter, const nsPDFData::CSelectedCellInfo& info) {
    const CGrid* grid = info.m_pGrid;
    if (grid == nullptr || grid->m_pLogicTable == nullptr || !SelectionNumbered(info)) return;
    const std::vector<float>& rows = grid->m_pLogicTable->m_vecRowBounds;
    const std::vector<float>& cols = grid->m_pLogicTable->m_vecColBounds;
    const size_t endRow = info.m_endUnitCell.m_iRowNum, endCol = info.m_endUnitCell.m_iColNum;
    if (endRow >= rows.size() || endCol >= cols.size() || static_cast<size_t>(info.m_startUnitCell.m_iRowNum) > rows.size() ||
        static_cast<size_t>(info.m_startUnitCell.m_iColNum) > cols.size())
        return;
    const PointD a = transformPointToView(
        CPoint(cols[info.m_startUnitCell.m_iColNum - 1], rows[info.m_startUnitCell.m_iRowNum - 1]), grid->m_pageNum);
    const PointD b = transformPointToView(CPoint(cols[endCol], rows[endRow]), grid->m_pageNum);
    painter.fillRect(QRectF(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)), QPointF(std::max(a.x, b.x), std::max(a.y, b.y))),
                     Rgba(0, 0.2, 0.4, 0.4));
}

void WexelPDFView::drawAddLine(QPainter& painter, int r, int imageRotation) {
    CGrid* grid = m_pEditLineGrid;
    if (grid == nullptr || m_eDrawGridType == 5) return;
    bool rowLine = false;
    double margin = 0.0;
    PointD pos;
    if (IsTool(m_eDrawGridType, {3, 4})) {
        if (m_bMouseOnLine) return;
        pos = m_ptMouseMove;
        margin = nsPreview::kLineBandMargin;
        const bool upright = imageRotation == 0 || imageRotation == 180;
        rowLine = (m_eDrawGridType == 3 && upright) || (m_eDrawGridType == 4 && !upright);
    } else {
        if (!m_bMouseOnLine || !m_bMouseDraged) return;
        pos = m_ptMouseDragged;
        rowLine = m_bMoveHorilizeLine;
    }
    const CPoint p = transformPointToPage(pos, grid->m_pageNum);
    CPoint a, b;
    if (rowLine) {
        if (grid->m_pTopLine == nullptr || grid->m_pBottomLine == nullptr) return;
        const CLayout& top = grid->m_pTopLine->m_tableLine.m_ruleLayout;
        const float bottom = grid->m_pBottomLine->m_tableLine.m_ruleLayout.pos.y;
        if (!(top.pos.y + margin <= p.y && p.y <= bottom - margin)) return;
        a = CPoint(top.pos.x, top.pos.y);
        b = CPoint(top.pos.x + top.siz.sx, top.pos.y);
    } else {
        if (grid->m_pLeftLine == nullptr || grid->m_pRightLine == nullptr) return;
        const CLayout& left = grid->m_pLeftLine->m_tableLine.m_ruleLayout;
        const float right = grid->m_pRightLine->m_tableLine.m_ruleLayout.pos.x;
        if (!(left.pos.x + margin <= p.x && p.x <= right - margin)) return;
        a = CPoint(left.pos.x, left.pos.y);
        b = CPoint(left.pos.x, left.pos.y + left.siz.sy);
    }
    const PointD pa = transformPointToView(a, grid->m_pageNum);
    const PointD pb = transformPointToView(b, grid->m_pageNum);
    const bool horizontal = rowLine ? (r == 0 || r == 180) : (r == 90 || r == 270);
    painter.setPen(QPen(Rgba(0, 0, 0, 1), 1.0));
    if (horizontal)
        painter.drawLine(QPointF(pa.x, pos.y), QPointF(pb.x, pos.y));
    else
        painter.drawLine(QPointF(pos.x, pa.y), QPointF(pos.x, pb.y));
}

// ---- Cursors --------------------------------------------------------------------------------------

QCursor WexelPDFView::disappearingItemCursor() {
    // A small arrow with a cross beside it: the line under it goes with a click.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPolygonF arrow({QPointF(1, 1), QPointF(1, 13), QPointF(4.5, 10), QPointF(7, 15), QPointF(9, 14),
                           QPointF(6.5, 9), QPointF(11, 9)});
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.drawLine(QPointF(18, 12), QPointF(12, 18));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.drawLine(QPointF(18, 12), QPointF(12, 18));
    p.end();
    return QCursor(pixmap, 1, 1);
}

void WexelPDFView::setCursorForGrid(int code) {
    switch (code) {
        case 1: viewport()->setCursor(Qt::PointingHandCursor); break;
        case 2: case 8: viewport()->setCursor(Qt::SizeHorCursor); break;
        case 4: case 6: viewport()->setCursor(Qt::SizeVerCursor); break;
        default: break;  // the other corners and the inside keep the cursor
    }
}

// ---- Mouse --------------------------------------------------------------------------------------

void WexelPDFView::mouseMoveEvent(QMouseEvent* event) {
    if (m_bSuperHandle) {
        viewMouseMove(event);
        return;
    }
    const QPointF pos = event->position();
    if (event->buttons() & Qt::LeftButton) {
        // ---- dragging
        if (IsTool(m_eDrawGridType, {3, 4, 5})) return;
        m_bMouseDraged = true;
        const Located at = locate(pos);
        if (at.index < 0) return;
        if (m_pEditLineGrid != nullptr && m_bMouseOnLine) {
            m_ptMouseDragged = at.pdf;
            RefreshGridRect(m_pEditLineGrid);
            return;
        }
        if (m_pEditLineGrid != nullptr && m_gridPos == 5 && m_selectedCellInfo.m_pGrid == m_pEditLineGrid) {
            const CLayout& l = m_pEditLineGrid->m_layout;
            if (l.pos.x <= at.p.x && at.p.x <= l.pos.x + l.siz.sx && l.pos.y <= at.p.y && at.p.y <= l.pos.y + l.siz.sy) {
                m_selectedCellInfo.m_ptEnd = at.p;
                if (m_delegate != nullptr) m_delegate->GetSelectedCells(m_pEditLineGrid, &m_selectedCellInfo);
                RefreshGridRect(m_pEditLineGrid);
                setEnabled(BtnMergeCells, canMergeCells());
                setEnabled(BtnSplitCells, canSplitCells());
                return;
            }
        }
        CGrid* changed = nullptr;
        CLayout before;
        if (m_bDrawGrid) {
            if (at.pageNum != m_currGrid.m_pageNum) return;
            changed = &m_currGrid;
            before = m_currGrid.m_layout;
            m_currGrid.m_layout = nsPreview::ptForLayout(transformPointToPage(m_ptPageMouseDown, at.pageNum), at.p);
        } else if (m_pSelectedGrid != nullptr && m_pSelectedGrid->m_pageNum == at.pageNum && m_bMouseDownOnGrid) {
            changed = m_pSelectedGrid;
            before = changed->m_layout;
            if (m_gridPos == 5) {
                if (changed->m_gridType == 2) {
                    const CPoint down = transformPointToPage(m_ptPageMouseDown, at.pageNum);
                    changed->m_layout.pos.x += at.p.x - down.x;
                    changed->m_layout.pos.y += at.p.y - down.y;
                    m_ptPageMouseDown = at.pdf;
                }
            } else {
                changed->m_layout =
                    nsPreview::ResizedArea(changed->m_layout, m_gridPos, at.p, m_mouseDownPtSubVal, m_mouseDownStablePos);
            }
        }
        if (changed != nullptr) {
            // The union of the old and the new rectangle.
            const float x0 = std::min(before.pos.x, changed->m_layout.pos.x);
            const float y0 = std::min(before.pos.y, changed->m_layout.pos.y);
            const float x1 = std::max(before.pos.x + before.siz.sx, changed->m_layout.pos.x + changed->m_layout.siz.sx);
            const float y1 = std::max(before.pos.y + before.siz.sy, changed->m_layout.pos.y + changed->m_layout.siz.sy);
            CGrid span;
            span.m_pageNum = changed->m_pageNum;
            span.m_layout = CLayout(x0, y0, x1 - x0, y1 - y0);
            RefreshGridRect(&span);
        }
        return;
    }

    // ---- moving
    const Located at = locate(pos);
    if (at.index < 0 || at.pageNum < 1) return;
    m_ptMouseMove = at.pdf;
    m_bMouseOnLine = false;
    CGrid* under = mouseOnObject(at.p, at.pageNum);
    CGrid* table = under != nullptr && under->m_gridType == 1 ? under : nullptr;
    if (m_pEditLineGrid != nullptr && m_pEditLineGrid != table) RefreshGridRect(m_pEditLineGrid);
    m_pEditLineGrid = table;
    const bool upright = nsPreview::ScreenHorizontalIsRow(at.imageRotation);
    switch (m_eDrawGridType) {
        case 3:
        case 4: {
            if (table == nullptr) {
                viewport()->setCursor(Qt::ForbiddenCursor);
                break;
            }
            const bool rowLine = (m_eDrawGridType == 3) == upright;
            const bool onLine = rowLine ? rowLineAt(table, at.p) >= 1 : colLineAt(table, at.p) >= 1;
            const nsPreview::TableBorders borders = bordersOf(table);
            const bool inBand = rowLine ? nsPreview::InRowBand(borders, at.p, nsPreview::kLineBandMargin)
                                        : nsPreview::InColumnBand(borders, at.p, nsPreview::kLineBandMargin);
            if (onLine) {
                viewport()->setCursor(disappearingItemCursor());
                m_bMouseOnLine = true;
            } else {
                viewport()->setCursor(inBand ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
            }
            RefreshGridRect(table);
            break;
        }
        case 5:
            if (table != nullptr && (colLineAt(table, at.p) >= 1 || rowLineAt(table, at.p) >= 1)) {
                viewport()->setCursor(disappearingItemCursor());
                m_bMouseOnLine = true;
            } else {
                viewport()->setCursor(Qt::ArrowCursor);
            }
            break;
        default:
            if (under == nullptr) {
                viewport()->setCursor(Qt::CrossCursor);
            } else if (table == nullptr) {
                const int code = mouseOnWhichPos(pos, under);
                if (code == 5)
                    viewport()->setCursor(Qt::ArrowCursor);
                else
                    setCursorForGrid(code);
            } else {
                const int code = mouseOnWhichPos(pos, table);
                if (code != 5) {
                    setCursorForGrid(code);
                    break;
                }
                // The line that looks vertical on screen first.
                const bool onCol = colLineAt(table, at.p) >= 1;
                const bool onRow = rowLineAt(table, at.p) >= 1;
                const bool vertical = upright ? onCol : onRow;
                const bool horizontal = upright ? onRow : onCol;
                if (vertical) {
                    viewport()->setCursor(Qt::SizeHorCursor);
                    m_bMouseOnLine = true;
                } else if (horizontal) {
                    viewport()->setCursor(Qt::SizeVerCursor);
                    m_bMouseOnLine = true;
                } else {
                    viewport()->setCursor(Qt::ArrowCursor);
                }
            }
            break;
    }
}

void WexelPDFView::mousePressEvent(QMouseEvent* event) {
    if (m_bSuperHandle) {
        viewMousePress(event);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    m_bMouseDraged = false;
    setFocus(Qt::MouseFocusReason);
    const QPointF pos = event->position();
    const Located at = locate(pos);
    if (at.index < 0) return;
    m_ptPageMouseDown = at.pdf;
    setEnabled(BtnMergeCells, false);
    setEnabled(BtnSplitCells, false);

    CGrid* under = mouseOnObject(at.p, at.pageNum);
    if (under != nullptr) {
        if (m_pSelectedGrid != nullptr && m_pSelectedGrid != under) RefreshGridRect(m_pSelectedGrid);
        m_pSelectedGrid = under;
        RefreshGridRect(under);
        m_pEditLineGrid = under->m_gridType == 1 ? under : nullptr;
        setEnabled(BtnDelete, true);
    } else {
        m_selectedCellInfo.m_pGrid = nullptr;
        m_pEditLineGrid = nullptr;
        if (m_pSelectedGrid != nullptr) RefreshGridRect(m_pSelectedGrid);
        m_pSelectedGrid = nullptr;
    }
    const bool upright = nsPreview::ScreenHorizontalIsRow(at.imageRotation);

    if (IsTool(m_eDrawGridType, {3, 4, 5})) {
        CGrid* grid = m_pEditLineGrid;
        if (grid == nullptr || m_delegate == nullptr) return;
        bool edited = false;
        auto removeRowOrColumn = [&](bool rowFirst) {
            for (int pass = 0; pass < 2 && !edited; ++pass) {
                const bool row = (pass == 0) == rowFirst;
                const int index = row ? rowLineAt(grid, at.p) : colLineAt(grid, at.p);
                if (index < 1) continue;
                if (row)
                    m_delegate->RemoveRow(grid, index);
                else
                    m_delegate->RemoveColumn(grid, index);
                edited = true;
            }
        };
        if (m_eDrawGridType == 5) {
            removeRowOrColumn(!upright);  // the screen-vertical line first
        } else {
            const bool rowLine = (m_eDrawGridType == 3) == upright;
            const int index = rowLine ? rowLineAt(grid, at.p) : colLineAt(grid, at.p);
            const nsPreview::TableBorders borders = bordersOf(grid);
            const CLayout& area = grid->m_layout;
            if (index >= 1) {
                if (rowLine)
                    m_delegate->RemoveRow(grid, index);
                else
                    m_delegate->RemoveColumn(grid, index);
                edited = true;
            } else if (rowLine && nsPreview::InRowBand(borders, at.p, nsPreview::kLineBandMargin)) {
                m_delegate->AddGridLine(grid, CLayout(area.pos.x, at.p.y, area.siz.sx, 1));
                edited = true;
            } else if (!rowLine && nsPreview::InColumnBand(borders, at.p, nsPreview::kLineBandMargin)) {
                m_delegate->AddGridLine(grid, CLayout(at.p.x, area.pos.y, 1, area.siz.sy));
                edited = true;
            }
        }
        if (edited) {
            m_delegate->rebuildTable(grid);
            m_selectedCellInfo.m_pGrid = nullptr;
            RefreshGridRect(grid);
            gridEdited();
        }
        return;
    }

    m_bMouseOnLine = false;
    if (m_pEditLineGrid != nullptr && mouseOnWhichPos(pos, m_pEditLineGrid) == 5) {
        CGrid* grid = m_pEditLineGrid;
        const int col = colLineAt(grid, at.p);
        const int row = rowLineAt(grid, at.p);
        const bool onCol = col >= 1, onRow = row >= 1;
        if (onCol) m_colIndex = col;
        if (onRow) m_rowIndex = row;
        // Where lines cross, the one that looks vertical on screen is grabbed.
        const bool takeCol = upright ? onCol : (onCol && !onRow);
        const bool takeRow = upright ? (onRow && !onCol) : onRow;
        if (takeCol || takeRow) {
            m_bMouseOnLine = true;
            m_bMoveHorilizeLine = takeRow;
            m_gridPos = 5;
            return;
        }
        m_selectedCellInfo = nsPDFData::CSelectedCellInfo();
        m_selectedCellInfo.m_ptStart = m_selectedCellInfo.m_ptEnd = at.p;
        m_selectedCellInfo.m_pGrid = grid;
        if (m_delegate != nullptr) m_delegate->GetSelectedCells(grid, &m_selectedCellInfo);
        setEnabled(BtnSplitCells, canSplitCells());
    }
    if (m_pSelectedGrid != nullptr) {
        m_gridPos = mouseOnWhichPos(pos, m_pSelectedGrid);
        if (m_gridPos != 0) {
            m_bMouseDownOnGrid = true;
            m_bDrawGrid = false;
            return;
        }
        RefreshGridRect(m_pSelectedGrid);
        m_bMouseDownOnGrid = false;
        setEnabled(BtnDelete, false);
    }
    m_pSelectedGrid = nullptr;
    m_bDrawGrid = true;
    m_bMouseDownOnGrid = false;
    m_currGrid.m_layout = CLayout(at.p.x, at.p.y, 0, 0);
    m_currGrid.m_pageNum = at.pageNum;
    m_currGrid.m_gridType = m_eDrawGridType;
    viewport()->setCursor(Qt::CrossCursor);
    setEnabled(BtnDelete, false);
}

void WexelPDFView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bSuperHandle) {
        viewMouseRelease(event);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (!m_bMouseDraged || !IsTool(m_eDrawGridType, {1, 2})) {
        m_bMouseDraged = false;
        return;
    }
    if (m_pEditLineGrid != nullptr && m_bMouseOnLine) {
        CGrid* grid = m_pEditLineGrid;
        const Located at = locate(event->position());
        m_bMouseOnLine = false;
        m_bMouseDraged = false;
        if (at.index < 0 || m_delegate == nullptr) {
            RefreshGridRect(grid);  // released over no page: the line stays where it was
            return;
        }
        if (m_bMoveHorilizeLine)
            m_delegate->MoveHorilizeLine(grid, m_rowIndex, at.p.y);
        else
            m_delegate->MoveVerticalLine(grid, m_colIndex, at.p.x);
        m_delegate->rebuildTable(grid);
        clearCellSelectionIf(grid);
        RefreshGridRect(grid);
        gridEdited();
        return;
    }
    if (!m_bDrawGrid) {
        if (m_pSelectedGrid != nullptr && m_bMouseDownOnGrid && m_gridPos != 0 && m_gridPos != 5 &&
            m_pSelectedGrid->m_gridType == 1 && m_delegate != nullptr) {
            m_delegate->clickAnalyzeTableSelectedAuto(m_pSelectedGrid);
            clearCellSelectionIf(m_pEditLineGrid);
            RefreshGridRect(m_pSelectedGrid);
            if (!m_bCanModifyTableGrid) showCannotModifyTableGrid();
        }
        m_bMouseDraged = false;
        viewport()->update();
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const CLayout drawn = m_currGrid.m_layout;
    if (drawn.siz.sx < nsPreview::kMinAreaSide || drawn.siz.sy < nsPreview::kMinAreaSide) {
        m_bMouseDraged = false;
        RefreshGridRect(&m_currGrid);
        m_currGrid.m_layout.siz = nsPDFData::CSize(0, 0);
        return;
    }
    m_bMouseDraged = false;
    CGrid* grid = m_delegate != nullptr ? m_delegate->allocGrid() : nullptr;
    if (grid == nullptr) {
        RefreshGridRect(&m_currGrid);
        return;
    }
    grid->m_layout = drawn;
    grid->m_pageNum = m_currGrid.m_pageNum;
    grid->m_gridType = m_currGrid.m_gridType;
    m_delegate->addGrid(grid);
    const std::vector<CGrid*> held = gridsOf(m_currGrid.m_pageNum);
    if (std::find(held.begin(), held.end(), grid) == held.end()) {
        RefreshGridRect(&m_currGrid);  // the file did not take it (and freed it)
        return;
    }
    if (grid->m_gridType == 1) {
        m_delegate->clickAnalyzeTableSelectedAuto(grid);
        if (!m_bCanModifyTableGrid) showCannotModifyTableGrid();
    }
    RefreshGridRect(grid);
    m_pSelectedGrid = grid;
    setEnabled(BtnDelete, true);
    setEnabled(BtnClear, true);
}

void WexelPDFView::keyPressEvent(QKeyEvent* event) {
    if (m_bSuperHandle) {
        PageView::keyPressEvent(event);
        return;
    }
    event->accept();  // every key stops here
    if ((event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete) || m_pSelectedGrid == nullptr) return;
    CGrid* grid = m_pSelectedGrid;
    clearReferencesTo(grid);
    if (m_delegate != nullptr) m_delegate->deleteGrid(grid);
    m_pSelectedGrid = nullptr;
    m_gridPos = 0;
    setEnabled(BtnDelete, false);
    viewport()->update();
}

void WexelPDFView::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    if (m_delegate != nullptr) m_delegate->pdfviewResized();
}

// ---- References -----------------------------------------------------------------------------------

void WexelPDFView::clearCellSelectionIf(const CGrid* grid) {
    if (grid != nullptr && m_selectedCellInfo.m_pGrid == grid) m_selectedCellInfo.m_pGrid = nullptr;
}

void WexelPDFView::clearReferencesTo(const CGrid* grid) {
    if (m_pEditLineGrid == grid) m_pEditLineGrid = nullptr;
    clearCellSelectionIf(grid);
}

void WexelPDFView::forgetAreas() {
    m_pSelectedGrid = nullptr;
    m_pEditLineGrid = nullptr;
    m_selectedCellInfo.m_pGrid = nullptr;
    m_selectedCellInfo.m_vecLogicCells.clear();
}

// ---- Tools ----------------------------------------------------------------------------------------

void WexelPDFView::setEnabled(Button b, bool enabled) {
    if (m_buttons[b].enabled == enabled) return;
    m_buttons[b].enabled = enabled;
    emit toolsChanged();
}

bool WexelPDFView::canMergeCells() const {
    return m_selectedCellInfo.m_pGrid != nullptr && m_selectedCellInfo.m_vecLogicCells.size() >= 2;
}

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
    m_buttons[BtnDelete].enabled = m_pSelectedGrid != nullptr;
    m_buttons[BtnMergeCells].enabled = canMergeCells();
    m_buttons[BtnSplitCells].enabled = canSplitCells();
    emit toolsChanged();
}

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

// ---- Commands -------------------------------------------------------------------------------------

void WexelPDFView::turnCurrentPage(bool left) {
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

void WexelPDFView::clickDeleteGrid() {
    if (m_pSelectedGrid == nullptr) return;
    CGrid* grid = m_pSelectedGrid;
    RefreshGridRect(grid);
    clearReferencesTo(grid);
    if (m_delegate != nullptr) m_delegate->deleteGrid(grid);
    m_pSelectedGrid = nullptr;
    m_gridPos = 0;
    setEnabled(BtnDelete, false);
}

void WexelPDFView::clickClearGrid() {
    refreshAllGridRect();
    if (m_delegate != nullptr) m_delegate->clearGrid(-1);
    forgetAreas();
    m_gridPos = 0;
    viewport()->update();
}

void WexelPDFView::clickDetectTableCurrentPage() {
    m_selectedCellInfo.m_pGrid = nullptr;
    // The page's table areas are replaced: nothing may point at them afterwards.
    m_pSelectedGrid = nullptr;
    m_pEditLineGrid = nullptr;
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

void WexelPDFView::analyseSelected(void (IPreviewDelegate::*request)(CGrid*)) {
    if (m_pSelectedGrid == nullptr || m_delegate == nullptr) return;
    (m_delegate->*request)(m_pSelectedGrid);
    RefreshGridRect(m_pSelectedGrid);
    clearCellSelectionIf(m_pSelectedGrid);  // its table was built again
}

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
        return grid != nullptr && grid->m_gridType == 1 && grid->m_pageNum != page;
    };
    if (replaced(m_pSelectedGrid)) {
        m_pSelectedGrid = nullptr;
        setEnabled(BtnDelete, false);
    }
    if (replaced(m_pEditLineGrid)) m_pEditLineGrid = nullptr;
    if (replaced(m_selectedCellInfo.m_pGrid)) m_selectedCellInfo.m_pGrid = nullptr;
    refreshAllGridRect();
    m_delegate->clickCopyLayout(page);
    refreshAllGridRect();
}

void WexelPDFView::clickMergeCells() {
    CGrid* grid = m_selectedCellInfo.m_pGrid;
    if (grid == nullptr || m_delegate == nullptr || !SelectionNumbered(m_selectedCellInfo)) return;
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

void WexelPDFView::clickSplitCells() {
    CGrid* grid = m_selectedCellInfo.m_pGrid;
    if (grid == nullptr || m_delegate == nullptr || !SelectionNumbered(m_selectedCellInfo)) return;
    const nsPDFData::CBaseUnitCellNum start = m_selectedCellInfo.m_startUnitCell;
    const nsPDFData::CBaseUnitCellNum end = m_selectedCellInfo.m_endUnitCell;
    m_delegate->SplitSelectedCells(grid, &m_selectedCellInfo);
    m_delegate->rebuildTable(grid);
    if (grid->m_pLogicTable != nullptr) {
        const std::vector<float>& rows = grid->m_pLogicTable->m_vecRowBounds;
        const std::vector<float>& cols = grid->m_pLogicTable->m_vecColBounds;
        if (static_cast<size_t>(end.m_iRowNum) < rows.size() && static_cast<size_t>(end.m_iColNum) < cols.size()) {
            // 3.6 points inside the outer corners, so each point falls in its corner cell.
            m_selectedCellInfo.m_ptStart = CPoint(static_cast<float>(cols[start.m_iColNum - 1] + 3.5 + 0.1),
                                                  static_cast<float>(rows[start.m_iRowNum - 1] + 3.5 + 0.1));
            m_selectedCellInfo.m_ptEnd = CPoint(static_cast<float>(cols[end.m_iColNum] - 3.5 - 0.1),
                                                static_cast<float>(rows[end.m_iRowNum] - 3.5 - 0.1));
        }
    }
    m_delegate->GetSelectedCells(grid, &m_selectedCellInfo);
    RefreshGridRect(grid);
    if (canMergeCells()) setEnabled(BtnMergeCells, true);
    setEnabled(BtnSplitCells, false);
    gridEdited();
}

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
        if (button == 1) {
            m_bShowModifyTips = false;
            if (m_settings != nullptr) m_settings->setIntValue(kShowModifyTips, 0);
        }
        // Opens after this sheet has closed.
        if (thenCannotModify) QMetaObject::invokeMethod(this, [this] { showCannotModifyTableGrid(); }, Qt::QueuedConnection);
    });
}

void WexelPDFView::showCannotModifyTableGrid() {
    if (m_alerts == nullptr) return;
    AlertRequest request{"csNotice", "csCannotModifyTableGrid", L"", {"OK", "Cancel"}};
    m_alerts->showAlert(request, [this](int button) {
        if (button == 0 && m_delegate != nullptr) m_delegate->changeToDetectBaseOnTable();
    });
}

// ---- Context menu ---------------------------------------------------------------------------------

QMenu* WexelPDFView::menuForEvent(const QPointF& viewportPoint) {
    m_bMouseDraged = false;
    if (m_bSuperHandle) {
        // The view's own menu: copying the selected text.
        auto* menu = new QMenu(this);
        QAction* copy = menu->addAction(Text("Copy"), this, [this] { copySelection(); });
        copy->setEnabled(!selectedText().isEmpty());
        return menu;
    }
    setFocus(Qt::MouseFocusReason);
    const Located at = locate(viewportPoint);
    if (at.index < 0) return nullptr;
    CGrid* under = mouseOnObject(at.p, at.pageNum);
    if (under != nullptr) {
        if (m_pSelectedGrid != nullptr && m_pSelectedGrid != under) {
            RefreshGridRect(m_pSelectedGrid);
            setEnabled(BtnMergeCells, false);
            setEnabled(BtnSplitCells, false);
        }
        m_pSelectedGrid = under;
        RefreshGridRect(under);
        m_pEditLineGrid = under->m_gridType == 1 ? under : nullptr;
        setEnabled(BtnDelete, true);
    } else {
        m_selectedCellInfo.m_pGrid = nullptr;
        m_pEditLineGrid = nullptr;
        if (m_pSelectedGrid != nullptr) RefreshGridRect(m_pSelectedGrid);
        m_pSelectedGrid = nullptr;
        setEnabled(BtnMergeCells, false);
        setEnabled(BtnSplitCells, false);
        setEnabled(BtnDelete, false);
    }

    auto* menu = new QMenu(this);
    const bool selected = m_buttons[BtnDelete].enabled;
    auto item = [this](QMenu* into, const QString& title, void (WexelPDFView::*action)(), bool enabled = true) {
        QAction* a = into->addAction(title, this, action);
        a->setEnabled(enabled);
        return a;
    };
    auto sub = [menu](const char* key) { return menu->addMenu(Text(key)); };

    QMenu* detection = sub("TableDetection");
    const bool autoOn = m_delegate == nullptr || m_delegate->enableAutoDetection();
    QAction* enableAuto = item(detection, Text("EnableAuto"), &WexelPDFView::clickEnableAutoDetect);
    enableAuto->setCheckable(true);
    enableAuto->setChecked(autoOn);
    QAction* disableAuto = item(detection, Text("DisableAuto"), &WexelPDFView::clickDisableAutoDetect);
    disableAuto->setCheckable(true);
    disableAuto->setChecked(!autoOn);
    menu->addSeparator();
    QMenu* show = sub("ShowTableAreas");
    item(show, Text("CurrentPage"), &WexelPDFView::clickDetectTableCurrentPage);
    item(show, Text("AllPages"), &WexelPDFView::clickDetectTableAllPages);
    menu->addSeparator();
    QMenu* border = sub("AnalyzeByBorder");
    item(border, Text("SelectedArea"), &WexelPDFView::clickAnalyzeTableSelectedAuto, selected);
    item(border, Text("AllAreas"), &WexelPDFView::clickAnalyzeTableAllAuto);
    QMenu* structure = sub("AnalyzeByStructure");
    item(structure, Text("SelectedArea"), &WexelPDFView::clickAnalyzeTableSelectedByData, selected);
    item(structure, Text("AllAreas"), &WexelPDFView::clickAnalyzeTableAllByData);
    QMenu* data = sub("AnalyzeByData");
    item(data, Text("SelectedArea"), &WexelPDFView::clickAnalyzeTableSelectedMinimunDivide, selected);
    item(data, Text("AllAreas"), &WexelPDFView::clickAnalyzeTableAllMinimunDivide);
    menu->addSeparator();
    item(menu, Text("ApplyLayout"), &WexelPDFView::clickCopyLayout);
    menu->addSeparator();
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
    item(remove, Text("SelectedArea"), &WexelPDFView::clickDeleteGrid, selected);
    item(remove, Text("AllAreas"), &WexelPDFView::clickClearGrid);
    if (!m_buttons[BtnRotateLeft].hidden) {
        menu->addSeparator();
        item(menu, m_buttons[BtnRotateLeft].toolTip, &WexelPDFView::clickRotateLeft, m_buttons[BtnRotateLeft].enabled);
        item(menu, m_buttons[BtnRotateRight].toolTip, &WexelPDFView::clickRotateRight, m_buttons[BtnRotateRight].enabled);
    }
    return menu;
}

void WexelPDFView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = menuForEvent(viewport()->mapFrom(this, event->pos()));
    if (menu == nullptr) return;
    menu->exec(event->globalPos());
    delete menu;
}
