/*
 * Shows a document as one column of pages, laid out in points and turned into viewport pixels by
 * the scale and the scroll bar values. Opening fills the page list, relayout gives each page its
 * place, and painting, hit testing and selection all derive positions from the same page rectangle
 * and transform. Changes of scale or size must update the scroll bars, whose movement in turn
 * updates the current page. Rendered images and one page's structured text are kept between
 * events, and both are discarded when the document closes.
 */
#include "DesktopApp/Preview/PageView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Render/RenderEngine.h"

using nsCapture::MuTry;
using nsPreview::PointD;
using nsPreview::RectD;

namespace {

// The page's crop box in PDF page space and its own rotation, as the engine reads them.
int ReadPageGeometry(fz_context* ctx, fz_document* doc, int index, fz_rect& box, fz_matrix& ctm) noexcept {
    // MuPDF reports errors by jumping out of the call, so each step that can fail runs inside
    // MuTry. The page is dropped after the second step whether or not it succeeded.
    fz_page* page = nullptr;
    if (MuTry(ctx, [&]() noexcept { page = fz_load_page(ctx, doc, index); }) != 0) return -1;
    const int code = MuTry(ctx, [&]() noexcept {
        pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
        if (pdfPage != nullptr) {
            pdf_page_transform(ctx, pdfPage, &box, &ctm);
        } else {
            // A document that is not a PDF has no PDF page transform: its bounds serve as the box
            // and the identity matrix as no rotation.
            box = fz_bound_page(ctx, page);
            ctm = fz_identity;
        }
    });
    fz_drop_page(ctx, page);
    return code;
}

// Returns null on failure; otherwise the caller owns the text page and drops it with the same
// context. The loaded page is needed only while the text is extracted.
fz_stext_page* LoadTextPage(fz_context* ctx, fz_document* doc, int index) noexcept {
    fz_page* page = nullptr;
    if (MuTry(ctx, [&]() noexcept { page = fz_load_page(ctx, doc, index); }) != 0) return nullptr;
    fz_stext_page* text = nullptr;
    if (MuTry(ctx, [&]() noexcept { text = fz_new_stext_page_from_page(ctx, page, nullptr); }) != 0) text = nullptr;
    fz_drop_page(ctx, page);
    return text;
}

}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    m_ctx = nsRender::NewRenderContext();
    viewport()->setAutoFillBackground(true);
    // The scroll area fills its viewport with the Base role: the grey goes there, so the pages stand out.
    QPalette pal = viewport()->palette();
    pal.setColor(viewport()->backgroundRole(), QColor(128, 128, 128));
    viewport()->setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
}

PageView::~PageView() {
    // The text page and the document are released through the context, so they must go before it
    // does.
    closeDocument();
    if (m_ctx != nullptr) fz_drop_context(m_ctx);
}

int PageView::openDocument(const std::string& pathUtf8, const std::string& password) {
    fz_document* doc = nullptr;
    int count = 0;
    // The new document is opened before the old one is closed, so a failure returns with the view
    // unchanged.
    const int code = nsRender::OpenRenderDocument(m_ctx, pathUtf8, password, &doc, &count);
    if (code != 0) return code;
    closeDocument();
    m_doc = doc;
    for (int i = 0; i < count; ++i) {
        // A page that cannot be loaded keeps these defaults and still gets an entry, so list
        // indexes stay equal to the document's page indexes.
        fz_rect box{0, 0, 612, 792};
        fz_matrix ctm = fz_identity;
        ReadPageGeometry(m_ctx, m_doc, i, box, ctm);
        PageInfo info;
        info.box = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        // The direction of the transformed x axis gives the rotation, whatever the scale: a = 1, b
        // = 0 is 0 degrees and a = 0, b = 1 is 90. Rounding to quarter turns removes
        // floating-point noise.
        const double angle = std::atan2(ctm.b, ctm.a) * 180.0 / M_PI;
        info.ownRotation = nsPreview::NormalizeRotation(static_cast<int>(std::lround(angle / 90.0)) * 90);
        info.rotation = info.ownRotation;
        m_pages.push_back(info);
    }
    m_currentPage = 0;
    relayout();
    verticalScrollBar()->setValue(0);
    documentChanged();
    viewport()->update();
    emit pageChanged();
    return 0;
}

void PageView::closeDocument() {
    clearSelection();
    if (m_textPage != nullptr) fz_drop_stext_page(m_ctx, m_textPage);
    m_textPage = nullptr;
    m_textPageIndex = -1;
    m_cache.clear();
    m_pages.clear();
    m_renderCount = 0;
    if (m_doc != nullptr) fz_drop_document(m_ctx, m_doc);
    m_doc = nullptr;
    // With the page list empty this sets the column size to zero, which also takes the scroll
    // ranges to zero.
    relayout();
}

RectD PageView::pageBox(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[index].box : RectD{};
}
int PageView::pageOwnRotation(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[index].ownRotation : 0;
}
int PageView::pageRotation(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[index].rotation : 0;
}

void PageView::setPageRotation(int index, int degrees) {
    if (index < 0 || index >= pageCount()) return;
    // The angle replaces the rotation shown rather than adding to it. Cached images can stay
    // because the rotation is part of their key, and a selection stays valid because it is stored
    // independently of the rotation shown.
    m_pages[index].rotation = nsPreview::NormalizeRotation(degrees);
    relayout();
    viewport()->update();
}

// ---- Layout ---------------------------------------------------------------------------------------

void PageView::relayout() {
    // Each page is followed by one gap, and one more precedes the first. Two pages 100 points high
    // get tops 9.5 and 119, and the column is 228.5 high.
    double top = kPageGap;
    double widest = 0.0;
    for (PageInfo& page : m_pages) {
        const PointD size = nsPreview::DisplaySize(page.box, page.rotation);
        page.top = top;
        top += size.y + kPageGap;
        widest = std::max(widest, size.x);
    }
    m_columnHeight = m_pages.empty() ? 0.0 : top;
    m_columnWidth = m_pages.empty() ? 0.0 : widest + 2 * kPageGap;
    // The scale must be settled first, since the scroll ranges are computed from it.
    if (m_autoScales) applyAutoScale();
    updateScrollBars();
}

void PageView::updateScrollBars() {
    const QSize area = viewport()->size();
    const int contentW = static_cast<int>(std::ceil(m_columnWidth * m_scale));
    const int contentH = static_cast<int>(std::ceil(m_columnHeight * m_scale));
    // The range is only the part that does not fit, so content smaller than the viewport cannot
    // scroll.
    horizontalScrollBar()->setRange(0, std::max(0, contentW - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(20);
}

void PageView::applyAutoScale() {
    if (m_columnWidth <= 0) return;
    // A column 631 points wide in a viewport of 1262 pixels gives scale 2. The tolerance below
    // keeps repeated calls at an unchanged width from discarding the images and signalling again.
    const double fit = std::clamp(viewport()->width() / m_columnWidth, kMinScale, kMaxScale);
    if (std::fabs(fit - m_scale) > 1e-9) {
        m_scale = fit;
        // Keys hold the scale rounded to thousandths, so without this an image made at a nearly
        // equal scale could be reused at the wrong size.
        m_cache.clear();
        emit scaleChanged();
    }
}

QRectF PageView::pageRectInViewport(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    const PageInfo& page = m_pages[index];
    const PointD size = nsPreview::DisplaySize(page.box, page.rotation);
    const double w = std::round(size.x * m_scale);
    const double h = std::round(size.y * m_scale);
    // Taking the larger width centres the pages in a wide viewport, and within the column when
    // that is wider. A 600-pixel page in an 800-pixel viewport with no horizontal scrolling starts
    // at 100.
    const double contentW = std::max<double>(viewport()->width(), std::ceil(m_columnWidth * m_scale));
    // Whole pixels, so a rendered page lands on the pixel grid unchanged.
    const double left = std::floor((contentW - w) / 2) - horizontalScrollBar()->value();
    const double top = std::round(page.top * m_scale) - verticalScrollBar()->value();
    return QRectF(left, top, w, h);
}

// The scale comes from the rounded page rectangle rather than from m_scale, so overlays and hit
// tests match the image's edges exactly. An index out of range gives the identity transform.
QTransform PageView::pageTransform(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    const PageInfo& page = m_pages[index];
    const QRectF rect = pageRectInViewport(index);
    const PointD size = nsPreview::DisplaySize(page.box, page.rotation);
    const nsPreview::Affine a = nsPreview::PdfToDisplay(page.box, page.rotation);
    // Display space is y upward from the page's bottom-left corner; the viewport is y downward.
    const double sx = size.x > 0 ? rect.width() / size.x : m_scale;
    const double sy = size.y > 0 ? rect.height() / size.y : m_scale;
    // Written out, x becomes left + sx * (a*x + c*y + e) and y becomes top + sy * (height - (b*x +
    // d*y + f)); the subtraction is what flips the y axis.
    return QTransform(sx * a.a, -sy * a.b, sx * a.c, -sy * a.d, rect.left() + sx * a.e,
                      rect.top() + sy * size.y - sy * a.f);
}

int PageView::pageForPoint(const QPointF& viewportPoint) const {
    for (int i = 0; i < pageCount(); ++i) {
        const QRectF rect = pageRectInViewport(i);
        // The right and bottom edges are excluded, so a point exactly on them is outside the page.
        if (viewportPoint.x() >= rect.left() && viewportPoint.x() < rect.right() &&
            viewportPoint.y() >= rect.top() && viewportPoint.y() < rect.bottom())
            return i;
    }
    return -1;
}

PointD PageView::convertPointToPage(const QPointF& viewportPoint, int index) const {
    bool invertible = false;
    // The result is not limited to the page box: a point beside the page gives coordinates beyond
    // it, which a drag leaving the page relies on.
    const QPointF p = pageTransform(index).inverted(&invertible).map(viewportPoint);
    return invertible ? PointD{p.x(), p.y()} : PointD{};
}

QPointF PageView::convertPointFromPage(const PointD& point, int index) const {
    return pageTransform(index).map(QPointF(point.x, point.y));
}

QRectF PageView::convertRectFromPage(const RectD& rect, int index) const {
    // mapRect returns the upright bounding rectangle, so the flipped y axis and quarter turns do
    // not produce negative sizes.
    return pageTransform(index).mapRect(QRectF(rect.x, rect.y, rect.w, rect.h));
}

std::vector<int> PageView::visiblePages() const {
    std::vector<int> pages;
    const QRectF area(QPointF(0, 0), QSizeF(viewport()->size()));
    for (int i = 0; i < pageCount(); ++i)
        if (pageRectInViewport(i).intersects(area)) pages.push_back(i);
    return pages;
}

// ---- Navigation and zoom ----------------------------------------------------------------------------

void PageView::updateCurrentPage() {
    if (m_pages.empty()) return;
    // The page at the top of the viewport; in a gap, the page below it.
    const double y = (verticalScrollBar()->value() + 1) / m_scale;
    // The extra pixel above makes up for rounding in goToPage. With a page top of 119 at scale
    // 1.1, the target 120.45 is rounded to 120, which is 109.09 points and short of the 109.5
    // needed; 121 gives 110, so the page counts as current.
    int current = 0;
    for (int i = 0; i < pageCount(); ++i)
        if (m_pages[i].top - kPageGap <= y) current = i;
    if (current != m_currentPage) {
        m_currentPage = current;
        emit pageChanged();
    }
}

void PageView::goToPage(int index) {
    if (index < 0 || index >= pageCount()) return;
    // The scroll bar limits the value to its range, and moving it runs updateCurrentPage, which
    // may choose an earlier page when a page near the end cannot reach the top. The index is
    // therefore set explicitly afterwards, and pageChanged can be emitted twice.
    verticalScrollBar()->setValue(static_cast<int>(std::round((m_pages[index].top - kPageGap) * m_scale)));
    if (m_currentPage != index) {
        m_currentPage = index;
        emit pageChanged();
    }
}

void PageView::goToPreviousPage() { goToPage(m_currentPage - 1); }
void PageView::goToNextPage() { goToPage(m_currentPage + 1); }

void PageView::setScaleFactor(double scale) {
    // Cleared before anything else, so that automatic scaling ends even when the scale is
    // unchanged and a resize caused by the scroll bars cannot override the new scale.
    m_autoScales = false;
    scale = std::clamp(scale, kMinScale, kMaxScale);
    if (std::fabs(scale - m_scale) < 1e-9) return;
    // Saved because new scroll ranges can move the scroll bar and so change m_currentPage. The
    // view then returns to the top of this page, not to the former offset within it.
    const int current = m_currentPage;
    m_scale = scale;
    m_cache.clear();
    updateScrollBars();
    if (!m_pages.empty()) goToPage(current);
    viewport()->update();
    emit scaleChanged();
}

void PageView::zoomIn() {
    // A step that would pass the limit is refused, not shortened: at scale 7 the next would be
    // 8.75, so the scale stays at 7.
    if (!canZoomIn()) return;
    setScaleFactor(m_scale * kZoomStep);
}

void PageView::zoomOut() {
    if (!canZoomOut()) return;
    setScaleFactor(m_scale / kZoomStep);
}

void PageView::setAutoScales(bool on) {
    // Turning it off leaves the present scale; turning it on fits the width at once.
    m_autoScales = on;
    if (on) {
        applyAutoScale();
        updateScrollBars();
        viewport()->update();
    }
}

// ---- Painting ---------------------------------------------------------------------------------------

QImage PageView::renderedPage(int index) {
    const PageInfo& page = m_pages[index];
    // The renderer receives only the rotation added to the page's own: own 90 and shown 180 pass
    // on 90.
    const int userRotation = nsPreview::NormalizeRotation(page.rotation - page.ownRotation);
    const auto key = std::make_tuple(index, static_cast<int>(std::lround(m_scale * 1000)), userRotation);
    const auto found = m_cache.find(key);
    if (found != m_cache.end()) return found->second;
    nsRender::RenderedPage out;
    QImage image;
    if (nsRender::RenderPage(m_ctx, m_doc, index, static_cast<float>(m_scale), userRotation, nsRender::emRoundNearest,
                             out) == nsRender::emRenderOK) {
        fz_pixmap* pix = out.pixmap;
        const int w = fz_pixmap_width(m_ctx, pix);
        const int h = fz_pixmap_height(m_ctx, pix);
        const int n = fz_pixmap_components(m_ctx, pix);
        const int stride = static_cast<int>(fz_pixmap_stride(m_ctx, pix));
        const unsigned char* samples = fz_pixmap_samples(m_ctx, pix);
        // This QImage constructor only wraps the pixmap's memory, so the deep copy must be made
        // before the pixmap is dropped. A pixmap without exactly three components leaves the image
        // null.
        if (n == 3) image = QImage(samples, w, h, stride, QImage::Format_RGB888).copy();
        fz_drop_pixmap(m_ctx, pix);
        ++m_renderCount;
    }
    // The whole cache is emptied rather than its oldest entry, so it holds at most 33 images. A
    // failed render is stored as a null image too, which keeps every repaint from trying it again.
    if (m_cache.size() > 32) m_cache.clear();
    m_cache.emplace(key, image);
    return image;
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    for (int index : visiblePages()) {
        const QRectF rect = pageRectInViewport(index);
        const QImage image = renderedPage(index);
        if (image.isNull())
            painter.fillRect(rect, Qt::white);
        else
            painter.drawImage(rect.topLeft(), image);
        painter.save();
        // The clip is given in viewport pixels, so it has to be set before the transform changes
        // the painter's coordinates. The save and restore around it give the next page an
        // untransformed painter.
        painter.setClipRect(rect);
        painter.setTransform(pageTransform(index));
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (index == m_selectPage && !m_selectionBoxes.empty()) {
            const QColor highlight(40, 110, 220, 80);
            for (const RectD& box : m_selectionBoxes) {
                const nsPDFData::CLayout l(static_cast<float>(box.x), static_cast<float>(box.y),
                                           static_cast<float>(box.w), static_cast<float>(box.h));
                // The boxes are converted with the page's own rotation only; the painter's
                // transform already applies the rotation shown.
                const RectD r = nsPreview::EngineRectToPdf(m_pages[index].box, m_pages[index].ownRotation, l);
                painter.fillRect(QRectF(r.x, r.y, r.w, r.h), highlight);
            }
        }
        drawPageOverlay(painter, index);
        painter.restore();
    }
}

void PageView::drawPageOverlay(QPainter&, int) {}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_autoScales) applyAutoScale();
    updateScrollBars();
}

void PageView::scrollContentsBy(int, int) {
    // The distances are not needed, since page positions are read from the scroll bars at each
    // repaint.
    updateCurrentPage();
    viewport()->update();
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        // Accepted even when there is no vertical movement, so a wheel turn with Control held
        // never scrolls.
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// ---- Text selection ---------------------------------------------------------------------------------

bool PageView::textPage(int index) {
    // Keeps the text of one page at a time, so a drag does not extract it again at each mouse
    // move. A failed load resets the index, and the next call tries again.
    if (m_textPageIndex == index && m_textPage != nullptr) return true;
    if (m_textPage != nullptr) fz_drop_stext_page(m_ctx, m_textPage);
    m_textPage = LoadTextPage(m_ctx, m_doc, index);
    m_textPageIndex = m_textPage != nullptr ? index : -1;
    return m_textPage != nullptr;
}

void PageView::clearSelection() {
    m_selecting = false;
    m_selectPage = -1;
    // The structured text is kept, so a new selection on the same page can reuse it.
    m_selectionBoxes.clear();
    m_selectionText.clear();
    viewport()->update();
}

void PageView::updateSelection() {
    m_selectionBoxes.clear();
    m_selectionText.clear();
    // The old result is already cleared here, so a page whose text cannot be loaded ends with
    // nothing selected.
    if (m_selectPage < 0 || !textPage(m_selectPage)) return;
    const fz_point a{m_selectFrom.x, m_selectFrom.y};
    const fz_point b{m_selectTo.x, m_selectTo.y};
    // At most 512 quads are highlighted; the text is copied by a separate call that this limit
    // does not affect.
    fz_quad quads[512];
    int count = 0;
    fz_stext_page* text = m_textPage;
    fz_context* ctx = m_ctx;
    if (MuTry(ctx, [&]() noexcept { count = fz_highlight_selection(ctx, text, a, b, quads, 512); }) != 0) count = 0;
    for (int i = 0; i < count; ++i) {
        const fz_rect r = fz_rect_from_quad(quads[i]);
        m_selectionBoxes.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
    char* copied = nullptr;
    if (MuTry(ctx, [&]() noexcept { copied = fz_copy_selection(ctx, text, a, b, 0); }) == 0 && copied != nullptr) {
        m_selectionText = QString::fromUtf8(copied);
        // The string belongs to MuPDF's allocator and is freed through the same context, once
        // QString has its own copy.
        fz_free(ctx, copied);
    }
}

void PageView::copySelection() {
    // With nothing selected the clipboard keeps its contents.
    if (!m_selectionText.isEmpty()) QApplication::clipboard()->setText(m_selectionText);
}

void PageView::viewMousePress(QMouseEvent* event) {
    const int page = pageForPoint(event->position());
    // Any button, on a page or off it, removes the old selection; only the left button on a page
    // starts a new one.
    clearSelection();
    if (page < 0 || event->button() != Qt::LeftButton) return;
    const PointD p = convertPointToPage(event->position(), page);
    m_selectPage = page;
    // Both ends start at the pressed point. The own rotation is used because the structured text
    // comes from the page as stored, without the user's rotation.
    m_selectFrom = m_selectTo = nsPreview::PdfToEngine(m_pages[page].box, m_pages[page].ownRotation, p.x, p.y);
    m_selecting = true;
}

void PageView::viewMouseMove(QMouseEvent* event) {
    if (!m_selecting || m_selectPage < 0) return;
    // Measured against the page where the drag began, even when the pointer is over another, so a
    // selection never spans pages.
    const PointD p = convertPointToPage(event->position(), m_selectPage);
    m_selectTo = nsPreview::PdfToEngine(m_pages[m_selectPage].box, m_pages[m_selectPage].ownRotation, p.x, p.y);
    updateSelection();
    viewport()->update();
}

void PageView::viewMouseRelease(QMouseEvent* event) {
    // Takes in the final position. It must run before m_selecting is cleared, or the move handler
    // would return without doing anything.
    viewMouseMove(event);
    m_selecting = false;
}

// The event handlers only forward, so a subclass that overrides them can still call the standard
// selection behaviour for events it does not use.
void PageView::mousePressEvent(QMouseEvent* event) { viewMousePress(event); }
void PageView::mouseMoveEvent(QMouseEvent* event) { viewMouseMove(event); }
void PageView::mouseReleaseEvent(QMouseEvent* event) { viewMouseRelease(event); }

void PageView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    // Other keys go to the base class, which keeps its keyboard scrolling working.
    QAbstractScrollArea::keyPressEvent(event);
}
