#pragma once
// The side panel shown in place of the page view while no file is open: the application's icon,
// name and description, the support links and the banner with its close button.

#include <QImage>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include "DesktopApp/SidePanel/AdvImageView.h"
#include "DesktopApp/SidePanel/WexelURLLabel.h"

class BannerController;
class ISidePanelHost;

class TutorialSideView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDividerWidth = 2;
    static constexpr int kDividerGrey = 197;

    // Reads the support and other-applications addresses from the host's settings; an empty one
    // hides its labels. Links open through the host.
    explicit TutorialSideView(ISidePanelHost& host, QWidget* parent = nullptr);

    // Shows what the banner controller finds.
    void follow(BannerController& banner);

    void setAdvURL(const QString& link);
    // Shows the picture one pixel per image pixel, centred on the panel's bottom edge, with the
    // close button at its top right.
    void setAdvImage(const QImage& picture);
    // Hides the banner and stores "Show Adv" false at once.
    void clickCloseAdv();
    // Opens the banner's link when it is an http or https address.
    void clickedAdv();

    QLabel* lbProductName;
    QLabel* lbProductDescription;
    QLabel* imageProduct;
    WexelURLLabel* lbSupport;
    WexelURLLabel* lbSupport2;
    WexelURLLabel* lbCheckOther;
    AdvImageView* advImageView;
    QToolButton* advCloseButton;
    QImage advImage;
    QString advURL;
    QSize advImageSize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBanner();

    ISidePanelHost& m_host;
};
