#include "Common/BaseData/Geometry.h"

#include <cmath>

namespace nsPDFData {

namespace {
// Colours are compared with an absolute tolerance so that values that went through float and
// double arithmetic on different paths still match.
constexpr double kColorTolerance = 1e-10;
}  // namespace

bool CColor::operator==(const CColor& other) const {
    return std::fabs(r - other.r) < kColorTolerance && std::fabs(g - other.g) < kColorTolerance &&
           std::fabs(b - other.b) < kColorTolerance && std::fabs(a - other.a) < kColorTolerance;
}

}  // namespace nsPDFData
