// A user's session on the real main window, driven by Qt's test events: files added through the open
// panel and dropped between rows, destinations and options chosen, a protected file unlocked, and the
// run started; the driver is the fake one, so the jobs it receives are checked field by field.
#include "app_gui/gui_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>

#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "ui_MainWnd.h"

using namespace desktop_test;

namespace {

class ScriptedSession : public GuiWindowTest {
protected:
    void clickRow(int queueRow) { clickCell(queueRow, kNameColumn); }
    std::vector<std::wstring> paths() const {
        std::vector<std::wstring> list;
        for (const auto& file : h->window->m_queue.files) list.push_back(file->filePathName());
        return list;
    }
    QString indexText(int row) { return w().m_filesModel->index(row, kIndexColumn).data().toString(); }
    bool locked(int row) { return w().m_filesModel->index(row, kIndexColumn).data(kLockedRole).toBool(); }
};

TEST_F(ScriptedSession, AddDropChooseUnlockAndConvert) {
    // Four files through the open panel: three queued, the damaged one reported once, afterwards.
    h->dialogs.fileAnswers.push_back({WindowHarness::FixturePath("text_two_pages.pdf"),
                                      WindowHarness::FixturePath("enc_aes256.pdf"),
                                      WindowHarness::FixturePath("three_pages.pdf"),
                                      WindowHarness::FixturePath("garbage.pdf")});
    clickButton(ui().m_btnAdd);
    EXPECT_TRUE(h->alerts.shown.empty());
    settle();
    ASSERT_EQ(w().m_queue.files.size(), 3u);
    EXPECT_EQ((std::vector<QString>{indexText(0), indexText(1), indexText(2)}), (std::vector<QString>{"1", "2", "3"}));
    EXPECT_TRUE(locked(1));
    EXPECT_EQ(w().m_queue.files[1]->pageCount(), 1);
    EXPECT_FALSE(locked(0));
    EXPECT_EQ(w().m_queue.selectedFileInfo()->filePathName(), Fixture("three_pages.pdf"));
    EXPECT_EQ(w().previewState().path, Fixture("three_pages.pdf"));
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/ 3"));
    ASSERT_EQ(h->alerts.shown.size(), 1u);
    EXPECT_EQ(h->alerts.shown[0].messageKey, "DamagedFiles");
    EXPECT_EQ(h->alerts.shown[0].informativeSuffix, L"    " + Fixture("garbage.pdf"));

    // A file and a folder dropped between rows 1 and 2: the file becomes row 2.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(WindowHarness::FixturePath("rotated_page.pdf")),
                  QUrl::fromLocalFile(QStringLiteral(VELMORA_FIXTURES_DIR))});
    const QPoint gap = cellPoint(1, kNameColumn) - QPoint(0, 5);
    QWidget* viewport = ui().m_tableview->viewport();
    QDragEnterEvent enter(gap, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(gap, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent dropEvent(QPointF(gap), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropEvent);
    EXPECT_TRUE(dropEvent.isAccepted());
    settle();
    EXPECT_EQ(paths(), (std::vector<std::wstring>{Fixture("text_two_pages.pdf"), Fixture("rotated_page.pdf"),
                                                  Fixture("enc_aes256.pdf"), Fixture("three_pages.pdf")}));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(indexText(row), QString::number(row + 1));
    EXPECT_EQ(w().m_queue.selectedRow, 1) << "the dropped file is selected and shown";

    // Plain text for every file, then page images for the selected one, at 150 dpi in PNG.
    clickButton(ui().m_btnApplyToAll);
    ASSERT_TRUE(ui().m_btnApplyToAll->isChecked());
    choose(ui().m_btnDestType, QStringLiteral("Plain Text (.txt)"));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(w().m_filesModel->index(row, kStateColumn).data().toString(), QStringLiteral("txt")) << row;
    clickButton(ui().m_btnApplyToAll);
    choose(ui().m_btnDestType, QStringLiteral("Image"));
    EXPECT_EQ(w().m_queue.files[1]->destType(), 8);
    EXPECT_EQ(w().m_queue.files[0]->destType(), 5);
    ASSERT_FALSE(ui().m_btnOutputOption->isHidden());
    clickButton(ui().m_btnOutputOption);
    ASSERT_NE(w().panelSheet(), nullptr);
    ImageOptionView& image = *w().m_imageOptionView;
    choose(image.m_popBtnformat, QStringLiteral("PNG"));
    EXPECT_FALSE(image.qualityRowShown());
    image.m_tfDPIValue->selectAll();
    QTest::keyClicks(image.m_tfDPIValue, "150");
    clickButton(image.m_btnOK);
    EXPECT_EQ(w().panelSheet(), nullptr);

    // OCR in German for the first file only.
    clickRow(0);
    ASSERT_TRUE(ui().m_btnOption->isEnabled());
    clickButton(ui().m_btnOption);
    OCROptionView& ocr = *w().m_ocrOptionView;
    clickButton(ocr.m_btnCheckOCR);
    choose(ocr.m_btnLanguage, QStringLiteral("German"));
    clickButton(ocr.m_btnOK);

    // Unlock the protected file through the overlay.
    clickRow(2);
    WexelInputPasswordView& overlay = *w().m_inputPasswordView;
    ASSERT_FALSE(overlay.isHidden());
    QTest::keyClicks(overlay.m_inputPassword, "user");
    QTest::keyClick(overlay.m_inputPassword, Qt::Key_Return);
    settle();
    EXPECT_TRUE(overlay.isHidden());
    EXPECT_FALSE(locked(2));
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/ 2"));

    // Convert: one job per row, in order.
    clickButton(ui().m_btnConvert);
    // Each result reaches the window through its event loop, which then hands over the next job.
    for (int i = 0; i < 1500 && w().isConverting(); ++i) QTest::qWait(20);
    ASSERT_FALSE(w().isConverting());
    struct Expected {
        std::wstring source;
        int type;
        std::vector<int32_t> pages;
        int imageFormat;
        int dpi;
        bool ocr;
        std::string language;  // checked where the type reads with OCR
        std::string userPassword;
    };
    const Expected expected[] = {
        {Fixture("text_two_pages.pdf"), 5, {1, 2}, 0, -1, true, "deu", ""},
        {Fixture("rotated_page.pdf"), 8, {1}, 1, 150, false, "", ""},
        {Fixture("enc_aes256.pdf"), 5, {1, 2}, 0, -1, false, "eng", "user"},
        {Fixture("three_pages.pdf"), 5, {1, 2, 3}, 0, -1, false, "eng", ""},
    };
    ASSERT_EQ(h->driver.pushed.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const ConvertModule::TargetObj& job = h->driver.pushed[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(job.m_wstrSrcFile, e.source);
        EXPECT_EQ(job.m_fileType, e.type);
        EXPECT_EQ(job.m_vecPages, e.pages);
        EXPECT_EQ(job.m_fileIndex, i + 1);
        EXPECT_EQ(job.m_read.useOCR, e.ocr);
        if (!e.language.empty()) {
            EXPECT_EQ(job.m_read.ocrLanguage, e.language);
        }
        EXPECT_EQ(job.m_strUserPassword, e.userPassword);
        EXPECT_TRUE(job.m_strOwnerPassword.empty());
        if (e.type == 8) {
            EXPECT_EQ(job.m_imageFormat, e.imageFormat);
            EXPECT_EQ(job.m_read.imageDPI, e.dpi);
        }
    }
    EXPECT_EQ(w().m_queue.files[1]->imageQuality, 100) << "the image panel changed only what was set";
}

}  // namespace
