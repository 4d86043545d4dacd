#pragma once
// The bound of work for a page rendering: the engine's draw device counts the drawing calls it takes,
// and past kMaxPageCommands (the capture's own bound) the run is abandoned, so forms that draw each
// other many times over cannot render for hours.

#include <cstddef>

#include <mupdf/fitz.h>

namespace nsRender {

struct SRenderBound {
    fz_cookie* cookie = nullptr;  // aborted at the bound, so the interpreter stops too
    std::size_t calls = 0;
    bool overBound = false;
    // The device's own callbacks, called after counting.
    decltype(fz_device::fill_path) fillPath = nullptr;
    decltype(fz_device::stroke_path) strokePath = nullptr;
    decltype(fz_device::clip_path) clipPath = nullptr;
    decltype(fz_device::pop_clip) popClip = nullptr;
    decltype(fz_device::fill_text) fillText = nullptr;
    decltype(fz_device::fill_image) fillImage = nullptr;
};

// Counts the calls of dev (a draw device) into bound, which must outlive every use of dev on this
// thread. One bounded device per thread at a time.
void BoundDevice(fz_device* dev, SRenderBound& bound);
// Forgets this thread's bound once its device is dropped.
void EndBound();

}  // namespace nsRender
