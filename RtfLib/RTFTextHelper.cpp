/*
 * Pure calculations and string building without stored state; the one thing carried between calls
 * is the multi-column flag, which the caller owns and passes in. Text escaping relies on
 * Utf16Units for characters that have no special case.
 */
#include "RtfLib/RTFTextHelper.h"

#include <cstdint>

#include "Common/CommonFunction/NumberFormat.h"

std::vector<uint32_t> RTFTextHelper::Utf16Units(uint32_t c)
{
    if (c < 0x10000 || c > 0x10FFFF) return {c};
    const uint32_t v = c - 0x10000;
    // U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00. Where wchar_t has 16 bits the halves arrive
    // separately and each passes through the branch above unchanged.
    return {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)};
}

std::string RTFTextHelper::TranslateRtfText(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (wchar_t ch : text) {
        const uint32_t c = static_cast<uint32_t>(ch);
        if (c == 0) break;
        switch (c) {
            case '\\': out += "\\\\"; continue;
            case '{': out += "\\{"; continue;
            case '}': out += "\\}"; continue;
            case 0x00A0: out += ' '; continue;
            case 0x2022: out += "\\u183?"; continue;
            case 0xFF08: out += "\\uc1\\u65288?"; continue;
            case 0xFF09: out += "\\uc1\\u65289?"; continue;
            default: break;
        }
        if (c < 128) {
            out += static_cast<char>(c);
            continue;
        }
        for (uint32_t unit : Utf16Units(c)) {
            out += "\\u";
            out += std::to_string(unit);
            out += '?';
        }
    }
    return out;
}

bool RTFTextHelper::HasMultiColumns(int blockCount, std::string& out)
{
    if (blockCount < 2) return false;
    out = "\\cols" + std::to_string(blockCount);
    return true;
}

std::string RTFTextHelper::GetResetColumnAttributeStr(int pageNum, int blockCount, bool& multiColumn, float pageWidth)
{
    // Clearing the flag makes the reset appear once, not in each following one-block flow.
    if (pageNum < 2 || blockCount > 1 || !multiColumn) return std::string();
    multiColumn = false;
    return "\\cols1\\colno1\\colw" + std::to_string(POUNDS_TO_T(pageWidth));
}

// A distance of 30 with text 12 high gives 12, not a multiple. A distance of 10 with text 12 and
// font size 11 gives 10 / 12 * 12 = 10 as a multiple. With text 14, distance 12 and font size 11,
// the distance itself is returned.
float RTFTextHelper::GetLineRangeValue(float lineHeight, float textHeight, float fontSize, bool& multiple)
{
    if (lineHeight > textHeight) {
        const float d = lineHeight - textHeight;
        if (d == 4.0f) return 0.0f;
        multiple = false;
        return textHeight;
    }
    if (fontSize > lineHeight) {
        multiple = true;
        return lineHeight / textHeight * 12.0f;
    }
    multiple = false;
    return lineHeight;
}

int RTFTextHelper::GetLineZoomPercent(float needed, float available)
{
    // The negated test also sends NaN to 100.
    if (!(needed > available)) return 100;
    // Single precision on purpose: (300, 264) gives 88, not the 87 a double would truncate to.
    const float q = available / needed;
    const float percent = q * 100.0f;
    // Needing 200 with 1 available gives 0.5, which is raised to 1 so that the scale never becomes
    // 0.
    if (!(percent >= 1.0f)) return 1;
    if (percent >= 100.0f) return 100;
    return static_cast<int>(percent);
}
