#pragma once
// The page preview's arithmetic, kept apart from any widget so it can be checked by itself.
//
// Three spaces, all in points:
//  - PDF page space: the page's own PDF user space, y upward, no rotation; the overlay is drawn here;
//  - engine space: the top-left corner of the page as the conversion engine sees it (the page turned
//    by its own rotation only), y downward; every area, grid line and cell point lives here;
//  - display space: the page as shown (turned by its own and the user's rotation), origin at its
//    bottom-left corner, y upward. The widget maps it onto pixels.
// Rotations of a page: R the rotation shown (own + user), I the user's rotation (stored per page in
// the queued file), r = R - I the page's own rotation, which alone decides engine <-> PDF page space.

#include <string>

#include "Common/BaseData/Geometry.h"

namespace nsPreview {

struct PointD {
    double x = 0.0;
    double y = 0.0;
};

struct RectD {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
};

// A 2-D affine map: (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
    PointD map(const PointD& p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

// Brings any multiple of 90 into 0, 90, 180 or 270.
int NormalizeRotation(int degrees);
// r = R - I, plus 360 when negative.
int RelativeRotation(int pageRotation, int imageRotation);
// A quarter turn to the left (-90) or to the right (+90), kept in 0..270.
int TurnLeft(int degrees);
int TurnRight(int degrees);

// Engine point -> PDF page space, for the page's box (bx, by, bw, bh) and relative rotation r.
PointD EngineToPdf(const RectD& box, int r, float x, float y);
// PDF page space -> engine point (stored in floats); the exact inverse of EngineToPdf.
nsPDFData::CPoint PdfToEngine(const RectD& box, int r, double X, double Y);
// An engine rectangle in PDF page space: the rectangle spanning its corners (x, y + h), (x + w, y).
RectD EngineRectToPdf(const RectD& box, int r, const nsPDFData::CLayout& rect);
// The same rectangle, only widened to doubles.
RectD BaseLayoutToRect(const nsPDFData::CLayout& rect);
// PDF page space -> display space of a page shown at rotation R (the drawing context's transform).
Affine PdfToDisplay(const RectD& box, int pageRotation);
// Width and height of the page as shown at rotation R.
PointD DisplaySize(const RectD& box, int pageRotation);

// The rectangle to invalidate for a view rectangle at scale s: floor/ceil outward, then s + 4 more
// on the left and right and s + 6 above and below.
RectD RectPlusScale(const RectD& rect, float scale);
// The engine rectangle spanning two points given in any order.
nsPDFData::CLayout ptForLayout(const nsPDFData::CPoint& a, const nsPDFData::CPoint& b);

// ---- Hit tests (engine space) ----------------------------------------------------------------------
constexpr float kHitMargin = 4.0f;      // an area reacts this far outside its border
constexpr float kLineBandMargin = 3.5f; // a new line keeps this far from the table's border
constexpr float kMinAreaSide = 10.0f;   // a drawn area narrower or lower than this is discarded

// x <= px < x + w and y <= py < y + h; an empty rectangle holds nothing.
bool LayoutContains(const nsPDFData::CLayout& rect, const nsPDFData::CPoint& p);
// The 8 x 8 square centred on the point.
nsPDFData::CLayout GetPointRegion(const nsPDFData::CPoint& p);
// The 8-wide band along the segment a-b (vertical when |a.x - b.x| < 0.1).
nsPDFData::CLayout GetLineRegion(const nsPDFData::CPoint& a, const nsPDFData::CPoint& b);
// The area's rectangle grown by the hit margin on every side holds the point.
bool AreaHit(const nsPDFData::CLayout& area, const nsPDFData::CPoint& p);

// Where a point lies on an area: 1 + row + 3 x column (row and column 0, 1, 2 for top/left, middle,
// bottom/right), 0 for nowhere. For codes other than 0 the offset from the point to the grabbed
// edge or corner and the corner that stays put while resizing.
struct AreaPosition {
    int code = 0;
    nsPDFData::CPoint subVal;     // valid for codes 1-9
    nsPDFData::CPoint stablePos;  // valid for codes 1-4 and 6-9
    bool hasStablePos = false;
};
AreaPosition PositionOnArea(const nsPDFData::CLayout& area, const nsPDFData::CPoint& p);
// The rectangle while the edge or corner grabbed at `code` follows the pointer p.
nsPDFData::CLayout ResizedArea(const nsPDFData::CLayout& area, int code, const nsPDFData::CPoint& p,
                               const nsPDFData::CPoint& subVal, const nsPDFData::CPoint& stablePos);

// Borders of a table area: the rule rectangles of its top, bottom, left and right grid lines.
struct TableBorders {
    float top = 0, bottom = 0, left = 0, right = 0;
};
// Whether a new row (column) line at p keeps the band margin from the borders.
bool InRowBand(const TableBorders& b, const nsPDFData::CPoint& p, float margin);
bool InColumnBand(const TableBorders& b, const nsPDFData::CPoint& p, float margin);
// Whether a line that looks horizontal on screen is a row line for the user's rotation I.
inline bool ScreenHorizontalIsRow(int imageRotation) { return imageRotation == 0 || imageRotation == 180; }

// ---- Page controls ---------------------------------------------------------------------------------
// The page number typed into the current-page field, read as strtol does: white space and a sign
// first, digits up to the first other character; 0 when it starts with no number.
int ParsePageField(const std::string& text);

struct ControlFrame {
    double x = 0, y = 0, w = 0, h = 0;
};
// The page label, current-page and total-page fields centred as one group under the preview, and
// the four buttons placed by the moved group. y grows downward, so "8 points lower" is + 8.
struct PageControls {
    ControlFrame label, current, total, prev, next, zoomIn, zoomOut;
};
PageControls CentrePageControls(const PageControls& now, double previewX, double previewWidth);

}  // namespace nsPreview
