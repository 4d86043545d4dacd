/*
 * Drives MuPDF to open a PDF, draw one page into an RGB pixmap and copy that pixmap into a
 * page-model image. Engine steps that can throw run inside MuTry, whose nonzero result becomes a
 * failure code after whatever was acquired so far has been dropped. RenderPage first lowers the
 * scale through CapRenderScale, then derives the pixel box and checks it again before allocating.
 * Documents and pixmaps belong to the context they were made with, so that context has to outlive
 * them.
 */
#include "PdfCapture/Render/RenderEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "Common/BaseData/Graphics.h"
#include "PdfCapture/Capture/CaptureCancel.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Capture/PageObject.h"
#include "PdfCapture/Render/RenderBound.h"

namespace nsRender {

using nsCapture::MuTry;

namespace {

void Silent(void*, const char*) {}

// Pixel rectangle of the transformed page bounds; false when it is not finite.
bool PixelRect(const fz_rect& r, ERenderRounding rounding, fz_irect& out) {
    if (!std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) || !std::isfinite(r.y1)) return false;
    const double limit = 1.0e9;  // far beyond any size allowed below, and safe to convert to int
    if (std::fabs(r.x0) > limit || std::fabs(r.y0) > limit || std::fabs(r.x1) > limit || std::fabs(r.y1) > limit)
        return false;
    if (rounding == emRoundOutward) {
        out = fz_round_rect(r);
        return true;
    }
    // The side is rounded from its length, not from its two ends, so the page's offset does not
    // change the pixel size: 0.4 to 10.6 is 10.2 long and gives 10 pixels, where rounding both
    // ends would give 11.
    out.x0 = static_cast<int>(std::floor(r.x0 + 0.5));
    out.y0 = static_cast<int>(std::floor(r.y0 + 0.5));
    out.x1 = out.x0 + static_cast<int>(static_cast<double>(r.x1) - r.x0 + 0.5);
    out.y1 = out.y0 + static_cast<int>(static_cast<double>(r.y1) - r.y0 + 0.5);
    return true;
}

bool WithinCap(const fz_irect& box) {
    // Worked out in double because the product of two permitted sides, up to 65500 x 65500, does
    // not fit in an int.
    const double w = static_cast<double>(box.x1) - box.x0;
    const double h = static_cast<double>(box.y1) - box.y0;
    return w <= kMaxRenderSide && h <= kMaxRenderSide && w * h <= kMaxRenderPixels;
}

}  // namespace

fz_context* NewRenderContext() {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (ctx == nullptr) return nullptr;
    fz_set_warning_callback(ctx, Silent, nullptr);
    fz_set_error_callback(ctx, Silent, nullptr);
    // Without registered handlers the later open by MIME type would find nothing able to read the
    // stream.
    if (MuTry(ctx, [ctx]() noexcept { fz_register_document_handlers(ctx); }) != 0) {
        fz_drop_context(ctx);
        return nullptr;
    }
    return ctx;
}

int OpenRenderDocument(fz_context* ctx, const std::string& pathUtf8, const std::string& password,
                       fz_document** doc, int* pageCount) {
    *doc = nullptr;
    *pageCount = 0;
    if (ctx == nullptr || pathUtf8.empty()) return -5;
    // Plain pointers are taken beforehand, so the guarded lambdas create no C++ objects in frames
    // that a MuPDF error jumps over.
    const char* path = pathUtf8.c_str();
    const char* pw = password.c_str();

    fz_stream* stream = nullptr;
    if (MuTry(ctx, [&]() noexcept { stream = fz_open_file(ctx, path); }) != 0) return -5;
    // Opened as PDF whatever the file is named; the document keeps its own reference to the stream.
    fz_document* opened = nullptr;
    const int openCode =
        MuTry(ctx, [&]() noexcept { opened = fz_open_document_with_stream(ctx, "application/pdf", stream); });
    // Dropped before the result is checked, so a failed open releases the stream as well.
    fz_drop_stream(ctx, stream);
    if (openCode != 0) return -5;

    int needs = 0;
    if (MuTry(ctx, [&]() noexcept { needs = fz_needs_password(ctx, opened); }) != 0) {
        fz_drop_document(ctx, opened);
        return -5;
    }
    if (needs != 0) {
        int unlocked = 0;
        // An error while authenticating is reported like a wrong password, as -4.
        if (MuTry(ctx, [&]() noexcept { unlocked = fz_authenticate_password(ctx, opened, pw); }) != 0 ||
            unlocked == 0) {
            fz_drop_document(ctx, opened);
            return -4;
        }
    }
    int count = 0;
    // Counting comes after unlocking, and a document whose pages cannot be counted is treated as
    // one that did not open.
    if (MuTry(ctx, [&]() noexcept { count = fz_count_pages(ctx, opened); }) != 0 || count < 0) {
        fz_drop_document(ctx, opened);
        return -5;
    }
    *doc = opened;
    *pageCount = count;
    return 0;
}

float CapRenderScale(float widthPt, float heightPt, float scale) {
    const double w = std::fabs(static_cast<double>(widthPt)) * scale;
    const double h = std::fabs(static_cast<double>(heightPt)) * scale;
    if (!std::isfinite(w) || !std::isfinite(h)) return scale;
    // The area limit is applied first, then the side limit to what remains. A 20000 x 10000 point
    // page at scale 1 has twice the allowed pixels, so the factor is 0.7071 and the result about
    // 0.7064. A 100000 x 100 page passes on area but not on its side: factor 0.655, result about
    // 0.6543.
    double factor = 1.0;
    if (w * h > kMaxRenderPixels) factor = std::sqrt(kMaxRenderPixels / (w * h));
    const double side = std::max(w, h) * factor;
    if (side > kMaxRenderSide) factor *= kMaxRenderSide / side;
    if (factor >= 1.0) return scale;
    // A little room for the rounding of the sides to whole pixels.
    return static_cast<float>(scale * factor * 0.999);
}

int RenderPage(fz_context* ctx, fz_document* doc, int pageIndex, float scale, int rotation,
               ERenderRounding rounding, RenderedPage& out) {
    // Resetting the result first leaves a null pixmap on every failure return.
    out = RenderedPage();
    if (ctx == nullptr || doc == nullptr || pageIndex < 0) return emRenderNoPage;
    if (!std::isfinite(scale) || scale <= 0.0f) return emRenderEmpty;

    int count = 0;
    if (MuTry(ctx, [&]() noexcept { count = fz_count_pages(ctx, doc); }) != 0 || pageIndex >= count)
        return emRenderNoPage;
    fz_page* page = nullptr;
    if (MuTry(ctx, [&]() noexcept { page = fz_load_page(ctx, doc, pageIndex); }) != 0) return emRenderNoPage;
    if (nsCapture::IsBrokenPageObject(ctx, page)) {
        fz_drop_page(ctx, page);
        return emRenderNoPage;
    }
    fz_rect bounds{};
    if (MuTry(ctx, [&]() noexcept { bounds = fz_bound_page(ctx, page); }) != 0) {
        fz_drop_page(ctx, page);
        return emRenderEngine;
    }

    const float used = CapRenderScale(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0, scale);
    // Turning moves the page off the origin: 612 x 792 points at scale 1 turned by 90 spans x -792
    // to 0. No translation is added, because the pixmap is created with this same box, negative
    // origin included.
    const fz_matrix ctm = fz_concat(fz_scale(used, used), fz_rotate(static_cast<float>(rotation)));
    fz_irect box{};
    // A side that rounds to zero pixels ends here too, such as 0.3 pixels with nearest rounding.
    if (!PixelRect(fz_transform_rect(bounds, ctm), rounding, box) || box.x1 <= box.x0 || box.y1 <= box.y0) {
        fz_drop_page(ctx, page);
        return emRenderEmpty;
    }
    // The cap was worked out on the unturned, unrounded size. Outward rounding can add pixels and
    // a turn off the quarter angles enlarges the box, so the final box is tested before memory is
    // requested.
    if (!WithinCap(box)) {
        fz_drop_page(ctx, page);
        return emRenderEngine;
    }

    fz_pixmap* pixmap = nullptr;
    if (MuTry(ctx, [&]() noexcept {
            pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
        }) != 0) {
        fz_drop_page(ctx, page);
        return emRenderEngine;
    }
    // A new pixmap's samples are not initialised; filling them with 255 makes unpainted parts
    // white.
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    fz_device* device = nullptr;
    // The device gets the identity because the scale and rotation are passed to fz_run_page
    // instead.
    if (MuTry(ctx, [&]() noexcept { device = fz_new_draw_device(ctx, fz_identity, pixmap); }) != 0) {
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        return emRenderEngine;
    }
    nsCapture::CCancelCookie cookie;
    fz_cookie* c = cookie.get();
    SRenderBound bound;
    bound.cookie = c;
    // The bound's address is kept for this thread, and the replaced callbacks read it on each
    // counted call, so bound must stay in scope until the device is dropped.
    BoundDevice(device, bound);
    const int runCode = MuTry(ctx, [&]() noexcept {
        fz_run_page(ctx, page, device, ctm, c);
        fz_close_device(ctx, device);
    });
    // The device goes before EndBound, since its callbacks use the bound that EndBound forgets.
    fz_drop_device(ctx, device);
    EndBound();
    fz_drop_page(ctx, page);
    // This message is what tells the case apart: the cookie was aborted at the bound, so the check
    // below returns the same code as for other engine failures.
    if (bound.overBound)
        std::fprintf(stderr, "page %d left out: drawing it takes more than %zu commands\n", pageIndex + 1,
                     nsCapture::kMaxPageCommands);
    // A canceled run comes back normally with half a page: it is no rendering.
    if (runCode != 0 || c->abort != 0) {
        fz_drop_pixmap(ctx, pixmap);
        return emRenderEngine;
    }
    out.pixmap = pixmap;
    out.scale = used;
    out.bounds = bounds;
    return emRenderOK;
}

bool PixmapToImage(fz_context* ctx, fz_pixmap* pixmap, nsPDFData::CImage& image) {
    if (ctx == nullptr || pixmap == nullptr) return false;
    const int n = fz_pixmap_components(ctx, pixmap);
    const int alpha = fz_pixmap_alpha(ctx, pixmap);
    // The component count includes alpha, so 4 with alpha and 3 without both pass. The colorspace
    // is compared by pointer, so other three-component spaces are refused.
    if (n - alpha != 3 || fz_pixmap_colorspace(ctx, pixmap) != fz_device_rgb(ctx)) return false;
    const int width = fz_pixmap_width(ctx, pixmap);
    const int height = fz_pixmap_height(ctx, pixmap);
    if (width <= 0 || height <= 0) return false;
    const size_t stride = static_cast<size_t>(fz_pixmap_stride(ctx, pixmap));
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t byteCount = rowBytes * static_cast<size_t>(height);
    unsigned char* rgb = new (std::nothrow) unsigned char[byteCount];
    if (rgb == nullptr) return false;
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = samples + static_cast<size_t>(y) * stride;
        unsigned char* dst = rgb + static_cast<size_t>(y) * rowBytes;
        // Source rows advance by stride, destination rows by exactly three bytes per pixel. A
        // 10-pixel row with alpha reads 40 bytes and writes 30.
        if (n == 3) {
            std::memcpy(dst, in, rowBytes);
        } else {
            for (int x = 0; x < width; ++x, in += n, dst += 3) {
                dst[0] = in[0];
                dst[1] = in[1];
                dst[2] = in[2];
            }
        }
    }
    // The old buffer is released only after the copy is complete. The image then owns the new one,
    // which has to be freed with delete[].
    delete[] image.m_pData;
    image.m_pData = rgb;
    image.m_nByteCount = byteCount;
    image.m_fPixelWidth = static_cast<float>(width);
    image.m_fPixelHeight = static_cast<float>(height);
    image.m_layout = nsPDFData::CLayout(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    return true;
}

}  // namespace nsRender
