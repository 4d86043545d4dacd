// What the user sees: the window's looks compared with committed references, and the skin's
// colours and sizes checked on the same grabs.
#include "app_gui/gui_window.h"

#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "ui_MainWnd.h"

using namespace desktop_test;

namespace {

// Positions are image pixels; they match widget coordinates only while the grab has a device pixel
// ratio of 1.
int Grey(const QImage& image, QPoint at) { return qGray(image.pixel(at)); }

// The widget states are checked first, then the whole look, then single points. The points are
// needed because the image comparison forgives 24 levels per channel and 0.5 % of the pixels,
// while a sampled grey may be off by 2 only.
TEST_F(GuiWindowTest, EmptyWindow) {
    EXPECT_FALSE(w().m_sidePanelView->isHidden());
    EXPECT_TRUE(w().m_pdfview->isHidden());
    EXPECT_FALSE(ui().m_btnRemove->isEnabled());
    EXPECT_FALSE(ui().m_btnConvert->isEnabled());
    EXPECT_FALSE(ui().m_btnDestType->isEnabled());
    EXPECT_TRUE(ui().m_tfCurrentPage->text().isEmpty());
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/"));
    expectScreen(QStringLiteral("empty_window"));

    const QImage shot = w().grab().toImage();
    // The sample offsets below are relative to the skin view, so its origin is mapped into the
    // window's grab first.
    const QPoint skin = ui().m_skinView->mapTo(&w(), QPoint(0, 0));
    EXPECT_NEAR(Grey(shot, skin + QPoint(300, 50)), 46, 2) << "the dark band";
    EXPECT_NEAR(Grey(shot, skin + QPoint(900, 75)), 250, 2) << "the tool strip";
    EXPECT_NEAR(Grey(shot, skin + QPoint(428, 300)), 252, 2) << "the page";
    // The field was found empty above, so no digit can lie under the sampled point.
    const QRect page = inWindow(ui().m_tfCurrentPage);
    EXPECT_NEAR(Grey(shot, page.topLeft() + QPoint(4, 4)), 46, 2) << "the current-page field";
    QHeaderView* header = ui().m_tableview->horizontalHeader();
    EXPECT_EQ(header->height(), kHeaderHeight);
    // Grabbed on its own, the header has its own origin: y = 33 is the last of its 34 rows, where
    // the separating line is expected.
    const QImage headerShot = header->grab().toImage();
    EXPECT_EQ(headerShot.height(), 34);
    EXPECT_NEAR(Grey(headerShot, QPoint(3, 4)), 250, 2) << "the header's grey";
    EXPECT_LT(Grey(headerShot, QPoint(3, 33)), 235) << "the line under the column";
}

TEST_F(GuiWindowTest, WindowAfterAddingThreeFilesOneLocked) {
    h->addFixtures({"text_two_pages.pdf", "enc_aes256.pdf", "three_pages.pdf", "garbage.pdf"});
    settle();
    ASSERT_EQ(w().m_queue.files.size(), 3u);
    expectScreen(QStringLiteral("three_files"));
}

// The protected file is added last because the last file queued becomes the selected one, and the
// overlay belongs to the selected file.
TEST_F(GuiWindowTest, PasswordOverlay) {
    h->addFixtures({"text_two_pages.pdf", "enc_aes256.pdf"});
    settle();
    WexelInputPasswordView& overlay = *w().m_inputPasswordView;
    ASSERT_FALSE(overlay.isHidden());
    expectScreen(QStringLiteral("password_overlay"));
    const QImage shot = w().grab().toImage();
    // This colour must match exactly; there is no tolerance as in the image comparison.
    EXPECT_EQ(QColor(shot.pixel(inWindow(&overlay).topLeft() + QPoint(6, 6))), QColor(130, 28, 28));
}

TEST_F(GuiWindowTest, ExcelPanel) {
    h->addFixtures({"three_pages.pdf"});
    w().m_queue.files[0]->setDestType(3);
    w().setEnableBtnOption(3);
    w().clickBtnOutputOption();
    ASSERT_NE(w().panelSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w().panelSheet()));
    settle();
    const screen_compare::Result result =
        screen_compare::CompareScreen(w().m_excelOptionView->grab().toImage(), QStringLiteral("excel_panel"), {});
    // EXPECT rather than ASSERT, so that a mismatch still reaches the click that cancels the
    // panel.
    EXPECT_TRUE(result.matched) << result.message;
    w().m_excelOptionView->m_btnCancel->click();
}

TEST(ScreenCompare, ToleranceMasksAndFailureImages) {
    // In update mode CompareScreen saves the image and reports a match without comparing, so the
    // mismatches expected below could not occur.
    if (qEnvironmentVariable("VELMORA_UPDATE_SCREENS") == "1") GTEST_SKIP() << "references are being rewritten";
    TempFolder folder;
    const QString references = QString::fromStdWString(folder / L"refs");
    const QString output = QString::fromStdWString(folder / L"out");
    // 100 x 100 gives 10,000 pixels, so the 0.5 % limit is 50 of them.
    QImage reference(100, 100, QImage::Format_ARGB32);
    reference.fill(qRgb(200, 200, 200));
    QDir().mkpath(references);
    ASSERT_TRUE(reference.save(references + "/plain.png"));

    QImage close = reference;
    // The channels move by 24, 24 and 0. Only a difference above 24 counts, so the fill alone adds
    // no differing pixel.
    close.fill(qRgb(224, 176, 200));  // within 24 in every channel
    // 50 of 10,000 is exactly 0.005, which still passes because the limit is inclusive; the pixel
    // set at (0, 1) further down makes it 51, or 0.0051, and fails.
    for (int x = 0; x < 50; ++x) close.setPixel(x, 0, qRgb(0, 0, 0));  // 0.5 % far off
    EXPECT_TRUE(screen_compare::CompareScreen(close, "plain", {}, references, output).matched);
    close.setPixel(0, 1, qRgb(0, 0, 0));
    const screen_compare::Result over = screen_compare::CompareScreen(close, "plain", {}, references, output);
    EXPECT_FALSE(over.matched);
    EXPECT_NE(over.message.find("plain-actual.png"), std::string::npos) << over.message;
    EXPECT_NE(over.message.find("plain-difference.png"), std::string::npos) << over.message;
    EXPECT_TRUE(QFileInfo(output + "/plain-difference.png").isFile());
    // The mask covers rows 0 and 1, which hold the 51 black pixels; 9,800 pixels remain and none
    // of them differs.
    EXPECT_TRUE(screen_compare::CompareScreen(close, "plain", {QRect(0, 0, 100, 2)}, references, output).matched)
        << "masked rows are not compared";

    // A different size and an absent reference both fail before any pixel is compared, so neither
    // yields a difference image.
    EXPECT_FALSE(screen_compare::CompareScreen(reference.copy(0, 0, 99, 100), "plain", {}, references, output).matched);
    EXPECT_FALSE(screen_compare::CompareScreen(reference, "missing", {}, references, output).matched);
}

}  // namespace
