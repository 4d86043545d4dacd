/*
 * Makes a link of a plain QLabel by handling the mouse and the painting itself. An accepted left
 * press claims the release, and a release inside the bounds resolves the address and emits
 * openRequested; opening the page is left to the receiver.
 */
#include "DesktopApp/SidePanel/WexelURLLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "DesktopApp/Controls/ScaledFont.h"
#include "DesktopApp/WebAddress.h"

WexelURLLabel::WexelURLLabel(QWidget* parent) : WexelURLLabel(QString(), parent) {}

WexelURLLabel::WexelURLLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
    setFont(ScaledFont(font(), 11.0 / 13.0));  // the small control size: 11 of the regular 13
}

QString WexelURLLabel::addressToOpen() const {
    // The fallback is chosen before trimming, so an address of blanks does not bring in the
    // label's text but gives an empty result.
    const QString address = (m_url.isEmpty() ? text() : m_url).trimmed();
    return IsWebPageAddress(QUrl(address, QUrl::StrictMode)) ? address : QString();
}

void WexelURLLabel::mousePressEvent(QMouseEvent* event) {
    // Taking the press makes the release come here, wherever it happens.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void WexelURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (!rect().contains(event->position().toPoint())) return;
    const QString address = addressToOpen();
    if (!address.isEmpty()) emit openRequested(address);
}

void WexelURLLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(QPalette::WindowText));
    // Only the painted text is shortened. text() stays whole, which addressToOpen relies on when
    // no address is set.
    painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}
