/*
 * Turns numbers into text, assembles XML fragments as wide strings and makes random identifiers
 * for the iWork writers. Markup is built from the inside out: a caller makes the content string
 * first and hands it to the method that writes the enclosing element, and the tag and attribute
 * syntax itself comes from the shared nsWriters helpers. The identifier source is separate and
 * keeps a random engine, which seeds itself on first use unless Seed was called before.
 */
#include "Writers/IWork/IWorkXml.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "Writers/Xml/XmlMarkup.h"

namespace nsIWork {

// Keeps six significant digits and drops trailing zeros: 1.0 gives "1", 0.1 gives "0.1", and
// 1234567 gives "1.23457e+06".
std::wstring FormatFloat(double value)
{
    // Infinity and NaN would otherwise come out as "inf" and "nan", which are not numbers to an
    // XML reader.
    if (!std::isfinite(value)) return L"0";
    // to_chars never consults the locale; its general form with precision 6 is printf's "%g".
    char buffer[64];
    // Six digits with sign, point and exponent take far fewer than 64 characters, so the
    // conversion cannot run out of room and its error code is not checked.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // The output is plain ASCII, so widening it character by character is exact.
    return std::wstring(buffer, r.ptr);
}

std::wstring CXmlBuilder::GetXmlHeadInfoWStr() const { return L"<?xml version=\"1.0\" ?>"; }

std::wstring CXmlBuilder::CreateNodeWStr(const std::wstring& name) const { return nsWriters::Element(name, {}, {}); }

std::wstring CXmlBuilder::CreateSubNodeWStr(const std::wstring& name) const { return nsWriters::EmptyElement(name); }

std::wstring CXmlBuilder::CreateAttriWStr(const std::wstring& name, const std::wstring& value) const
{
    std::wstring out;
    // The extra 4 covers a space, an equals sign and two quotes. It is only a size hint; longer
    // text still fits.
    out.reserve(name.size() + value.size() + 4);
    nsWriters::AppendAttribute(out, name, value);
    return out;
}

// Takes attributes as ready-made markup text, such as CreateAttriWStr or AttributeText returns,
// not as names and values.
std::wstring CXmlBuilder::GetNode(bool empty, const std::wstring& name, const std::wstring& attributes) const
{
    return empty ? nsWriters::EmptyElementWithAttributeText(name, attributes)
                 : nsWriters::ElementWithAttributeText(name, attributes, {});
}

std::wstring CXmlBuilder::GetNodeWithAttriWStr(bool empty, const std::wstring& name, const std::wstring& attr,
                                               const std::wstring& value) const
{
    return empty ? nsWriters::EmptyElement(name, {{attr, value}}) : nsWriters::Element(name, {{attr, value}}, {});
}

std::wstring CXmlBuilder::GetNodeWithAttriWStr(bool empty, const std::wstring& name, const std::wstring& attr1,
                                               const std::wstring& value1, const std::wstring& attr2,
                                               const std::wstring& value2) const
{
    const nsWriters::MarkupAttrs attrs = {{attr1, value1}, {attr2, value2}};
    return empty ? nsWriters::EmptyElement(name, attrs) : nsWriters::Element(name, attrs, {});
}

std::wstring CXmlBuilder::GetNodeWithAttriWStr(bool empty, const std::wstring& name, const std::wstring& attr1,
                                               const std::wstring& value1, const std::wstring& attr2,
                                               const std::wstring& value2, const std::wstring& attr3,
                                               const std::wstring& value3) const
{
    const nsWriters::MarkupAttrs attrs = {{attr1, value1}, {attr2, value2}, {attr3, value3}};
    return empty ? nsWriters::EmptyElement(name, attrs) : nsWriters::Element(name, attrs, {});
}

// For a variable number of attributes; attrs and values must each hold at least count entries,
// paired by index.
std::wstring CXmlBuilder::GetNodeWithAttriWStr(bool empty, int count, const std::wstring& name,
                                               const std::wstring* attrs, const std::wstring* values) const
{
    return GetNode(empty, name, nsWriters::AttributeText(attrs, values, count));
}

std::wstring CXmlBuilder::GetNodeWithContentWStr(const std::wstring& name, const std::wstring& content) const
{
    return nsWriters::Element(name, {}, content);
}

// Position is meaningful only when the result is true. Otherwise it holds npos cut to unsigned
// long, which no longer equals npos where that type has 32 bits.
bool CXmlBuilder::CanCombineWStr(const std::wstring& text, const std::wstring& marker,
                                 unsigned long& position) const
{
    const std::wstring::size_type found = text.find(marker);
    position = static_cast<unsigned long>(found);
    return found != std::wstring::npos;
}

// Inserts before the first marker and leaves the marker in place, so repeated calls add in call
// order: "a</x>" with marker "</x>" becomes "ab</x>", then "abc</x>". Without a marker the text
// stays unchanged and nothing is reported.
void CXmlBuilder::CombineWStr(std::wstring& text, const std::wstring& insertion, const std::wstring& marker) const
{
    const std::wstring::size_type found = text.find(marker);
    if (found != std::wstring::npos) text.insert(found, insertion);
}

// Widening a float exposes digits beyond its precision, but rounding to six hides them: 0.1f still
// gives "0.1".
std::wstring CXmlBuilder::ConvertValueToWStrByWStream(float value) const
{
    return FormatFloat(static_cast<double>(value));
}

std::wstring CXmlBuilder::ConvertValueToWStrByWStream(int value) const { return std::to_wstring(value); }

std::wstring CXmlBuilder::GetTextSpanElement(const std::wstring& style, const std::wstring& content) const
{
    return nsWriters::Element(L"sf:span", {{L"sf:style", style}}, content);
}

std::wstring CXmlBuilder::GetParagraphElement(const std::wstring& style, const std::wstring& content) const
{
    return nsWriters::Element(L"sf:p", {{L"sf:style", style}}, content);
}

std::wstring CXmlBuilder::GetBrElements() const { return nsWriters::EmptyElement(L"sf:br"); }

// Returns 32 uppercase hexadecimal digits made from two draws of the engine.
std::wstring CIdentifierSource::Next()
{
    if (!m_seeded) {
        std::random_device device;
        const uint64_t clock =
            static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // The clock is mixed with two device values, one in each half of the 64 bits, so the seed
        // does not depend on a single source. Seed also sets the flag that keeps later calls from
        // seeding again.
        Seed(clock ^ (static_cast<uint64_t>(device()) << 32 | device()));
    }
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out(32, L'0');
    // Four bits of each 64-bit draw per digit: sixteen digits a draw, every digit equally likely.
    for (int i = 0; i < 32; i += 16) {
        uint64_t bits = m_engine();
        // The lowest four bits come first, so a draw ending in hexadecimal 2A starts its sixteen
        // digits with "A2".
        for (int j = 0; j < 16; ++j, bits >>= 4) out[i + j] = kDigits[bits & 0xF];
    }
    return out;
}

// Equal seeds give equal identifier sequences. Calling it again with the same seed restarts the
// sequence, and so repeats identifiers already handed out.
void CIdentifierSource::Seed(uint64_t seed)
{
    m_engine.seed(seed);
    m_seeded = true;
}

}  // namespace nsIWork
