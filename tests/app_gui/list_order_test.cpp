// A list sorted by a column's title, clicked as a user does: the run converts the rows from the top
// down, highlights each row as its file converts, and a removal numbers the rows as they are shown.
#include "app_gui/gui_window.h"

#include <QHeaderView>

#include "DesktopApp/PDFFileInfo.h"
#include "Driver/DestinationName.h"
#include "ui_MainWnd.h"

using namespace desktop_test;

namespace {

using ListOrder = GuiWindowTest;

class SortedList : public ListOrder {
protected:
    void clickTitle(int column) {
        QHeaderView* header = ui().m_tableview->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    // A column's texts from the top row down, as drawn.
    QStringList shown(int column) {
        QStringList texts;
        const QAbstractItemModel* model = ui().m_tableview->model();
        for (int row = 0; row < model->rowCount(); ++row) texts << model->index(row, column).data().toString();
        return texts;
    }
    QStringList converted() {
        QStringList names;
        for (const ConvertModule::TargetObj& job : h->driver.pushed)
            names << QString::fromStdWString(LastPathComponent(job.m_wstrSrcFile));
        return names;
    }
};

TEST_F(SortedList, RunFollowsTheShownOrderAndRemovalNumbersTheRowsAsShown) {
    h->addFixtures({"three_pages.pdf", "images.pdf", "text_two_pages.pdf", "links.pdf"});
    settle();
    ASSERT_EQ(w().m_queue.files.size(), 4u);

    clickTitle(kNameColumn);
    const QStringList byName{"images.pdf", "links.pdf", "text_two_pages.pdf", "three_pages.pdf"};
    ASSERT_EQ(shown(kNameColumn), byName);
    EXPECT_EQ(shown(kIndexColumn), (QStringList{"2", "4", "3", "1"})) << "sorting renumbers nothing";

    // The highlighted row, each time the selection moves during the run.
    std::vector<int> highlighted;
    QObject::connect(ui().m_tableview->selectionModel(), &QItemSelectionModel::selectionChanged, &w(), [&] {
        const QModelIndexList rows = ui().m_tableview->selectionModel()->selectedRows();
        if (w().isConverting() && rows.size() == 1) highlighted.push_back(rows.first().row());
    });
    clickButton(ui().m_btnConvert);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w().isConverting(); }, 30000));
    EXPECT_EQ(converted(), byName) << "converted from the top row down";
    EXPECT_EQ(highlighted, (std::vector<int>{0, 1, 2, 3})) << "the highlight walks down the list";
    for (int row = 0; row < 4; ++row) {
        const PDFFileInfo& file = *w().m_queue.files[ui().m_tableview->queueRow(row)];
        EXPECT_EQ(file.stateIndex(), 6);
        EXPECT_EQ(QString::fromStdWString(file.destFileName()),
                  QString::fromStdWString(NameWithoutExtension(byName[row].toStdWString())) + ".docx")
            << "row " << row << " holds its own file's result";
    }

    // The second row shown goes; the rest are numbered top down.
    clickCell(ui().m_tableview->queueRow(1), kNameColumn);
    ASSERT_EQ(w().selectedFiles().size(), 1u);
    ASSERT_EQ(QString::fromStdWString(w().selectedFiles()[0]->fileName()), QStringLiteral("links.pdf"));
    clickButton(ui().m_btnRemove);
    settle();
    EXPECT_EQ(shown(kNameColumn), (QStringList{"images.pdf", "text_two_pages.pdf", "three_pages.pdf"}));
    EXPECT_EQ(shown(kIndexColumn), (QStringList{"1", "2", "3"}));

    // A second click on the title turns the order round; the next run follows it.
    clickTitle(kNameColumn);
    const QStringList descending{"three_pages.pdf", "text_two_pages.pdf", "images.pdf"};
    ASSERT_EQ(shown(kNameColumn), descending);
    h->driver.pushed.clear();
    clickButton(ui().m_btnConvert);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w().isConverting(); }, 30000));
    EXPECT_EQ(converted(), descending);
}

}  // namespace
