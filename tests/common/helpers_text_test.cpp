/*
 * Checks the conversions between wide text and UTF-8, the stricter conversions for paths, and the
 * XML escaping. Text conversions replace what is invalid with U+FFFD and carry on, while path
 * conversions fail and leave their output empty. Outputs are often filled with old text first, so
 * a helper that appends or returns early is caught. Expected values hold one wchar_t per code
 * point, which relies on the 32-bit wchar_t of Linux.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/XmlEscape.h"

namespace {

const wchar_t kFFFD = 0xFFFD;

struct DecodeCase {
    const char* label;
    std::string utf8;
    std::wstring wide;
};

// A sequence that starts correctly but is cut short gives one replacement: E6 97 becomes a single
// U+FFFD. Bytes that can never form a valid sequence give one each: A0 may not follow ED, so ED A0
// 80 becomes three. Literals such as "a\xFF" "b" are split because the hex escape would otherwise
// take in the b as another digit.
TEST(HelpersText, Utf8ToWideReplacesEachBadSequenceAndKeepsTheRest)
{
    const DecodeCase cases[] = {
        {"plain", "abc", L"abc"},
        {"two-byte", "\xC3\xA9", std::wstring(1, 0xE9)},
        {"four-byte", "\xF0\x9F\x98\x80", std::wstring(1, 0x1F600)},
        {"kept zero", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"stray byte", "a\xFF" "b", std::wstring{L'a', kFFFD, L'b'}},
        {"lone continuation", "\x80x", std::wstring{kFFFD, L'x'}},
        {"cut three-byte", "\xE6\x97", std::wstring{kFFFD}},
        {"cut three-byte then text", "\xE6\x97z\xC3\xA9", std::wstring{kFFFD, L'z', 0xE9}},
        {"overlong", "\xC0\x80", std::wstring{kFFFD, kFFFD}},
        {"encoded surrogate", "\xED\xA0\x80", std::wstring{kFFFD, kFFFD, kFFFD}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::wstring{kFFFD, kFFFD, kFFFD, kFFFD}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", std::wstring(5, kFFFD)},
        {"cut at end", "ok\xF0\x9F\x98", std::wstring{L'o', L'k', kFFFD}},
    };
    for (const DecodeCase& c : cases) {
        std::wstring out = L"previous";
        utf8string_to_wstring(c.utf8, out);
        EXPECT_EQ(out, c.wide) << c.label;
    }
}

struct EncodeCase {
    const char* label;
    std::wstring wide;
    std::string utf8;
};

// Each invalid code point becomes one U+FFFD, written as EF BF BD, whether it is a surrogate,
// above U+10FFFF or negative. A zero is ordinary text here and does not end the conversion.
TEST(HelpersText, WideToUtf8ReplacesInvalidCodePointsAndKeepsTheRest)
{
    const EncodeCase cases[] = {
        {"plain", L"abc", "abc"},
        {"accents and CJK", L"R\u00e9sum\u00e9 \u5831\u544a", "R\xC3\xA9sum\xC3\xA9 \xE5\xA0\xB1\xE5\x91\x8A"},
        {"astral", std::wstring(1, 0x1F600), "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::wstring{L'a', 0xD800, L'b'}, "a\xEF\xBF\xBD" "b"},
        {"lone low surrogate", std::wstring{0xDFFF}, "\xEF\xBF\xBD"},
        {"above U+10FFFF", std::wstring{L'x', 0x110000}, "x\xEF\xBF\xBD"},
        {"negative", std::wstring{static_cast<wchar_t>(-1), L'y'}, "\xEF\xBF\xBD" "y"},
        {"kept zero", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
        {"empty", L"", ""},
    };
    for (const EncodeCase& c : cases) {
        std::string out = "previous";
        wstring_to_utf8string(c.wide, out);
        EXPECT_EQ(out, c.utf8) << c.label;
        // Refilled so that the result of the first function cannot pass for the result of the
        // second, which must agree with it on every row.
        out = "previous";
        WCStrToCharStr(c.wide, out);
        EXPECT_EQ(out, c.utf8) << c.label;
    }
}

// The last and first code point of each sequence length, and those beside the surrogates, with the
// bytes the standard gives them: both directions.
TEST(HelpersText, SequenceLengthBoundariesConvertBothWays)
{
    const EncodeCase cases[] = {
        {"U+007F", std::wstring{0x7F}, "\x7F"},
        {"U+0080", std::wstring{0x80}, "\xC2\x80"},
        {"U+07FF", std::wstring{0x7FF}, "\xDF\xBF"},
        {"U+0800", std::wstring{0x800}, "\xE0\xA0\x80"},
        {"U+D7FF", std::wstring{0xD7FF}, "\xED\x9F\xBF"},
        {"U+E000", std::wstring{0xE000}, "\xEE\x80\x80"},
        {"U+FFFF", std::wstring{0xFFFF}, "\xEF\xBF\xBF"},
        {"U+10000", std::wstring{0x10000}, "\xF0\x90\x80\x80"},
        {"U+10FFFF", std::wstring{0x10FFFF}, "\xF4\x8F\xBF\xBF"},
    };
    for (const EncodeCase& c : cases) {
        std::string utf8;
        // The brackets show that a character's neighbours are neither swallowed nor changed at a
        // length boundary.
        wstring_to_utf8string(L"<" + c.wide + L">", utf8);
        EXPECT_EQ(utf8, "<" + c.utf8 + ">") << c.label;
        std::wstring wide;
        utf8string_to_wstring("<" + c.utf8 + ">", wide);
        EXPECT_EQ(wide, L"<" + c.wide + L">") << c.label;
    }
}

TEST(HelpersText, LongTextRoundTrips)
{
    std::wstring text;
    // A step of 7 up to 0x30000 samples sequences of one to four bytes. Surrogates are left out
    // because they would come back as U+FFFD and break the round trip.
    for (wchar_t c = 1; c < 0x30000; c += 7)
        if (c < 0xD800 || c > 0xDFFF) text += c;
    std::string utf8;
    wstring_to_utf8string(text, utf8);
    std::wstring back;
    utf8string_to_wstring(utf8, back);
    EXPECT_EQ(back, text);
}

TEST(HelpersText, MultibyteHelpersUseUtf8AndLeaveTheLocaleAlone)
{
    // With a null argument setlocale only reports the current locale. The result is copied into a
    // string because later calls may overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);

    std::wstring wide = L"previous";
    MultiBytesToWideChar("\xC3\xA9t\xC3\xA9", wide, 1);  // the hint does not limit
    EXPECT_EQ(wide, (std::wstring{0xE9, L't', 0xE9}));
    // Null input is treated as empty text and clears the output.
    MultiBytesToWideChar(nullptr, wide, 0);
    EXPECT_TRUE(wide.empty());
    MultiBytesToWideChar("a\xFF", wide, 0);
    EXPECT_EQ(wide, (std::wstring{L'a', kFFFD}));

    // Three bytes, a zero and "tail" make 8. The string's full length is passed in, yet conversion
    // ends at the zero, unlike utf8string_to_wstring, which keeps zeros.
    MultiBytesStringToWideString(std::string("\xE5\xA0\xB1\0tail", 8), wide);
    EXPECT_EQ(wide, std::wstring(1, 0x5831));  // up to the first zero

    std::string bytes = "previous";
    WideStringToMultiBytesString(std::wstring(L"\u00e9\0tail", 6), bytes);
    EXPECT_EQ(bytes, "\xC3\xA9");
    // Sized from the real length: characters of three and four bytes are not cut short.
    WideStringToMultiBytesString(std::wstring(200, 0x1F600), bytes);
    EXPECT_EQ(bytes.size(), 800u);

    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

TEST(HelpersText, WideCharToMultiBytesSizesAndAlwaysTerminates)
{
    // A null text is the only case here that gives -1.
    EXPECT_EQ(WideCharToMultiBytes(nullptr, nullptr, 0), -1);

    const wchar_t* text = L"a\u00e9\u5831";  // 1 + 2 + 3 bytes
    // Without a buffer the result is the size needed, terminator included: 6 bytes of text and 1
    // more.
    EXPECT_EQ(WideCharToMultiBytes(text, nullptr, 0), 7);

    char small[6];
    std::memset(small, '#', sizeof small);
    // A buffer one byte short gives the needed size again and is left unwritten, as the intact '#'
    // marks show.
    EXPECT_EQ(WideCharToMultiBytes(text, small, sizeof small), 7);  // no room for the terminator
    EXPECT_EQ(std::string(small, sizeof small), "######");

    char exact[7];
    // Success is 0, not a length, so any other value means that nothing usable was written.
    EXPECT_EQ(WideCharToMultiBytes(text, exact, sizeof exact), 0);
    EXPECT_STREQ(exact, "a\xC3\xA9\xE5\xA0\xB1");
}

// A replacement character in a path would name a different file, so these functions return false
// where the text conversions would substitute. Spaces and shell characters are valid in names and
// pass through unchanged.
TEST(HelpersText, PathConversionsRefuseWhatTheyCannotCarryExactly)
{
    std::string bytes;
    EXPECT_TRUE(PathToBytes(L"/tmp/R\u00e9sum\u00e9 \u5831\u544a/a b;$(touch x).docx", bytes));
    EXPECT_EQ(bytes, "/tmp/R\xC3\xA9sum\xC3\xA9 \xE5\xA0\xB1\xE5\x91\x8A/a b;$(touch x).docx");
    EXPECT_FALSE(PathToBytes(std::wstring(L"/tmp/a\0b", 8), bytes));
    EXPECT_FALSE(PathToBytes(std::wstring{L'/', 0xD800}, bytes));
    EXPECT_FALSE(PathToBytes(std::wstring{L'/', 0x110000}, bytes));
    // The string held the first path after the successful call, so it is empty only because
    // failure clears it.
    EXPECT_TRUE(bytes.empty());

    std::wstring path;
    EXPECT_TRUE(PathFromBytes("/tmp/\xC3\xA9", path));
    EXPECT_EQ(path, (std::wstring{L'/', L't', L'm', L'p', L'/', 0xE9}));
    EXPECT_FALSE(PathFromBytes("/tmp/\xFF", path));
    EXPECT_FALSE(PathFromBytes(std::string("/a\0b", 4), path));
    EXPECT_TRUE(path.empty());
}

struct EscapeCase {
    const char* label;
    std::wstring text;
    std::wstring special;  // ConvertSpecialChar
    std::wstring word;     // ConvertSpecialCharForWord
};

TEST(HelpersText, XmlEscaping)
{
    const std::wstring bullet(1, 0x2022);
    const EscapeCase cases[] = {
        {"markup", L"a<b&>", L"a&lt;b&amp;&gt;", L"a&lt;b&amp;&gt;"},
        {"quotes", L"say \"it's\"", L"say &quot;it&apos;s&quot;", L"say &quot;it&apos;s&quot;"},
        {"bullet", bullet + L" item", L"&#183; item", bullet + L" item"},
        {"stops at zero", std::wstring(L"ab\0<c", 5), L"ab", L"ab"},
        {"empty", L"", L"", L""},
        {"tab, line feed, carriage return kept", L"a\tb\nc\rd", L"a\tb\nc\rd", L"a\tb\nc\rd"},
        {"controls dropped", std::wstring{L'a', 0x01, 0x08, 0x0B, 0x0C, 0x0E, 0x1F, L'b'}, L"ab", L"ab"},
        {"non-characters and surrogates dropped",
         std::wstring{L'a', 0xFFFE, 0xFFFF, 0xD800, 0xDC00, 0x110000, L'b'}, L"ab", L"ab"},
        {"other characters kept", std::wstring{0xE9, 0xFFFD, 0x10FFFF, 0x1F600},
         std::wstring{0xE9, 0xFFFD, 0x10FFFF, 0x1F600}, std::wstring{0xE9, 0xFFFD, 0x10FFFF, 0x1F600}},
    };
    for (const EscapeCase& c : cases) {
        std::wstring out = L"previous";
        ConvertSpecialChar(c.text, out);
        EXPECT_EQ(out, c.special) << c.label;
        out = L"previous";
        ConvertSpecialCharForWord(c.text, out);
        EXPECT_EQ(out, c.word) << c.label;
    }
}

// Source and destination are the same string. Escaping makes it grow, here from 7 characters to
// 17, so clearing or overwriting the destination before the source is read would lose text.
TEST(HelpersText, XmlEscapingInPlace)
{
    std::wstring text = L"<a & b>";
    ConvertSpecialChar(text, text);
    EXPECT_EQ(text, L"&lt;a &amp; b&gt;");
    text = L"'x'";
    ConvertSpecialCharForWord(text, text);
    EXPECT_EQ(text, L"&apos;x&apos;");
}

}  // namespace
