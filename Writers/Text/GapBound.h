#pragma once
// The tallest vertical gap any writer fills with spacer lines. The largest page a PDF declares is
// 14,400 units high, and 1500 ten-point lines cover it; a taller gap comes only from nonsense
// coordinates or a page whose user unit blows its size up, and is filled only this far, so one page
// can never make a writer emit millions of spacers.

namespace nsWriters {

inline constexpr int kMaxGapTens = 1500;
inline constexpr float kMaxGapPoints = 10.0f * static_cast<float>(kMaxGapTens);

// gap, at most kMaxGapPoints; a gap that is not a number stays one, for the callers' own checks.
inline float BoundedGap(float gap) { return gap > kMaxGapPoints ? kMaxGapPoints : gap; }

}  // namespace nsWriters
