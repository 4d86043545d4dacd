#pragma once
// A continuous column of PDF pages in a scroll area: each visible page rendered by the engine's
// renderer, zoom with fixed steps or automatic fit-to-width, the current page, conversions between
// the viewport and each page's PDF page space, and selecting and copying text with the mouse.
// Subclasses draw over each page in drawPageOverlay, called with the painter mapping PDF page space
// onto the page as shown.
//
// One engine context, made and used on the main thread only; the view takes no capture lock, so it
// never waits for a conversion or a detection.

#include <QAbstractScrollArea>
#include <QImage>
#include <QTransform>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <mupdf/fitz.h>

#include "DesktopApp/Preview/PreviewGeometry.h"


class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Zoom: from 10 % to 800 %, each step a factor of 1.25 (pixels per point).
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 8.0;
    static constexpr double kZoomStep = 1.25;
    // Space between pages and around the column, in points.
    static constexpr double kPageGap = 9.5;

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // Keeps a row of this height free above the pages, for controls placed on the view (its tool bar).
    void setTopRow(int height) { setViewportMargins(0, height, 0, 0); }

    // Opens the file (UTF-8 path) with the password. 0 when shown; -4 when the password does not
    // open it and -5 when it cannot be opened: the previous document then stays.
    int openDocument(const std::string& pathUtf8, const std::string& password);
    void closeDocument();
    bool hasDocument() const { return m_doc != nullptr; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // ---- Pages --------------------------------------------------------------------------------------
    // The page's crop box in PDF page space (bx, by, bw, bh).
    nsPreview::RectD pageBox(int index) const;
    int pageOwnRotation(int index) const;
    // R: the rotation shown, own rotation plus the user's.
    int pageRotation(int index) const;
    void setPageRotation(int index, int degrees);

    // ---- Navigation and zoom ------------------------------------------------------------------------
    int currentPage() const { return m_currentPage; }
    void goToPage(int index);
    bool canGoToPreviousPage() const { return m_currentPage > 0; }
    bool canGoToNextPage() const { return m_currentPage + 1 < pageCount(); }
    void goToPreviousPage();
    void goToNextPage();
    double scaleFactor() const { return m_scale; }
    // Also ends automatic scaling.
    void setScaleFactor(double scale);
    bool canZoomIn() const { return hasDocument() && m_scale * kZoomStep <= kMaxScale + 1e-9; }
    bool canZoomOut() const { return hasDocument() && m_scale / kZoomStep >= kMinScale - 1e-9; }
    void zoomIn();
    void zoomOut();
    // Automatic scaling fits the widest page into the viewport's width whenever it changes.
    void setAutoScales(bool on);
    bool autoScales() const { return m_autoScales; }
    // The pages that show at least one row of pixels in the viewport, in order.
    std::vector<int> visiblePages() const;

    // ---- Conversions (viewport pixels <-> PDF page space) ---------------------------------------------
    // The page under a viewport point; -1 in the gaps and outside every page (never the nearest).
    int pageForPoint(const QPointF& viewportPoint) const;
    nsPreview::PointD convertPointToPage(const QPointF& viewportPoint, int index) const;
    QPointF convertPointFromPage(const nsPreview::PointD& point, int index) const;
    QRectF convertRectFromPage(const nsPreview::RectD& rect, int index) const;
    // Where the page sits in the viewport.
    QRectF pageRectInViewport(int index) const;
    // PDF page space -> viewport pixels for the page.
    QTransform pageTransform(int index) const;

    // ---- Text selection -----------------------------------------------------------------------------
    QString selectedText() const { return m_selectionText; }
    void clearSelection();
    // Copies the selected text to the clipboard.
    void copySelection();

    // Test hook: how many pages have been rendered since the document was opened.
    int renderCount() const { return m_renderCount; }

signals:
    void pageChanged();
    void scaleChanged();

protected:
    // Draws over the page, after it; the painter maps PDF page space onto the page. Nothing here.
    virtual void drawPageOverlay(QPainter& painter, int index);
    // The standard behaviour of the view for mouse events: text selection.
    void viewMousePress(QMouseEvent* event);
    void viewMouseMove(QMouseEvent* event);
    void viewMouseRelease(QMouseEvent* event);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // A new document was shown (the page list is filled); nothing here.
    virtual void documentChanged() {}

private:
    struct PageInfo {
        nsPreview::RectD box;
        int ownRotation = 0;
        int rotation = 0;   // R
        double top = 0.0;   // top of the page in the column, points
    };
    void relayout();
    void updateScrollBars();
    void updateCurrentPage();
    void applyAutoScale();
    QImage renderedPage(int index);
    bool textPage(int index);
    void updateSelection();

    fz_context* m_ctx = nullptr;
    fz_document* m_doc = nullptr;
    std::vector<PageInfo> m_pages;
    double m_columnHeight = 0.0;  // points
    double m_columnWidth = 0.0;   // widest page shown, points
    double m_scale = 1.0;
    bool m_autoScales = false;
    int m_currentPage = 0;
    std::map<std::tuple<int, int, int>, QImage> m_cache;  // (page, scale x 1000, rotation)
    int m_renderCount = 0;

    // Text selection: the page and its structured text, the two ends in engine space.
    int m_textPageIndex = -1;
    fz_stext_page* m_textPage = nullptr;
    int m_selectPage = -1;
    nsPDFData::CPoint m_selectFrom, m_selectTo;
    bool m_selecting = false;
    std::vector<nsPreview::RectD> m_selectionBoxes;  // engine space
    QString m_selectionText;
};
