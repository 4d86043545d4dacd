#pragma once
// The window with one fixture queued and its page shown, and the mouse driven on the page view in
// engine points of page 1.

#include <QAbstractButton>

#include "DesktopApp/Preview/WexelPDFView.h"
#include "app_gui/gui_window.h"

namespace desktop_test {

class WindowPreview : public GuiWindowTest {
protected:
    WexelPDFView& view() { return *w().m_pdfview; }
    // Queues one fixture and shows its pages at one pixel per point from the top.
    void show(const char* fixture) {
        h->addFixtures({fixture});
        settle();
        view().setScaleFactor(1.0);
        view().goToPage(0);
        settle();
    }
    // The viewport point of an engine point on page 1.
    QPointF at(float x, float y) {
        return view().convertPointFromPage(view().transformPointToView(nsPDFData::CPoint(x, y), 1), 0);
    }
    // A button of the preview's tool bar, by its image name.
    QAbstractButton* tool(const char* image) {
        return view().findChild<QAbstractButton*>(QStringLiteral("m_tool_%1").arg(QString::fromLatin1(image)));
    }
    void send(QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* viewport = view().viewport();
        QMouseEvent event(type, p, viewport->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void drag(const QPointF& from, const QPointF& to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
};

}  // namespace desktop_test
