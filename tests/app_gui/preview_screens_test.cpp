// What the page preview shows on the X display, compared with committed references: both kinds of
// area on one page, the table-detection sheet part-way through a ten-page file, and an area on a
// turned page before and after the user turns it again.
#include "app_gui/preview_window.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Preview/TableDetectWndCtrl.h"
#include "DesktopApp/UiText.h"

using namespace desktop_test;
using nsPDFData::CGrid;

namespace {

void ExpectShot(const QImage& shot, const char* name) {
    const screen_compare::Result result = screen_compare::CompareScreen(shot, QString::fromLatin1(name), {});
    EXPECT_TRUE(result.matched) << result.message;
}

const CGrid* AreaOfType(const std::vector<CGrid*>& grids, int type) {
    for (const CGrid* grid : grids)
        if (grid->m_gridType == type) return grid;
    return nullptr;
}

TEST_F(WindowPreview, ImageAreaBesideTheTableArea) {
    show("ruled_table.pdf");
    PDFFileInfo* file = w().m_queue.selectedFileInfo();
    ASSERT_NE(file, nullptr);
    QAbstractButton* imageTool = tool("draw-image");
    ASSERT_NE(imageTool, nullptr);
    imageTool->click();
    EXPECT_EQ(view().drawGridType(), 2);
    drag(at(60, 140), at(240, 186));
    // The table drawn last is the selected area: its handles show, the image area's do not.
    tool("draw-table")->click();
    EXPECT_EQ(view().drawGridType(), 1);
    drag(at(47, 47), at(253, 128));

    const std::vector<CGrid*> grids = file->getGrids(1);
    ASSERT_EQ(grids.size(), 2u);
    const CGrid* image = AreaOfType(grids, 2);
    const CGrid* table = AreaOfType(grids, 1);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(image->m_layout.pos.x, 60, 0.01);
    EXPECT_NEAR(image->m_layout.pos.y, 140, 0.01);
    EXPECT_NEAR(image->m_layout.siz.sx, 180, 0.01);
    EXPECT_NEAR(image->m_layout.siz.sy, 46, 0.01);
    EXPECT_EQ(image->m_pLogicTable, nullptr) << "an image area is never analysed as a table";
    EXPECT_NE(table->m_pLogicTable, nullptr);
    expectScreen(QStringLiteral("table_and_image_areas"));
}

// A file that stops in the middle of one page until it is let go, so that the sheet can be caught
// showing that page; the pages it finished are recorded.
class ParkedFile : public IDetectTarget {
public:
    explicit ParkedFile(int parkAt) : m_parkAt(parkAt) {}
    void detectTable(int page, bool, bool) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (page == m_parkAt) {
            m_parked = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        }
        m_done.push_back(page);
    }
    std::vector<CGrid*> gridsOf(int) override { return {}; }
    void detectTableArea(CGrid*, bool, bool) override {}

    bool parked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_parked;
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    std::vector<int> done() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_done;
    }

private:
    const int m_parkAt;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_parked = false;
    bool m_released = false;
    std::vector<int> m_done;
};

TEST_F(WindowPreview, DetectionSheetAtPageThreeOfTen) {
    show("ruled_table_ten.pdf");
    ASSERT_EQ(view().pageCount(), 10);
    ParkedFile file(3);
    std::atomic<bool> finished{false};
    TableDetectWndCtrl sheet(&w(), &file, 10, true, false, false, [&finished] { finished = true; });
    sheet.begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.parked(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    settle();
    EXPECT_EQ(sheet.progressText(), L("DetectingTable") + " 3 / 10");
    EXPECT_TRUE(sheet.isVisible());
    ExpectShot(sheet.grab().toImage(), "detection_sheet");

    // Let go, the run goes on through the last page, each line written before its page.
    file.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 5000));
    sheet.join();
    EXPECT_EQ(file.done(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(sheet.progressText(), L("DetectingTable") + " 10 / 10");
}

TEST_F(WindowPreview, AreaStaysOnTheBoxWhenTheUserTurnsThePage) {
    // rotated_page turns itself by 90: its black box lies at engine (742, 0, 50, 100), top right.
    show("rotated_page.pdf");
    PDFFileInfo* file = w().m_queue.selectedFileInfo();
    ASSERT_NE(file, nullptr);
    file->useOCR = true;
    w().setEnableBtnOption(file->destType());
    QAbstractButton* turnRight = tool("rotate-right");
    ASSERT_NE(turnRight, nullptr);
    ASSERT_TRUE(turnRight->isVisible()) << "turning pages is offered in OCR mode";
    view().setScaleFactor(0.6);
    view().goToPage(0);
    settle();
    // The area reaches past the box on its two inner sides, so that its outline shows on white.
    tool("draw-image")->click();
    drag(at(730, 1), at(791, 112));
    const std::vector<CGrid*> grids = file->getGrids(1);
    ASSERT_EQ(grids.size(), 1u);
    const nsPDFData::CLayout layout = grids[0]->m_layout;
    EXPECT_NEAR(layout.pos.x, 730, 0.01);
    EXPECT_NEAR(layout.pos.y, 1, 0.01);
    const QPointF before = at(767, 50);
    expectScreen(QStringLiteral("rotated_area"));

    turnRight->click();
    view().setScaleFactor(0.6);
    view().goToPage(0);
    settle();
    EXPECT_EQ(file->pageImageRotation(1), 90);
    EXPECT_EQ(grids[0]->m_layout.pos.x, layout.pos.x) << "an area keeps its engine coordinates";
    EXPECT_EQ(grids[0]->m_layout.pos.y, layout.pos.y);
    const QPointF after = at(767, 50);
    EXPECT_GT((after - before).manhattanLength(), 50) << "the box moved on the screen, and the area with it";
    const QImage shot = view().viewport()->grab().toImage();
    EXPECT_LT(qGray(shot.pixel(after.toPoint())), 60) << "the box is still under the area's middle";
    expectScreen(QStringLiteral("rotated_area_turned"));
}

}  // namespace
