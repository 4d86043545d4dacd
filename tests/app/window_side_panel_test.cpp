// The window's side panel and preview wiring, headless: the panel's links read the window's settings
// and open through the window's opener (web pages only), the banner asks for nothing without an
// address, its closing is stored in the settings file at once, and the window's record of the
// preview reaches the page view.
#include <gtest/gtest.h>

#include <QTest>

#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/BannerController.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/MainWindow.h"
#include "DesktopApp/Window/WindowSidePanelHost.h"
#include "ui_MainWnd.h"
#include "window_fakes.h"

using namespace desktop_test;

namespace {

class WindowSidePanel : public ::testing::Test {
protected:
    void SetUp() override { VELMORA_SKIP_WIDGETS_UNDER_TSAN(); }
    WindowApp app;
};

TEST_F(WindowSidePanel, SupportLinkFollowsTheWindowsSettingAndOpensThroughItsOpener) {
    WindowHarness h([](QSettings& s) { s.setValue(kSupportUrlKey, QStringLiteral("https://support.example.com/")); });
    TutorialSideView& panel = *h.window->m_sidePanelView;
    EXPECT_FALSE(panel.isHidden()) << "no file open";
    EXPECT_FALSE(panel.lbSupport->isHidden());
    EXPECT_TRUE(panel.lbCheckOther->isHidden()) << "no address for other applications";
    emit panel.lbSupport->openRequested(panel.lbSupport->addressToOpen());
    EXPECT_EQ(h.opener.addresses, (std::vector<QUrl>{QUrl("https://support.example.com/")}));
    EXPECT_FALSE(h.window->m_banner->isFetching()) << "no banner address, no request";

    WindowHarness none;
    EXPECT_TRUE(none.window->m_sidePanelView->lbSupport->isHidden());
}

TEST_F(WindowSidePanel, HostOpensOnlyWebPagesAndStoresFlagsAtOnce) {
    TempFolder folder;
    const QString path = QString::fromStdString(Narrow(folder.path())) + QStringLiteral("/settings.conf");
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Other Apps Address"), QStringLiteral("https://example.org/apps"));
    FakeOpener opener;
    WindowSidePanelHost host(settings, opener);
    EXPECT_EQ(host.settingText("Other Apps Address"), "https://example.org/apps");
    EXPECT_EQ(host.settingText("Missing"), "");

    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "/usr/bin/env", ""})
        host.openWebPage(refused);
    EXPECT_TRUE(opener.addresses.empty());
    host.openWebPage("http://example.org/page");
    EXPECT_EQ(opener.addresses, (std::vector<QUrl>{QUrl("http://example.org/page")}));

    host.storeSettingFlag(side_panel_keys::kShowAdv, false);
    QSettings reread(path, QSettings::IniFormat);
    EXPECT_FALSE(ShowAdvFromSetting(reread.value(side_panel_keys::kShowAdv).toString().toStdString()));
}

TEST_F(WindowSidePanel, WindowsPreviewRecordReachesTheView) {
    WindowHarness h;
    MainWndCtrl& w = *h.window;
    WexelPDFView& view = *w.m_pdfview;
    EXPECT_FALSE(view.button(WexelPDFView::BtnDrawTable).enabled) << "no file: no tools";
    h.addFixtures({"three_pages.pdf"});
    WindowHarness::settle();
    EXPECT_TRUE(view.hasDocument());
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_TRUE(view.button(WexelPDFView::BtnDrawTable).enabled);
    EXPECT_TRUE(view.button(WexelPDFView::BtnRotateLeft).hidden) << "turning pages is for OCR only";

    // OCR on for the selected Word file: the view offers turning pages.
    w.m_queue.selectedFileInfo()->useOCR = true;
    w.setEnableBtnOption(1);
    EXPECT_TRUE(w.previewState().useOCR);
    EXPECT_FALSE(view.button(WexelPDFView::BtnRotateLeft).hidden);

    // The page controls follow the view.
    w.m_pdfview->goToPage(2);
    EXPECT_EQ(w.ui->m_tfCurrentPage->text(), QStringLiteral("3"));

    // The help tool shows the window's help sheet.
    QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("m_tool_help")), Qt::LeftButton);
    EXPECT_TRUE(w.m_wndHelp->isVisible());
    w.m_wndHelp->close();

    w.clickClear();
    EXPECT_FALSE(view.hasDocument());
    EXPECT_FALSE(view.button(WexelPDFView::BtnDrawTable).enabled);
}

}  // namespace
