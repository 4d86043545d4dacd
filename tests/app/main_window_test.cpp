// The shell and the main window run headless over the fakes: start-up, menus, the queue and its
// list, the destination, page-range and output-folder controls, passwords and the option panels.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "DesktopApp/FileSizeText.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "DesktopApp/Window/Sheets.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "DesktopApp/Window/WebLinks.h"
#include "Platform/ResourceDir.h"
#include "ui_MainWnd.h"
#include "window_fakes.h"

using namespace desktop_test;

namespace {

// Gives each test a running application and a window built over fakes, reached through w() for the
// controller and ui() for its widgets. The helpers act through viewport events, so a click or a
// drop takes the same path through the table as a user's. Queue rows are counted from 0, while the
// numbers in indices() start at 1.
class MainWindowTest : public ::testing::Test {
protected:
    // Calling this again replaces the window, the settings and the fakes. The new harness is built
    // before the old one is destroyed, and pointers or references taken from the old one are dead
    // afterwards. Presets fill the settings before the shell launches, which is how a test gets a
    // configured address.
    void start(std::function<void(QSettings&)> presets = nullptr) { h = std::make_unique<WindowHarness>(presets); }
    void SetUp() override {
        VELMORA_SKIP_WIDGETS_UNDER_TSAN();
        start();
    }
    // The harness goes here, while the application object still exists. Resetting an empty pointer
    // does nothing, so this also holds when no harness was made.
    void TearDown() override { h.reset(); }

    MainWndCtrl& w() { return *h->window; }
    Ui::MainWnd& ui() { return *h->window->ui; }
    std::vector<std::wstring> paths() const {
        std::vector<std::wstring> list;
        for (const auto& file : h->window->m_queue.files) list.push_back(file->filePathName());
        return list;
    }
    std::vector<uint32_t> indices() const {
        std::vector<uint32_t> list;
        for (const auto& file : h->window->m_queue.files) list.push_back(file->index);
        return list;
    }
    // Takes a row of the queue and turns it into a row of the view, since sorting can make them
    // differ. The point is in viewport coordinates: the vertical middle of the cell, and x pixels
    // from its left edge, or the middle when x is negative.
    QPoint cellPoint(int queueRow, int column, int x = -1) {
        WexelTableView* table = ui().m_tableview;
        const QRect rect = table->visualRect(w().m_filesArray->index(table->viewRow(queueRow), column));
        return QPoint(x >= 0 ? rect.left() + x : rect.center().x(), rect.center().y());
    }
    void clickCell(int queueRow, int column, int x = -1, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(ui().m_tableview->viewport(), Qt::LeftButton, modifiers, cellPoint(queueRow, column, x));
    }
    // Drops the paths on the list at the given point; answers whether the drop was accepted.
    bool drop(const QList<QUrl>& urls, QPoint at, bool withUrls = true) {
        QMimeData mime;
        // With withUrls off the data carries plain text and no file names, which is a different
        // case from a list of files with no PDF in it.
        if (withUrls) mime.setUrls(urls);
        else mime.setText(QStringLiteral("plain"));
        QWidget* viewport = ui().m_tableview->viewport();
        // The events follow the order of a real drag: enter, move, drop. A refused move ends it,
        // because a platform sends no drop to a target that refuses.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (!move.isAccepted()) return false;
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropEvent);
        return dropEvent.isAccepted();
    }
    static QUrl Url(const std::string& fixture) { return QUrl::fromLocalFile(WindowHarness::FixturePath(fixture)); }

    // Declared before the harness so that it is destroyed after it; Qt widgets need a living
    // application object until they are gone.
    WindowApp app;
    std::unique_ptr<WindowHarness> h;
};

// ---- Shell --------------------------------------------------------------------------------------

TEST_F(MainWindowTest, FirstRunOpensTheTutorialOnlyWhenOneIsSet) {
    // SetUp has already made the first run, with empty settings. That run chose Documents/Velmora
    // under the home folder, created it, and stored it as the output folder in use.
    EXPECT_TRUE(h->opener.addresses.empty()) << "no tutorial address configured";
    EXPECT_EQ(h->settings->value(kOutputDirKey).toString(), h->home + "/Documents/Velmora");
    EXPECT_TRUE(h->settings->value(kIsOutputDirKey).toBool());
    EXPECT_TRUE(QFileInfo(h->home + "/Documents/Velmora").isDir());
    EXPECT_EQ(ui().m_tfOutputFolder->text(), h->home + "/Documents/Velmora");

    // The new harness has fresh settings, so this counts as a first run again, now with an address
    // to open.
    start([](QSettings& s) { s.setValue(kTutorialUrlKey, "https://example.org/tutorial"); });
    ASSERT_EQ(h->opener.addresses.size(), 1u);
    EXPECT_EQ(h->opener.addresses[0], QUrl("https://example.org/tutorial"));
    EXPECT_TRUE(h->settings->value(kAutoUpdateKey).toBool());

    // The next start with the same settings is not a first run.
    WindowServices again = h->services;
    FakeOpener opener;
    // A separate opener is needed because the harness's own already holds the address from the
    // first launch. The settings are still the shared ones, and they are what marks the second
    // launch as a later run.
    again.opener = &opener;
    // The first shell is destroyed before the second is made over the same services, so that two
    // never run side by side. The harness keeps the settings alive.
    h->shell.reset();
    PapyrantAppDelegate second(again);
    second.applicationDidFinishLaunching();
    EXPECT_TRUE(opener.addresses.empty());
}

TEST_F(MainWindowTest, DriverStartsWithTheResourceFolder) {
    ConvertModule* module = w().convertModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->m_wstrResourcePath, nsPlatform::GetResourceDir());
    // The trailing slash is part of the contract: file names are appended to this folder directly,
    // as the help menu test does with the user guide.
    EXPECT_EQ(module->m_wstrResourcePath.back(), L'/');
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Velmora"));
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    EXPECT_TRUE(w().testAttribute(Qt::WA_QuitOnClose)) << "closing the main window quits";
}

TEST_F(MainWindowTest, ClosingDuringARunStopsTheWorkerFirst) {
    h->addFixtures({"three_pages.pdf"});
    w().close();
    EXPECT_EQ(h->driver.stopCalls, 0) << "no run: quitting is immediate";
    // The first window has been closed, so the case with a run needs a new one. Its fake driver
    // starts with a stop count of 0.
    start();
    h->addFixtures({"three_pages.pdf"});
    // The parked script keeps the run alive until the gate opens or a stop arrives. The stop is
    // what frees it here; stopWorker joins the thread, and a script that waited for the gate alone
    // would never let it return.
    h->driver.script = [](FakeDriver& driver, const ConvertModule::TargetObj&) { driver.park(); };
    w().clickConvert();
    ASSERT_TRUE(w().isConverting());
    w().close();
    // The fake counts the first stopWorker call and returns early from later ones, so 1 means that
    // closing reached the driver, however often it was asked.
    EXPECT_EQ(h->driver.stopCalls, 1);
}

// The three flags move together through four situations: an empty queue gives true, false, false;
// a queued file turns the second on; a run leaves just the third on; and an open modal sheet turns
// all three off. Each situation must also be left again, so the idle values are checked after the
// run and after the sheet.
TEST_F(MainWindowTest, MenusFollowTheQueueTheRunAndModalDialogs) {
    PapyrantAppDelegate& shell = *h->shell;
    EXPECT_EQ(shell.menuEnabling(), (MenuEnabling{true, false, false}));
    h->addFixtures({"three_pages.pdf"});
    EXPECT_EQ(shell.menuEnabling(), (MenuEnabling{true, true, false}));

    // The job waits at the gate, which holds the run open while the test reads the menus. Posting
    // success straight away could end the run before the check.
    h->driver.script = [](FakeDriver& driver, const ConvertModule::TargetObj& job) {
        driver.park();
        driver.post(0, job.m_fileIndex);
    };
    w().clickConvert();
    ASSERT_TRUE(w().isConverting());
    EXPECT_EQ(shell.menuEnabling(), (MenuEnabling{false, false, true}));
    h->driver.openGate();
    ASSERT_TRUE(h->driver.waitForFinishedJobs(1));
    // A finished script means that the worker has posted its result, not that the window has
    // handled it. The loop lets events run in steps of 20 ms, 50 at most, so it gives up after
    // about a second.
    for (int i = 0; i < 50 && w().isConverting(); ++i) QTest::qWait(20);
    ASSERT_FALSE(w().isConverting());
    EXPECT_EQ(shell.menuEnabling(), (MenuEnabling{true, true, false}));

    QDialog sheet(&w());
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.menuEnabling(), (MenuEnabling{false, false, false}));
    sheet.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.menuEnabling(), (MenuEnabling{true, true, false}));
}

TEST_F(MainWindowTest, HelpMenuItems) {
    PapyrantAppDelegate& shell = *h->shell;
    shell.m_menuItemUserGuide->trigger();
    ASSERT_EQ(h->opener.paths.size(), 1u);
    const QString guide = QString::fromStdWString(nsPlatform::GetResourceDir()) + "Velmora Help.pdf";
    // The guide's path is the resource folder plus the file name. The next check makes sure that
    // the file is really there, since the opener is a fake and would record a wrong path as well.
    EXPECT_EQ(h->opener.paths[0], guide);
    EXPECT_TRUE(QFileInfo(guide).isFile());

    shell.m_menuItemAbout->trigger();
    ASSERT_NE(shell.aboutWindow(), nullptr);
    EXPECT_EQ(shell.aboutWindow()->productName()->text(), QStringLiteral("Velmora"));
    EXPECT_EQ(shell.aboutWindow()->version()->text(), QStringLiteral("Version 1.0.0"));
    EXPECT_FALSE(shell.aboutWindow()->imageView()->pixmap().isNull());
    shell.aboutWindow()->close();

    w().clickHelp();
    EXPECT_TRUE(w().m_wndHelp->isVisible());
    static_cast<HelpSheet*>(w().m_wndHelp)->m_btnHelpOK->click();
    EXPECT_FALSE(w().m_wndHelp->isVisible());
    shell.m_menuItemFAQ->trigger();
    EXPECT_TRUE(w().m_faqWindow->isVisible());
    EXPECT_TRUE(w().m_lbShowOnce->isHidden());
    static_cast<FaqSheet*>(w().m_faqWindow)->m_btnCloseFAQ->click();
    EXPECT_FALSE(w().m_faqWindow->isVisible());

    // Items whose address is not set are hidden; the rate item always.
    EXPECT_FALSE(shell.m_menuItemSupport->isVisible());
    EXPECT_FALSE(shell.m_menuProductPage->isVisible());
    EXPECT_FALSE(shell.m_menuRate->isVisible());
    // The item can be triggered with no feed set. It must then neither open an address nor start a
    // request.
    shell.m_menuItemUpdate->trigger();
    EXPECT_TRUE(h->opener.addresses.empty());
    EXPECT_FALSE(shell.updateChecker().requestMade()) << "no feed configured";
}

TEST_F(MainWindowTest, LearnMoreLinksOpenTheirAddressesAndHideWithoutOne) {
    // Every address but the table tutorial's is set.
    const std::pair<const char*, const char*> set[] = {
        {kFaqUrlKey, "https://example.org/faq"},           {kAccuracyFaqUrlKey, "https://example.org/accuracy"},
        {kScannedFaqUrlKey, "https://example.org/scanned"}, {kFontFaqUrlKey, "https://example.org/font"},
        {kEncodingFaqUrlKey, "https://example.org/encoding"}, {kEditDocFaqUrlKey, "https://example.org/word"},
        {kImageAreasUrlKey, "https://example.org/image-areas"}, {kVideoTutorialUrlKey, "https://example.org/video"},
        {kTableTutorialUrlKey, "file:///etc/passwd"}};
    start([&set](QSettings& settings) {
        for (const auto& [key, address] : set) settings.setValue(QLatin1String(key), QLatin1String(address));
    });
    auto* faq = static_cast<FaqSheet*>(w().m_faqWindow);
    auto* help = static_cast<HelpSheet*>(w().m_wndHelp);
    // The last label expects no address although its key has a value. A file: address is not
    // accepted for these links, so the label is hidden just as if nothing had been stored.
    const std::pair<QLabel*, const char*> labels[] = {
        {faq->m_lbLearnMore, "https://example.org/faq"},
        {faq->m_lbLearnMoreAccurate, "https://example.org/accuracy"},
        {faq->m_lbLearnMoreScanedDoc, "https://example.org/scanned"},
        {faq->m_lbLearnMoreFont, "https://example.org/font"},
        {faq->m_lbLearnMoreEncoding, "https://example.org/encoding"},
        {faq->m_lbLearnMoreEditDoc, "https://example.org/word"},
        {help->m_urlLabelImage, "https://example.org/image-areas"},
        {help->m_urlLabelVideo, "https://example.org/video"},
        {help->m_urlLabelTable, nullptr}};
    for (const auto& [label, address] : labels) {
        SCOPED_TRACE(label->text().toStdString());
        // The recorded addresses are cleared for each label, so the count of 1 below belongs to
        // this label alone.
        h->opener.addresses.clear();
        EXPECT_EQ(label->isHidden(), address == nullptr);
        if (address == nullptr) continue;
        EXPECT_FALSE(label->openExternalLinks()) << "the window opens it, through the platform";
        // Sending the signal stands in for a click on the link. The label does not open anything
        // itself, so the address has to arrive at the fake opener through the window.
        emit label->linkActivated(QString::fromLatin1(address));
        ASSERT_EQ(h->opener.addresses.size(), 1u);
        EXPECT_EQ(h->opener.addresses[0], QUrl(QString::fromLatin1(address)));
    }

    // With no address at all, every label is hidden.
    start();
    // start() has destroyed the previous window, and both pointers with it, so they are fetched
    // again from the new one.
    faq = static_cast<FaqSheet*>(w().m_faqWindow);
    help = static_cast<HelpSheet*>(w().m_wndHelp);
    for (QLabel* label : {faq->m_lbLearnMore, faq->m_lbLearnMoreAccurate, faq->m_lbLearnMoreScanedDoc,
                          faq->m_lbLearnMoreFont, faq->m_lbLearnMoreEncoding, faq->m_lbLearnMoreEditDoc,
                          help->m_urlLabelImage, help->m_urlLabelTable, help->m_urlLabelVideo})
        EXPECT_TRUE(label->isHidden());
}

// ---- Queue --------------------------------------------------------------------------------------

TEST_F(MainWindowTest, OpenPanelStartsAtTheStoredFolderAndCancelChangesNothing) {
    w().clickAdd();  // cancelled: no answer queued
    ASSERT_EQ(h->dialogs.fileStarts.size(), 1u);
    EXPECT_EQ(h->dialogs.fileStarts[0], h->home) << "no stored folder";
    EXPECT_FALSE(h->settings->contains(kOpenDirectoryKey));
    // Cancelling is tried in two forms: above with no answer queued, here with an empty list of
    // files. Neither may add a file or store a folder.
    h->dialogs.fileAnswers.push_back({});
    w().clickAdd();
    EXPECT_TRUE(w().m_queue.files.empty());
    EXPECT_FALSE(h->settings->contains(kOpenDirectoryKey));

    // The same file twice gives two records, numbered 1 and 2; the queue does not drop duplicates.
    h->addFixtures({"three_pages.pdf", "three_pages.pdf"});
    EXPECT_EQ(indices(), (std::vector<uint32_t>{1, 2}));
    const QString fixtures = QFileInfo(WindowHarness::FixturePath("three_pages.pdf")).absolutePath();
    EXPECT_EQ(h->settings->value(kOpenDirectoryKey).toString(), fixtures);
    w().clickAdd();
    EXPECT_EQ(h->dialogs.fileStarts.back(), fixtures);
    // The stored value names a file that exists but is not a folder. The panel must fall back to
    // the home folder, so existence alone is not enough.
    h->settings->setValue(kOpenDirectoryKey, WindowHarness::FixturePath("three_pages.pdf"));
    w().clickAdd();
    EXPECT_EQ(h->dialogs.fileStarts.back(), h->home) << "a stored path that is not a folder";
}

TEST_F(MainWindowTest, ProbingShowsCountsLocksAndOneDamagedAlertAfterTheAddition) {
    // Two of the five files are damaged and one is encrypted. The addition itself shows no alert;
    // once the pending events have run there must be one alert naming both damaged files, not one
    // for each.
    h->addFixtures({"garbage.pdf", "text_two_pages.pdf", "truncated.pdf", "enc_rc4_128.pdf", "three_pages.pdf"});
    EXPECT_TRUE(h->alerts.shown.empty()) << "never inside the addition";
    WindowHarness::settle();
    ASSERT_EQ(h->alerts.shown.size(), 1u);
    EXPECT_EQ(h->alerts.shown[0].messageKey, "DamagedFiles");
    EXPECT_EQ(h->alerts.shown[0].informativeSuffix,
              L"    " + Fixture("garbage.pdf") + L"\r\n    " + Fixture("truncated.pdf"));
    // The damaged files at positions 0 and 2 are gone, which leaves text_two_pages, enc_rc4_128
    // and three_pages. The encrypted file is therefore row 1, and the last file has moved from
    // position 4 to row 2.
    ASSERT_EQ(w().m_queue.files.size(), 3u);
    EXPECT_TRUE(w().m_queue.files[1]->encrypted);
    EXPECT_EQ(w().m_queue.files[1]->pageCount(), 1);
    EXPECT_TRUE(w().m_filesModel->index(1, kIndexColumn).data(kLockedRole).toBool());
    EXPECT_FALSE(w().m_filesModel->index(0, kIndexColumn).data(kLockedRole).toBool());
    // The last queued file is selected and shown.
    EXPECT_EQ(w().m_queue.selectedRow, 2);
    EXPECT_EQ(w().previewState().path, Fixture("three_pages.pdf"));
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/ 3"));

    // A later addition moves the selection along with the preview.
    ui().m_tableview->selectRow(0);
    EXPECT_EQ(w().previewState().path, Fixture("text_two_pages.pdf"));
    h->addFixtures({"rotated_page.pdf"});
    EXPECT_EQ(w().m_queue.selectedRow, 3);
    EXPECT_EQ(w().m_queue.selectedFileInfo()->filePathName(), Fixture("rotated_page.pdf"));
    EXPECT_EQ(w().previewState().path, Fixture("rotated_page.pdf"));
}

TEST_F(MainWindowTest, DropsGoBetweenRowsAndOnlyPdfFilesCount) {
    h->addFixtures({"three_pages.pdf", "text_two_pages.pdf", "three_pages.pdf"});
    // Between rows 2 and 3: the upper part of row 3.
    const QPoint gap = cellPoint(2, kNameColumn) - QPoint(0, 5);
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString(VELMORA_FIXTURES_DIR));
    // The folder in the middle of the list is skipped and does not spoil the drop. The three PDF
    // files go in at position 2 in the order given, so the old third file becomes the sixth and is
    // renumbered from 3 to 6.
    ASSERT_TRUE(drop({Url("rotated_page.pdf"), folder, Url("enc_aes256.pdf"), Url("images.pdf")}, gap));
    EXPECT_EQ(paths(), (std::vector<std::wstring>{Fixture("three_pages.pdf"), Fixture("text_two_pages.pdf"),
                                                  Fixture("rotated_page.pdf"), Fixture("enc_aes256.pdf"),
                                                  Fixture("images.pdf"), Fixture("three_pages.pdf")}));
    EXPECT_EQ(indices(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    // Here no PDF file is among the dropped names, so the drop is refused as a whole, unlike the
    // mixed list above.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(QString::fromStdString(VELMORA_FIXTURES_DIR) + "/README.md")}, gap));
    EXPECT_TRUE(drop({}, gap, false)) << "no file names: accepted, nothing changes";
    EXPECT_EQ(w().m_queue.files.size(), 6u);

    TempFolder folderCopy;
    // The extension is compared without regard to case. The upper-case name is made by copying a
    // fixture into a temporary folder.
    const std::wstring upper = folderCopy / L"REPORT.PDF";
    ASSERT_TRUE(QFile::copy(WindowHarness::FixturePath("three_pages.pdf"), QString::fromStdWString(upper)));
    EXPECT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdWString(upper))}, gap));
    EXPECT_EQ(w().m_queue.files.size(), 7u);

    h->driver.script = [](FakeDriver& driver, const ConvertModule::TargetObj& job) {
        driver.park();
        driver.post(0, job.m_fileIndex);
    };
    w().clickConvert();
    ASSERT_TRUE(w().isConverting());
    EXPECT_FALSE(drop({Url("three_pages.pdf")}, gap)) << "refused during a run";
    // Calling addFiles directly goes round the drop handling, which shows that the addition itself
    // also refuses during a run.
    w().addFiles({Fixture("three_pages.pdf")}, 0);
    EXPECT_EQ(w().m_queue.files.size(), 7u);
    h->driver.openGate();
}

TEST_F(MainWindowTest, SortingBySizeOrdersTheQueueAsShownAndKeepsNumbers) {
    h->addFixtures({"images.pdf", "three_pages.pdf", "garbage.pdf"});
    // The damaged file leaves the queue here, so two rows remain to be sorted. Sorting before this
    // point would still include it.
    WindowHarness::settle();
    const std::wstring selected = w().m_queue.selectedFileInfo()->filePathName();
    const auto sizeAt = [&](int row) { return w().m_filesArray->index(row, kSizeColumn).data().toString().toStdWString(); };
    // Looks a record up by its path, since its row changes with each sort. The number is read
    // before sorting and must be the same after both clicks.
    const auto numberOf = [&](const std::wstring& path) { return w().m_queue.findFileInfoByName(path)->index; };
    const uint32_t images = numberOf(Fixture("images.pdf")), three = numberOf(Fixture("three_pages.pdf"));
    for (int click = 0; click < 2; ++click) {
        // The header's signal is sent directly in place of a mouse click. The first round asks for
        // ascending order and the second for descending; equal sizes satisfy both.
        ui().m_tableview->horizontalHeader()->sectionClicked(kSizeColumn);
        // The rows shown follow the size order, ascending then descending, and the queue is in that order.
        const int order = StringFileSizeSort(sizeAt(0), sizeAt(1));
        EXPECT_TRUE(click == 0 ? order <= 0 : order >= 0) << click;
        for (int row = 0; row < 2; ++row) {
            // View row and queue row are equal after sorting because the queue itself was
            // reordered. If the view alone were sorted, files would be converted in a different
            // order from the one on the screen.
            EXPECT_EQ(ui().m_tableview->queueRow(row), row);
            EXPECT_EQ(sizeAt(row), w().m_queue.files[row]->fileSize);
        }
        EXPECT_EQ(numberOf(Fixture("images.pdf")), images) << "sorting renumbers nothing";
        EXPECT_EQ(numberOf(Fixture("three_pages.pdf")), three);
        EXPECT_EQ(w().m_queue.selectedFileInfo()->filePathName(), selected) << "the selection stays on its file";
        EXPECT_EQ(w().selectedFiles().at(0)->filePathName(), selected);
    }
}

TEST_F(MainWindowTest, RemoveRenumbersAndClearReturnsToTheEmptyLook) {
    h->addFixtures({"three_pages.pdf", "text_two_pages.pdf", "rotated_page.pdf"});
    ui().m_tableview->selectRow(1);
    // Removing the middle row closes the gap in the numbers, so the former 3 becomes 2. Some file
    // must stay selected, and the preview must show that same file and not the removed one.
    w().clickRemove();
    EXPECT_EQ(paths(), (std::vector<std::wstring>{Fixture("three_pages.pdf"), Fixture("rotated_page.pdf")}));
    EXPECT_EQ(indices(), (std::vector<uint32_t>{1, 2}));
    ASSERT_NE(w().m_queue.selectedFileInfo(), nullptr);
    EXPECT_EQ(w().previewState().path, w().m_queue.selectedFileInfo()->filePathName());
    EXPECT_EQ(w().focusWidget(), ui().m_tableview);

    // Row 1 is chosen first so that the return to row 0 after clearing can be seen; from row 0 the
    // later check would hold without a reset.
    ui().m_mtxConvertPages->selectRow(1);
    w().clickClear();
    EXPECT_TRUE(w().m_queue.files.empty());
    EXPECT_FALSE(w().m_sidePanelView->isHidden());
    EXPECT_TRUE(w().m_pdfview->isHidden());
    EXPECT_TRUE(w().m_inputPasswordView->isHidden());
    EXPECT_FALSE(ui().m_btnRemove->isEnabled());
    EXPECT_FALSE(ui().m_btnConvert->isEnabled());
    EXPECT_FALSE(ui().m_tableview->isEnabled());
    EXPECT_TRUE(ui().m_tfConvertPages->text().isEmpty());
    EXPECT_EQ(ui().m_mtxConvertPages->selectedRow(), 0);
    EXPECT_TRUE(ui().m_tfCurrentPage->text().isEmpty());
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/"));
    EXPECT_TRUE(w().previewState().path.empty());
}

TEST_F(MainWindowTest, ConvertedStateOpensTheDocumentOrTheImageFolder) {
    h->addFixtures({"three_pages.pdf", "text_two_pages.pdf"});
    // The states are set by hand, so no conversion has to run. The model is not told of such
    // direct changes, hence the reload before the clicks.
    PDFFileInfo& doc = *w().m_queue.files[0];
    PDFFileInfo& images = *w().m_queue.files[1];
    doc.setDestFilePathName(L"/out/three_pages.docx");
    doc.setStateIndex(6);
    // The type has to be set before the state, because a change of type moves the state back to 2.
    // For an image conversion the destination path is a folder, and that folder is what gets
    // opened.
    images.setDestType(8);
    images.setDestFilePathName(L"/elsewhere/text_two_pages");
    images.setStateIndex(6);
    w().m_filesModel->reload();
    clickCell(0, kStateColumn);
    clickCell(1, kStateColumn);
    EXPECT_EQ(h->opener.paths, (std::vector<QString>{"/out/three_pages.docx", "/elsewhere/text_two_pages"}));
    images.setStateIndex(7);
    clickCell(1, kStateColumn);
    EXPECT_EQ(h->opener.paths.size(), 2u) << "only converted files open";

    // While the range is invalid the range alert comes instead.
    ui().m_tableview->selectRow(0);
    // The file has three pages, so page 9 makes the range invalid. The state cell still says
    // converted, and the click must nevertheless open nothing.
    QTest::keyClicks(ui().m_tfConvertPages, "9");
    clickCell(0, kStateColumn);
    EXPECT_EQ(h->opener.paths.size(), 2u);
    ASSERT_FALSE(h->alerts.shown.empty());
    EXPECT_EQ(h->alerts.shown.back().messageKey, "tipInvalidPageRange");
    // Answer 0 is the OK button, which puts the range back to all pages. With the range valid
    // again, the converted cell behaves normally for the cursor checks.
    h->alerts.closers.back()(0);

    // The pointing hand shows over converted state cells only.
    QTest::mouseMove(ui().m_tableview->viewport(), cellPoint(0, kStateColumn));
    EXPECT_EQ(ui().m_tableview->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(ui().m_tableview->viewport(), cellPoint(0, kNameColumn));
    EXPECT_EQ(ui().m_tableview->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// ---- Destination, range, output folder ------------------------------------------------------------

TEST_F(MainWindowTest, DestinationGoesToTheSelectedOrEveryFile) {
    h->addFixtures({"three_pages.pdf", "text_two_pages.pdf", "rotated_page.pdf"});
    ui().m_tableview->selectRow(1);
    ui().m_btnDestType->setCurrentText("Plain Text (.txt)");
    // Qt sends activated for a choice made by the user, not for setCurrentText, so the test sends
    // it itself. Without it the new type would reach no file.
    ui().m_btnDestType->activated(ui().m_btnDestType->currentIndex());
    EXPECT_EQ(w().m_queue.files[0]->destType(), 1);
    EXPECT_EQ(w().m_queue.files[1]->destType(), 5);
    EXPECT_EQ(w().m_filesModel->index(1, kStateColumn).data().toString(), QStringLiteral("txt"));

    ui().m_btnApplyToAll->setChecked(true);
    ui().m_btnDestType->setCurrentText("EPUB(.epub)");
    ui().m_btnDestType->activated(ui().m_btnDestType->currentIndex());
    for (const auto& file : w().m_queue.files) EXPECT_EQ(file->destType(), 6);
    // The two buttons depend on the type in opposite ways here: EPUB has format options but no OCR
    // panel, and PowerPoint below has an OCR panel but no format options.
    EXPECT_FALSE(ui().m_btnOption->isEnabled());
    EXPECT_FALSE(ui().m_btnOutputOption->isHidden());

    ui().m_btnDestType->setCurrentText("PowerPoint Presentation (.pptx)");
    ui().m_btnDestType->activated(ui().m_btnDestType->currentIndex());
    EXPECT_TRUE(ui().m_btnOption->isEnabled());
    EXPECT_TRUE(ui().m_btnOutputOption->isHidden());

    // Types 1 to 13 are shown in the list and read back through getFileType. Type 7 has no entry
    // there, so the list shows no choice, index -1, instead of keeping the previous one.
    for (int type = 1; type <= 13; ++type) {
        w().setFileDestType(type);
        if (type == 7) {
            EXPECT_EQ(ui().m_btnDestType->currentIndex(), -1);
        }
        else EXPECT_EQ(getFileType(ui().m_btnDestType->currentText()), type);
    }
    ui().m_btnDestType->setCurrentIndex(3);
    w().setFileDestType(14);
    EXPECT_EQ(ui().m_btnDestType->currentIndex(), 3) << "outside 1-13 nothing changes";

    // Two rows: the format button is hidden and the range controls off.
    w().m_queue.files[0]->setDestType(3);
    ui().m_tableview->selectRow(0);
    EXPECT_TRUE(ui().m_mtxConvertPages->isEnabled());
    // A shift click extends the selection from row 0 to row 1. Type 3 has format options of its
    // own, so it is the count of two that hides the button below.
    QTest::mouseClick(ui().m_tableview->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(1, kNameColumn));
    EXPECT_EQ(w().selectedCount(), 2);
    w().setEnableBtnOption(3);
    EXPECT_TRUE(ui().m_btnOutputOption->isHidden());
    EXPECT_FALSE(ui().m_mtxConvertPages->isEnabled());
    EXPECT_FALSE(ui().m_tfConvertPages->isEnabled());
    ui().m_tableview->selectRow(0);
    EXPECT_TRUE(ui().m_mtxConvertPages->isEnabled());

    // Spreadsheets rebuilt from text positions have grids that cannot be edited.
    w().m_queue.files[0]->excelOption.m_detectMethod = 2;
    w().setEnableBtnOption(3);
    EXPECT_FALSE(w().previewState().canModifyTableGrid);
    // The detect method stays 2 and just the type changes. Grids can be edited again, so the
    // restriction needs both a spreadsheet destination and that method.
    w().m_queue.files[0]->setDestType(1);
    w().setEnableBtnOption(1);
    EXPECT_TRUE(w().previewState().canModifyTableGrid);
}

TEST_F(MainWindowTest, InvalidRangeMarksAsksAndGuardsTheSelection) {
    h->addFixtures({"text_two_pages.pdf", "three_pages.pdf"});
    ui().m_tfConvertPages->setFocus();
    // The last file added is selected, so this edits three_pages.pdf. A range that runs backwards
    // is stored as typed and marked invalid, not corrected, and typing moves the choice from all
    // pages to row 1.
    QTest::keyClicks(ui().m_tfConvertPages, "3-1");
    PDFFileInfo& file = *w().m_queue.selectedFileInfo();
    EXPECT_EQ(file.convertRealPages(), L"3-1");
    EXPECT_EQ(ui().m_mtxConvertPages->selectedRow(), 1);
    EXPECT_FALSE(ui().m_tfPageRangeValid->isHidden());

    QTest::keyClick(ui().m_tfConvertPages, Qt::Key_Return);
    EXPECT_TRUE(h->alerts.shown.empty()) << "never inside the end of editing";
    WindowHarness::settle();
    ASSERT_EQ(h->alerts.shown.size(), 1u);
    EXPECT_EQ(h->alerts.shown[0].messageKey, "tipInvalidPageRange");
    EXPECT_EQ(h->alerts.shown[0].informativeKey, "tipAllPagesOrReinput");
    EXPECT_EQ(h->alerts.shown[0].buttonKeys, (std::vector<std::string>{"OK", "Cancel"}));
    // The number is the position in buttonKeys: 0 is OK, 1 is Cancel. Cancel gives the focus back
    // to the field, and that must not count as another end of editing, or the alert would return
    // without end.
    h->alerts.closers[0](1);  // Cancel: back into the field, no second alert
    WindowHarness::settle();
    EXPECT_EQ(h->alerts.shown.size(), 1u);
    EXPECT_EQ(file.convertRealPages(), L"3-1");

    // Another row is refused while the marker shows.
    clickCell(0, kNameColumn);
    // The record is compared by address: the selection must still be on the file with the invalid
    // range, although the click went to the other row.
    EXPECT_EQ(w().m_queue.selectedFileInfo(), &file);
    ASSERT_EQ(h->alerts.shown.size(), 2u);
    EXPECT_EQ(h->alerts.shown[1].messageKey, "tipInvalidPageRange");
    h->alerts.closers[1](0);  // OK: all pages
    EXPECT_EQ(file.convertRealPages(), L"All");
    EXPECT_TRUE(ui().m_tfConvertPages->text().isEmpty());
    EXPECT_EQ(ui().m_mtxConvertPages->selectedRow(), 0);
    EXPECT_TRUE(ui().m_tfPageRangeValid->isHidden());

    // Page 9 does not exist in a file of three pages. Deleting the digit leaves an empty field,
    // which clears the marker without an alert.
    QTest::keyClicks(ui().m_tfConvertPages, "9");
    EXPECT_FALSE(ui().m_tfPageRangeValid->isHidden());
    QTest::keyClick(ui().m_tfConvertPages, Qt::Key_Backspace);
    EXPECT_TRUE(ui().m_tfPageRangeValid->isHidden()) << "an empty range is valid";
}

TEST_F(MainWindowTest, BrowseAndOpenTheOutputFolder) {
    TempFolder chosen;
    const QString good = QString::fromStdWString(chosen.path());
    const QString before = ui().m_tfOutputFolder->text();
    // The folder named here does not exist, so it cannot be written to. The old path stays in the
    // field, and the alert comes after the current event, not inside the click.
    h->dialogs.folderAnswers.push_back(good + "/gone");  // no longer there: not writable
    w().clickBrowse();
    EXPECT_EQ(ui().m_tfOutputFolder->text(), before);
    WindowHarness::settle();
    ASSERT_EQ(h->alerts.shown.size(), 1u);
    EXPECT_EQ(h->alerts.shown[0].messageKey, "csNotice");
    EXPECT_EQ(h->alerts.shown[0].informativeKey, "tipCannotWrite");
    // The answer has to be queued before the alert is closed, because closing it opens the folder
    // panel again and the panel takes its answer from this queue.
    h->dialogs.folderAnswers.push_back(good);
    h->alerts.closers[0](0);
    WindowHarness::settle();
    EXPECT_EQ(h->dialogs.folderStarts.size(), 2u) << "the panel again";
    EXPECT_EQ(ui().m_tfOutputFolder->text(), good);
    EXPECT_EQ(h->settings->value(kOutputDirKey).toString(), good);
    EXPECT_TRUE(h->settings->value(kIsOutputDirKey).toBool());
    EXPECT_EQ(ui().m_btnOutputFolder->currentIndex(), 1) << "the output mode stays";

    // Entry 0 puts results beside the sources and entry 1 uses the chosen folder. The signal is
    // sent by hand, as for the destination list.
    ui().m_btnOutputFolder->setCurrentIndex(0);
    ui().m_btnOutputFolder->activated(0);
    EXPECT_FALSE(w().m_bCustomizedOutputPath);
    EXPECT_FALSE(h->settings->value(kIsOutputDirKey).toBool());

    // The mode is now beside the sources, yet the button still opens the chosen folder, whose path
    // is kept when the mode changes.
    w().clickOpen();
    EXPECT_EQ(h->opener.paths, (std::vector<QString>{good}));
    // Once the path no longer exists, the button reports an error. The path is set directly
    // because browsing would refuse it.
    w().m_outputFolderPath = good + "/gone";
    w().clickOpen();
    EXPECT_EQ(h->windowDialogs.errors, (std::vector<std::string>{"Error/Folder Not Exist/OK"}));
}

TEST_F(MainWindowTest, BesideTheSourcesTheRunNamesDestinationsThere) {
    // The source is copied into a folder of its own because the result is written next to it: the
    // fake driver leaves a file at the destination, which must not land among the fixtures.
    TempFolder folder;
    const std::wstring source = folder / L"report.pdf";
    ASSERT_TRUE(QFile::copy(WindowHarness::FixturePath("three_pages.pdf"), QString::fromStdWString(source)));
    w().addFiles({source}, -1);
    ui().m_btnOutputFolder->setCurrentIndex(0);
    ui().m_btnOutputFolder->activated(0);
    w().clickConvert();
    ASSERT_TRUE(h->driver.waitForFinishedJobs(1));
    for (int i = 0; i < 50 && w().isConverting(); ++i) QTest::qWait(20);
    // The recorded jobs are read after the worker has finished, since its thread and this one
    // share the list. The name changes from report.pdf to report.docx, and the folder stays that
    // of the source.
    ASSERT_EQ(h->driver.pushed.size(), 1u);
    EXPECT_EQ(h->driver.pushed[0].m_wstrDestFile, folder / L"report.docx");
}

// ---- Passwords ------------------------------------------------------------------------------------

TEST_F(MainWindowTest, OverlayUnlocksWithTheUserOrOwnerPassword) {
    // The encrypted file is added last and so becomes the selected one, which brings up the
    // overlay in place of the page view, with the same position and size.
    h->addFixtures({"three_pages.pdf", "enc_aes256.pdf"});
    WexelInputPasswordView& overlay = *w().m_inputPasswordView;
    ASSERT_FALSE(overlay.isHidden());
    EXPECT_TRUE(w().m_pdfview->isHidden());
    EXPECT_TRUE(overlay.m_inputPassword->text().isEmpty());
    EXPECT_EQ(overlay.m_inputPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(overlay.grab().toImage().pixel(5, 5), kPasswordOverlayColor.rgb());
    EXPECT_EQ(overlay.geometry(), w().m_pdfview->geometry());

    // The error line is made visible first, so that the check shows it being hidden. An empty
    // field is not treated as a wrong password here.
    overlay.m_labelLine4->show();
    overlay.tryPassword();  // Return with an empty field
    EXPECT_TRUE(overlay.m_labelLine4->isHidden());

    overlay.m_inputPassword->setText("wrong");
    overlay.tryPassword();
    EXPECT_FALSE(overlay.m_labelLine4->isHidden());
    EXPECT_FALSE(overlay.isHidden());

    // The right password stores itself in the record, hides the overlay and brings the real page
    // count, so the page fields change to 1 of 2 and the lock leaves the list.
    overlay.m_inputPassword->setText("user");
    overlay.tryPassword();
    EXPECT_TRUE(overlay.isHidden());
    EXPECT_FALSE(w().m_pdfview->isHidden());
    PDFFileInfo& file = *w().m_queue.files[1];
    EXPECT_EQ(file.userPassword, "user");
    EXPECT_EQ(file.pageCount(), 2);
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/ 2"));
    EXPECT_EQ(ui().m_tfCurrentPage->text(), QStringLiteral("1"));
    EXPECT_FALSE(w().m_filesModel->index(1, kIndexColumn).data(kLockedRole).toBool());

    h->addFixtures({"enc_aes256.pdf"});
    ASSERT_FALSE(overlay.isHidden());
    EXPECT_TRUE(overlay.m_inputPassword->text().isEmpty()) << "cleared whenever it is shown";
    overlay.m_inputPassword->setText("owner");
    overlay.tryPassword();
    // The owner password is kept in the userPassword field as well; the record does not remember
    // which of the two kinds was typed.
    EXPECT_EQ(w().m_queue.files[2]->userPassword, "owner") << "the engine accepts either on the first try";
}

TEST_F(MainWindowTest, LockClickOpensTheSheetForThatRecord) {
    h->addFixtures({"enc_aes256.pdf", "three_pages.pdf"});
    EXPECT_EQ(w().m_queue.selectedRow, 1);
    // The click lands 5 pixels from the left edge of the first column, where a locked row reacts.
    // This row is not locked, so the sheet must stay closed.
    clickCell(1, kIndexColumn, 5);  // an unlocked row: only selected
    EXPECT_FALSE(w().m_wndInputPassword->isVisible());
    clickCell(0, kIndexColumn, 5);
    EXPECT_EQ(w().m_queue.selectedRow, 0);
    ASSERT_TRUE(w().m_wndInputPassword->isVisible());
    // Unlike the overlay, the sheet answers an empty password with its error line. It stays open
    // after an empty or a wrong entry, and Cancel leaves the file locked.
    w().clickInputPasswordOK();
    EXPECT_FALSE(w().m_tfInvalid->isHidden()) << "an empty password";
    w().m_tfInput->setText("wrong");
    w().clickInputPasswordOK();
    EXPECT_FALSE(w().m_tfInvalid->isHidden());
    EXPECT_TRUE(w().m_wndInputPassword->isVisible());
    w().clickInputPasswordCancel();
    EXPECT_FALSE(w().m_wndInputPassword->isVisible());
    EXPECT_TRUE(w().m_filesModel->index(0, kIndexColumn).data(kLockedRole).toBool());

    // Opening the sheet again must start with an empty field, so the wrong text typed before is
    // gone.
    clickCell(0, kIndexColumn, 5);
    ASSERT_TRUE(w().m_wndInputPassword->isVisible());
    EXPECT_TRUE(w().m_tfInput->text().isEmpty());
    w().m_tfInput->setText("user");
    w().clickInputPasswordOK();
    EXPECT_FALSE(w().m_wndInputPassword->isVisible());
    EXPECT_FALSE(w().m_filesModel->index(0, kIndexColumn).data(kLockedRole).toBool());
    EXPECT_TRUE(w().m_inputPasswordView->isHidden());
    EXPECT_EQ(ui().m_tfTotalPage->text(), QStringLiteral("/ 2"));

    // While the range is invalid the lock opens nothing and the range alert comes.
    h->addFixtures({"enc_aes256.pdf"});
    ui().m_tableview->selectRow(1);
    QTest::keyClicks(ui().m_tfConvertPages, "7");
    // Earlier steps may have raised alerts, so the count is taken here and the click must add
    // exactly one.
    const size_t alerts = h->alerts.shown.size();
    clickCell(2, kIndexColumn, 5);
    EXPECT_FALSE(w().m_wndInputPassword->isVisible());
    EXPECT_EQ(h->alerts.shown.size(), alerts + 1);
}

TEST_F(MainWindowTest, FileDamagedAfterThePasswordLeavesTheQueue) {
    // The replaced probe answers -4, password needed, while both passwords are empty, and -5,
    // damaged, as soon as one is given. The file thus looks merely locked when added and turns out
    // to be damaged on the first attempt, whatever is typed.
    h->probe.answer = [](const std::wstring&, const std::string& user, const std::string& owner) {
        return user.empty() && owner.empty() ? -4 : -5;
    };
    h->addFixtures({"enc_aes256.pdf"});
    w().m_inputPasswordView->m_inputPassword->setText("anything");
    w().m_inputPasswordView->tryPassword();
    EXPECT_TRUE(w().m_queue.files.empty());
    EXPECT_FALSE(w().m_sidePanelView->isHidden()) << "the empty look";
    EXPECT_TRUE(w().m_inputPasswordView->isHidden());
    // The record is already gone at this point, but the message waits until the pending events
    // run, so that no dialog opens inside the handling of the password.
    EXPECT_TRUE(h->windowDialogs.badFiles.empty()) << "after the current event";
    WindowHarness::settle();
    ASSERT_EQ(h->windowDialogs.badFiles.size(), 1u);
    EXPECT_EQ(h->windowDialogs.badFiles[0].informative,
              QString::fromStdWString(L"File \" " + Fixture("enc_aes256.pdf") + L"\" is damaged!\r\n"));
    EXPECT_TRUE(h->windowDialogs.badFiles[0].support.isEmpty()) << "no support address configured";

    // The same outcome is now reached through the sheet, with files on both sides. Row 1 leaves,
    // the last file is renumbered from 3 to 2, and the preview must follow the new selection and
    // not point to the removed record.
    h->addFixtures({"three_pages.pdf", "enc_aes256.pdf", "text_two_pages.pdf"});
    clickCell(1, kIndexColumn, 5);
    w().m_tfInput->setText("anything");
    w().clickInputPasswordOK();
    EXPECT_EQ(paths(), (std::vector<std::wstring>{Fixture("three_pages.pdf"), Fixture("text_two_pages.pdf")}));
    EXPECT_EQ(indices(), (std::vector<uint32_t>{1, 2}));
    ASSERT_NE(w().m_queue.selectedFileInfo(), nullptr);
    EXPECT_EQ(w().previewState().path, w().m_queue.selectedFileInfo()->filePathName());
}

// ---- Option panels ------------------------------------------------------------------------------

TEST_F(MainWindowTest, PanelsShowANewFilesDefaults) {
    // The setting is stored before the file is added, because a record reads it once, when it is
    // made. The panel's rows count from 0, so method 1 shows as row 0.
    h->settings->setValue("Detect Method", 1);
    h->addFixtures({"three_pages.pdf"});
    EXPECT_EQ(w().m_imageOptionView->imageFormat(), 2);
    EXPECT_EQ(w().m_imageOptionView->imageDPI(), 96);
    EXPECT_EQ(w().m_imageOptionView->imageQuality(), 100);
    EXPECT_TRUE(w().m_imageOptionView->qualityRowShown());
    EXPECT_EQ(w().m_numbersOptionView->m_mtxPagesInSheet->selectedRow(), 0);
    // A new file has table option 1, which the panel shows in row 2: in this matrix, row order and
    // stored values differ.
    EXPECT_EQ(w().m_numbersOptionView->m_mtxTableOption->selectedRow(), 2);
    EXPECT_EQ(w().m_numbersOptionView->m_mtxNumbersFormat->selectedRow(), 0);
    EXPECT_EQ(w().m_pagesOptionView->m_mtxType->selectedRow(), 0);
    EXPECT_FALSE(w().m_textOptionView->showPageNumber());
    EXPECT_FALSE(w().m_ocrOptionView->performOCR());
    EXPECT_EQ(w().m_ocrOptionView->m_btnLanguage->currentText(), QStringLiteral("English"));
    EXPECT_FALSE(w().m_ocrOptionView->m_btnLanguage->isEnabled());
    EXPECT_EQ(w().m_excelOptionView->m_mtxDetectMethod->selectedRow(), 0);
    EXPECT_EQ(w().m_excelOptionView->m_mtxSheet->selectedRow(), 0);

    // The type is written straight into the record, so the window is told separately before the
    // panel is opened.
    w().m_queue.files[0]->setDestType(6);
    w().setEnableBtnOption(6);
    w().clickBtnOutputOption();
    ASSERT_NE(w().panelSheet(), nullptr);
    EXPECT_TRUE(w().m_epubOptionView->m_btnAddBlankLine->isChecked());
    EXPECT_TRUE(w().m_epubOptionView->m_btnKeepImages->isChecked());
    EXPECT_TRUE(w().m_epubOptionView->m_btnTableToImage->isChecked());
}

TEST_F(MainWindowTest, PanelChoicePerDestination) {
    h->addFixtures({"three_pages.pdf"});
    PDFFileInfo& file = *w().m_queue.files[0];
    struct Row {
        int type;
        QWidget* format;
        QWidget* ocr;
    };
    // For each type, the panel that the format button and the OCR button must open, with null for
    // none. Type 8 has the image panel behind both buttons, type 6 has no OCR panel, and type 7
    // has neither.
    const Row rows[] = {
        {3, w().m_excelOptionView, w().m_ocrOptionView},  {4, w().m_excelOptionView, w().m_ocrOptionView},
        {5, w().m_textOptionView, w().m_ocrOptionView},   {6, w().m_epubOptionView, nullptr},
        {8, w().m_imageOptionView, w().m_imageOptionView}, {11, w().m_pagesOptionView, w().m_ocrOptionView},
        {12, w().m_numbersOptionView, w().m_ocrOptionView}, {1, nullptr, w().m_ocrOptionView},
        {2, nullptr, w().m_ocrOptionView},                {9, nullptr, w().m_ocrOptionView},
        {10, nullptr, w().m_ocrOptionView},               {13, nullptr, w().m_ocrOptionView},
        {7, nullptr, nullptr},
    };
    // Finds the open panel as a direct child of the sheet, so panels waiting elsewhere in the
    // window are not found. No sheet at all gives null, which matches the null entries in the
    // table.
    const auto opened = [&]() -> QWidget* {
        QDialog* sheet = w().panelSheet();
        if (sheet == nullptr) return nullptr;
        const auto panels = sheet->findChildren<OptionPanelBase*>(QString(), Qt::FindDirectChildrenOnly);
        return panels.isEmpty() ? nullptr : panels.first();
    };
    for (const Row& row : rows) {
        file.setDestType(row.type);
        w().clickBtnOutputOption();
        EXPECT_EQ(opened(), row.format) << row.type;
        if (row.type == 3 || row.type == 4) {
            // CSV and spreadsheet files share one panel, but its format choice is hidden for CSV.
            EXPECT_EQ(w().m_excelOptionView->m_mtxFormat->isHidden(), row.type == 4);
        }
        // The cast gives null when nothing was opened, so types without a panel pass through. An
        // open panel has to be cancelled here, since the next button press needs the previous
        // sheet gone.
        if (auto* panel = qobject_cast<OptionPanelBase*>(opened())) panel->m_btnCancel->click();
        EXPECT_EQ(w().panelSheet(), nullptr);
        w().clickBtnOption();
        EXPECT_EQ(opened(), row.ocr) << row.type;
        if (auto* panel = qobject_cast<OptionPanelBase*>(opened())) panel->m_btnCancel->click();
    }
}

TEST_F(MainWindowTest, ExcelPanelWritesItsRecordAndTheDetectMethod) {
    h->addFixtures({"three_pages.pdf", "text_two_pages.pdf", "rotated_page.pdf"});
    // A reference to the list itself, so it also sees the file added at the end of the test. Files
    // 0 and 2 are CSV and file 1 is a spreadsheet, which shows how far apply-to-all reaches.
    auto& files = w().m_queue.files;
    files[0]->setDestType(4);
    files[1]->setDestType(3);
    files[2]->setDestType(4);
    ui().m_tableview->selectRow(2);
    ExcelOptionView& panel = *w().m_excelOptionView;
    const nsPDFData::ExcelConvertOption untouched = files[1]->excelOption;

    // Cancel changes no file, even with apply-to-all.
    w().clickBtnOutputOption();
    for (RadioMatrix* m : {panel.m_mtxDetectMethod, panel.m_mtxSheet, panel.m_mtxFormat, panel.m_mtxOutputContent})
        m->selectRow(1);
    panel.m_btnApplyToAll->setChecked(true);
    panel.m_btnCancel->click();
    EXPECT_EQ(files[2]->excelOption.m_bAllInOneSheet, false);
    EXPECT_EQ(panel.m_mtxSheet->selectedRow(), 1) << "Cancel restores nothing in the panel";

    // Nothing is chosen again: the rows and the apply-to-all mark picked before Cancel are still
    // in the panel, and OK writes them.
    w().clickBtnOutputOption();
    panel.m_btnOK->click();
    // Row 1 of the detect method means method 2. Files 0 and 2 have the type of the selected file
    // and are written; file 1 has another type and keeps its options.
    for (int row : {0, 2}) {
        const nsPDFData::ExcelConvertOption& o = files[row]->excelOption;
        EXPECT_EQ(o.m_detectMethod, 2);
        EXPECT_TRUE(o.m_bAllInOneSheet && o.m_bRetainAttr && o.m_bWriteTableOnly) << "the hidden row is written too";
    }
    EXPECT_EQ(files[1]->excelOption.m_bAllInOneSheet, untouched.m_bAllInOneSheet) << "CSV files only";
    EXPECT_EQ(h->settings->value("Detect Method").toInt(), 2);
    EXPECT_FALSE(w().previewState().canModifyTableGrid);
    // The method chosen with OK is stored as a setting as well, so a record made afterwards starts
    // with it.
    h->addFixtures({"three_pages.pdf"});
    EXPECT_EQ(files[3]->excelOption.m_detectMethod, 2) << "new files start with the stored method";
}

TEST_F(MainWindowTest, OcrPanelWithApplyToAllReachesEveryFile) {
    h->addFixtures({"three_pages.pdf", "text_two_pages.pdf", "rotated_page.pdf"});
    auto& files = w().m_queue.files;
    // The three files have different destinations, 8, 11 and the default 1. Apply-to-all for OCR
    // must reach all of them, while the Excel panel stops at files of the same type.
    files[0]->setDestType(8);
    files[1]->setDestType(11);
    files[2]->ocrLanguage = 5;
    OCROptionView& panel = *w().m_ocrOptionView;
    w().clickBtnOption();
    panel.m_btnCheckOCR->click();
    EXPECT_TRUE(panel.m_btnLanguage->isEnabled());
    // German is language 3, so the third file's earlier value 5 is overwritten along with the
    // others.
    panel.m_btnLanguage->setCurrentText("German");
    panel.m_btnApplyToAll->setChecked(true);
    panel.m_btnOK->click();
    for (const auto& file : files) {
        EXPECT_TRUE(file->useOCR);
        EXPECT_EQ(file->ocrLanguage, 3);
    }
    EXPECT_TRUE(w().previewState().useOCR) << "the selected file's new flag reaches the page view";

    // The language is changed behind the panel's back to see whether OK touches it. The click
    // below switches OCR off, because the panel opens with the selected file's flag on, and
    // apply-to-all is still marked from before.
    files[2]->ocrLanguage = 6;
    w().clickBtnOption();
    panel.m_btnCheckOCR->click();
    panel.m_btnOK->click();
    for (const auto& file : files) EXPECT_FALSE(file->useOCR);
    EXPECT_EQ(files[2]->ocrLanguage, 6) << "languages are kept when OCR goes off";
}

TEST_F(MainWindowTest, ImagePanelChecksTheResolution) {
    h->addFixtures({"three_pages.pdf"});
    PDFFileInfo& file = *w().m_queue.files[0];
    file.setDestType(8);
    w().setEnableBtnOption(8);
    ImageOptionView& panel = *w().m_imageOptionView;
    w().clickBtnOutputOption();
    // 35 and 3601 lie one step outside the allowed 36 to 3600, and "abc" is no number. A refusal
    // leaves the sheet open with the typed text, so it can be corrected, and writes nothing to the
    // record.
    for (const char* refused : {"35", "3601", "abc"}) {
        panel.m_tfDPIValue->setText(refused);
        panel.m_btnOK->click();
        EXPECT_NE(w().panelSheet(), nullptr) << refused;
        EXPECT_EQ(panel.m_tfDPIValue->text(), QString::fromLatin1(refused));
        ASSERT_FALSE(h->alerts.shown.empty());
        EXPECT_EQ(h->alerts.shown.back().informativeKey, "ResolutionNotSupported");
    }
    EXPECT_EQ(file.imageDPI, 96);
    // Index 0 of the list is image format 1, which has no quality setting; index 1 is format 2,
    // which has one. The row for it appears and disappears with the choice.
    panel.m_popBtnformat->setCurrentIndex(0);
    panel.m_popBtnformat->activated(0);
    EXPECT_FALSE(panel.qualityRowShown());
    panel.m_popBtnformat->setCurrentIndex(1);
    panel.m_popBtnformat->activated(1);
    EXPECT_TRUE(panel.qualityRowShown());
    for (int accepted : {36, 3600}) {
        // After the refusals the sheet is still open for the first pass. OK closes it, so the
        // second pass has to open it again.
        if (w().panelSheet() == nullptr) w().clickBtnOutputOption();
        panel.m_tfDPIValue->setText(QString::number(accepted));
        panel.m_popBtnformat->setCurrentIndex(0);
        panel.m_btnOK->click();
        EXPECT_EQ(w().panelSheet(), nullptr);
        EXPECT_EQ(file.imageDPI, accepted);
        EXPECT_EQ(file.imageFormat, 1);
    }
}

TEST_F(MainWindowTest, NumbersAndPagesPanelsMapTheirRows) {
    h->addFixtures({"three_pages.pdf"});
    PDFFileInfo& file = *w().m_queue.files[0];
    file.setDestType(12);
    file.numbersOption.bReserveTextAttr = true;
    NumbersOptionView& numbers = *w().m_numbersOptionView;
    // Row and stored value: rows 1 and 2 are swapped against values 2 and 1. Reading the row
    // number as the value would exchange these two options and leave row 0 looking right.
    const std::pair<int, int> tableRows[] = {{0, 0}, {1, 2}, {2, 1}};
    for (const auto& [row, value] : tableRows) {
        w().clickBtnOutputOption();
        numbers.m_mtxTableOption->rowButton(row)->click();
        EXPECT_EQ(numbers.numbersOption().tableOption, value) << "each click updates the panel's record";
        numbers.m_btnOK->click();
        EXPECT_EQ(file.numbersOption.tableOption, value);
        EXPECT_TRUE(file.numbersOption.bReserveTextAttr) << "passed through unchanged";
    }
    // OK without touching anything writes back what was shown.
    const nsPDFData::NumbersConvertOption before = file.numbersOption;
    w().clickBtnOutputOption();
    numbers.m_btnOK->click();
    EXPECT_EQ(file.numbersOption.bOnePageOneSheet, before.bOnePageOneSheet);
    EXPECT_EQ(file.numbersOption.bConvertCellToNumber, before.bConvertCellToNumber);
    EXPECT_EQ(file.numbersOption.tableOption, before.tableOption);

    file.setDestType(11);
    w().clickBtnOutputOption();
    // Row 1 is the choice without text boxes; a new file has them on and shows row 0. The record
    // is changed by the OK that follows.
    w().m_pagesOptionView->m_mtxType->rowButton(1)->click();
    w().m_pagesOptionView->m_btnOK->click();
    EXPECT_FALSE(file.pagesUseTextbox);
}

}  // namespace
