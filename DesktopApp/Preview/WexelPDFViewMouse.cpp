// The page preview's mouse and keys: drawing, selecting, moving and resizing areas, editing grid
// lines and selecting cells, with the cursors that announce each action.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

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

// ---- Cursors --------------------------------------------------------------------------------------

QCursor WexelPDFView::disappearingItemCursor() {
    // A small arrow with a cross beside it: the line under it goes with a click.
    QPixmap pixmap(20, 20);
    // A new pixmap has undefined content, so it must be cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPolygonF arrow({QPointF(1, 1), QPointF(1, 13), QPointF(4.5, 10), QPointF(7, 15), QPointF(9, 14),
                           QPointF(6.5, 9), QPointF(11, 9)});
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    // The cross is drawn twice, wide in black and then thin in white, so it shows on light and
    // dark pages alike.
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.drawLine(QPointF(18, 12), QPointF(12, 18));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.drawLine(QPointF(18, 12), QPointF(12, 18));
    // Painting has to end before the pixmap is handed to the cursor. The hot spot 1, 1 is the tip
    // of the arrow.
    p.end();
    return QCursor(pixmap, 1, 1);
}

// Takes the position codes of mouseOnWhichPos. Sides 2 and 8 resize across the screen, 4 and 6 up
// and down.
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
    // In this mode the view's own handlers do the work and none of the area editing below runs.
    // The press and release handlers branch in the same way, so a gesture is handled by one side
    // throughout.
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
        // While a line is dragged only the pointer position is stored. drawAddLine shows the
        // preview from it, and the line itself moves on release.
        if (m_pEditLineGrid != nullptr && m_bMouseOnLine) {
            m_ptMouseDragged = at.pdf;
            RefreshGridRect(m_pEditLineGrid);
            return;
        }
        // Extends a cell selection, provided the press began it in this same table. Only the end
        // point follows the pointer; the start stays where the press set it.
        if (m_pEditLineGrid != nullptr && m_gridPos == 5 && m_selectedCellInfo.m_pGrid == m_pEditLineGrid) {
            const CLayout& l = m_pEditLineGrid->m_layout;
            // Once the pointer leaves the area the last selection stands. Control goes on below,
            // where a table held at position 5 is left unchanged, since only type 2 areas move.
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
            // An area belongs to one page, so a drag that strays onto another is ignored until it
            // comes back.
            if (at.pageNum != m_currGrid.m_pageNum) return;
            changed = &m_currGrid;
            before = m_currGrid.m_layout;
            // Worked out from the press point and the present point at each event, not grown step
            // by step, so leaving the page for a while does no harm.
            m_currGrid.m_layout = nsPreview::ptForLayout(transformPointToPage(m_ptPageMouseDown, at.pageNum), at.p);
        } else if (m_pSelectedGrid != nullptr && m_pSelectedGrid->m_pageNum == at.pageNum && m_bMouseDownOnGrid) {
            changed = m_pSelectedGrid;
            before = changed->m_layout;
            if (m_gridPos == 5) {
                if (changed->m_gridType == 2) {
                    const CPoint down = transformPointToPage(m_ptPageMouseDown, at.pageNum);
                    changed->m_layout.pos.x += at.p.x - down.x;
                    changed->m_layout.pos.y += at.p.y - down.y;
                    // The press point follows the pointer, so each event adds only its own step.
                    // Going from 100 to 110 to 125 adds 10 and then 15; with a fixed press point
                    // the second event would add 25 and the area would run ahead.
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
            // A temporary area that carries only a page and a rectangle for RefreshGridRect.
            // Moving from 10..50 to 20..70 repaints 10..70, so the old outline is wiped as well.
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
    // Decided afresh at every move: the cases below set it again if a line is under the pointer.
    // drawAddLine reads it to hide or show the preview.
    m_bMouseOnLine = false;
    CGrid* under = mouseOnObject(at.p, at.pageNum);
    CGrid* table = under != nullptr && under->m_gridType == 1 ? under : nullptr;
    // The table being left is repainted before the pointer changes, or its line preview would stay
    // on screen.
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
            // Tool 3 on an upright page gives true == true, a row line; on a turned page it gives
            // a column line. Tool 4 is the opposite in both cases.
            const bool rowLine = (m_eDrawGridType == 3) == upright;
            // An index of 1 or more means an inner line was hit; anything lower counts as a miss.
            // A hit comes before the band test, as it does on a press.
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
            // The preview is drawn at the pointer, so the table is repainted at every move.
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
                // The area's own edges win over its grid lines. Lines are looked for only at
                // position 5, the inside.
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
    // Kept in view space and turned into a page point when a drag needs it.
    m_ptPageMouseDown = at.pdf;
    // Merge and split begin switched off at each press. Split may return below for the cell
    // pressed, merge only when a drag extends the selection.
    setEnabled(BtnMergeCells, false);
    setEnabled(BtnSplitCells, false);

    selectAreaUnderPointer(mouseOnObject(at.p, at.pageNum));
    const bool upright = nsPreview::ScreenHorizontalIsRow(at.imageRotation);

    if (IsTool(m_eDrawGridType, {3, 4, 5})) {
        CGrid* grid = m_pEditLineGrid;
        if (grid == nullptr || m_delegate == nullptr) return;
        bool edited = false;
        // Removes at most one line. With rowFirst the passes try row, then column; otherwise
        // column, then row. Where two lines cross, the order therefore decides which one goes.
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
            // Tools 3 and 4 work as a toggle: a press on a line removes it, and a press elsewhere
            // inside the band adds one. Near the borders nothing happens.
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
                // The new row line spans the full width of the area at the pressed y and is 1
                // high; the column case below swaps the two directions.
                m_delegate->AddGridLine(grid, CLayout(area.pos.x, at.p.y, area.siz.sx, 1));
                edited = true;
            } else if (!rowLine && nsPreview::InColumnBand(borders, at.p, nsPreview::kLineBandMargin)) {
                m_delegate->AddGridLine(grid, CLayout(at.p.x, area.pos.y, 1, area.siz.sy));
                edited = true;
            }
        }
        if (edited) {
            // The table is rebuilt from the changed lines before it is repainted. The cell
            // selection goes because its numbers counted the former rows and columns.
            m_delegate->rebuildTable(grid);
            m_selectedCellInfo.m_pGrid = nullptr;
            RefreshGridRect(grid);
            gridEdited();
        }
        // The line tools end here in every case, so they can't start a new area or a resize.
        return;
    }

    m_bMouseOnLine = false;
    if (m_pEditLineGrid != nullptr && mouseOnWhichPos(pos, m_pEditLineGrid) == 5) {
        CGrid* grid = m_pEditLineGrid;
        const int col = colLineAt(grid, at.p);
        const int row = rowLineAt(grid, at.p);
        const bool onCol = col >= 1, onRow = row >= 1;
        // The line's index is stored now because the pointer will be elsewhere at release, when
        // mouseReleaseEvent tells the delegate which line to move.
        if (onCol) m_colIndex = col;
        if (onRow) m_rowIndex = row;
        // Where lines cross, the one that looks vertical on screen is grabbed.
        const bool takeCol = upright ? onCol : (onCol && !onRow);
        // At most one of the two is true. On a crossing, an upright page takes the column line and
        // a turned page takes the row line.
        const bool takeRow = upright ? (onRow && !onCol) : onRow;
        if (takeCol || takeRow) {
            m_bMouseOnLine = true;
            m_bMoveHorilizeLine = takeRow;
            m_gridPos = 5;
            return;
        }
        // A press inside a table but on no line starts a new selection with both points at the
        // pointer. Control then goes on to the block below, which sets m_gridPos to 5, as
        // mouseMoveEvent needs to extend the selection.
        m_selectedCellInfo = nsPDFData::CSelectedCellInfo();
        m_selectedCellInfo.m_ptStart = m_selectedCellInfo.m_ptEnd = at.p;
        m_selectedCellInfo.m_pGrid = grid;
        if (m_delegate != nullptr) m_delegate->GetSelectedCells(grid, &m_selectedCellInfo);
        setEnabled(BtnSplitCells, canSplitCells());
    }
    if (m_pSelectedGrid != nullptr) {
        m_gridPos = mouseOnWhichPos(pos, m_pSelectedGrid);
        // Any position but 0 holds the selected area, so the drag resizes, moves or selects cells.
        // At 0 the press was outside: the area is let go and a new one begins.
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
    // The new area starts with no size at the pressed point. Its type is the tool's number, which
    // fits because only tools 1 and 2 get this far on release.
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
    // A press without movement creates and changes nothing on release. Tools other than 1 and 2
    // have already done their work on the press.
    if (!m_bMouseDraged || !IsTool(m_eDrawGridType, {1, 2})) {
        m_bMouseDraged = false;
        return;
    }
    if (m_pEditLineGrid != nullptr && m_bMouseOnLine) {
        CGrid* grid = m_pEditLineGrid;
        const Located at = locate(event->position());
        // Both flags are reset before the early return, so a release off the page can't leave the
        // line held.
        m_bMouseOnLine = false;
        m_bMouseDraged = false;
        if (at.index < 0 || m_delegate == nullptr) {
            RefreshGridRect(grid);  // released over no page: the line stays where it was
            return;
        }
        // Direction and index come from the press; only the new coordinate is taken from the
        // release point.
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
        // Reached when a stored area was held. Only a table that was resized is analysed again:
        // position 5 leaves its rectangle alone, and other types have no table.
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
    // An area too narrow or too low is dropped as a slip of the mouse. Both sides must reach the
    // minimum, so a long but thin strip is dropped too.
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
    // The area is filled in before it is handed over, so addGrid sees its page, place and type.
    grid->m_layout = drawn;
    grid->m_pageNum = m_currGrid.m_pageNum;
    grid->m_gridType = m_currGrid.m_gridType;
    m_delegate->addGrid(grid);
    const std::vector<CGrid*> held = gridsOf(m_currGrid.m_pageNum);
    // Compares addresses only and never reads through the pointer, which may no longer be valid at
    // this point. Everything below relies on the area having been found.
    if (std::find(held.begin(), held.end(), grid) == held.end()) {
        RefreshGridRect(&m_currGrid);  // the file did not take it (and freed it)
        return;
    }
    // Only tables are analysed; other areas are complete as soon as they are added.
    if (grid->m_gridType == 1) {
        m_delegate->clickAnalyzeTableSelectedAuto(grid);
        if (!m_bCanModifyTableGrid) showCannotModifyTableGrid();
    }
    RefreshGridRect(grid);
    // The new area becomes the selected one, so it shows its handles and Delete applies to it at
    // once.
    m_pSelectedGrid = grid;
    setEnabled(BtnDelete, true);
    setEnabled(BtnClear, true);
}

void WexelPDFView::keyPressEvent(QKeyEvent* event) {
    if (m_bSuperHandle) {
        PageView::keyPressEvent(event);
        return;
    }
    // Accepting the event keeps it from going on to the parent widget, even for keys that do
    // nothing here.
    event->accept();  // every key stops here
    if ((event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete) || m_pSelectedGrid == nullptr) return;
    CGrid* grid = m_pSelectedGrid;
    // As with the Delete button, references go before the area does. The whole viewport is
    // repainted afterwards, since the area's rectangle can't be read by then.
    clearReferencesTo(grid);
    if (m_delegate != nullptr) m_delegate->deleteGrid(grid);
    m_pSelectedGrid = nullptr;
    m_gridPos = 0;
    setEnabled(BtnDelete, false);
    viewport()->update();
}

void WexelPDFView::resizeEvent(QResizeEvent* event) {
    // The base class handles the new size first, so the delegate is told only after the view has
    // dealt with it.
    PageView::resizeEvent(event);
    if (m_delegate != nullptr) m_delegate->pdfviewResized();
}
