// The window's plain rules: menu enabling, destinations and the option-button rule, the drop filter,
// the probe with passwords, the alert texts, the start-up settings, web addresses and the update feed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Window/Destinations.h"
#include "DesktopApp/Window/MenuState.h"
#include "DesktopApp/Window/QueueAdding.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "DesktopApp/Window/UpdateChecker.h"
#include "DesktopApp/Window/WebLinks.h"
#include "loopback_test_mode.h"
#include "window_fakes.h"

using namespace desktop_test;

namespace {

// With no run, the second argument changes only the second flag. A run leaves just the third on,
// and an open sheet turns off all three.
TEST(MenuState, FollowsTheRunTheQueueAndSheets) {
    EXPECT_EQ(MenuForState(false, true), (MenuEnabling{true, false, false}));
    EXPECT_EQ(MenuForState(false, false), (MenuEnabling{true, true, false}));
    EXPECT_EQ(MenuForState(true, false), (MenuEnabling{false, false, true}));
    EXPECT_EQ(MenuWhileSheetUp(), (MenuEnabling{false, false, false}));
}

// The list offers twelve titles while type numbers run from 1 to 13. Type 7 still has a title that
// maps back, but the list leaves it out.
TEST(Destinations, TitlesMapToTypesBothWays) {
    const QStringList expected = {"Word Document (.docx)",        "Word 97-2004 Document (.doc)",
                                  "PowerPoint Presentation (.pptx)", "Excel Workbook (.xlsx)",
                                  "iWork Pages (.pages)",         "iWork Numbers (.numbers)",
                                  "iWork Keynote (.key)",         "EPUB(.epub)",
                                  "Rich Text Format (.rtf)",      "Comma Separate Values (.csv)",
                                  "Plain Text (.txt)",            "Image"};
    EXPECT_EQ(DestinationTitles(), expected);
    EXPECT_EQ(getFileType("Html"), 7);
    // Type 1 is also the answer for unknown text, so for type 1 the round trip below would pass
    // even with a wrong title. Types 2 to 13 need their real one.
    EXPECT_EQ(getFileType("Word"), 1) << "an unknown title";
    EXPECT_EQ(getFileType(""), 1);
    for (int type = 1; type <= 13; ++type) EXPECT_EQ(getFileType(TitleForType(type)), type) << type;
    EXPECT_FALSE(DestinationTitles().contains(TitleForType(7)));
    // 0 and 14 sit just outside the valid range and give an empty title rather than a neighbour's.
    // Passed back to getFileType, that empty title would become type 1.
    EXPECT_TRUE(TitleForType(0).isEmpty());
    EXPECT_TRUE(TitleForType(14).isEmpty());
}

// Each type is tried idle, with two files selected and during a run. The arguments are the type,
// whether a run is on, how many files are selected and the file's OCR flag.
TEST(Destinations, AvailabilityRule) {
    struct Row {
        int type;
        OptionButtons idle;  // one file selected, no run, the file's OCR flag on
    };
    // Four patterns: 1, 2, 9 and 10 share one; 3, 4 and 5 have everything on; 6, 8, 11 and 12
    // share another; 7, 13 and the out-of-range 0 and 14 have everything off.
    const Row rows[] = {
        {1, {true, false, true}},  {2, {true, false, true}},  {9, {true, false, true}},  {10, {true, false, true}},
        {3, {true, true, true}},   {4, {true, true, true}},   {5, {true, true, true}},   {6, {false, true, false}},
        {8, {false, true, false}}, {11, {false, true, false}}, {12, {false, true, false}}, {7, {false, false, false}},
        {13, {false, false, false}}, {0, {false, false, false}}, {14, {false, false, false}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AvailabilityFor(row.type, false, 1, true), row.idle) << row.type;
        // Format options belong to a single file, so a second selected file hides that button
        // whatever the type, while the OCR button keeps the state from the row.
        const OptionButtons two = AvailabilityFor(row.type, false, 2, true);
        EXPECT_FALSE(two.formatButtonVisible) << row.type;
        EXPECT_EQ(two.ocrButtonEnabled, row.idle.ocrButtonEnabled) << row.type;
        // A run overrides the type: even types 3 to 5, which have everything on when idle, lose
        // both buttons.
        const OptionButtons running = AvailabilityFor(row.type, true, 1, true);
        EXPECT_FALSE(running.formatButtonVisible) << row.type;
        EXPECT_FALSE(running.ocrButtonEnabled) << row.type;
    }
    // The arguments match the idle check of type 1 except for the last one, so only the file's
    // flag can make the difference.
    EXPECT_FALSE(AvailabilityFor(1, false, 1, false).ocrMode) << "the file's own flag";
}

TEST(Destinations, PanelsPerButtonAndTableGridPermission) {
    // The two functions answer for different buttons and may disagree on a type: 3 gives Excel
    // from the format button and Ocr from the other, while 8 gives Image from both.
    const std::pair<int, OptionPanel> format[] = {
        {3, OptionPanel::Excel}, {4, OptionPanel::Csv},   {5, OptionPanel::Text},  {6, OptionPanel::Epub},
        {8, OptionPanel::Image}, {11, OptionPanel::Pages}, {12, OptionPanel::Numbers}, {1, OptionPanel::None},
        {2, OptionPanel::None},  {9, OptionPanel::None},  {10, OptionPanel::None}, {13, OptionPanel::None}};
    for (const auto& [type, panel] : format) EXPECT_EQ(FormatPanelFor(type), panel) << type;
    for (int type : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13}) EXPECT_EQ(OcrButtonPanelFor(type), OptionPanel::Ocr) << type;
    EXPECT_EQ(OcrButtonPanelFor(8), OptionPanel::Image);
    // Type 6 has a format panel but none behind the OCR button; type 7 has none there either.
    EXPECT_EQ(OcrButtonPanelFor(6), OptionPanel::None);
    EXPECT_EQ(OcrButtonPanelFor(7), OptionPanel::None);

    // Of the three combinations tried, only type 3 with detect method 2 refuses grid changes.
    // Method 2 left over from an earlier choice must not block another type, which the last step
    // checks by going back to type 1.
    PDFFileInfo file;
    file.setDestType(3);
    file.excelOption.m_detectMethod = 2;
    EXPECT_FALSE(CanModifyTableGrid(file));
    file.excelOption.m_detectMethod = 1;
    EXPECT_TRUE(CanModifyTableGrid(file));
    file.excelOption.m_detectMethod = 2;
    file.setDestType(1);
    EXPECT_TRUE(CanModifyTableGrid(file));
}

// The files hold a single "x", so being kept depends on the name and on what is on disk, not on
// valid PDF content. Damaged files are sorted out later, when AddFiles probes them.
TEST(QueueAdding, DropFilterKeepsExistingPdfFilesOnly) {
    TempFolder folder;
    const auto make = [&](const std::wstring& name) {
        fileFromString(folder / name, std::wstring(L"x"));
        return QUrl::fromLocalFile(QString::fromStdWString(folder / name));
    };
    const QUrl upper = make(L"REPORT.PDF");
    const QUrl text = make(L"notes.txt");
    const QUrl pdf = make(L"a.pdf");
    // A folder named like a PDF passes a check of the extension alone, so the filter must also ask
    // whether the path is a regular file.
    mkdir(Narrow(folder / L"dir.pdf").c_str(), 0700);
    const QUrl dir = QUrl::fromLocalFile(QString::fromStdWString(folder / L"dir.pdf"));
    const QUrl missing = QUrl::fromLocalFile(QString::fromStdWString(folder / L"gone.pdf"));
    const QUrl web(QStringLiteral("https://example.org/a.pdf"));
    // Six addresses go in and two come out, in the order they were dropped: the first, whose
    // extension is in capitals, and the last.
    const std::vector<std::wstring> kept = FilterDroppedPaths({upper, text, dir, missing, web, pdf});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], folder / L"REPORT.PDF");
    EXPECT_EQ(kept[1], folder / L"a.pdf");
    EXPECT_TRUE(FilterDroppedPaths({text}).empty());
}

// CheckPassword returns the page count when a password opens the file and -4 when none does. It
// writes to the file's record only on success.
TEST(QueueAdding, ProbeStoresThePasswordThatOpened) {
    WindowApp app;
    FakeProbe probe;
    PDFFileInfo user;
    user.setFilePathName(Fixture("enc_aes256.pdf"));
    EXPECT_EQ(CheckPassword(probe, user, ""), -4);
    EXPECT_EQ(CheckPassword(probe, user, "wrong"), -4);
    EXPECT_TRUE(user.userPassword.empty());
    // The 2 is both returned and stored as the page count, and the password is kept in the user
    // field because the first try took it.
    EXPECT_EQ(CheckPassword(probe, user, "user"), 2);
    EXPECT_EQ(user.userPassword, "user");
    EXPECT_EQ(user.pageCount(), 2);

    // A password the engine takes only as the owner's: the second try stores it as such.
    probe.answer = [](const std::wstring&, const std::string& u, const std::string& o) {
        // The first try passes the text as u and gets -4. The second leaves u empty and passes it
        // as o, which gives 3.
        return u.empty() && o == "owner" ? 3 : -4;
    };
    PDFFileInfo owner;
    owner.setFilePathName(Fixture("enc_aes256.pdf"));
    EXPECT_EQ(CheckPassword(probe, owner, "owner"), 3);
    EXPECT_TRUE(owner.userPassword.empty());
    EXPECT_EQ(owner.ownerPassword, "owner");

    // Longer than the reader's opening takes: refused before it reaches the reader.
    probe.calls.clear();
    // A fresh record, so the empty passwords checked below cannot be left over from the cases
    // above.
    PDFFileInfo longer;
    longer.setFilePathName(Fixture("enc_aes256.pdf"));
    EXPECT_EQ(CheckPassword(probe, longer, std::string(kMaxPasswordBytes + 1, 'a')), -4);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(longer.userPassword.empty() && longer.ownerPassword.empty());
    // The scripted answer above is still in force and takes only "owner", so both tries fail. That
    // makes two calls, one as user and one as owner.
    EXPECT_EQ(CheckPassword(probe, longer, std::string(kMaxPasswordBytes, 'a')), -4);
    EXPECT_EQ(probe.calls.size(), 2u) << "255 bytes still reach the reader";
}

// A file that cannot be opened is reported and not queued, while one that needs a password is
// queued and marked as locked.
TEST(QueueAdding, AddsProbesAndInsertsInOrder) {
    WindowApp app;
    FakeProbe probe;
    FileQueue queue;
    AddOutcome first = AddFiles(queue,
                                {Fixture("three_pages.pdf"), Fixture("garbage.pdf"), Fixture("enc_aes256.pdf"),
                                 Fixture("truncated.pdf"), Fixture("three_pages.pdf")},
                                -1, probe, nullptr, nullptr);
    // Five paths minus two damaged ones leave three. lastRow counts from 0, so the last added file
    // is at row 2.
    EXPECT_EQ(first.queued, 3);
    EXPECT_EQ(first.lastRow, 2);
    EXPECT_EQ(first.damaged, (std::vector<std::wstring>{Fixture("garbage.pdf"), Fixture("truncated.pdf")}));
    ASSERT_EQ(queue.files.size(), 3u);
    EXPECT_EQ(queue.files[0]->pageCount(), 3);
    EXPECT_TRUE(queue.files[1]->encrypted);
    // A locked file counts as one page until a password opens it; the same fixture has two pages
    // in the password test above.
    EXPECT_EQ(queue.files[1]->pageCount(), 1);
    EXPECT_TRUE(IsLocked(*queue.files[1]));
    EXPECT_EQ(queue.files[2]->filePathName(), Fixture("three_pages.pdf")) << "the same file twice";
    // The index counts from 1, unlike the row: row 2 has index 3.
    EXPECT_EQ(queue.files[2]->index, 3u);
    EXPECT_EQ(queue.files[0]->convertRealPages(), L"All");
    EXPECT_FALSE(queue.files[0]->fileSize.empty());

    // Position 1 puts the two files at rows 1 and 2 in the order given, and the files that were
    // there move to rows 3 and 4. The -1 used earlier filled an empty queue.
    const AddOutcome inserted =
        AddFiles(queue, {Fixture("text_two_pages.pdf"), Fixture("rotated_page.pdf")}, 1, probe, nullptr, nullptr);
    EXPECT_EQ(inserted.lastRow, 2);
    ASSERT_EQ(queue.files.size(), 5u);
    EXPECT_EQ(queue.files[1]->filePathName(), Fixture("text_two_pages.pdf"));
    EXPECT_EQ(queue.files[2]->filePathName(), Fixture("rotated_page.pdf"));
    // An insertion in the middle must renumber what follows it: the encrypted file had index 2 at
    // row 1 and must now have 4 at row 3.
    for (size_t i = 0; i < queue.files.size(); ++i) EXPECT_EQ(queue.files[i]->index, i + 1);
}

TEST(QueueAdding, AlertAndLabelTexts) {
    // Lines are indented by four spaces and joined by CR LF, with none after the last, so a single
    // path gives no line break at all.
    EXPECT_EQ(BadFilesText({L"/a/x.pdf", L"/b/y.pdf"}), L"    /a/x.pdf\r\n    /b/y.pdf");
    EXPECT_EQ(BadFilesText({L"/a/x.pdf"}), L"    /a/x.pdf");
    EXPECT_EQ(SingleBadFileText(L"/a/x.pdf"), L"File \" /a/x.pdf\" is damaged!\r\n");
    EXPECT_EQ(TotalPagesText(12), QStringLiteral("/ 12"));
    // Zero pages leaves out the number and the space before it, instead of showing "/ 0".
    EXPECT_EQ(TotalPagesText(0), QStringLiteral("/"));
}

// The order of the members matters: home is built from folder and settings from home. They are
// destroyed in reverse, so QSettings writes its file while the folder object still exists.
class StartupSettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    QString home = QString::fromStdString(Narrow(folder.path()));
    QSettings settings{home + QStringLiteral("/test.conf"), QSettings::IniFormat};
};

// The order of calls matters: the defaults leave the output folder empty and its switch off, and
// SettleOutputFolder then fills in the folder and turns the switch on.
TEST_F(StartupSettingsTest, FirstRunWritesDefaultsAndTheDefaultFolder) {
    EXPECT_TRUE(IsFirstRun(settings));
    EXPECT_TRUE(ApplyStartDefaults(settings));
    EXPECT_EQ(settings.value(kIsOutputDirKey).toBool(), false);
    EXPECT_EQ(settings.value(kOutputDirKey).toString(), QString());
    EXPECT_TRUE(settings.value(kAutoUpdateKey).toBool());
    const QString folderPath = SettleOutputFolder(settings, home);
    EXPECT_EQ(folderPath, home + "/Documents/Velmora");
    // The temporary home starts without a Documents folder, so the whole path has to be created.
    EXPECT_TRUE(QFileInfo(folderPath).isDir()) << "made with its parents";
    EXPECT_EQ(settings.value(kOutputDirKey).toString(), folderPath);
    EXPECT_TRUE(settings.value(kIsOutputDirKey).toBool());
    EXPECT_FALSE(IsFirstRun(settings));
    // The result tells a first start from a later one, so a second call on the same settings
    // returns false.
    EXPECT_FALSE(ApplyStartDefaults(settings));
}

TEST_F(StartupSettingsTest, StoredFoldersAndTheReadOnlyFallback) {
    // A stored path that is not empty is returned as it stands, even when no such folder exists.
    // Only an empty one leads to the default.
    settings.setValue(kOutputDirKey, QStringLiteral("/no/such/folder"));
    EXPECT_EQ(SettleOutputFolder(settings, home), QStringLiteral("/no/such/folder")) << "taken untested";

    // The default folder cannot be made: its parent is read-only (or, for a user who may write
    // anywhere, not a folder at all).
    settings.setValue(kOutputDirKey, QString());
    QDir(home).mkpath(QStringLiteral("Documents"));
    const QByteArray documents = QFile::encodeName(home + "/Documents");
    chmod(documents.constData(), 0500);
    // Root may write despite mode 0500, so the mode alone would not make the attempt fail. A plain
    // file named Documents does, since nothing can be created beneath it.
    if (access(documents.constData(), W_OK) == 0) {
        chmod(documents.constData(), 0700);
        QDir(home).rmdir(QStringLiteral("Documents"));
        ASSERT_TRUE(fileFromString(folder / L"Documents", std::wstring(L"not a folder")));
    }
    const QString chosen = SettleOutputFolder(settings, home);
    chmod(documents.constData(), 0700);
    // The fallback is Documents itself, and it is stored with its switch on, just as the default
    // folder would be.
    EXPECT_EQ(chosen, home + "/Documents");
    EXPECT_EQ(settings.value(kOutputDirKey).toString(), home + "/Documents");
    EXPECT_TRUE(settings.value(kIsOutputDirKey).toBool());
}

TEST_F(StartupSettingsTest, SidePanelSwitchesDefaultToTrueOnlyWhenUnset) {
    settings.setValue(kShowAdvKey, false);
    // An empty string counts as unset and becomes true, whereas the stored false above is a choice
    // that must survive.
    settings.setValue(kShowFaqKey, QString());
    ApplyStartDefaults(settings);
    EXPECT_FALSE(settings.value(kShowAdvKey).toBool());
    EXPECT_TRUE(settings.value(kShowFaqKey).toBool());
    QSettings fresh(home + "/other.conf", QSettings::IniFormat);
    ApplyStartDefaults(fresh);
    EXPECT_TRUE(fresh.value(kShowAdvKey).toBool());
    EXPECT_TRUE(fresh.value(kShowFaqKey).toBool());
}

// An address that is refused becomes an empty QUrl; the links beside it are still read.
TEST(WebLinks, OnlyWebAddressesAreKept) {
    TempFolder folder;
    QSettings settings(QString::fromStdString(Narrow(folder / L"links.conf")), QSettings::IniFormat);
    settings.setValue(kTutorialUrlKey, "https://example.org/tutorial");
    settings.setValue(kProductUrlKey, "file:///etc/passwd");
    settings.setValue(kSupportUrlKey, "javascript:alert(1)");
    settings.setValue(kFaqUrlKey, "http://example.org/faq");
    // Without a scheme QUrl reads this as a relative path, so it is dropped although it looks like
    // a web address.
    settings.setValue(kVideoTutorialUrlKey, "example.org/video");
    const WebLinks links = ReadWebLinks(settings);
    EXPECT_EQ(links.tutorial, QUrl("https://example.org/tutorial"));
    EXPECT_TRUE(links.product.isEmpty());
    EXPECT_TRUE(links.support.isEmpty());
    EXPECT_EQ(links.faq, QUrl("http://example.org/faq"));
    EXPECT_TRUE(links.videoTutorial.isEmpty());
    EXPECT_TRUE(links.updateFeed.isEmpty()) << "empty by default";
}

TEST(UpdateFeed, AnnouncesOnlyANewerVersionWithAWebPage) {
    const QVersionNumber current(1, 0, 0);
    // Builds the smallest feed the parser needs, so that each case differs only in version and
    // page.
    const auto feed = [](const char* version, const char* page) {
        return QStringLiteral("<update><version>%1</version><page>%2</page></update>").arg(version, page).toUtf8();
    };
    const std::optional<UpdateNotice> newer = ParseUpdateFeed(feed("1.2.0", "https://example.org/1.2"), current);
    ASSERT_TRUE(newer.has_value());
    EXPECT_EQ(newer->version, QVersionNumber(1, 2, 0));
    EXPECT_EQ(newer->page, QUrl("https://example.org/1.2"));
    // An equal version is not news; only a strictly higher one is announced.
    EXPECT_FALSE(ParseUpdateFeed(feed("1.0.0", "https://example.org/1.0"), current));
    EXPECT_FALSE(ParseUpdateFeed(feed("0.9", "https://example.org/0.9"), current));
    // The version is newer, but a page that is not a web address cancels the whole notice rather
    // than leaving one without a link.
    EXPECT_FALSE(ParseUpdateFeed(feed("2.0", "file:///bin/sh"), current));
    // The text breaks off inside the version element, so the number has already been seen and must
    // still not be announced.
    EXPECT_FALSE(ParseUpdateFeed("<update><version>2.0", current)) << "malformed";

    // The feed follows the banner's rule: https, or plain http to this machine in test mode only.
    EXPECT_TRUE(IsFetchableAddress(QUrl("https://example.org/feed.xml")));
    EXPECT_FALSE(IsFetchableAddress(QUrl("http://127.0.0.1:8080/feed.xml")));
    {
        // The braces end this object's life after the three checks. The same loopback address was
        // refused just above, before the object existed.
        LoopbackTestMode testMode;
        EXPECT_TRUE(IsFetchableAddress(QUrl("http://127.0.0.1:8080/feed.xml")));
        // Test mode relaxes the rule for this machine only; plain http to another host is still
        // refused, and so is an empty address.
        EXPECT_FALSE(IsFetchableAddress(QUrl("http://example.org/feed.xml")));
        EXPECT_FALSE(IsFetchableAddress(QUrl()));
    }
}

}  // namespace
