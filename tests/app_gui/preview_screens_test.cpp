// What the page preview shows on the X display, compared with committed references: both kinds of
// area on one page.
#include "app_gui/preview_window.h"

#include "DesktopApp/PDFFileInfo.h"

using namespace desktop_test;
using nsPDFData::CGrid;

namespace {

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

}  // namespace
