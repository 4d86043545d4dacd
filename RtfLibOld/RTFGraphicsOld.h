#pragma once
// Shapes and frames of the line-exact writer: the flowing ones with twips by plain truncation.

#include "RtfLib/RTFGraphics.h"
#include "RtfLibOld/RTFCreateOld.h"

class RTFGraphicsOld : public RTFGraphics {
public:
    using RTFGraphics::RTFGraphics;
    int T(float points) const override { return PoundToTi(points); }
};
