#pragma once
// The page-model rectangle operations and comparators, under the analysis passes' own namespace:
// the capture uses the same operations, so they live beside the page model.

#include "Common/BaseData/PageGeometry.h"

namespace nsAnalysis {
using namespace nsPageGeometry;
}  // namespace nsAnalysis
