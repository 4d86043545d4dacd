/*
 * Passes values between the window's widgets and the page view or the geometry code, keeping no
 * state of its own. Button states are read from the view on demand, a typed number becomes a jump
 * or is replaced, and control positions are computed on plain frames and then applied.
 */
#include "DesktopApp/Preview/PageNavigation.h"

#include <QWidget>

#include "DesktopApp/Preview/PageView.h"
#include "DesktopApp/Preview/PreviewGeometry.h"

NavigationButtons NavigationState(const PageView& view) {
    return {view.canGoToPreviousPage(), view.canGoToNextPage(), view.canZoomIn(), view.canZoomOut()};
}

QString GotoPage(PageView& view, const QString& field) {
    const int n = nsPreview::ParsePageField(field.toStdString());
    QString shown = field;
    // The field counts from 1 and the view from 0, so typing 3 goes to index 2.
    if (n >= 1 && n <= view.pageCount())
        view.goToPage(n - 1);
    else
        shown = QString::number(view.currentPage() + 1);
    view.setFocus(Qt::OtherFocusReason);
    return shown;
}

namespace {
nsPreview::ControlFrame Frame(const QWidget& w) { return {double(w.x()), double(w.y()), double(w.width()), double(w.height())}; }
// Only moves the widget, keeping its size; fractions of a pixel are dropped.
void Place(QWidget& w, const nsPreview::ControlFrame& f) { w.move(static_cast<int>(f.x), static_cast<int>(f.y)); }
}  // namespace

void CentrePageControlWidgets(const QWidget& preview, QWidget& label, QWidget& current, QWidget& total,
                              QWidget& previous, QWidget& next, QWidget& zoomIn, QWidget& zoomOut) {
    nsPreview::PageControls now;
    now.label = Frame(label);
    now.current = Frame(current);
    now.total = Frame(total);
    // Only the three fields are measured; the buttons' places come entirely from the result.
    const nsPreview::PageControls moved = nsPreview::CentrePageControls(now, preview.x(), preview.width());
    Place(label, moved.label);
    Place(current, moved.current);
    Place(total, moved.total);
    Place(previous, moved.prev);
    Place(next, moved.next);
    Place(zoomIn, moved.zoomIn);
    Place(zoomOut, moved.zoomOut);
}
