#include "PdfCapture/Capture/PageCapture.h"

#include "PdfCapture/Capture/CaptureCancel.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Render/RenderEngine.h"

namespace nsCapture {

namespace {

void DropDevice(fz_context* ctx, fz_device*& dev) {
    if (dev == nullptr) return;
    fz_device* d = dev;
    dev = nullptr;
    MuTry(ctx, [&]() noexcept { fz_drop_device(ctx, d); });
}

// Replays the list into a capture drawing device over pix and closes the device. The device is
// handed back (to be dropped by the caller) so its records can be read.
int ReplayIntoCaptureDevice(fz_context* ctx, const nsCapture::CCommandList& list, nsCapture::CaptureState& state,
                            fz_pixmap* pix, fz_matrix top, const fz_irect& box, fz_device*& dev) {
    dev = pix != nullptr ? nsCapture::NewDrawCaptureDevice(ctx, pix, state)
                         : nsCapture::NewRecordOnlyCaptureDevice(ctx, box, state);
    if (dev == nullptr) return FZ_ERROR_MEMORY;
    CCancelCookie cookie;
    const int run = nsCapture::RunCommandList(ctx, list, dev, top, fz_rect_from_irect(box), state, cookie.get());
    fz_device* d = dev;
    const int closed = MuTry(ctx, [&]() noexcept { fz_close_device(ctx, d); });
    return run != 0 ? run : closed;
}

}  // namespace

fz_pixmap* NewWhitePixmap(fz_context* ctx, const fz_irect& box) {
    fz_pixmap* pix = nullptr;
    const int code = MuTry(ctx, [&]() noexcept {
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pix, 255);
    });
    if (code != 0) {
        // The pixmap may exist when only the clear failed.
        if (pix != nullptr) fz_drop_pixmap(ctx, pix);
        return nullptr;
    }
    return pix;
}

CPageCapture::CPageCapture(fz_context* ctx, nsCapture::CaptureState& state)
    : m_ctx(ctx), m_state(state), m_sheet(ctx) {}

CPageCapture::~CPageCapture() {
    DropDevice(m_ctx, m_drawDevice);
    if (m_pixmap != nullptr) fz_drop_pixmap(m_ctx, m_pixmap);
    m_pixmap = nullptr;
}

int CPageCapture::Record(fz_page* page) {
    if (m_ctx == nullptr || page == nullptr) return FZ_ERROR_GENERIC;
    return nsCapture::RecordPage(m_ctx, page, m_list, &m_record);
}

int CPageCapture::TextPass(const fz_rect& bounds, const nsCapture::CGlyphNameMapping* glyphNames) {
    m_textPage = nsCapture::fz_new_text_page(bounds, m_state);
    fz_device* dev = nsCapture::fz_new_text_device(m_ctx, m_sheet, m_textPage, m_state, glyphNames);
    if (dev == nullptr) return FZ_ERROR_MEMORY;
    m_state.extractText = 1;
    CCancelCookie cookie;
    const int run =
        nsCapture::RunCommandList(m_ctx, m_list, dev, fz_identity, fz_infinite_rect, m_state, cookie.get());
    m_state.extractText = 0;
    const int closed = MuTry(m_ctx, [&]() noexcept { fz_close_device(m_ctx, dev); });
    DropDevice(m_ctx, dev);
    return run != 0 ? run : closed;
}

int CPageCapture::GraphicsPass(const fz_rect& bounds, bool paint) {
    const float asked = m_state.render_dpi / 72.0f;
    const float scale = nsRender::CapRenderScale(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0, asked);
    if (scale < asked) m_state.render_dpi = scale * 72.0f;
    m_top = fz_scale(m_state.render_dpi / 72.0f, m_state.render_dpi / 72.0f);
    m_box = fz_round_rect(fz_transform_rect(bounds, m_top));
    if (paint) {
        m_pixmap = NewWhitePixmap(m_ctx, m_box);
        if (m_pixmap == nullptr) return FZ_ERROR_MEMORY;
    }
    m_state.BeginDrawingPass();
    return ReplayIntoCaptureDevice(m_ctx, m_list, m_state, m_pixmap, m_top, m_box, m_drawDevice);
}

fz_pixmap* CPageCapture::Rerender() {
    fz_pixmap* pix = NewWhitePixmap(m_ctx, m_box);
    if (pix == nullptr) return nullptr;
    fz_device* dev = nullptr;
    const int code = ReplayIntoCaptureDevice(m_ctx, m_list, m_state, pix, m_top, m_box, dev);
    DropDevice(m_ctx, dev);
    if (code != 0) {
        fz_drop_pixmap(m_ctx, pix);
        return nullptr;
    }
    return pix;
}

nsCapture::CDrawCaptureLists* CPageCapture::drawLists() const {
    return m_drawDevice != nullptr ? nsCapture::DrawCaptureListsOf(m_drawDevice) : nullptr;
}

}  // namespace nsCapture
