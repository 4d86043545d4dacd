// The page view on the offscreen platform: pages drawn exactly as the renderer draws them, at the
// page's own rotation and the user's, locked documents ignored, navigation, zoom and text copying.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include "DesktopApp/Preview/PageNavigation.h"
#include "page_pixels.h"
#include "preview_harness.h"

using namespace preview_test;
using page_pixels::Rendered;
using page_pixels::SameShare;

namespace {

// Drives a real view widget through the Preview harness: a fixture PDF is opened, and geometry,
// pixels, text or the current page are then read back from the view. open() also sets the scale to
// 1 and runs the event loop once; at that scale one PDF point is one pixel, so page sizes in
// points can be compared with pixel rectangles. Pages count from 0 in the view's own calls, but
// from 1 in PDFFileInfo and in the harness's engine points. PageControlsCentredUnderThePreview
// works on bare widgets and needs no document.
class PreviewView : public PreviewSuite {};

TEST_F(PreviewView, PageShowsExactlyWhatTheRendererDraws) {
    struct Case {
        const char* fixture;
        int pages;
        int userRotation;
        QSize size;
    };
    // rotated_page.pdf carries a /Rotate of 90, so it shows 792 wide by 612 high untouched; a
    // further 90 from the user makes 180 and swaps the sides back to 612 by 792.
    const Case cases[] = {
        {"text_two_pages.pdf", 2, 0, QSize(612, 792)},
        {"rotated_page.pdf", 1, 0, QSize(792, 612)},
        {"rotated_page.pdf", 1, 90, QSize(612, 792)},
    };
    for (const Case& c : cases) {
        // The longest page side is 792, so a viewport of 900 by 900 holds the first page whole and
        // the comparison with the reference is not cut off at an edge.
        Preview preview(c.fixture, c.pages, 900, 900);
        // The user's turn is recorded on the file before open(), so the document is loaded with it
        // in place.
        preview.file.setPageImageRotation(1, c.userRotation);
        ASSERT_EQ(preview.open(), 0) << c.fixture;
        EXPECT_EQ(preview.view.pageRotation(0), (preview.view.pageOwnRotation(0) + c.userRotation) % 360);
        const QRect page = preview.view.pageRectInViewport(0).toRect();
        EXPECT_EQ(page.size(), c.size) << c.fixture << " " << c.userRotation;
        const QImage reference = Rendered(Narrow(preview.file.filePathName()), 0, c.userRotation);
        EXPECT_GE(SameShare(preview.shot(), page, reference), 0.999) << c.fixture << " " << c.userRotation;
    }
}

TEST_F(PreviewView, RotatedPageShowsItsBoxInTheTopRightCorner) {
    // The fixture's black box sits in the top-right corner of the page as turned by its /Rotate 90.
    Preview preview("rotated_page.pdf", 1, 900, 900);
    ASSERT_EQ(preview.open(), 0);
    EXPECT_EQ(preview.view.pageOwnRotation(0), 90);
    const QRect page = preview.view.pageRectInViewport(0).toRect();
    const QImage shot = preview.shot();
    // Lightness runs from 0 for black to 255 for white. The bright opposite corner rules out a
    // page that is dark all over or turned the wrong way.
    EXPECT_LT(shot.pixelColor(page.right() - 30, page.top() + 30).lightness(), 60);
    EXPECT_GT(shot.pixelColor(page.left() + 30, page.bottom() - 30).lightness(), 200);
}

TEST_F(PreviewView, LockedDocumentIsIgnoredUntilItsPasswordOpensIt) {
    Preview preview("three_pages.pdf", 3);
    ASSERT_EQ(preview.open(), 0);
    ASSERT_EQ(preview.view.pageCount(), 3);
    // A missing and a wrong password both answer -4, and a refused document must not replace the
    // one on view. The page count tells them apart: 3 for the old document, 2 for the encrypted
    // one.
    EXPECT_EQ(preview.view.setDocument(Narrow(Fixture("enc_aes256.pdf")), ""), -4);
    EXPECT_EQ(preview.view.pageCount(), 3) << "the previous content stays";
    EXPECT_EQ(preview.view.setDocument(Narrow(Fixture("enc_aes256.pdf")), "wrong"), -4);
    EXPECT_EQ(preview.view.setDocument(Narrow(Fixture("enc_aes256.pdf")), "user"), 0);
    EXPECT_EQ(preview.view.pageCount(), 2);
}

TEST_F(PreviewView, ScrollingZoomAndVisiblePages) {
    // A viewport 150 pixels high is too low for the whole column, so moving between pages has to
    // scroll.
    Preview preview("three_pages.pdf", 3, 500, 150);
    ASSERT_EQ(preview.open(), 0);
    PageView& view = preview.view;
    int pageSignals = 0, scaleSignals = 0;
    QObject::connect(&view, &PageView::pageChanged, [&pageSignals] { ++pageSignals; });
    QObject::connect(&view, &PageView::scaleChanged, [&scaleSignals] { ++scaleSignals; });
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_FALSE(view.canGoToPreviousPage());
    view.goToNextPage();
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(pageSignals, 1);
    // Page rectangles are relative to the viewport. Going back to the start of the column first
    // lets the third page's top serve as the scroll bar value that reaches it.
    view.goToPage(0);
    // Scrolling by hand to the third page changes the current page too.
    view.verticalScrollBar()->setValue(static_cast<int>(view.pageRectInViewport(2).top()) + 5);
    EXPECT_EQ(view.currentPage(), 2);
    // One signal for goToNextPage, one for the return to page 0 and one for the scroll by hand;
    // further ones are tolerated.
    EXPECT_GE(pageSignals, 3);
    const std::vector<int> visible = view.visiblePages();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), 2);

    view.zoomIn();
    // open() left the scale at 1.0, so after one step the scale equals the step factor itself. The
    // signals sent by open() came before the counter was connected.
    EXPECT_DOUBLE_EQ(view.scaleFactor(), PageView::kZoomStep);
    EXPECT_EQ(scaleSignals, 1);
    while (view.canZoomIn()) view.zoomIn();
    // The loops end only because canZoomIn and canZoomOut turn false at the limits, and the last
    // step must not overshoot them.
    EXPECT_LE(view.scaleFactor(), PageView::kMaxScale);
    while (view.canZoomOut()) view.zoomOut();
    EXPECT_GE(view.scaleFactor(), PageView::kMinScale);
    EXPECT_FALSE(view.canZoomOut());
}

TEST_F(PreviewView, PointsRoundTripAndGapsHaveNoPage) {
    Preview preview("three_pages.pdf", 3, 500, 900);
    ASSERT_EQ(preview.open(), 0);
    PageView& view = preview.view;
    // The first two pages have another page below them, so a point 4 pixels under the rectangle
    // falls in the gap and not past the end of the column.
    for (int page = 0; page < 2; ++page) {
        const QRectF rect = view.pageRectInViewport(page);
        const QPointF inside = rect.center();
        EXPECT_EQ(view.pageForPoint(inside), page);
        const nsPreview::PointD p = view.convertPointToPage(inside, page);
        const QPointF back = view.convertPointFromPage(p, page);
        // Both conversions work in floating point, so the way there and back loses no whole pixel;
        // rounding to pixels in between would break this tolerance.
        EXPECT_NEAR(back.x(), inside.x(), 1e-6);
        EXPECT_NEAR(back.y(), inside.y(), 1e-6);
        EXPECT_EQ(view.pageForPoint(QPointF(inside.x(), rect.bottom() + 4)), -1) << "the gap below a page";
    }
    EXPECT_EQ(view.pageForPoint(QPointF(2, 2)), -1);
}

TEST_F(PreviewView, UserTurnedPageZoomsOutToAutomaticScaling) {
    Preview preview("three_pages.pdf", 3, 500, 600);
    preview.file.setPageImageRotation(2, 90);
    // setDocument is called directly because the harness's open() sets the scale to 1.0
    // afterwards, which would hide whether loading left automatic scaling on.
    ASSERT_EQ(preview.view.setDocument(Narrow(preview.file.filePathName()), ""), 0);
    EXPECT_TRUE(preview.view.autoScales());
    // Page 2 of the file is page 1 of the view, and the turn stays on that page alone.
    EXPECT_EQ(preview.view.pageRotation(1), 90);
    EXPECT_EQ(preview.view.pageRotation(0), 0);
}

TEST_F(PreviewView, ReadOnlyModeSelectsAndCopiesText) {
    Preview preview("three_pages.pdf", 3);
    ASSERT_EQ(preview.open(), 0);
    // In this mode a left drag selects text, where the same gesture in the editing mode draws an
    // area.
    preview.view.setShowGridWithoutModify(true);
    // From before the first word to past the text of page 1.
    preview.dragFromTo(preview.at(2, 2), preview.at(290, 190));
    EXPECT_TRUE(preview.view.selectedText().contains("Page one")) << preview.view.selectedText().toStdString();
    EXPECT_TRUE(preview.file.getGrids(1).empty()) << "no area is drawn in read-only mode";
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&preview.view, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), preview.view.selectedText());

    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(preview.view.menuForEvent(preview.at(50, 50)));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1) << "only the view's own menu";
    EXPECT_TRUE(menu->actions()[0]->isEnabled());

    preview.view.setShowGridWithoutModify(false);
    // Leaving read-only mode drops the text selection.
    EXPECT_TRUE(preview.view.selectedText().isEmpty());
}

TEST_F(PreviewView, ContinuousColumnOfTurnedAndCroppedPages) {
    Preview preview("mixed_boxes.pdf", 3, 500, 900);
    ASSERT_EQ(preview.open(), 0);
    PageView& view = preview.view;
    EXPECT_EQ(view.pageOwnRotation(1), 90);
    const nsPreview::RectD crop = view.pageBox(2);
    EXPECT_EQ(crop.x, 50);
    EXPECT_EQ(crop.y, 40);
    EXPECT_EQ(crop.w, 300);
    EXPECT_EQ(crop.h, 200);
    // The middle page has a /Rotate of 90, which swaps its sides to 200 by 300. The last one takes
    // its size from the crop box, 300 by 200.
    const QSize sizes[] = {QSize(300, 200), QSize(200, 300), QSize(300, 200)};
    const QImage shot = preview.shot();
    for (int i = 0; i < 3; ++i) {
        const QRect rect = view.pageRectInViewport(i).toRect();
        EXPECT_EQ(rect.size(), sizes[i]) << i;
        if (i > 0) {
            EXPECT_NEAR(rect.top() - view.pageRectInViewport(i - 1).bottom(), PageView::kPageGap, 1.0) << i;
        }
        // The black box sits in the top-left corner of each page's crop box, turned with the page.
        const QPoint box = i == 1 ? QPoint(rect.right() - 5, rect.top() + 5) : QPoint(rect.left() + 5, rect.top() + 5);
        EXPECT_LT(shot.pixelColor(box).lightness(), 40) << i;
        EXPECT_GT(shot.pixelColor(rect.center()).lightness(), 200) << i;
    }
    EXPECT_GE(SameShare(shot, view.pageRectInViewport(2).toRect(), Rendered(Narrow(preview.file.filePathName()), 2, 0)),
              0.999);
    // Engine space starts at the crop box's top-left corner.
    const nsPreview::PointD origin = preview.view.transformPointToView(nsPDFData::CPoint(0, 0), 3);
    // PDF y grows upwards, so the top edge of the crop box is its lower y plus its height: 40 +
    // 200 = 240. The left edge is x = 50.
    EXPECT_EQ(origin.x, 50);
    EXPECT_EQ(origin.y, 240);
}

TEST_F(PreviewView, TypedPageNumbers) {
    Preview preview("three_pages.pdf", 3, 500, 150);
    ASSERT_EQ(preview.open(), 0);
    QLineEdit field;
    field.show();
    struct Case {
        const char* typed;
        int page;           // current page afterwards (0-based)
        const char* shown;  // the field afterwards
    };
    // The cases share one view and build on each other. After "2" the rejected entries leave page
    // index 1 and put "2" back in the field; " +3x" counts as 3 from its leading number and stays
    // as typed.
    const Case cases[] = {
        {"2", 1, "2"}, {"0", 1, "2"}, {"-1", 1, "2"}, {"abc", 1, "2"}, {"99", 1, "2"}, {" +3x", 2, " +3x"}, {"1", 0, "1"},
    };
    for (const Case& c : cases) {
        // The field takes the focus again before each entry, so the later check shows that
        // GotoPage handed it to the view.
        field.setFocus();
        EXPECT_EQ(GotoPage(preview.view, c.typed).toStdString(), c.shown) << c.typed;
        EXPECT_EQ(preview.view.currentPage(), c.page) << c.typed;
        EXPECT_TRUE(preview.view.hasFocus()) << c.typed;
    }
    // The last typed entry was "1", so the view is on the first page and there is nothing before
    // it.
    NavigationButtons buttons = NavigationState(preview.view);
    EXPECT_FALSE(buttons.previous);
    EXPECT_TRUE(buttons.next);
    preview.view.goToPage(2);
    buttons = NavigationState(preview.view);
    EXPECT_TRUE(buttons.previous);
    EXPECT_FALSE(buttons.next);
}

TEST_F(PreviewView, PageControlsCentredUnderThePreview) {
    QWidget window;
    window.resize(900, 700);
    // Child widgets on the stack must be declared after their parent: they are destroyed first and
    // take themselves off it, so the parent does not delete them again.
    QWidget preview(&window), label(&window), current(&window), total(&window);
    QWidget previous(&window), next(&window), zoomIn(&window), zoomOut(&window);
    preview.setGeometry(200, 10, 600, 500);
    label.setGeometry(10, 600, 40, 20);
    current.setGeometry(52, 600, 30, 20);
    total.setGeometry(84, 600, 36, 20);
    CentrePageControlWidgets(preview, label, current, total, previous, next, zoomIn, zoomOut);
    // The three widgets span 10 to 120, which is 110 wide, and move together: the label goes to
    // 200 + 245 = 445 and the total to 519. Its right edge is then 555, and the middle of 445 and
    // 555 is 500, the preview's centre.
    EXPECT_EQ(label.x(), 200 + (600 - 110) / 2);
    EXPECT_EQ((label.x() + total.x() + total.width()) / 2, 500) << "centred under the preview";
    EXPECT_EQ(previous.pos(), QPoint(label.x() - 86, 608));
    EXPECT_EQ(next.pos(), QPoint(label.x() - 42, 608));
    EXPECT_EQ(zoomIn.pos(), QPoint(total.x() + 40, 608));
    EXPECT_EQ(zoomOut.pos(), QPoint(total.x() + 84, 608));
}

TEST_F(PreviewView, OnlyVisiblePagesAreRendered) {
    Preview preview("long_book_links.pdf", 72, 400, 300);
    ASSERT_EQ(preview.open(), 0);
    // Taking the picture paints the viewport, which is what makes the view render pages.
    preview.shot();
    const int first = preview.view.renderCount();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 4) << "pages of 100 points in a 300-pixel viewport";
    preview.shot();
    EXPECT_EQ(preview.view.renderCount(), first) << "drawn again from the cache";
    preview.view.goToPage(40);
    preview.shot();
    // Jumping to page index 40 may render the pages that come into sight, but not those skipped on
    // the way.
    EXPECT_LE(preview.view.renderCount(), first + 4);
}

}  // namespace
