#pragma once
// Pictures of the line-exact writer: the flowing ones with twips by plain truncation.

#include "RtfLib/RTFImage.h"
#include "RtfLibOld/RTFCreateOld.h"

class RTFImageOld : public RTFImage {
public:
    int T(float points) const override { return PoundToTi(points); }
};
