/*
 * Draws the prompt for a locked file and passes typed passwords to tryPasswordHandler. Showing the
 * view resets it. The end of an edit runs tryPassword(), which takes the focus back unless the
 * handler reports that it is done.
 */
#include "DesktopApp/Window/PasswordOverlay.h"

#include <QPainter>
#include <QVBoxLayout>

#include "DesktopApp/UiText.h"

namespace {

QLabel* WhiteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

}  // namespace

WexelInputPasswordView::WexelInputPasswordView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("m_inputPasswordView"));
    m_labelLine1 = WhiteLabel(L("This document is protected."), this);
    m_labelLine2 = WhiteLabel(L("Enter its password to preview and convert it."), this);
    m_labelLine3 = WhiteLabel(L("Password:"), this);
    m_inputPassword = new QLineEdit(this);
    m_inputPassword->setEchoMode(QLineEdit::Password);
    m_inputPassword->setFixedWidth(220);
    m_labelLine4 = WhiteLabel(L("The password is not correct. Please try again."), this);
    m_labelLine4->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(m_labelLine1);
    layout->addWidget(m_labelLine2);
    layout->addSpacing(12);
    layout->addWidget(m_labelLine3);
    layout->addWidget(m_inputPassword, 0, Qt::AlignHCenter);
    layout->addWidget(m_labelLine4);
    layout->addStretch(3);
    connect(m_inputPassword, &QLineEdit::editingFinished, this, &WexelInputPasswordView::tryPassword);
}

// show() and hide() also come through this virtual, so a password typed for one file is gone at
// the next showing.
void WexelInputPasswordView::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (visible) {
        m_labelLine4->hide();
        m_inputPassword->clear();
        m_inputPassword->setFocus();
    }
}

void WexelInputPasswordView::tryPassword() {
    // Hiding the view can take the focus from the field and so end the edit once more; isHidden()
    // keeps that late call from trying a password.
    if (m_trying || isHidden()) return;
    m_trying = true;
    const QString text = m_inputPassword->text();
    bool done = false;
    if (text.isEmpty()) {
        m_labelLine4->hide();
    } else {
        // Without a handler the try counts as refused. An empty field takes the branch above and
        // shows no error.
        done = tryPasswordHandler && tryPasswordHandler(text);
        if (!done) m_labelLine4->show();
    }
    if (!done) m_inputPassword->setFocus();
    m_trying = false;
}

void WexelInputPasswordView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPasswordOverlayColor);
}

void WexelInputPasswordView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    m_inputPassword->setFocus();
}
