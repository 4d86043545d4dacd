#pragma once
// Text measurement with installed fonts: fontconfig finds the face, FreeType reads its metrics.
// Matched faces and their advance tables are cached for the life of the process and shared by
// every thread: after a face's first use a measurement takes no FreeType or fontconfig call.

#include <stop_token>
#include <string>

#include "Platform/FontFaceMatch.h"

namespace nsFontMetrics {

// Width and height in points of `text` set in the face of `family` with the asked traits at
// `size` points. The width is the sum of the characters' nominal advances (no kerning, no
// hinting): advances in font units x size / units-per-em. The height is the face's ascender -
// descender + line gap from its hhea table (OS/2 where hhea has none), scaled the same way.
// A character the face lacks is measured with the face's missing-glyph advance.
// Returns false with both 0 when there is no such face (see MatchFaceFile) or the size is not a
// positive finite number.
bool MeasureText(const std::wstring& family, double size, bool bold, bool italic, const std::wstring& text,
                 double& width, double& height);

// How many UTF-16 code units of `text` the regular face of `family` has a glyph for: a character
// outside the Basic Multilingual Plane counts as its two units. -1 when there is no such face.
int CountCoveredUnits(const std::wstring& family, const std::wstring& text);

// Builds the font matching (PrepareFaceMatching) and then loads the faces most documents are
// measured in, one after another until stop is asked, so that a job's first measurements find
// them ready. Meant for a thread beside the job's first page; a measurement meanwhile waits for
// at most the face being loaded. What a measurement answers does not depend on it.
void PrepareMeasuring(std::stop_token stop);

// The file and face index used for a request; false when there is no such face.
bool FindFaceFile(const std::wstring& family, bool bold, bool italic, FaceFile& out);

}  // namespace nsFontMetrics
