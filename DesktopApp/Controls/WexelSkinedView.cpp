#include "DesktopApp/Controls/WexelSkinedView.h"

#include <QPainter>

#include <cmath>

#include "DesktopApp/Controls/SkinResources.h"

WexelSkinedView::WexelSkinedView(QWidget* parent) : QWidget(parent) { EnsureSkinResources(); }

// The drawing is laid out from the top edge: Qt's origin is the top left, so the rectangles the
// skin measures from the bottom (h - 58 and so on) become plain offsets below the top.
void WexelSkinedView::paintEvent(QPaintEvent*) {
    if (!m_loaded) {
        m_imageBackLeft = QPixmap(QStringLiteral(":/images/back-left.png"));
        m_loaded = true;
    }
    const double w = width();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(kSkinPageGrey, kSkinPageGrey, kSkinPageGrey));
    if (!m_imageBackLeft.isNull()) painter.drawPixmap(3, 0, m_imageBackLeft);
    painter.fillRect(QRectF(0, 0, w, kSkinBandHeight), QColor::fromRgbF(kSkinDarkGrey, kSkinDarkGrey, kSkinDarkGrey));
    painter.fillRect(QRectF(kSkinStripLeft, kSkinStripTop, w - kSkinStripLeft, kSkinStripBottom - kSkinStripTop),
                     QColor::fromRgbF(kSkinStripGrey, kSkinStripGrey, kSkinStripGrey));
    painter.setPen(QPen(QColor::fromRgbF(0.5, 0.5, 0.5, 0.5), 1.0));
    painter.drawLine(QPointF(kSkinStripLeft, kSkinStripBottom), QPointF(std::floor(w), kSkinStripBottom));
}
