/*
 * Draws buttons from pixmaps: the event handlers choose an image for the current state and hand it
 * to showImage, which stores it and schedules a repaint. paintEvent then draws the stored image,
 * or the disabled one while the button is disabled. The mouse handlers do not call the base class;
 * m_pressed carries a press from mousePressEvent through the moves to the release, which decides
 * whether clicked is emitted. CustomButton changes the leave, move and release steps while it is
 * selected, and skinButton fills in the images from the compiled-in resources.
 */
#include "DesktopApp/Controls/WexelButton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "DesktopApp/Controls/SkinResources.h"

WexelButton::WexelButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // Reached with Tab, never by a click: a click leaves the focus where the user was typing.
    setFocusPolicy(Qt::TabFocus);
}

QPixmap FadedCopy(const QPixmap& image, double opacity) {
    if (image.isNull()) return image;
    QPixmap copy(image.size());
    // Set before the painter opens, so that drawing at 0,0 covers the whole copy: a 48-pixel image
    // of ratio 2 is drawn 24 units wide, which is 48 pixels again.
    copy.setDevicePixelRatio(image.devicePixelRatio());
    // A new pixmap's contents are undefined, and the partly opaque drawing below would blend with
    // them. Over transparent pixels it just scales the alpha: at opacity 0.4, 255 becomes 102.
    copy.fill(Qt::transparent);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, image);
    return copy;
}

void WexelButton::setImage(const QPixmap& image) {
    m_imageOn = image;
    m_imageNormal = image;
    m_imageDown = FadedCopy(image, 0.7);
    m_imageDisable = FadedCopy(image, 0.4);
    showImage(m_imageNormal);
}

void WexelButton::setNormalImage(const QPixmap& image) {
    m_imageNormal = image;
    showImage(m_imageNormal);
}

void WexelButton::showImage(const QPixmap& image) {
    m_shown = image;
    update();
}

QSize WexelButton::sizeHint() const { return m_imageNormal.isNull() ? QSize(24, 24) : m_imageNormal.size(); }

void WexelButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& image = isEnabled() ? m_shown : m_imageDisable;
    if (!image.isNull()) painter.drawPixmap(0, 0, image);
    if (!text().isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        // The focus mark: a ring in the highlight colour just inside the button's bounds.
        QPen pen(palette().color(QPalette::Highlight), kFocusRingWidth);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so half its width would fall outside the widget and be
        // clipped; a width of 2 moves the path in by 1.
        const double inset = kFocusRingWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
    }
}

void WexelButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button as Space does (Space is the base class's).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled() && sendsAction()) click();
        // Accepted even when nothing was clicked, so that Enter does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    // A selected tool ignores presses from the keyboard as it does clicks.
    if (event->key() == Qt::Key_Space && !sendsAction()) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void WexelButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void WexelButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void WexelButton::enterEvent(QEnterEvent*) {
    if (isEnabled()) showImage(m_imageOn);
}

void WexelButton::leaveEvent(QEvent*) {
    if (isEnabled()) showImage(restingImage());
}

void WexelButton::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) return;
    m_pressed = true;
    if (!m_imageDown.isNull()) showImage(m_imageDown);
}

void WexelButton::mouseMoveEvent(QMouseEvent* event) {
    if (!isEnabled() || !m_pressed) return;
    // Qt keeps sending moves to the pressed widget after the pointer leaves it, so dragging out
    // and back switches between the two images.
    const bool inside = rect().contains(event->position().toPoint());
    const QPixmap& wanted = inside ? m_imageDown : m_imageNormal;
    // Copies of a pixmap share its cache key, so moves that stay on one side of the edge cause no
    // repaint.
    if (m_shown.cacheKey() != wanted.cacheKey()) showImage(wanted);
}

void WexelButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!isEnabled() || !m_pressed || event->button() != Qt::LeftButton) return;
    m_pressed = false;
    // Releasing outside the bounds cancels the press: the normal image returns and clicked is not
    // emitted.
    if (rect().contains(event->position().toPoint())) {
        showImage(m_imageOn);
        if (sendsAction()) emit clicked(false);
    } else {
        showImage(m_imageNormal);
    }
}

void WexelButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling in mid-press drops the press, so a release arriving after the button is
        // enabled again does not click.
        m_pressed = false;
        showImage(isEnabled() ? restingImage() : m_imageDisable);
    }
    QAbstractButton::changeEvent(event);
}

void CustomButton::setSelected(bool selected) {
    m_bSelected = selected;
    showImage(selected ? m_imageDown : m_imageNormal);
}

void CustomButton::leaveEvent(QEvent* event) {
    if (m_bSelected) return;
    WexelButton::leaveEvent(event);
}

void CustomButton::mouseMoveEvent(QMouseEvent* event) {
    // While selected, dragging out of the bounds does not bring back the normal image.
    if (m_bSelected) {
        if (isEnabled() && m_pressed) showImage(m_imageDown);
        return;
    }
    WexelButton::mouseMoveEvent(event);
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bSelected) {
        if (!isEnabled() || !m_pressed) return;
        // Ends the press without emitting clicked, wherever the pointer is.
        m_pressed = false;
        showImage(m_imageDown);
        return;
    }
    WexelButton::mouseReleaseEvent(event);
}

void skinButton(const QString& name, WexelButton* button) {
    if (button == nullptr) return;
    // Must come before the first ":/images/" path is loaded, or the pixmaps could come back null
    // and be skipped below.
    EnsureSkinResources();
    const QPixmap normal(QStringLiteral(":/images/%1-normal.png").arg(name));
    if (!normal.isNull()) {
        button->setFixedSize(normal.size());
        button->setNormalImage(normal);
    }
    const QPixmap down(QStringLiteral(":/images/%1-down.png").arg(name));
    if (!down.isNull()) {
        button->setMouseOnImage(down);
        button->setMouseDownImage(down);
    }
    const QPixmap disable(QStringLiteral(":/images/%1-disable.png").arg(name));
    if (!disable.isNull()) button->setDisableImage(disable);
    if (!button->isEnabled()) button->update();
}
