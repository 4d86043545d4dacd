/*
 * Sizes the widget to the one image it holds and paints it unscaled; a left press emits the click.
 */
#include "DesktopApp/SidePanel/AdvImageView.h"

#include <QMouseEvent>
#include <QPainter>

AdvImageView::AdvImageView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    hide();  // until there is a picture
}

// Leaves visibility alone, so a hidden view stays hidden.
void AdvImageView::setPicture(const QImage& picture) {
    m_picture = picture;
    setFixedSize(picture.size());
    update();
}

void AdvImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Lets presses of other buttons reach the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    emit clickedAdv();
}

void AdvImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}
