#pragma once
// Rectangle tests of the capture devices and the page-model conversion. The pure rectangle rules
// (CommonRect, HasCommonRect, ContainLargeRect, ContainPartRect, ImageRectContainImage) are the
// page model's, which the layout passes use too, so capture and analysis can never disagree on them;
// what stays here is the integer box the capture records carry. Rectangles are nsPDFData::CLayout
// (x, y, width, height in points, y downward); integer boxes are x0, y0, x1, y1.

#include <cstdint>

#include "Common/BaseData/PageGeometry.h"
#include "Common/BaseData/Geometry.h"

namespace nsCapture {

using nsPageGeometry::CommonRect;
using nsPageGeometry::ContainLargeRect;
using nsPageGeometry::ContainPartRect;
using nsPageGeometry::HasCommonRect;
using nsPageGeometry::ImageRectContainImage;

// Integer box in points: x0, y0 top left, x1, y1 bottom right (not necessarily ordered).
struct CIntBox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// Truncation toward zero that is defined for every input: NaN gives 0 and values beyond the int
// range saturate. Engine coordinates come from untrusted files, so a plain cast could be undefined.
int32_t TruncToInt(double value);

// The box as a rectangle: smaller corner, absolute extents.
nsPDFData::CLayout LayoutFromBox(const CIntBox& box);

// Overlap of two integer boxes with positive width and height (HasCommonRect of their rectangles);
// a box of zero width or height never overlaps anything.
bool HasCommonPaintedArea(const CIntBox& a, const CIntBox& b);

}  // namespace nsCapture
