#include "PdfCapture/Render/RenderBound.h"

#include "PdfCapture/Capture/CaptureCancel.h"

namespace nsRender {
namespace {

thread_local SRenderBound* t_bound = nullptr;

// Runs in the engine's frames: no C++ object with a destructor, errors only through fz_throw.
void Count(fz_context* ctx) {
    SRenderBound* b = t_bound;
    if (b == nullptr || ++b->calls <= nsCapture::kMaxPageCommands) return;
    b->overBound = true;
    if (b->cookie != nullptr) b->cookie->abort = 1;
    fz_throw(ctx, FZ_ERROR_ABORT, "too many drawing commands");
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float alpha, fz_color_params cp) {
    Count(ctx);
    t_bound->fillPath(ctx, dev, path, evenOdd, ctm, cs, color, alpha, cp);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    Count(ctx);
    t_bound->strokePath(ctx, dev, path, stroke, ctm, cs, color, alpha, cp);
}

void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect scissor) {
    Count(ctx);
    t_bound->clipPath(ctx, dev, path, evenOdd, ctm, scissor);
}

// A pop always reaches the device, so the clips it opened stay balanced.
void PopClip(fz_context* ctx, fz_device* dev) {
    if (t_bound != nullptr) ++t_bound->calls;
    t_bound->popClip(ctx, dev);
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float alpha, fz_color_params cp) {
    Count(ctx);
    t_bound->fillText(ctx, dev, text, ctm, cs, color, alpha, cp);
}

void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha, fz_color_params cp) {
    Count(ctx);
    t_bound->fillImage(ctx, dev, image, ctm, alpha, cp);
}

}  // namespace

void EndBound() { t_bound = nullptr; }

void BoundDevice(fz_device* dev, SRenderBound& bound) {
    t_bound = &bound;
    // Only the calls a page repeats without end are counted: paths, clips (every form opens one),
    // text and images. A callback the device lacks stays absent.
    if (dev->fill_path != nullptr) bound.fillPath = dev->fill_path, dev->fill_path = FillPath;
    if (dev->stroke_path != nullptr) bound.strokePath = dev->stroke_path, dev->stroke_path = StrokePath;
    if (dev->clip_path != nullptr) bound.clipPath = dev->clip_path, dev->clip_path = ClipPath;
    if (dev->pop_clip != nullptr) bound.popClip = dev->pop_clip, dev->pop_clip = PopClip;
    if (dev->fill_text != nullptr) bound.fillText = dev->fill_text, dev->fill_text = FillText;
    if (dev->fill_image != nullptr) bound.fillImage = dev->fill_image, dev->fill_image = FillImage;
}

}  // namespace nsRender
