#pragma once
// Lengths as the OOXML formats write them. Twips round as POUNDS_TO_T does everywhere in the
// program; every result is an ASCII decimal text or an int, whatever the locale.

#include <string>

namespace nsWriters {

constexpr long kEmuPerPoint = 12700;

// Twips of a length in points (POUNDS_TO_T), as decimal text.
std::wstring TwipsText(float points);
// The same, never below 0: for lengths the formats only take unsigned (widths, heights, gaps).
int UnsignedTwips(float points);
std::wstring UnsignedTwipsText(float points);
// Half-points of a font size, truncated, kept to the 1..3276 a run size may be; not a number gives 1.
int HalfPoints(float size);
// English Metric Units of a length in points, rounded to the nearest; clamped to the long range and
// 0 for a value that is not a number.
long PointsToEmu(float points);

}  // namespace nsWriters
