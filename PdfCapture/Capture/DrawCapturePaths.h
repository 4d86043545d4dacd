#pragma once
// How the drawing capture turns one filled or stroked path into fz_graphic records: the subpath
// walk, the closing and overlap rules, the thin-rectangle rewrite, the white-background test and the
// dash style. Pure code over the path's elements, so it runs without the engine; the device
// (DrawCapture.h) collects the elements and the painted box and calls in here.

#include <cstdint>
#include <vector>

#include "PdfCapture/Capture/CaptureRecords.h"
#include "PdfCapture/Capture/CaptureState.h"

namespace nsCapture {

// One element of a path in its own user space, as the engine walks it.
struct SPathElement {
    enum EKind : uint8_t { Move, Line, Curve, Close };
    EKind kind = Move;
    fz_point_f p[3];  // Move, Line: p[0]; Curve: control points p[0], p[1], end point p[2]
};

// Maps user space to device pixels at the render resolution: x' = x·a + y·c + e, y' = x·b + y·d + f.
struct SCaptureMatrix {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;
};

// What the device knows about one paint operation.
struct SPaintInfo {
    SCaptureMatrix ctm;   // the call's matrix
    float scale = 1.0f;   // 72 / render resolution: device pixels to points
    CIntBox painted;      // painted box in device pixels, already cut by the clip box; not empty
    bool nested = false;  // a clip, soft mask, group or tile is open
    float r = 0.0f;       // colour by the captured-colour rule (0..255)
    float g = 0.0f;
    float b = 0.0f;
};

// Maps the segment's four points into points (device pixels times scale).
void fz_translate_line_point(fz_line& line, const SCaptureMatrix& ctm, float scale);

// Rewrites thin rectangles into one centre segment and orders single segments; returns 1 when a
// segment is curved or slanted by 6 degrees or more.
int fz_validate_graphic(fz_graphic& graphic);

// Their overlap covers more than 70 % of the width and of the height of one of the two graphics.
bool CommonRectTooLarge(const fz_graphic& a, const fz_graphic& b);

// 0 for a near-white fill (every component at least 253) over page area nothing was painted on.
int fz_valid_whiteback_path(const fz_graphic& graphic, const CaptureState& state);

// Dash style 0..4 of a stroke from its dash entries and the call's matrix.
int GetDashStyle(const float* dashes, int count, const SCaptureMatrix& ctm);

// Records a filled path: one graphic per subpath, appended to graphics as a chain. May throw
// std::bad_alloc.
void CaptureFillPath(const std::vector<SPathElement>& path, const SPaintInfo& info, CaptureState& state,
                     CGraphicList& graphics);

// Records a stroked path: merged into the fill of the same command when there is one (the list's
// first graphic with the current identifier, if valid), else as stroke graphics of their own.
// width is the stroke width in points. May throw std::bad_alloc.
void CaptureStrokePath(const std::vector<SPathElement>& path, const SPaintInfo& info, float width, int dash,
                       CaptureState& state, CGraphicList& graphics);

}  // namespace nsCapture
