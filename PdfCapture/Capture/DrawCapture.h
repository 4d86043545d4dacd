#pragma once
// The capture drawing device: paints a page into an RGB pixmap through the engine's draw device and,
// in a capture pass (CaptureState::drawText 0), records what it paints: filled and stroked paths as
// fz_graphic records, images, image masks, shades and tiling patterns as cd_image records. It also
// registers the areas it paints and the glyphs a clip cuts away. Glyph masks reach the pixmap only in
// plain rendering (drawText above 0); Type 3 glyphs with colours of their own are painted always.
//
// The engine keeps its rasteriser's boxes private, so the painted box of a path is the covering
// pixel box of the path's bounds (strokes included) cut by the clip box, and a glyph's mask box is
// the covering box of its bounds. Both can be a little larger than the pixels really touched.

#include <vector>

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/CaptureRecords.h"
#include "PdfCapture/Capture/CaptureState.h"

namespace nsCapture {

// What one capture pass recorded, in drawing order.
struct CDrawCaptureLists {
    CGraphicList graphics;
    std::vector<cd_image> images;
};

// A capture device painting into dest (an RGB pixmap the caller clears). The device reads and
// updates state, which must outlive it. Null when it cannot be made.
fz_device* NewDrawCaptureDevice(fz_context* ctx, fz_pixmap* dest, CaptureState& state) noexcept;

// The same capture over the device box alone, painting nothing: the records of a destination that
// never looks at the page's pixels, without the cost of drawing them.
fz_device* NewRecordOnlyCaptureDevice(fz_context* ctx, const fz_irect& box, CaptureState& state) noexcept;

// The records of a device made by NewDrawCaptureDevice (null for any other device). They stay
// valid until the device is dropped; take them (CGraphicList::take, std::move) to keep them longer.
CDrawCaptureLists* DrawCaptureListsOf(fz_device* dev) noexcept;

// Records an image drawn with the matrix, clip box (device pixels) and nesting depth in force: a
// cd_image in images and its box in the painted areas. Nothing when its visible box is under 1.1
// pixels both ways.
void fz_store_image(fz_matrix ctm, const fz_irect& clip, int depth, CaptureState& state,
                    std::vector<cd_image>& images);

// Records the painted box of a shade or tiling pattern (device pixels; not empty), with in_clip 1.
void fz_store_effect_image(const fz_irect& box, CaptureState& state, std::vector<cd_image>& images);

}  // namespace nsCapture
