#pragma once
// Whole numbers the Pages writer takes from floats (font sizes, natural sizes): truncated toward
// zero, clamped to the int range, 0 for a value that is not a number, so no float reaches an
// undefined conversion.

#include <climits>
#include <cmath>

namespace nsPagesWriter {

inline int TruncateToInt(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace nsPagesWriter
