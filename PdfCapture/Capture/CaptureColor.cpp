#include "PdfCapture/Capture/CaptureColor.h"

namespace nsCapture {

namespace {

// trunc(x * 255) as a byte; out-of-range and NaN inputs clamp instead of wrapping.
int ToByte(float x) {
    if (!(x > 0.0f)) {
        return 0;
    }
    if (x >= 1.0f) {
        return 255;
    }
    return static_cast<int>(x * 255.0f);
}

// Integer numerator of the rule; divided by 255 it gives the 0..255 component.
int BlendNumerator(float v, float a) {
    const int c = ToByte(v);
    const int alpha = ToByte(a);
    return (c * 255) / 256 * alpha + (255 - alpha) * 255;
}

}  // namespace

float CapturedColorComponent(float v, float a) {
    return static_cast<float>(static_cast<double>(BlendNumerator(v, a)) / 255.0);
}

double CapturedTextColorComponent(float v, float a) {
    return static_cast<double>(BlendNumerator(v, a)) / 255.0 / 255.0;
}

}  // namespace nsCapture
