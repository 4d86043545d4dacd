#pragma once
// Units, number texts and the per-slide relationship list shared by every part of the presentation
// writer. Lengths arrive in points and are written in EMU (12700 per point).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PptxWriter {

// The relationships of one slide: (kind, target). Kind 0 picture (target: media base name such as
// "3image"), 1 web address, 2 mail address (without "mailto:"), 3 slide jump (target: the slide
// number in decimal). The entry at zero-based position k is "rId" + (k + 2); "rId1" is the layout.
using SlideRelationList = std::vector<std::pair<uint64_t, std::wstring>>;

enum ESlideRelationKind : uint64_t {
    emSlideRelImage = 0,
    emSlideRelWeb = 1,
    emSlideRelMail = 2,
    emSlideRelJump = 3,
};

// Points to EMU: the single-precision product with 12700, truncated toward zero. Values that are not
// finite count as 0; the result is clamped to the 32-bit range every EMU attribute lives in.
int64_t EmuOf(float points);
// EmuOf as decimal text ("-" in front of a negative value).
std::wstring POUNDS_TO_UNIT(float points);

// Decimal text of an integer.
std::wstring DecimalText(int64_t value);
// value clamped to [low, high].
int64_t ClampTo(int64_t value, int64_t low, int64_t high);

// Schema ranges the writer keeps to, so that readers never have to repair a part.
constexpr int64_t kMinFontSize = 100;         // hundredths of a point
constexpr int64_t kMaxFontSize = 400000;
constexpr int64_t kMinSpacingPoints = 0;      // hundredths of a point
constexpr int64_t kMaxSpacingPoints = 158400;
constexpr int64_t kMaxSpacingPercent = 13200000;
constexpr int64_t kMinSlideSize = 914400;     // EMU
constexpr int64_t kMaxSlideSize = 51206400;
constexpr int64_t kMaxTextMargin = 51206400;  // EMU, marL and |indent|
constexpr int64_t kMaxCharSpacing = 400000;   // hundredths of a point, |spc|
constexpr size_t kMaxTabStops = 32;

// "rId" + number.
std::wstring SlideRelId(size_t number);
// The id of the entry just appended to the list: "rId" + (size + 1).
std::wstring LastRelId(const SlideRelationList& relations);

// A line feed followed by the given number of tabs.
std::wstring Indent(int tabs);

}  // namespace PptxWriter
