// The run's controls on the real window over its own driver, as a user meets them: Cancel part-way
// through a long file, Quit while it converts, a table area drawn on the page and converted, and a
// locked file and an unreadable one among files that convert.
#include "app_gui/real_window.h"

#include <QFile>
#include <QFileInfo>

#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Window/AppShell.h"
#include "app/python_docx.h"
#include "app_gui/preview_window.h"
#include "support/convert_module_peer.h"

using namespace desktop_test;

namespace {

using RunControl = RealWindow<GuiWindowTest>;
using RunTableArea = RealWindow<WindowPreview>;

// A destination that is one file, and one that is a folder the window makes for the job.
struct Destination {
    const char* title;         // in the destination popup
    const char* ready;         // the state text of a file ready to convert
    const char* suffix;        // the destination's name after the source's base name
    const char* shortName[2];  // the state text of text_two_pages and long_book_links once converted
};

const Destination kDestinations[] = {
    {"Word Document (.docx)", "docx", ".docx", {"text_...pages.docx", "long_...links.docx"}},
    {"Image", "image", "", {"text_two_pages", "long_book_links"}},
};

class RunControlTo : public RunControl, public ::testing::WithParamInterface<Destination> {
protected:
    QString named(const char* base) { return QString::fromLatin1(base) + QString::fromLatin1(GetParam().suffix); }
};

TEST_P(RunControlTo, CancelAfterTheFirstProgressReturnsTheRestToReadyAndTheNextConvertConverts) {
    const Destination& d = GetParam();
    h->addFixtures({"text_two_pages.pdf", "long_book_links.pdf", "three_pages.pdf"});
    settle();
    ASSERT_EQ(win().m_queue.files.size(), 3u);
    ASSERT_GT(win().m_queue.files[1]->pageCount(), 50);
    chooseForAll(QString::fromLatin1(d.title));
    ProgressGate gate(2);
    clickButton(form().m_btnConvert);
    ASSERT_TRUE(waitFor([&gate] { return gate.parked(); }));
    const int first = static_cast<int>(gate.value() * 100.0);
    ASSERT_TRUE(waitFor([&] { return progress() == first; }));
    EXPECT_LT(first, 50) << "the bar starts again low with the long file";
    EXPECT_EQ((std::vector<int>{state(0), state(1), state(2)}), (std::vector<int>{6, 5, 2}));
    EXPECT_EQ(stateText(1), QStringLiteral("Converting"));
    EXPECT_EQ(stateText(2), QStringLiteral("Waiting"));
    ASSERT_TRUE(form().m_btnCancel->isVisible());

    gate.release();
    clickButton(form().m_btnCancel);
    EXPECT_FALSE(win().isConverting()) << "Cancel waits for the current page step only";
    EXPECT_EQ((std::vector<int>{state(0), state(1), state(2)}), (std::vector<int>{6, 1, 1}));
    // The converted file's name, shortened to fit the column, as a link.
    EXPECT_EQ(stateText(0), QString::fromLatin1(d.shortName[0]));
    EXPECT_TRUE(win().m_filesModel->index(0, kStateColumn).data(kLinkRole).toBool());
    EXPECT_EQ(stateText(1), QString::fromLatin1(d.ready));
    EXPECT_EQ(stateText(2), QString::fromLatin1(d.ready));
    EXPECT_TRUE(form().m_btnConvert->isVisible());
    EXPECT_TRUE(form().m_btnDestType->isEnabled());
    EXPECT_EQ(outputNames(), QStringList{named("text_two_pages")}) << "the canceled job leaves no destination";

    ASSERT_TRUE(convertToEnd());
    EXPECT_EQ((std::vector<int>{state(0), state(1), state(2)}), (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(stateText(1), QString::fromLatin1(d.shortName[1]));
    // The file converted before is converted again beside the first copy, never over it.
    QStringList expected{named("long_book_links"), named("text_two_pages(1)"), named("text_two_pages"), named("three_pages")};
    expected.sort();
    EXPECT_EQ(outputNames(), expected) << outputNames().join(", ").toStdString();
    EXPECT_EQ(QFileInfo(QString::fromStdWString(win().m_queue.files[0]->destFilePathName())).fileName(),
              named("text_two_pages(1)"))
        << "the row's link names the new copy";
}

TEST_P(RunControlTo, QuitDuringARunClosesTheWindowOnceThePageStepEndsAndLeavesNothing) {
    h->addFixtures({"long_book_links.pdf"});
    settle();
    chooseForAll(QString::fromLatin1(GetParam().title));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    ConvertModule& module = *win().convertModule();
    {
        ProgressGate gate(1);
        clickButton(form().m_btnConvert);
        ASSERT_TRUE(waitFor([&gate] { return gate.parked(); }));
        ASSERT_TRUE(waitFor([this] { return state(0) == 5; }));
        EXPECT_FALSE(ConvertModuleTestPeer::WorkerStopped(module));
        gate.release();
        // The shell's Quit item, by its shortcut.
        ASSERT_EQ(h->shell->m_menuItemQuit->shortcut(), QKeySequence(QKeySequence::Quit));
        QTest::keyClick(&win(), Qt::Key_Q, Qt::ControlModifier);
    }
    EXPECT_FALSE(win().isVisible());
    EXPECT_TRUE(ConvertModuleTestPeer::WorkerStopped(module));
    EXPECT_FALSE(win().isConverting());
    EXPECT_TRUE(outputNames().isEmpty()) << outputNames().join(", ").toStdString();

    // What the driver would post for that job reaches neither the closed window nor, once it is
    // gone, its remains.
    const auto postLate = [] {
        NotificationInfo late;
        late["FileName"] = std::wstring(L"late");
        late["Index"] = 1;
        late["Value"] = 0.5;
        for (int type : {ConvertModule::emConvertProgress, ConvertModule::emConvertSucceeded}) {
            late["Type"] = type;
            NotificationCenter::defaultCenter().post("notifyConvertState", late);
        }
        settle();
    };
    const int progressAtQuit = progress();
    const int stateAtQuit = state(0);
    postLate();
    EXPECT_EQ(progress(), progressAtQuit);
    EXPECT_EQ(state(0), stateAtQuit);
    h.reset();
    postLate();
}

TEST_P(RunControlTo, LockedFileIsSkippedAndAnUnreadableOneFailsWhileTheRunGoesOn) {
    // A copy that passes the check made when it is added, cut short before the run.
    TempFolder sources;
    const QString changed = QString::fromStdWString(sources / L"changed.pdf");
    ASSERT_TRUE(QFile::copy(WindowHarness::FixturePath("three_pages.pdf"), changed));
    h->dialogs.fileAnswers.push_back({WindowHarness::FixturePath("three_pages.pdf"),
                                      WindowHarness::FixturePath("enc_aes256.pdf"), changed,
                                      WindowHarness::FixturePath("text_two_pages.pdf")});
    clickButton(form().m_btnAdd);
    settle();
    ASSERT_EQ(win().m_queue.files.size(), 4u);
    ASSERT_TRUE(locked(1));
    ASSERT_TRUE(QFile::resize(changed, 0));
    chooseForAll(QString::fromLatin1(GetParam().title));

    ASSERT_TRUE(convertToEnd());
    EXPECT_EQ((std::vector<int>{state(0), state(1), state(2), state(3)}), (std::vector<int>{6, 3, 7, 6}));
    EXPECT_EQ(stateText(1), QStringLiteral("Skipped"));
    EXPECT_EQ(stateText(2), QStringLiteral("Failed"));
    EXPECT_EQ(win().m_filesModel->index(2, kStateColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("%1: cannot open the document").arg(changed))
        << "the row tells why";
    EXPECT_EQ(outputNames(), (QStringList{named("text_two_pages"), named("three_pages")}))
        << outputNames().join(", ").toStdString();
    EXPECT_TRUE(form().m_btnConvert->isVisible());
}

TEST_F(RunTableArea, TableAreaDrawnOnThePageBecomesTheWordTable) {
    if (!HasPythonDocx()) GTEST_SKIP() << "python3-docx is not installed";

    show("ruled_table.pdf");
    PDFFileInfo* file = win().m_queue.selectedFileInfo();
    ASSERT_NE(file, nullptr);
    tool("draw-table")->click();
    drag(at(47, 47), at(253, 128));
    ASSERT_EQ(file->getGrids(1).size(), 1u);
    ASSERT_EQ(stateText(0), QStringLiteral("docx"));

    ASSERT_TRUE(convertToEnd());
    ASSERT_EQ(state(0), 6);
    EXPECT_EQ(outputNames(), QStringList{"ruled_table.docx"});
    EXPECT_EQ(FirstTableShape(outputFolder() + "/ruled_table.docx"), "1 3 2 True");
}

INSTANTIATE_TEST_SUITE_P(FileAndFolder, RunControlTo, ::testing::ValuesIn(kDestinations),
                         [](const ::testing::TestParamInfo<Destination>& info) {
                             return std::string(info.param.ready);
                         });

}  // namespace
