// The window's looks around a run, compared with committed references: the side panel with a banner
// served from a loopback server, and the window half-way through a run (the driver is the fake one
// here, held at 50 %, so the picture is the same every time).
#include "app_gui/real_window.h"

#include <QPainter>

#include "DesktopApp/SidePanel/BannerController.h"
#include "DesktopApp/SidePanel/SidePanelHost.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "app/side_panel_support.h"

using namespace desktop_test;

namespace {

// Plain fills with no text or antialiased edges, so the picture doesn't depend on fonts and the
// reference screen stays stable.
QImage BannerPicture() {
    QImage picture(320, 90, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 60, 320, 30), QColor(240, 180, 40));
    painter.fillRect(QRect(20, 15, 90, 30), Qt::white);
    return picture;
}

class BannerScreen : public RealWindow<GuiWindowTest> {
protected:
    BannerScreen() {
        // Encoded once, because the banner document below states the byte count of these same PNG
        // bytes.
        const QByteArray picture = side_panel_test::Encoded(BannerPicture(), "png");
        server.route(QStringLiteral("/img/banner.png"), side_panel_test::Reply::Ok(picture));
        const QByteArray document = "<banner>\n  <PictureR>\n    " + server.url(QStringLiteral("/img/banner.png")).toUtf8() +
                                    "\n  </PictureR>\n  <imagesizeR> " + QByteArray::number(picture.size()) +
                                    " </imagesizeR>\n  <WebURLR>https://example.com/offer</WebURLR>\n</banner>\n";
        server.route(QStringLiteral("/banner.xml"), side_panel_test::Reply::Ok(document));
        const QString address = server.url(QStringLiteral("/banner.xml"));
        // The address is captured by value, since the lambda outlives this constructor's local
        // variable.
        presets = [address](QSettings& settings) {
            settings.setValue(QLatin1String(side_panel_keys::kBannerAddress), address);
        };
    }

    // Declared before the server, so it is constructed first and destroyed last, around the
    // server's whole life.
    LoopbackTestMode loopback;
    side_panel_test::LoopbackHttpServer server;
};

TEST_F(BannerScreen, SidePanelWithTheBanner) {
    TutorialSideView& panel = *win().m_sidePanelView;
    // Both conditions are needed: isFetching() alone could also be false before the fetch has
    // begun, while a shown image view means the picture has arrived.
    ASSERT_TRUE(waitFor([&] { return !win().m_banner->isFetching() && !panel.advImageView->isHidden(); }, 20000));
    // The picture's address is known only from the document, hence this order; the exact list also
    // fails on a repeated request.
    EXPECT_EQ(server.requests, (QStringList{"/banner.xml", "/img/banner.png"}));
    EXPECT_EQ(panel.advURL, QStringLiteral("https://example.com/offer"));
    EXPECT_FALSE(panel.advCloseButton->isHidden());
    expectScreen(QStringLiteral("side_panel_banner"));
}

// The first file converts, the second stops at 50 % until the test ends, the third waits.
class HalfWayScreen : public GuiWindowTest {};

TEST_F(HalfWayScreen, WindowHalfWayThroughARun) {
    h->driver.script = [](FakeDriver& driver, const ConvertModule::TargetObj& job) {
        // Job indexes count from 1 and rows from 0, so index 2 is row 1, the second file.
        if (job.m_fileIndex != 2) {
            driver.post(ConvertModule::emConvertSucceeded, job.m_fileIndex);
            return;
        }
        // Posted before parking, as nothing after park() runs while the job is held; 0.5 shows as
        // 50 on the bar.
        driver.post(ConvertModule::emConvertProgress, job.m_fileIndex, 0.5);
        driver.park();
    };
    h->addFixtures({"text_two_pages.pdf", "three_pages.pdf", "rotated_page.pdf"});
    settle();
    ASSERT_EQ(w().m_queue.files.size(), 3u);
    QTest::mouseClick(ui().m_btnConvert, Qt::LeftButton);
    // The bar reaching 50 shows that the window has handled the progress, so the states below can
    // be read without a race.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ui().m_prgConvert->value() == 50; }, 20000));
    const auto stateOf = [this](int row) { return w().m_queue.files[row]->stateIndex(); };
    // Converted, converting and waiting: the parked job keeps the third file from starting.
    EXPECT_EQ((std::vector<int>{stateOf(0), stateOf(1), stateOf(2)}), (std::vector<int>{6, 5, 2}));
    EXPECT_TRUE(ui().m_btnCancel->isVisible());
    EXPECT_FALSE(ui().m_btnAdd->isEnabled());
    expectScreen(QStringLiteral("run_half_way"));
}

}  // namespace
