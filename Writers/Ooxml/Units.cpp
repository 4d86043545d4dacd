/*
 * Converts lengths in points to the integer units of OOXML, keeping odd input within range.
 */
#include "Writers/Ooxml/Units.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Common/CommonFunction/NumberFormat.h"

namespace nsWriters {

std::wstring TwipsText(float points) { return ConvertIntToWstring(POUNDS_TO_T(points), 10); }

int UnsignedTwips(float points) { return std::max(0, POUNDS_TO_T(points)); }

std::wstring UnsignedTwipsText(float points) { return ConvertIntToWstring(UnsignedTwips(points), 10); }

int HalfPoints(float size)
{
    const float twice = size + size;
    // Infinity, or a size whose double overflows float, also gives 1. Otherwise 10.7 doubles to
    // 21.4 and becomes 21, and 0 is raised to 1.
    if (!std::isfinite(twice)) return 1;
    const double v = std::trunc(static_cast<double>(twice));
    return static_cast<int>(std::clamp(v, 1.0, 3276.0));
}

long PointsToEmu(float points)
{
    const double emu = std::round(static_cast<double>(points) * static_cast<double>(kEmuPerPoint));
    if (std::isnan(emu)) return 0;
    // Where long has 64 bits, LONG_MAX rounds up to 2^63 as a double, so equality must be caught
    // before the cast too.
    if (emu >= static_cast<double>(LONG_MAX)) return LONG_MAX;
    if (emu <= static_cast<double>(LONG_MIN)) return LONG_MIN;
    return static_cast<long>(emu);
}

}  // namespace nsWriters
