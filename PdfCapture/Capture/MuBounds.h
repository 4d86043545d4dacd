#pragma once
// Bounds of engine objects as the engine computes them, for the devices that record or capture
// drawing calls. A failed computation gives the infinite rectangle, so that whatever depends on it is
// never culled or clipped away on the strength of a bound that could not be computed.

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/MuTry.h"

namespace nsCapture {

inline fz_rect BoundPath(fz_context* ctx, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm) {
    fz_rect r = fz_infinite_rect;
    if (MuTry(ctx, [&]() noexcept { r = fz_bound_path(ctx, path, stroke, ctm); }) != 0) {
        r = fz_infinite_rect;
    }
    return r;
}

inline fz_rect BoundText(fz_context* ctx, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm) {
    fz_rect r = fz_infinite_rect;
    if (MuTry(ctx, [&]() noexcept { r = fz_bound_text(ctx, text, stroke, ctm); }) != 0) {
        r = fz_infinite_rect;
    }
    return r;
}

inline fz_rect BoundShade(fz_context* ctx, fz_shade* shade, fz_matrix ctm) {
    fz_rect r = fz_infinite_rect;
    if (MuTry(ctx, [&]() noexcept { r = fz_bound_shade(ctx, shade, ctm); }) != 0) {
        r = fz_infinite_rect;
    }
    return r;
}

}  // namespace nsCapture
