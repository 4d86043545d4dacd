/*
 * Narrows doubles to int32 without overflow, and turns integer boxes into float rectangles so that
 * the page model's own overlap rule can judge them.
 */
#include "PdfCapture/Capture/RectTests.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nsCapture {

int32_t TruncToInt(double value) {
    // NaN fails both range comparisons below, so it would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<int32_t>::min());
    if (value >= kMax) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= kMin) {
        return std::numeric_limits<int32_t>::min();
    }
    // Only values strictly inside the range get here: -2.7 becomes -2.
    return static_cast<int32_t>(value);
}

nsPDFData::CLayout LayoutFromBox(const CIntBox& box) {
    // Differences in 64 bits: boxes from extreme coordinates must not overflow.
    const int64_t w = std::llabs(static_cast<int64_t>(box.x1) - box.x0);
    const int64_t h = std::llabs(static_cast<int64_t>(box.y1) - box.y0);
    // Corners may come in either order: x0 = 30, x1 = 10 gives x 10, width 20.
    return nsPDFData::CLayout(static_cast<float>(std::min(box.x0, box.x1)), static_cast<float>(std::min(box.y0, box.y1)),
                              static_cast<float>(w), static_cast<float>(h));
}

bool HasCommonPaintedArea(const CIntBox& a, const CIntBox& b) {
    return HasCommonRect(LayoutFromBox(a), LayoutFromBox(b));
}

}  // namespace nsCapture
