#pragma once
// Rectangle tests shared by the capture devices, the page-model conversion and the layout passes.
// Pure geometry: no engine types, no state. Rectangles are nsPDFData::CLayout (x, y, width, height in
// points, y downward); integer boxes are the x0, y0, x1, y1 boxes the capture records carry.

#include <cstdint>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {
class CGrid;
}

namespace nsCapture {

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

// The intersection of a and b. Not clamped: its width (height) is zero when the two touch and
// negative when there is a gap, so callers test the sign.
nsPDFData::CLayout CommonRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b);

// True when a and b overlap with positive width and positive height (touching is not overlapping).
bool HasCommonRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b);

// a covers b to within 1 pt on each axis.
bool ContainLargeRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b);

// a and b overlap by more than 6 pt both ways, or by more than two thirds of b's width and height.
bool ContainPartRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b);

// The box as a rectangle: smaller corner, absolute extents.
nsPDFData::CLayout LayoutFromBox(const CIntBox& box);

// Overlap of two integer boxes with positive width and height; a box of zero width or height never
// overlaps anything.
bool HasCommonPaintedArea(const CIntBox& a, const CIntBox& b);

// True when some grid's area holds the rectangle in the ContainPartRect sense. Works on any
// container of CGrid pointers (the page's std::list, or a vector).
template <class GridPtrList>
bool ImageRectContainImage(const GridPtrList& grids, const nsPDFData::CLayout& rect);

}  // namespace nsCapture

// The template needs the grid's area, so it is defined once the grid record is known.
#include "Common/BaseData/Tables.h"

template <class GridPtrList>
bool nsCapture::ImageRectContainImage(const GridPtrList& grids, const nsPDFData::CLayout& rect) {
    for (const nsPDFData::CGrid* grid : grids) {
        if (grid != nullptr && ContainPartRect(grid->m_layout, rect)) {
            return true;
        }
    }
    return false;
}
