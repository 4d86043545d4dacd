#pragma once
// The captured-colour rule: an engine colour component, already converted to device RGB, blended
// over white at its alpha. Graphics keep the result on 0..255, text styles on 0..1.

namespace nsCapture {

// One component v (0..1) at alpha a (0..1) on the 0..255 scale: opaque white 254, fully transparent
// 255, opaque black 0. Inputs outside 0..1 (and NaN) are clamped first.
float CapturedColorComponent(float v, float a);

// The same on the 0..1 scale used by text styles: opaque white 254/255, fully transparent 1.0.
double CapturedTextColorComponent(float v, float a);

}  // namespace nsCapture
