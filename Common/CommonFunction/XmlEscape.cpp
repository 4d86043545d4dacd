#include "Common/CommonFunction/XmlEscape.h"

#include <cstdint>

namespace {

bool IsXmlChar(wchar_t c)
{
    const uint32_t v = static_cast<uint32_t>(c);
    if (v < 0x20) return v == 0x09 || v == 0x0A || v == 0x0D;
    if (v < 0xD800) return true;
    if (v < 0xE000) return false;  // surrogates never stand alone in a wide string
    if (v == 0xFFFE || v == 0xFFFF) return false;
    return v <= 0x10FFFF;
}

// True for the characters that are copied as they are.
bool IsPlain(wchar_t c, bool bulletAsEntity)
{
    const uint32_t v = static_cast<uint32_t>(c);
    if (v >= 0x20 && v < 0xD800)
        return c != L'&' && c != L'<' && c != L'>' && c != L'"' && c != L'\'' && !(bulletAsEntity && v == 0x2022);
    return v >= 0xE000 && IsXmlChar(c);
}

void Escape(const std::wstring& text, std::wstring& out, bool bulletAsEntity)
{
    std::wstring result;
    result.reserve(text.size() + text.size() / 8);
    const wchar_t* p = text.data();
    const wchar_t* end = p + text.size();
    while (p < end) {
        // Copy the run of plain characters in one piece.
        const wchar_t* run = p;
        while (p < end && IsPlain(*p, bulletAsEntity)) ++p;
        result.append(run, p);
        if (p == end) break;
        const wchar_t c = *p++;
        switch (c) {
        case L'\0':
            out = std::move(result);
            return;
        case L'&': result += L"&amp;"; break;
        case L'<': result += L"&lt;"; break;
        case L'>': result += L"&gt;"; break;
        case L'"': result += L"&quot;"; break;
        case L'\'': result += L"&apos;"; break;
        case 0x2022: result += L"&#183;"; break;  // only reached when the bullet becomes an entity
        default:
            if (IsXmlChar(c)) result += c;  // tab, line feed, carriage return
            break;
        }
    }
    out = std::move(result);  // built aside so that out may be the input itself
}

}  // namespace

void ConvertSpecialChar(const std::wstring& text, std::wstring& out)
{
    Escape(text, out, true);
}

void ConvertSpecialCharForWord(const std::wstring& text, std::wstring& out)
{
    Escape(text, out, false);
}
