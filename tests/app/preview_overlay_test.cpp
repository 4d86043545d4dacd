// What the overlay paints over a page at 100 %, read back from the widget's pixels: outlines and
// fills of both kinds of area, the handles of the selected area only, inner row lines (the fake
// line across and the real grid line near it), selected cells, the line preview, and an area that
// stays on its content when the user turns the page.

#include <gtest/gtest.h>

#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "preview_harness.h"

using namespace preview_test;
using nsPDFData::CGrid;

namespace {

class PreviewOverlay : public PreviewSuite {};

// The pixel that covers the engine point (x, y) of page 1.
QColor Pixel(Preview& preview, const QImage& shot, float x, float y) {
    const QPointF p = preview.at(x, y);
    return shot.pixelColor(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

void ExpectColor(const QColor& got, int r, int g, int b, const char* what) {
    EXPECT_NEAR(got.red(), r, 3) << what;
    EXPECT_NEAR(got.green(), g, 3) << what;
    EXPECT_NEAR(got.blue(), b, 3) << what;
}

TEST_F(PreviewOverlay, OutlinesFillsAndHandles) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    preview.addArea(1, 1, 10, 10, 30, 30);   // blank page around it
    preview.addArea(1, 2, 255, 140, 30, 30);
    QImage shot = preview.shot();
    // Table: the 2-point outline straddles the border; the fill covers its inner half.
    ExpectColor(Pixel(preview, shot, 9.5f, 25.5f), 0, 0, 255, "table outline, outer half");
    ExpectColor(Pixel(preview, shot, 10.5f, 25.5f), 0, 15, 230, "table outline under the fill");
    ExpectColor(Pixel(preview, shot, 25.5f, 25.5f), 204, 219, 230, "table fill over white");
    ExpectColor(Pixel(preview, shot, 254.5f, 155.5f), 128, 0, 128, "image outline");
    ExpectColor(Pixel(preview, shot, 270.5f, 155.5f), 242, 230, 242, "image fill over white");
    ExpectColor(Pixel(preview, shot, 10.5f, 10.5f), 0, 15, 230, "no handle while not selected");

    preview.click(preview.at(25, 25));
    ASSERT_NE(preview.view.selectedGrid(), nullptr);
    shot = preview.shot();
    ExpectColor(Pixel(preview, shot, 10.5f, 10.5f), 236, 236, 236, "inner dot at the top-left corner");
    ExpectColor(Pixel(preview, shot, 24.5f, 40.5f), 236, 236, 236, "inner dot at the bottom middle");
    EXPECT_LT(Pixel(preview, shot, 10.5f, 13.3f).red(), 130) << "outer dot";
    ExpectColor(Pixel(preview, shot, 255.5f, 140.5f), 128, 0, 128, "the other area has none");

    // Handles grow with the zoom: 2 pixels off the corner is in the outer ring at 100 % and in the
    // inner dot at 200 %.
    QPointF corner = preview.at(10, 10);
    EXPECT_LT(shot.pixelColor(static_cast<int>(corner.x()) + 2, static_cast<int>(corner.y()) + 2).red(), 130);
    preview.view.setScaleFactor(2.0);
    shot = preview.shot();
    corner = preview.at(10, 10);
    ExpectColor(shot.pixelColor(static_cast<int>(corner.x()) + 2, static_cast<int>(corner.y()) + 2), 236, 236, 236,
                "inner dot at 200 %");
}

// A table area at (10, 10, 30, 30) with row boundaries `rows` and one row line `offset` below 25.
CGrid* TableWithRows(Preview& preview, std::vector<float> rows, float offset) {
    CGrid* grid = preview.addArea(1, 1, 10, 10, 30, 30);
    grid->m_pLogicTable = new nsPDFData::CLogicTable();
    grid->m_pLogicTable->m_vecRowBounds = std::move(rows);
    grid->m_pLogicTable->m_vecColBounds = {10, 40};
    auto* line = new nsPDFData::CLineObject();
    line->m_tableLine.m_ruleLayout = nsPDFData::CLayout(10, 25 + offset, 30, 0);
    grid->m_lstHoriLines.push_back(line);
    return grid;
}

TEST_F(PreviewOverlay, InnerRowLinesFakeAndReal) {
    struct Case {
        std::vector<float> rows;
        float offset;
        int maxRed, minRed;  // of the pixel just above y 25
        const char* what;
    };
    const Case cases[] = {
        {{10, 40}, 0.0f, 207, 201, "2 boundaries: no line at all"},
        {{10, 25, 40}, 3.5f, 195, 160, "the fake line only: the grid line is 3.5 away"},
        {{10, 25, 40}, 3.4f, 140, 0, "the real line too: 3.4 away"},
    };
    for (const Case& c : cases) {
        Preview preview("ruled_table.pdf", 1);
        ASSERT_EQ(preview.open(), 0);
        TableWithRows(preview, c.rows, c.offset);
        const QColor got = Pixel(preview, preview.shot(), 25.5f, 24.5f);
        EXPECT_LE(got.red(), c.maxRed) << c.what;
        EXPECT_GE(got.red(), c.minRed) << c.what;
    }
}

TEST_F(PreviewOverlay, SelectedCellsAndTheLinePreview) {
    Preview preview("ruled_table.pdf", 1);
    ASSERT_EQ(preview.open(), 0);
    preview.dragFromTo(preview.at(47, 47), preview.at(253, 128));
    preview.click(preview.at(100, 88));  // selects the cell (row 2, column 1)
    QImage shot = preview.shot();
    ExpectColor(Pixel(preview, shot, 130.5f, 95.5f), 122, 152, 179, "selected cell");
    ExpectColor(Pixel(preview, shot, 230.5f, 95.5f), 204, 219, 230, "other cell");

    // Tool 3 previews a row line at the pointer, across the table, in black.
    preview.view.clickAddHoriLine();
    preview.hover(preview.at(130, 88));
    shot = preview.shot();
    EXPECT_LT(Pixel(preview, shot, 230.5f, 87.5f).red(), 130) << "preview line";
    preview.view.clickDeleteLine();
    preview.hover(preview.at(130, 88));
    shot = preview.shot();
    EXPECT_GT(Pixel(preview, shot, 230.5f, 87.5f).red(), 190) << "tool 5 previews nothing";
}

TEST_F(PreviewOverlay, AreaStaysOnItsContentWhenThePageIsTurned) {
    // rotated_page's black box lies at engine (742, 0, 50, 100) of the page turned by its /Rotate 90.
    Preview preview("rotated_page.pdf", 1, 1000, 1000);
    ASSERT_EQ(preview.open(), 0);
    preview.view.setUseOCR(true);
    CGrid* area = preview.addArea(1, 2, 742, 0, 50, 100);
    for (int turn = 0; turn < 2; ++turn) {
        const QImage shot = preview.shot();
        EXPECT_LT(Pixel(preview, shot, 767, 50).lightness(), 40) << "the box under the area, turn " << turn;
        ExpectColor(Pixel(preview, shot, 741.5f, 50.5f), 128, 0, 128, "outline beside the box");
        EXPECT_GT(Pixel(preview, shot, 737.5f, 50.5f).lightness(), 200) << "page outside the area";
        preview.view.clickRotateRight();
        preview.view.setScaleFactor(1.0);
    }
    EXPECT_EQ(preview.file.pageImageRotation(1), 180);
    EXPECT_EQ(preview.view.pageRotation(0), 270);
    EXPECT_EQ(area->m_layout.pos.x, 742) << "engine coordinates never change";
}

}  // namespace
