#pragma once
// Guarded engine steps for rendering whole pages: a private engine context, opening a document
// with its password, rendering a page into an RGB pixmap with a bounded pixel area, and turning
// that pixmap into a page-model image.
//
// Every engine call here runs under the engine's error handling and comes back as a return code;
// nothing ends the process. A page whose render would exceed the pixel cap is rendered at a
// smaller scale instead (its point geometry is unchanged), so a huge page still converts.

#include <string>

#include <mupdf/fitz.h>

namespace nsPDFData {
class CImage;
}

namespace nsRender {

// Upper bound of one render: about 300 MB of RGB samples.
constexpr double kMaxRenderPixels = 100.0e6;
// Longest side of one render; also the most a JPEG can hold.
constexpr int kMaxRenderSide = 65500;

enum ERenderResult : int {
    emRenderOK = 0,
    emRenderNoPage = -1,     // page index outside the document, or the page cannot be loaded
    emRenderEmpty = -2,      // the page has no area at this scale
    emRenderEngine = -3,     // the engine failed (out of memory, broken content it could not skip)
};

// How the pixel size follows from the scaled page size.
enum ERenderRounding : int {
    emRoundNearest = 0,      // each side rounded to the nearest pixel
    emRoundOutward = 1,      // the transformed bounds rounded outward
};

// One rendered page. The pixmap is RGB without alpha, white where the page paints nothing; the
// caller drops it with fz_drop_pixmap in the context that rendered it.
struct RenderedPage {
    fz_pixmap* pixmap = nullptr;
    float scale = 0.0f;      // pixels per point used: the asked scale, or less when capped
    fz_rect bounds{};        // page bounds in points (crop box with the page's own rotation)
};

// A context of its own for a renderer (no locks: one thread uses it), document handlers
// registered, engine messages silenced (failures come back as return codes). Null on failure.
fz_context* NewRenderContext();

// Opens the PDF at the UTF-8 path and unlocks it with the password when it needs one.
// 0 and the document (*doc, drop with fz_drop_document), -4 when it needs a password and this one
// does not open it, -5 when it cannot be opened or counted; *pageCount receives the page count.
int OpenRenderDocument(fz_context* ctx, const std::string& pathUtf8, const std::string& password,
                       fz_document** doc, int* pageCount);

// The scale, at most the asked one, at which a page of widthPt x heightPt points stays within the
// pixel cap and the side limit. The asked scale when it already does.
float CapRenderScale(float widthPt, float heightPt, float scale);

// Renders the 0-based page at scale pixels per point, turned clockwise by rotation degrees on top
// of the page's own rotation. Returns an ERenderResult; on success out holds the pixmap.
int RenderPage(fz_context* ctx, fz_document* doc, int pageIndex, float scale, int rotation,
               ERenderRounding rounding, RenderedPage& out);

// Copies an RGB pixmap (an alpha channel is dropped) into image as packed RGB rows: pixel size and
// layout (0, 0, width, height) as a page rendering is expected to look. False when the pixmap is
// not RGB or the copy cannot be allocated; the image is then unchanged.
bool PixmapToImage(fz_context* ctx, fz_pixmap* pixmap, nsPDFData::CImage& image);

}  // namespace nsRender
