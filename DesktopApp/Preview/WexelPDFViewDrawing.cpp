// The page preview's overlay: areas with their grid lines and handles, the area being drawn, the
// line preview and the selected cells, painted in PDF page space over each page.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "DesktopApp/Preview/PreviewDelegate.h"
#include "DesktopApp/Preview/PreviewHelpers.h"
#include "DesktopApp/Preview/WexelPDFView.h"

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CPoint;
using nsPreview::IsTool;
using nsPreview::PointD;
using nsPreview::RectD;
using nsPreview::SelectionNumbered;

namespace {
// Components run from 0 to 1, not to 255.
QColor Rgba(double r, double g, double b, double a) { return QColor::fromRgbF(r, g, b, a); }
}  // namespace

// Paints one page's overlay from back to front: stored areas, the area being drawn, the line
// preview, then the selected cells. The index counts from 0, while areas carry page numbers from
// 1.
void WexelPDFView::drawPageOverlay(QPainter& painter, int index) {
    if (m_delegate == nullptr) return;
    const int pageNum = index + 1;
    const int imageRotation = m_delegate->getPageImageRotation(pageNum, -1);
    // The view's rotation measured against the image's. drawAddLine needs it to know whether a
    // table row runs across or down in the space being painted.
    const int r = nsPreview::RelativeRotation(pageRotation(index), imageRotation);
    for (const CGrid* grid : gridsOf(pageNum))
        if (grid != nullptr) drawGrid(painter, *grid, grid == m_pSelectedGrid);
    // An area under the mouse lives in m_currGrid and joins the stored areas only on release, so
    // the loop above can't have drawn it.
    if (m_bDrawGrid && m_bMouseDraged && m_currGrid.m_pageNum == pageNum) drawGrid(painter, m_currGrid, false);
    if (m_pEditLineGrid != nullptr && m_pEditLineGrid->m_pageNum == pageNum) drawAddLine(painter, r, imageRotation);
    if (m_selectedCellInfo.m_pGrid != nullptr && m_selectedCellInfo.m_pGrid->m_pageNum == pageNum)
        DrawSelectedCells(painter, m_selectedCellInfo);
}

// Draws one area: outline and tint, then a table's inner lines, then the handles if it is
// selected. Type 1 is blue and has lines; other types are purple and have none.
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
        // The first and last bounds are the table's edges, which the outline already shows, so
        // inner lines need at least three. With bounds 50, 80 and 120 only 80 is drawn.
        if (rows.size() >= 3) {
            for (size_t i = 1; i + 1 < rows.size(); ++i) {
                // A faint line across the full width marks the row bound; the stretches where the
                // page has a real rule are then drawn over it in solid blue.
                drawTableLine(painter, CPoint(area.pos.x, rows[i]), CPoint(area.pos.x + area.siz.sx, rows[i]), true,
                              grid.m_pageNum);
                for (const nsPDFData::CLineObject* line : grid.m_lstHoriLines) {
                    const CLayout& l = line->m_tableLine.m_ruleLayout;
                    // Relies on the rules being sorted by y, since the break ends the search. For
                    // a bound at 100, a rule at 95 is passed over, one at 98 is drawn, and one at
                    // 104 stops the loop. The solid stretch is drawn at the bound's y, not the
                    // rule's, so it covers the faint line exactly.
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
                // The same search for columns, with x in place of y; these rules must be sorted by
                // x.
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
        // Eight handles, at the corners and the middles of the sides. The centre has none, because
        // a press inside selects cells or moves the area.
        for (const PointD& p : {PointD{x, y}, PointD{x + w / 2, y}, PointD{x + w, y}, PointD{x, y + h / 2},
                                PointD{x + w, y + h / 2}, PointD{x, y + h}, PointD{x + w / 2, y + h}, PointD{x + w, y + h}})
            drawDot(painter, p);
    }
}

void WexelPDFView::drawTableLine(QPainter& painter, const CPoint& a, const CPoint& b, bool fake, int pageNum) {
    // Each end is transformed by itself, so a row line comes out upright when the page is turned
    // by a quarter.
    const PointD pa = transformPointToView(a, pageNum);
    const PointD pb = transformPointToView(b, pageNum);
    painter.setPen(QPen(fake ? Rgba(0, 0, 0.8, 0.2) : Rgba(0, 0, 1, 1), 1.0));
    painter.drawLine(QPointF(pa.x, pa.y), QPointF(pb.x, pb.y));
}

void WexelPDFView::drawDot(QPainter& painter, const PointD& p) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Rgba(0.3, 0.3, 0.3, 1));
    // A dark disc of radius 4 under a light one of radius 2.5 leaves a ring 1.5 wide.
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
    // The selection may be older than the table, so its numbers are checked against the present
    // bounds. Start numbers must be at least 1, as 1 is taken off below: rows 2 to 3 reach from
    // rows[1] to rows[3].
    if (endRow >= rows.size() || endCol >= cols.size() || static_cast<size_t>(info.m_startUnitCell.m_iRowNum) > rows.size() ||
        static_cast<size_t>(info.m_startUnitCell.m_iColNum) > cols.size())
        return;
    const PointD a = transformPointToView(
        CPoint(cols[info.m_startUnitCell.m_iColNum - 1], rows[info.m_startUnitCell.m_iRowNum - 1]), grid->m_pageNum);
    const PointD b = transformPointToView(CPoint(cols[endCol], rows[endRow]), grid->m_pageNum);
    // On a turned page the start corner can land to the right of or below the end corner. Sorting
    // the coordinates keeps the rectangle's width and height from going negative.
    painter.fillRect(QRectF(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)), QPointF(std::max(a.x, b.x), std::max(a.y, b.y))),
                     Rgba(0, 0.2, 0.4, 0.4));
}

// Previews a grid line at the pointer: a new one while tool 3 or 4 hovers, or an existing one
// while it is dragged. Tool 5 only removes lines, so it has no preview.
void WexelPDFView::drawAddLine(QPainter& painter, int r, int imageRotation) {
    CGrid* grid = m_pEditLineGrid;
    if (grid == nullptr || m_eDrawGridType == 5) return;
    bool rowLine = false;
    double margin = 0.0;
    PointD pos;
    if (IsTool(m_eDrawGridType, {3, 4})) {
        // Over an existing line a click removes it, so no new line is announced there.
        if (m_bMouseOnLine) return;
        pos = m_ptMouseMove;
        margin = nsPreview::kLineBandMargin;
        const bool upright = imageRotation == 0 || imageRotation == 180;
        // The tools follow the screen, not the page. Tool 3 makes a row line at image rotation 0
        // or 180 and a column line at 90 or 270; tool 4 does the reverse.
        rowLine = (m_eDrawGridType == 3 && upright) || (m_eDrawGridType == 4 && !upright);
    } else {
        // A dragged line keeps the direction recorded when it was pressed, and its margin stays 0,
        // so it may be taken right up to the border.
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
        // No preview outside the band. With the top at 100, the bottom at 200 and a margin of 5, y
        // must lie from 105 to 195.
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
    // A row line looks level when the relative rotation is 0 or 180, a column line when it is 90
    // or 270. The table's border gives only the two ends; the pointer gives the position across.
    const bool horizontal = rowLine ? (r == 0 || r == 180) : (r == 90 || r == 270);
    painter.setPen(QPen(Rgba(0, 0, 0, 1), 1.0));
    if (horizontal)
        painter.drawLine(QPointF(pa.x, pos.y), QPointF(pb.x, pos.y));
    else
        painter.drawLine(QPointF(pos.x, pa.y), QPointF(pos.x, pb.y));
}
