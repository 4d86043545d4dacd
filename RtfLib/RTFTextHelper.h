#pragma once
// Stateless helpers of both RTF writer families: escaping page text, the column fragments that open
// a flow, and the line geometry the line-exact writer measures with.

#include <string>
#include <vector>

class RTFTextHelper {
public:
    // Page text as 7-bit RTF: "\", "{", "}" escaped; no-break space as a space; bullet as the middle
    // dot; the full-width parentheses with "\uc1"; other characters from 128 up as "\u<dec>?"
    // (above U+FFFF as their two UTF-16 halves). Tab, CR and LF stay raw; stops at the first NUL.
    static std::string TranslateRtfText(const std::wstring& text);
    // The UTF-16 code units of a code point (one, or a surrogate pair above U+FFFF).
    static std::vector<uint32_t> Utf16Units(uint32_t codePoint);

    // Below 2 blocks: false and out untouched; otherwise out = "\cols<n>" and true.
    static bool HasMultiColumns(int blockCount, std::string& out);
    // "\cols1\colno1\colw<page width>" when a one-block flow follows a multi-column one on page 2
    // or later (the flag is then cleared); empty otherwise.
    static std::string GetResetColumnAttributeStr(int pageNum, int blockCount, bool& multiColumn, float pageWidth);

    // Line spacing from the distance to the next line, the tallest text and its font size. The
    // multiple flag is set when the value counts twelfths of a line; at a distance of exactly
    // 4 pt more than the text the result is 0 and the flag stays as the caller set it.
    static float GetLineRangeValue(float lineHeight, float textHeight, float fontSize, bool& multiple);
    // Horizontal scale, percent, that fits the needed width into the available one; 1 to 100.
    static int GetLineZoomPercent(float needed, float available);
};
