// Rows that were not converted, on the real window over its own driver: a scan converted to plain
// text without OCR and a file written onto a full disk both end "Failed", link to nothing, and say
// why in the row's tooltip and in the end report.
#include "app_gui/real_window.h"

#include <sys/mount.h>

#include <QFile>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "DesktopApp/PDFFileInfo.h"

using namespace desktop_test;

namespace {

using FailedRows = RealWindow<GuiWindowTest>;

// The tooltip of every cell of a row as the list shows it.
QStringList RowTips(WexelTableView* list, int viewRow) {
    QStringList tips;
    for (int column = 0; column < kFileColumnCount; ++column)
        tips << list->model()->index(viewRow, column).data(Qt::ToolTipRole).toString();
    return tips;
}

TEST_F(FailedRows, ScanToTextWithoutOcrFailsAndSaysWhyInTheTooltipAndTheReport) {
    h->addFixtures({"scan_page.pdf", "text_two_pages.pdf"});
    settle();
    ASSERT_EQ(win().m_queue.files.size(), 2u);
    chooseForAll(QStringLiteral("Plain Text (.txt)"));
    ASSERT_TRUE(convertToEnd());

    EXPECT_EQ(state(0), 7);
    EXPECT_EQ(stateText(0), QStringLiteral("Failed"));
    EXPECT_FALSE(win().m_filesModel->index(0, kStateColumn).data(kLinkRole).toBool());
    EXPECT_EQ(state(1), 6);
    EXPECT_EQ(outputNames(), QStringList{QStringLiteral("text_two_pages.txt")});

    const QString source = QString::fromStdWString(win().m_queue.files[0]->filePathName());
    const QString reason = QStringLiteral("no page of %1 holds text (a scanned document?), so nothing was written; "
                                          "OCR in the options reads scanned pages")
                               .arg(source);
    const QStringList tips = RowTips(form().m_tableview, form().m_tableview->viewRow(0));
    EXPECT_EQ(tips, QStringList(kFileColumnCount, reason));
    EXPECT_TRUE(RowTips(form().m_tableview, form().m_tableview->viewRow(1)).at(kStateColumn).isEmpty());

    ASSERT_FALSE(h->alerts.shown.empty());
    EXPECT_NE(QString::fromStdWString(h->alerts.shown.back().informativeSuffix).indexOf(QStringLiteral("scan_page.pdf")), -1);

    // Its state cell opens nothing.
    clickCell(0, kStateColumn);
    settle();
    EXPECT_TRUE(h->opener.paths.empty());
}

// A small file system of its own, full, as the output folder; unmounted when it goes.
class FullDisk {
public:
    FullDisk() {
        m_path = Narrow(m_folder.path());
        m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=256k") == 0;
        if (!m_mounted) return;
        std::ofstream filler(m_path + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
    }
    ~FullDisk() {
        if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return m_mounted; }
    QString path() const { return QString::fromStdString(m_path); }

private:
    TempFolder m_folder;
    std::string m_path;
    bool m_mounted = false;
};

TEST_F(FailedRows, FullDiskFailsTheFileAndSaysSo) {
    FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    h->addFixtures({"three_pages.pdf"});
    settle();
    chooseForAll(QStringLiteral("Word Document (.docx)"));
    form().m_tfOutputFolder->setText(disk.path());
    ASSERT_TRUE(convertToEnd());

    EXPECT_EQ(state(0), 7);
    EXPECT_EQ(stateText(0), QStringLiteral("Failed"));
    // The driver saw the write fail, so its reason is given rather than the window's guess.
    const QString reason = QString::fromStdWString(win().m_queue.files[0]->filePathName()) +
                           QStringLiteral(": cannot copy the output to ") + disk.path() + QStringLiteral(": ") +
                           QString::fromStdString(std::generic_category().message(ENOSPC));
    EXPECT_EQ(RowTips(form().m_tableview, 0).at(kStateColumn), reason);
    ASSERT_EQ(h->alerts.shown.size(), 1u);
    EXPECT_EQ(h->alerts.shown[0].informativeKey, "tipConvertFailed");
    EXPECT_EQ(QString::fromStdWString(h->alerts.shown[0].informativeSuffix),
              QStringLiteral("\r\n    three_pages.pdf: ") + reason);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("filler")})
        << "nothing half-written is left";
}

}  // namespace
