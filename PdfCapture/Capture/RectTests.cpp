#include "PdfCapture/Capture/RectTests.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nsCapture {

int32_t TruncToInt(double value) {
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
    return static_cast<int32_t>(value);
}

nsPDFData::CLayout CommonRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b) {
    const float x = std::max(a.pos.x, b.pos.x);
    const float y = std::max(a.pos.y, b.pos.y);
    const float right = std::min(a.pos.x + a.siz.sx, b.pos.x + b.siz.sx);
    const float bottom = std::min(a.pos.y + a.siz.sy, b.pos.y + b.siz.sy);
    return nsPDFData::CLayout(x, y, right - x, bottom - y);
}

bool HasCommonRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b) {
    const nsPDFData::CLayout common = CommonRect(a, b);
    return common.siz.sx > 0.0f && common.siz.sy > 0.0f;
}

bool ContainLargeRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b) {
    const nsPDFData::CLayout common = CommonRect(a, b);
    if (common.siz.sx <= 0.0f || common.siz.sy <= 0.0f) {
        return false;
    }
    return common.siz.sx > b.siz.sx - 1.0f && common.siz.sy > b.siz.sy - 1.0f;
}

bool ContainPartRect(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b) {
    const nsPDFData::CLayout common = CommonRect(a, b);
    if (common.siz.sx <= 0.0f || common.siz.sy <= 0.0f) {
        return false;
    }
    if (common.siz.sx > 6.0f && common.siz.sy > 6.0f) {
        return true;
    }
    return common.siz.sx > b.siz.sx * 2.0f / 3.0f && common.siz.sy > b.siz.sy * 2.0f / 3.0f;
}

nsPDFData::CLayout LayoutFromBox(const CIntBox& box) {
    // Differences in 64 bits: boxes from extreme coordinates must not overflow.
    const int64_t w = std::llabs(static_cast<int64_t>(box.x1) - box.x0);
    const int64_t h = std::llabs(static_cast<int64_t>(box.y1) - box.y0);
    return nsPDFData::CLayout(static_cast<float>(std::min(box.x0, box.x1)), static_cast<float>(std::min(box.y0, box.y1)),
                              static_cast<float>(w), static_cast<float>(h));
}

bool HasCommonPaintedArea(const CIntBox& a, const CIntBox& b) {
    return HasCommonRect(LayoutFromBox(a), LayoutFromBox(b));
}

}  // namespace nsCapture
