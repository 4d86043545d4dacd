/*
 * Turns numbers, colours and point sizes into the text and integers that documents carry.
 * AppendDigits produces the digits for both the integer and the float conversions, and ClampToInt
 * guards the casts from float, which would be undefined outside the int range. No function keeps
 * state, so they can be called in any order.
 */
#include "Common/CommonFunction/NumberFormat.h"

#include <climits>
#include <cmath>

namespace {

// Truncates toward zero after clamping to the int range; not-a-number gives 0.
int ClampToInt(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;  // 2^31 as a float: nothing larger fits
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// Collects digits lowest first, then appends them reversed: 255 in radix 16 gives "ff". The do
// loop makes zero come out as "0", and one slot per bit suffices for any radix from 2 up.
void AppendDigits(std::wstring& out, unsigned long magnitude, unsigned radix)
{
    wchar_t digits[sizeof(unsigned long) * 8];
    size_t n = 0;
    do {
        digits[n++] = L"0123456789abcdef"[magnitude % radix];
        magnitude /= radix;
    } while (magnitude != 0);
    while (n > 0) out += digits[--n];
}

}  // namespace

std::wstring ConvertLongToWstring(long value, unsigned short radix)
{
    std::wstring out;
    // Negated in unsigned arithmetic so that LONG_MIN has a magnitude too.
    const unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                              : static_cast<unsigned long>(value);
    // The sign goes out before the radix is checked, so -5 with radix 8 gives just "-".
    if (value < 0) out += L'-';
    if (radix == 10 || radix == 16) AppendDigits(out, magnitude, radix);
    return out;
}

std::wstring ConvertIntToWstring(long value, unsigned short radix)
{
    return ConvertLongToWstring(value, radix);
}

std::wstring ConvertFloatToWstring(float value)
{
    if (!std::isfinite(value)) value = 0.0f;
    const float magnitude = std::fabs(value);
    // For 1.05 the float is slightly below it, so the remainder times 1000 is about 49.99995 and
    // truncates to 49, written as "049".
    const float whole = std::trunc(magnitude);
    // Single precision on purpose: the documents carry the float's own rounding (1.05 -> 1.049).
    const float thousandths = (magnitude - whole) * 1000.0f;
    int fraction = ClampToInt(thousandths);
    if (fraction > 999) fraction = 999;
    if (fraction < 0) fraction = 0;

    std::wstring out;
    // Tests the value, not the digits: -0.0004 gives "-0.000", while negative zero gives "0.000".
    if (value < 0.0f) out += L'-';
    // Whole parts beyond the int range stop at 2147483647.
    AppendDigits(out, static_cast<unsigned long>(ClampToInt(whole)), 10);
    out += L'.';
    out += static_cast<wchar_t>(L'0' + fraction / 100);
    out += static_cast<wchar_t>(L'0' + fraction / 10 % 10);
    out += static_cast<wchar_t>(L'0' + fraction % 10);
    return out;
}

std::wstring ConvertColorToWstring(int red, int green, int blue)
{
    std::wstring out;
    for (int component : {red, green, blue}) {
        // Clamping keeps both table indexes within 0..15; 300, 128, -5 becomes "ff8000".
        const int v = component < 0 ? 0 : (component > 255 ? 255 : component);
        out += L"0123456789abcdef"[v >> 4];
        out += L"0123456789abcdef"[v & 15];
    }
    return out;
}

int POUNDS_TO_T(float points)
{
    // The nudge keeps values just short of a whole twip from losing one: 11.99999 gives 240, where
    // plain truncation would give 239. Zero is left alone.
    if (!std::isfinite(points)) return 0;
    if (points > 0.0f)
        points = static_cast<float>(static_cast<double>(points) + 0.0001);
    else if (points < 0.0f)
        points = static_cast<float>(static_cast<double>(points) - 0.0001);
    const float twips = points * 20.0f;
    return ClampToInt(twips);
}

bool IsFloatEqual(float a, float b)
{
    // Infinity minus itself is not a number, so two equal infinities compare as different.
    const float difference = std::fabs(a - b);
    return static_cast<double>(difference) < 1e-13;
}
