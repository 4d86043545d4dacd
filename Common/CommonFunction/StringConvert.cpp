#include "Common/CommonFunction/StringConvert.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "Common/CommonFunction/Utf8Scan.h"

static_assert(sizeof(wchar_t) == 4, "wide strings hold one 32-bit code point per character");

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// The code point of a sequence SequenceLength found well-formed.
wchar_t DecodeSequence(const unsigned char* p, size_t len)
{
    switch (len) {
        case 1:
            return static_cast<wchar_t>(p[0]);
        case 2:
            return static_cast<wchar_t>(((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu));
        case 3:
            return static_cast<wchar_t>(((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu));
        default:
            return static_cast<wchar_t>(((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                                        (p[3] & 0x3Fu));
    }
}

// Decodes n bytes; each maximal ill-formed subpart becomes one U+FFFD. Text is converted a glyph
// at a time on the capture's hot path, so this is one pass without a library converter.
std::wstring DecodeUtf8(const char* text, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + n;
    // Most text (font names, Latin text) is ASCII at least in its first part: that part widens as a
    // block.
    const auto* ascii = p;
    while (ascii < end && *ascii < 0x80) ++ascii;
    std::wstring result(p, ascii);
    if (ascii == end) return result;
    result.reserve(n);  // never more characters than bytes
    p = ascii;
    while (p < end) {
        if (*p < 0x80) {
            result.push_back(static_cast<wchar_t>(*p++));
            continue;
        }
        bool valid = false;
        const size_t len = nsUtf8Scan::SequenceLength(p, end, valid);
        result.push_back(valid ? DecodeSequence(p, len) : kReplacement);
        p += len;
    }
    return result;
}

// Encodes n wide characters; a value that is not a Unicode scalar value is written as U+FFFD.
std::string EncodeUtf8(const wchar_t* text, size_t n)
{
    std::string result;
    result.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = nsUtf8Scan::IsScalarValue(text[i]) ? static_cast<uint32_t>(text[i]) : kReplacement;
        if (v < 0x80) {
            result.push_back(static_cast<char>(v));
        } else if (v < 0x800) {
            result.push_back(static_cast<char>(0xC0u | (v >> 6)));
            result.push_back(static_cast<char>(0x80u | (v & 0x3Fu)));
        } else if (v < 0x10000) {
            result.push_back(static_cast<char>(0xE0u | (v >> 12)));
            result.push_back(static_cast<char>(0x80u | ((v >> 6) & 0x3Fu)));
            result.push_back(static_cast<char>(0x80u | (v & 0x3Fu)));
        } else {
            result.push_back(static_cast<char>(0xF0u | (v >> 18)));
            result.push_back(static_cast<char>(0x80u | ((v >> 12) & 0x3Fu)));
            result.push_back(static_cast<char>(0x80u | ((v >> 6) & 0x3Fu)));
            result.push_back(static_cast<char>(0x80u | (v & 0x3Fu)));
        }
    }
    return result;
}

}  // namespace

void utf8string_to_wstring(const std::string& utf8, std::wstring& out)
{
    out = DecodeUtf8(utf8.data(), utf8.size());
}

void wstring_to_utf8string(const std::wstring& text, std::string& out)
{
    out = EncodeUtf8(text.data(), text.size());
}

void WCStrToCharStr(const std::wstring& text, std::string& out)
{
    out = EncodeUtf8(text.data(), text.size());
}

void MultiBytesToWideChar(const char* source, std::wstring& out, int /*lengthHint*/)
{
    out.clear();
    if (source == nullptr) return;
    out = DecodeUtf8(source, std::strlen(source));
}

int WideCharToMultiBytes(const wchar_t* source, char* buffer, int bufferSize)
{
    if (source == nullptr) return -1;
    const std::string bytes = EncodeUtf8(source, std::wcslen(source));
    if (bytes.size() >= static_cast<size_t>(INT_MAX)) return -1;
    const int needed = static_cast<int>(bytes.size()) + 1;  // with the terminating zero
    if (buffer == nullptr || bufferSize < needed) return needed;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return 0;
}

void MultiBytesStringToWideString(const std::string& bytes, std::wstring& out)
{
    // A zero byte in UTF-8 is only ever U+0000, so stopping there equals stopping at the first zero
    // character of the decoded text.
    const size_t zero = bytes.find('\0');
    out = DecodeUtf8(bytes.data(), zero == std::string::npos ? bytes.size() : zero);
}

void WideStringToMultiBytesString(const std::wstring& text, std::string& out)
{
    const size_t zero = text.find(L'\0');
    out = EncodeUtf8(text.data(), zero == std::wstring::npos ? text.size() : zero);
}
