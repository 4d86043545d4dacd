/*
 * Lays out the fixed labels in a column and places the banner over them by hand. follow connects a
 * banner controller, whose link is stored in advURL and whose picture goes to setAdvImage; the
 * size kept there drives placeBanner, both at once and on later resizes. Clicks on links and on
 * the banner open pages through the host, and the close button stores a flag through it. The host
 * is held by reference, so it must outlive the panel.
 */
#include "DesktopApp/SidePanel/TutorialSideView.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "DesktopApp/Controls/ScaledFont.h"
#include "DesktopApp/UiText.h"
#include "DesktopApp/SidePanel/BannerController.h"
#include "DesktopApp/SidePanel/SidePanelHost.h"
#include "DesktopApp/WebAddress.h"

namespace {

constexpr int kIconSize = 64;
constexpr int kCloseButtonSize = 16;

}  // namespace

TutorialSideView::TutorialSideView(ISidePanelHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    imageProduct = new QLabel(this);
    imageProduct->setAlignment(Qt::AlignHCenter);
    // The application icon comes from the resources; the application sets it as the windows' icon.
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) imageProduct->setPixmap(icon.pixmap(kIconSize, kIconSize));

    lbProductName = new QLabel(L("ProductNameVelmoraWeb"), this);
    lbProductName->setAlignment(Qt::AlignHCenter);
    QFont nameFont = ScaledFont(lbProductName->font(), 1.5);
    nameFont.setBold(true);
    lbProductName->setFont(nameFont);
    lbProductDescription = new QLabel(L("VelmoraDescription"), this);
    lbProductDescription->setAlignment(Qt::AlignHCenter);
    lbProductDescription->setWordWrap(true);

    const QString support = QString::fromStdString(host.settingText(side_panel_keys::kSupportAddress)).trimmed();
    const QString other = QString::fromStdString(host.settingText(side_panel_keys::kOtherAppsAddress)).trimmed();
    lbSupport = new WexelURLLabel(L("SidePanelSupport"), this);
    lbSupport2 = new WexelURLLabel(L("SidePanelContact"), this);
    lbCheckOther = new WexelURLLabel(L("SidePanelOtherApps"), this);
    // Both support labels share one address and so appear or vanish together; only lbCheckOther
    // uses the other one.
    for (WexelURLLabel* label : {lbSupport, lbSupport2, lbCheckOther}) {
        const QString& address = label == lbCheckOther ? other : support;
        label->setURL(address);
        label->setAlignment(Qt::AlignHCenter);
        // A label without an address is hidden, because WexelURLLabel would otherwise try its own
        // text as the link.
        label->setVisible(!address.isEmpty());
        connect(label, &WexelURLLabel::openRequested, this,
                [this](const QString& link) { m_host.openWebPage(link.toStdString()); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 24);
    layout->setSpacing(8);
    layout->addWidget(imageProduct);
    layout->addWidget(lbProductName);
    layout->addWidget(lbProductDescription);
    layout->addSpacing(16);
    layout->addWidget(lbSupport);
    layout->addWidget(lbSupport2);
    layout->addWidget(lbCheckOther);
    layout->addStretch(1);

    // The banner lies over the panel's bottom edge, outside the layout.
    advImageView = new AdvImageView(this);
    // As a child of the picture view the button moves and hides with it, and its position counts
    // from the picture's corner, not the panel's.
    advCloseButton = new QToolButton(advImageView);
    advCloseButton->setAutoRaise(true);
    advCloseButton->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    advCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // A widget without its own cursor takes its parent's, so the arrow is set here to hold
    // whatever the picture view uses.
    advCloseButton->setCursor(Qt::ArrowCursor);
    advCloseButton->hide();
    connect(advCloseButton, &QToolButton::clicked, this, &TutorialSideView::clickCloseAdv);
    connect(advImageView, &AdvImageView::clickedAdv, this, &TutorialSideView::clickedAdv);
}

void TutorialSideView::follow(BannerController& banner) {
    connect(&banner, &BannerController::advURLReady, this, &TutorialSideView::setAdvURL);
    connect(&banner, &BannerController::advImageReady, this, &TutorialSideView::setAdvImage);
}

// The link is read only at a click, so it may arrive before or after the picture.
void TutorialSideView::setAdvURL(const QString& link) { advURL = link; }

void TutorialSideView::setAdvImage(const QImage& picture) {
    advImage = picture;
    advImageSize = picture.size();
    // One image pixel on one screen pixel, whatever the screen's scale.
    QImage bitmap = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The conversion keeps a ratio the picture carries. It is reset because advImageSize counts
    // plain image pixels, and a ratio of 2 would halve the bitmap's size in layout units.
    bitmap.setDevicePixelRatio(1);
    advImageView->setPicture(bitmap);
    placeBanner();
    advImageView->show();
    advImageView->raise();
    advCloseButton->show();
    update();
}

void TutorialSideView::placeBanner() {
    // floor rounds the same way when the picture is wider than the panel: 200 less 301 gives -50.5
    // and so -51, where integer division would give -50.
    const int x = int(std::floor((width() - advImageSize.width()) * 0.5));
    advImageView->move(x, height() - advImageSize.height());
    // For a picture 300 wide, the button of 16 stands at x 284.
    advCloseButton->move(advImageSize.width() - advCloseButton->width(), 0);
}

void TutorialSideView::clickCloseAdv() {
    advImageView->hide();
    advCloseButton->hide();
    // This class stores the flag but does not read it, so a later setAdvImage would show the
    // banner again.
    m_host.storeSettingFlag(side_panel_keys::kShowAdv, false);
}

void TutorialSideView::clickedAdv() {
    // advURL is stored as it arrives, so the check stands here, before the host, which expects
    // only http or https addresses.
    if (IsWebPageAddress(QUrl(advURL, QUrl::StrictMode))) m_host.openWebPage(advURL.toStdString());
}

void TutorialSideView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // Drawn after the white, which would otherwise cover it. It may be given at full height, since
    // Qt clips painting to the exposed region.
    painter.fillRect(QRect(0, 0, kDividerWidth, height()), QColor(kDividerGrey, kDividerGrey, kDividerGrey));
}

void TutorialSideView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Until the first picture arrives advImageSize is the default QSize of -1 x -1, which is not
    // valid, and there is nothing to place.
    if (advImageSize.isValid()) placeBanner();
}
