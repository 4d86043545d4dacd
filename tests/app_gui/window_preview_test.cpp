// The window's page preview on the X display: the selected file's page drawn as the renderer draws
// it, and a table area marked with the mouse on the window's own preview landing in the selected
// record, analysed at once; with screenshots of the marked page and of its context menu.
#include "app_gui/preview_window.h"

#include <QMenu>

#include "Common/BaseData/Tables.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "app/page_pixels.h"

using namespace desktop_test;

namespace {

TEST_F(WindowPreview, SelectedFilesPageIsDrawnAsTheRendererDrawsIt) {
    show("text_two_pages.pdf");
    ASSERT_FALSE(view().isHidden());
    ASSERT_TRUE(view().hasDocument());
    EXPECT_DOUBLE_EQ(view().scaleFactor(), 1.0);
    EXPECT_EQ(ui().m_tfCurrentPage->text(), QStringLiteral("1"));
    const QRect page = view().pageRectInViewport(0).toRect();
    EXPECT_EQ(page.size(), QSize(612, 792));
    view().viewport()->repaint();
    const QImage shot = view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    ASSERT_TRUE(page.intersects(shot.rect()));
    const QImage reference = page_pixels::Rendered(Narrow(Fixture("text_two_pages.pdf")), 0, 0);
    EXPECT_GE(page_pixels::SameShare(shot, page, reference), 0.999);

    // The window's next button turns the page; the field follows the view.
    QTest::mouseClick(ui().m_btnNextPage, Qt::LeftButton);
    EXPECT_EQ(view().currentPage(), 1);
    EXPECT_EQ(ui().m_tfCurrentPage->text(), QStringLiteral("2"));
    EXPECT_FALSE(ui().m_btnNextPage->isEnabled());
    EXPECT_TRUE(ui().m_btnPrevPage->isEnabled());
}

TEST_F(WindowPreview, MarkedAreaLandsInTheSelectedRecord) {
    show("ruled_table.pdf");
    PDFFileInfo* file = w().m_queue.selectedFileInfo();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->getGrids(1).empty());
    EXPECT_EQ(view().drawGridType(), 1) << "the table tool is the one selected at first";
    drag(at(47, 47), at(253, 128));
    const std::vector<nsPDFData::CGrid*> grids = file->getGrids(1);
    ASSERT_EQ(grids.size(), 1u);
    const nsPDFData::CGrid& grid = *grids[0];
    EXPECT_EQ(grid.m_gridType, 1);
    EXPECT_NEAR(grid.m_layout.pos.x, 47, 0.01);
    EXPECT_NEAR(grid.m_layout.pos.y, 47, 0.01);
    EXPECT_NEAR(grid.m_layout.siz.sx, 206, 0.01);
    EXPECT_NEAR(grid.m_layout.siz.sy, 81, 0.01);
    ASSERT_NE(grid.m_pLogicTable, nullptr) << "analysed by border at once";
    EXPECT_EQ(grid.m_pLogicTable->m_vecRowBounds.size(), 4u);
    EXPECT_EQ(grid.m_pLogicTable->m_vecColBounds.size(), 3u);
    // The delete tool of the window's tool bar now acts on the selected area.
    EXPECT_TRUE(w().m_pdfview->button(WexelPDFView::BtnDelete).enabled);
    expectScreen(QStringLiteral("table_area"));

    // The context menu over the area, grabbed as it is drawn.
    std::unique_ptr<QMenu> menu(view().menuForEvent(at(100, 110)));
    ASSERT_NE(menu, nullptr);
    menu->popup(view().viewport()->mapToGlobal(at(100, 110).toPoint()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    settle();
    const screen_compare::Result result = screen_compare::CompareScreen(menu->grab().toImage(), "context_menu", {});
    EXPECT_TRUE(result.matched) << result.message;
    menu->close();
}

TEST_F(WindowPreview, RunMakesThePreviewReadOnlyAndBack) {
    show("ruled_table.pdf");
    EXPECT_TRUE(view().button(WexelPDFView::BtnDrawTable).enabled);
    w().changeConvertState(true);
    EXPECT_TRUE(view().showGridWithoutModify());
    for (WexelPDFView::Button b : {WexelPDFView::BtnDrawTable, WexelPDFView::BtnClear, WexelPDFView::BtnDetectTable})
        EXPECT_FALSE(view().button(b).enabled) << b;
    w().changeConvertState(false);
    EXPECT_FALSE(view().showGridWithoutModify());
    EXPECT_TRUE(view().button(WexelPDFView::BtnDrawTable).enabled);
    EXPECT_TRUE(view().button(WexelPDFView::BtnClear).enabled);
}

}  // namespace
