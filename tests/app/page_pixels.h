#pragma once
// A page as the renderer itself draws it, and how much of a screenshot agrees with it: the reference
// for what the page view shows at one pixel per point.

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <string>

#include "PdfCapture/Render/RenderEngine.h"

namespace page_pixels {

// The renderer's own image of a page at scale 1, with the user's rotation on top of the page's own.
inline QImage Rendered(const std::string& path, int index, int rotation, const std::string& password = "") {
    fz_context* ctx = nsRender::NewRenderContext();
    fz_document* doc = nullptr;
    int count = 0;
    QImage image;
    if (nsRender::OpenRenderDocument(ctx, path, password, &doc, &count) == 0) {
        nsRender::RenderedPage out;
        if (nsRender::RenderPage(ctx, doc, index, 1.0f, rotation, nsRender::emRoundNearest, out) == 0) {
            image = QImage(fz_pixmap_samples(ctx, out.pixmap), fz_pixmap_width(ctx, out.pixmap),
                           fz_pixmap_height(ctx, out.pixmap), static_cast<int>(fz_pixmap_stride(ctx, out.pixmap)),
                           QImage::Format_RGB888)
                        .copy();
            fz_drop_pixmap(ctx, out.pixmap);
        }
        fz_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
    return image;
}

// Share of the page's pixels on the shot whose channels all lie within 2 of the reference; where
// is the page's rectangle on the shot, of the reference's size, and only its part on the shot counts.
// 0 when the sizes differ or no part of the page is on the shot.
inline double SameShare(const QImage& shot, const QRect& where, const QImage& reference) {
    if (where.size() != reference.size()) return 0.0;
    const QRect seen = where.intersected(shot.rect());
    if (seen.isEmpty()) return 0.0;
    long same = 0;
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        for (int x = seen.left(); x <= seen.right(); ++x) {
            const QColor a = shot.pixelColor(x, y);
            const QColor b = reference.pixelColor(x - where.x(), y - where.y());
            if (std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                std::abs(a.blue() - b.blue()) <= 2)
                ++same;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(seen.width()) * seen.height());
}

}  // namespace page_pixels
