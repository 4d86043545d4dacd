/*
 * Converts points to EMU and numbers to text for the presentation parts, and builds relationship
 * ids and line indentation from them; EmuOf is where lengths are kept finite and inside the 32-bit
 * range.
 */
#include "PptxLib/PptxUnits.h"

#include <cmath>
#include <limits>

#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Ooxml/Units.h"

namespace PptxWriter {

int64_t EmuOf(float points)
{
    const float product = points * static_cast<float>(nsWriters::kEmuPerPoint);
    if (!std::isfinite(product)) return 0;
    constexpr float kLimit = 2147483520.0f;  // largest float below 2^31
    // Clamping comes before the conversion, because turning a float beyond the integer's range
    // into an integer is undefined. In range the fraction is dropped, so 0.5 points gives 6350.
    if (product >= kLimit) return static_cast<int64_t>(kLimit);
    if (product <= -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(product);
}

std::wstring POUNDS_TO_UNIT(float points) { return DecimalText(EmuOf(points)); }

std::wstring DecimalText(int64_t value) { return ConvertLongToWstring(static_cast<long>(value), 10); }

int64_t ClampTo(int64_t value, int64_t low, int64_t high)
{
    return value < low ? low : (value > high ? high : value);
}

std::wstring SlideRelId(size_t number) { return L"rId" + DecimalText(static_cast<int64_t>(number)); }

std::wstring LastRelId(const SlideRelationList& relations) { return SlideRelId(relations.size() + 1); }

std::wstring Indent(int tabs)
{
    std::wstring s(1, L'\n');
    s.append(static_cast<size_t>(tabs > 0 ? tabs : 0), L'\t');
    return s;
}

}  // namespace PptxWriter
