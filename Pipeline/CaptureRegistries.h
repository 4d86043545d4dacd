#pragma once
// Nothing in the capture registries outlives the capture that filled them.

#include "PdfCapture/Capture/CaptureState.h"

namespace nsPipeline {

inline void ClearRegistries(nsCapture::CaptureState& state) {
    state.clearPaintedAreas();
    state.clearClippedGlyphs();
    state.clearBoldText();
    state.clearTableLines();
}

}  // namespace nsPipeline
