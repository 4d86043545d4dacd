/*
 * Checks the helpers that turn numbers and colours into wide text, convert points to twips,
 * compare floats and read styles from font names. Most tests walk a table of inputs and expected
 * results and print the input when a row fails. The rows concentrate on limits, non-finite values
 * and values that a float cannot hold exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "Common/CommonFunction/FontNames.h"
#include "Common/CommonFunction/NumberFormat.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Hexadecimal text is a sign and a magnitude, not two's complement, so -255 gives "-ff". The
// LONG_MAX and LONG_MIN rows expect a 64-bit long, and LONG_MIN has no positive counterpart in
// that type.
TEST(HelpersNumber, LongToWstring)
{
    struct Case {
        long value;
        unsigned short radix;
        const wchar_t* text;
    } const cases[] = {
        {0, 10, L"0"},
        {-42, 10, L"-42"},
        {7, 10, L"7"},
        {255, 16, L"ff"},
        {-255, 16, L"-ff"},
        {0, 16, L"0"},
        {LONG_MAX, 16, L"7fffffffffffffff"},
        {LONG_MIN, 10, L"-9223372036854775808"},
        {12, 8, L""},  // only 10 and 16 have digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertLongToWstring(c.value, c.radix), c.text) << c.value << " radix " << c.radix;
        // Gets the same long values, so LONG_MAX must come through without being narrowed to int.
        EXPECT_EQ(ConvertIntToWstring(c.value, c.radix), c.text) << c.value << " radix " << c.radix;
    }
}

// Digits after the third are cut, not rounded: 1.05f is stored as about 1.04999995 and gives
// 1.049, while 12.05f is stored slightly above 12.05 and gives 12.050. Non-finite input gives
// 0.000, negative zero loses its sign, and large values stop at 2147483647 on either side of zero.
TEST(HelpersNumber, FloatToWstringTruncatesInSinglePrecision)
{
    struct Case {
        float value;
        const wchar_t* text;
    } const cases[] = {
        {1.05f, L"1.049"},
        {2.0f, L"2.000"},
        {-0.5f, L"-0.500"},
        {1.5f, L"1.500"},
        {12.25f, L"12.250"},
        {12.05f, L"12.050"},
        {0.001f, L"0.001"},
        {-1.5f, L"-1.500"},
        {3.0f, L"3.000"},
        {100.0f, L"100.000"},
        {50.0f / 5.5f, L"9.090"},
        {0.0f, L"0.000"},
        {-0.0f, L"0.000"},
        {0.9999f, L"0.999"},
        {kNaN, L"0.000"},
        {kInf, L"0.000"},
        {-kInf, L"0.000"},
        {3e9f, L"2147483647.000"},
        {-3e9f, L"-2147483647.000"},
        {std::numeric_limits<float>::max(), L"2147483647.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertFloatToWstring(c.value), c.text) << c.value;
}

// Each channel is clamped to 0..255 and padded to two digits: -5 gives 00, 10 gives 0a and 300
// gives ff.
TEST(HelpersNumber, ColorToWstringIsAlwaysSixDigits)
{
    struct Case {
        int r, g, b;
        const wchar_t* text;
    } const cases[] = {
        {0, 128, 255, L"0080ff"},
        {255, 128, 0, L"ff8000"},
        {-5, 10, 15, L"000a0f"},
        {300, 0, 0, L"ff0000"},
        {INT_MIN, INT_MAX, 1, L"00ff01"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertColorToWstring(c.r, c.g, c.b), c.text) << c.r << "," << c.g << "," << c.b;
}

// A point is 20 twips, so 72.5 gives 1450. 0.95f is stored just below 0.95, and cutting its exact
// product would give 18 instead of 19. Non-finite input gives 0, and overflow stops at the int
// limits.
TEST(HelpersNumber, PointsToTwips)
{
    struct Case {
        float points;
        int twips;
    } const cases[] = {
        {0.0f, 0},       {12.0f, 240},      {0.05f, 1},     {-0.05f, -1},   {-3.0f, -60},
        {0.95f, 19},     {72.5f, 1450},     {-1.5f, -30},   {kNaN, 0},      {kInf, 0},
        {-kInf, 0},      {1e30f, INT_MAX},  {-1e30f, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(POUNDS_TO_T(c.points), c.twips) << c.points;
}

TEST(HelpersNumber, FloatEquality)
{
    EXPECT_TRUE(IsFloatEqual(1.0f, 1.0f));
    EXPECT_TRUE(IsFloatEqual(0.0f, -0.0f));
    // The nearest larger float already counts as different, so there is no tolerance.
    EXPECT_FALSE(IsFloatEqual(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_FALSE(IsFloatEqual(kNaN, kNaN));
}

// "Bold" and "BD" both mean bold, "Italic" and "Oblique" both mean italic, and "bold" matches in
// lower case too. A null name has neither style.
TEST(HelpersNumber, FontNameStyles)
{
    struct Case {
        const char* name;
        bool bold, italic;
    } const cases[] = {
        {"ABCDEF+Arial-BD", true, false},
        {"ArialBD", true, false},
        {"Helvetica", false, false},
        {"ABDDEF+Arial", false, false},  // the only "BD" is in the subset prefix
        {"Times-Bold", true, false},
        {"abcdef+times-boldItalic", true, true},
        {"Times-Oblique", false, true},
        {"Arial Italic", false, true},
        {"", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindBoldString(c.name), c.bold) << (c.name ? c.name : "(null)");
        EXPECT_EQ(FindItalicString(c.name), c.italic) << (c.name ? c.name : "(null)");
    }
}

}  // namespace
