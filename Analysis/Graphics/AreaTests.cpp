/*
 * Tests whether one area, or any in a list, overlaps a rectangle substantially; argument order
 * matters because small overlaps are measured against b alone.
 */
#include "Analysis/Geometry.h"
#include "Analysis/Graphics/Graphics.h"

namespace nsAnalysis {

bool ContainPartRect(const CLayout& a, const CLayout& b) {
    const CLayout common = CommonRect(a, b);
    if (common.siz.sx <= 0.0f || common.siz.sy <= 0.0f) {
        return false;
    }
    if (common.siz.sx > 6.0f && common.siz.sy > 6.0f) {
        return true;
    }
    // For a 6 x 3 b, a 5 x 2 overlap fails: 2 is not above 2.
    return common.siz.sx > b.siz.sx * 2.0f / 3.0f && common.siz.sy > b.siz.sy * 2.0f / 3.0f;
}

bool ImageRectContainImage(const std::vector<nsPDFData::CGrid*>& areas, const CLayout& rect) {
    for (const nsPDFData::CGrid* area : areas) {
        if (area != nullptr && ContainPartRect(area->m_layout, rect)) {
            return true;
        }
    }
    return false;
}

}  // namespace nsAnalysis
