// List-item markers: "1", "1.", "1.2", "12)", "(1)", "(iii)", "a)" and their full-width forms.

#include <algorithm>
#include <cstdint>

#include "Analysis/Paragraph/Paragraph.h"

namespace nsAnalysis {

namespace {

constexpr int kMarkerChars = 8;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsClosing(wchar_t c) { return c == 0x0029 || c == 0xFF09; }
bool IsSeparator(wchar_t c) { return c == 0x0029 || c == 0x003A || c == 0x3001 || c == 0xFE1A || c == 0xFF09; }
bool IsOpening(wchar_t c) { return c == 0x0028 || c == 0xFF08; }

// "(" then a number of up to three digits.
bool ParenthesisedNumber(const wchar_t* s, int c) {
    if (c == 2) return true;
    if (!IsDigit(s[2])) return IsClosing(s[2]);
    if (c == 3 || IsClosing(s[3]) || c == 4 || IsClosing(s[4])) return true;
    return false;
}

// "(" then up to three of the same roman one (I or i).
bool ParenthesisedRoman(const wchar_t* s, int c, wchar_t one) {
    if (c == 2 || IsClosing(s[2])) return true;
    if (s[2] != one) return false;
    if (c == 3 || IsClosing(s[3])) return true;
    if (s[3] != one) return false;
    if (c == 4) return true;
    return s[4] == 0x0029;
}

// A digit then ".".
bool DottedNumber(const wchar_t* s, int c) {
    if (c == 2) return true;
    if (!IsDigit(s[2])) return s[2] >= 0x2E80;
    if (c == 3 || IsSeparator(s[3])) return true;
    if (s[3] == L'.') {
        if (c == 4) return false;
        return IsDigit(s[4]);
    }
    if (IsDigit(s[3])) return c == 4 || IsSeparator(s[4]);
    return false;
}

// Two digits. The colon test looks at s[3], not s[2]: "123:" is a marker, "12:" is not.
bool TwoDigitNumber(const wchar_t* s, int c) {
    if (c == 2 || IsClosing(s[2]) || s[3] == 0x003A || s[3] == 0x3001 || s[3] == 0xFE1A) return true;
    if (s[2] == L'.') return c == 3 || IsDigit(s[3]) || s[3] >= 0x2E80;
    if (IsDigit(s[2])) return c == 3 || IsClosing(s[3]);
    return false;
}

}  // namespace

bool fitListItem(const wchar_t* text, uint16_t count) {
    if (text == nullptr || count == 0) {
        return false;
    }
    // Characters beyond the collected ones read as 0, never as whatever the buffer held before.
    wchar_t s[kMarkerChars + 1] = {};
    const int c = std::min<int>(count, kMarkerChars);
    std::copy(text, text + c, s);

    const wchar_t first = s[0];
    if (IsOpening(first)) {
        if (IsDigit(s[1])) return ParenthesisedNumber(s, c);
        if (s[1] == L'I') return ParenthesisedRoman(s, c, L'I');
        if (s[1] == L'i') return ParenthesisedRoman(s, c, L'i');
        return false;
    }
    if (IsDigit(first)) {
        if (c == 1 || IsSeparator(s[1])) return true;
        if (s[1] == L'.') return DottedNumber(s, c);
        if (IsDigit(s[1])) return TwoDigitNumber(s, c);
        return false;
    }
    if ((first >= L'A' && first <= L'K') || (first >= L'a' && first <= L'k')) {
        return c == 2 && (s[1] == 0x0029 || s[1] == 0x002E || s[1] == 0xFF09);
    }
    return false;
}

}  // namespace nsAnalysis
