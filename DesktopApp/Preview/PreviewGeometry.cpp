/*
 * Converts between the preview's coordinate spaces, hit-tests and resizes areas, and places the
 * page controls; no function keeps state or changes its arguments. For a drag, PositionOnArea
 * turns an engine point into a code, an offset and a fixed corner, and ResizedArea takes these
 * back with each later pointer position. EngineRectToPdf and PdfToDisplay lead from engine space
 * towards the shown page. The switches on rotation match exact quarter turns, so other angles need
 * NormalizeRotation first.
 */
#include "DesktopApp/Preview/PreviewGeometry.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace nsPreview {

using nsPDFData::CLayout;
using nsPDFData::CPoint;

int NormalizeRotation(int degrees) {
    // The remainder keeps the sign of the dividend: -90 stays -90 here and becomes 270 below.
    int r = degrees % 360;
    if (r < 0) r += 360;
    return r;
}

int RelativeRotation(int pageRotation, int imageRotation) {
    // One correction is enough only for angles already in 0..270: 0 - 90 gives -90, then 270.
    int r = pageRotation - imageRotation;
    if (r < 0) r += 360;
    return r;
}

int TurnLeft(int degrees) { return degrees < 90 ? degrees + 270 : degrees - 90; }
int TurnRight(int degrees) { return degrees >= 270 ? degrees - 270 : degrees + 90; }

// Any r other than 90, 180 or 270 counts as unrotated, even -90 or 450. On a 600 x 800 box at the
// origin, point (10, 20) lands at (10, 780) for r = 0 and at (20, 10) for r = 90.
PointD EngineToPdf(const RectD& box, int r, float x, float y) {
    switch (r) {
        case 90: return {box.x + y, box.y + x};
        case 180: return {box.x + box.w - x, box.y + y};
        case 270: return {box.x + box.w - y, box.y + box.h - x};
        default: return {box.x + x, box.y + box.h - y};
    }
}

CPoint PdfToEngine(const RectD& box, int r, double X, double Y) {
    double x = 0, y = 0;
    switch (r) {
        case 90: x = Y - box.y; y = X - box.x; break;
        case 180: x = box.x + box.w - X; y = Y - box.y; break;
        case 270: x = box.y + box.h - Y; y = box.x + box.w - X; break;
        default: x = X - box.x; y = box.y + box.h - Y; break;
    }
    return CPoint(static_cast<float>(x), static_cast<float>(y));
}

RectD EngineRectToPdf(const RectD& box, int r, const CLayout& rect) {
    // Two opposite corners suffice, as quarter turns keep the sides parallel to the axes. Which
    // one ends up lower or further left depends on r, hence min and fabs below.
    const PointD a = EngineToPdf(box, r, rect.pos.x, rect.pos.y + rect.siz.sy);
    const PointD b = EngineToPdf(box, r, rect.pos.x + rect.siz.sx, rect.pos.y);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

RectD BaseLayoutToRect(const CLayout& rect) { return {rect.pos.x, rect.pos.y, rect.siz.sx, rect.siz.sy}; }

Affine PdfToDisplay(const RectD& box, int pageRotation) {
    Affine m;
    switch (pageRotation) {
        // With a 600 x 800 box at the origin, (0, 0) maps to (0, 600), the top-left corner of the
        // 800 x 600 page that DisplaySize gives.
        case 90: m = {0, -1, 1, 0, -box.y, box.x + box.w}; break;
        case 180: m = {-1, 0, 0, -1, box.x + box.w, box.y + box.h}; break;
        case 270: m = {0, 1, -1, 0, box.y + box.h, -box.x}; break;
        default: m = {1, 0, 0, 1, -box.x, -box.y}; break;
    }
    return m;
}

PointD DisplaySize(const RectD& box, int pageRotation) {
    if (pageRotation == 90 || pageRotation == 270) return {box.h, box.w};
    return {box.w, box.h};
}

RectD RectPlusScale(const RectD& rect, float scale) {
    const double s = scale;
    const double x0 = std::floor(rect.x) - s - 4.0;
    const double y0 = std::floor(rect.y) - s - 6.0;
    const double x1 = std::ceil(rect.x + rect.w) + s + 4.0;
    const double y1 = std::ceil(rect.y + rect.h) + s + 6.0;
    return {x0, y0, x1 - x0, y1 - y0};
}

CLayout ptForLayout(const CPoint& a, const CPoint& b) {
    return CLayout(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

bool LayoutContains(const CLayout& rect, const CPoint& p) {
    return rect.siz.sx > 0 && rect.siz.sy > 0 && rect.pos.x <= p.x && p.x < rect.pos.x + rect.siz.sx &&
           rect.pos.y <= p.y && p.y < rect.pos.y + rect.siz.sy;
}

CLayout GetPointRegion(const CPoint& p) { return CLayout(p.x - 4, p.y - 4, 8, 8); }

CLayout GetLineRegion(const CPoint& a, const CPoint& b) {
    // b must lie below a, or to its right in the horizontal case: a negative length makes a
    // rectangle LayoutContains rejects.
    if (std::fabs(a.x - b.x) < 0.1f) return CLayout(a.x - 4, a.y, 8, b.y - a.y);
    return CLayout(a.x, a.y - 4, b.x - a.x, 8);
}

bool AreaHit(const CLayout& area, const CPoint& p) {
    const CLayout grown(area.pos.x - kHitMargin, area.pos.y - kHitMargin, area.siz.sx + 2 * kHitMargin,
                        area.siz.sy + 2 * kHitMargin);
    return LayoutContains(grown, p);
}

AreaPosition PositionOnArea(const CLayout& area, const CPoint& p) {
    const float x = area.pos.x, y = area.pos.y, w = area.siz.sx, h = area.siz.sy;
    AreaPosition out;
    auto hit = [&](int code, CPoint sub, CPoint stable, bool hasStable) {
        out.code = code;
        out.subVal = sub;
        out.stablePos = stable;
        out.hasStablePos = hasStable;
    };
    // Corners come before edges because the edge bands overlap the corner squares, and the
    // interior comes last because both reach into it. For area (0, 0, 100, 50), p = (2, 25) yields
    // code 2, offset (-2, 0) and fixed corner (100, 50).
    if (LayoutContains(GetPointRegion(CPoint(x, y)), p)) {
        hit(1, CPoint(x - p.x, y - p.y), CPoint(x + w, y + h), true);
    } else if (LayoutContains(GetPointRegion(CPoint(x, y + h)), p)) {
        hit(3, CPoint(x - p.x, y + h - p.y), CPoint(x + w, y), true);
    } else if (LayoutContains(GetPointRegion(CPoint(x + w, y)), p)) {
        hit(7, CPoint(x + w - p.x, y - p.y), CPoint(x, y + h), true);
    } else if (LayoutContains(GetPointRegion(CPoint(x + w, y + h)), p)) {
        hit(9, CPoint(x + w - p.x, y + h - p.y), CPoint(x, y), true);
    } else if (LayoutContains(GetLineRegion(CPoint(x, y), CPoint(x, y + h)), p)) {
        hit(2, CPoint(x - p.x, 0), CPoint(x + w, y + h), true);
    } else if (LayoutContains(GetLineRegion(CPoint(x, y), CPoint(x + w, y)), p)) {
        hit(4, CPoint(0, y - p.y), CPoint(x + w, y + h), true);
    } else if (LayoutContains(GetLineRegion(CPoint(x + w, y), CPoint(x + w, y + h)), p)) {
        hit(8, CPoint(x + w - p.x, 0), CPoint(x, y), true);
    } else if (LayoutContains(GetLineRegion(CPoint(x, y + h), CPoint(x + w, y + h)), p)) {
        hit(6, CPoint(0, y + h - p.y), CPoint(x, y), true);
    } else if (LayoutContains(area, p)) {
        hit(5, CPoint(0, 0), CPoint(), false);
    }
    return out;
}

CLayout ResizedArea(const CLayout& area, int code, const CPoint& p, const CPoint& sub, const CPoint& stable) {
    const float x = area.pos.x, y = area.pos.y, w = area.siz.sx, h = area.siz.sy;
    CPoint moving;
    switch (code) {
        case 1: case 3: case 7: case 9: moving = CPoint(p.x + sub.x, p.y + sub.y); break;
        // An edge moves in one coordinate; the other comes from the area, so the full height or
        // width survives. For area (0, 0, 100, 50) and offset (-2, 0), p = (12, 30) gives moving
        // corner (10, 0) and result (10, 0, 90, 50).
        case 2: moving = CPoint(p.x + sub.x, y); break;
        case 4: moving = CPoint(x, p.y + sub.y); break;
        case 6: moving = CPoint(x + w, p.y + sub.y); break;
        case 8: moving = CPoint(p.x + sub.x, y + h); break;
        default: return area;
    }
    // ptForLayout orders the corners, so dragging past the fixed one flips the area instead of
    // giving it a negative size.
    return ptForLayout(moving, stable);
}

bool InRowBand(const TableBorders& b, const CPoint& p, float margin) {
    // A table lower than twice the margin has no valid position: borders 100 and 106 with margin
    // 3.5 would need y >= 103.5 and y <= 102.5.
    return b.top + margin <= p.y && p.y <= b.bottom - margin;
}

bool InColumnBand(const TableBorders& b, const CPoint& p, float margin) {
    return b.left + margin <= p.x && p.x <= b.right - margin;
}

int ParsePageField(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    if (end == s) return 0;
    // long can be wider than int, so the value is clamped before the cast could change it.
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

PageControls CentrePageControls(const PageControls& now, double previewX, double previewWidth) {
    PageControls moved = now;
    // With label.x 100, total.x 180, total.w 20 and a preview at 0 of width 500, the group is 100
    // wide, the label moves to 200, prev to 114 and zoomOut to 364.
    const double group = now.total.x + now.total.w - now.label.x;
    const double newLabelX = previewX + (previewWidth - group) * 0.5;
    const float dx = static_cast<float>(newLabelX) - static_cast<float>(now.label.x);
    moved.label.x += dx;
    moved.current.x += dx;
    moved.total.x += dx;
    moved.prev.x = moved.label.x - 86;
    moved.prev.y = moved.label.y + 8;
    moved.next.x = moved.label.x - 42;
    moved.next.y = moved.label.y + 8;
    moved.zoomIn.x = moved.total.x + 40;
    moved.zoomIn.y = moved.total.y + 8;
    moved.zoomOut.x = moved.total.x + 84;
    moved.zoomOut.y = moved.total.y + 8;
    return moved;
}

}  // namespace nsPreview
