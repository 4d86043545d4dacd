/*
 * Spells XML by appending to a string; the element functions are built from the appending ones.
 * AppendStartTag leaves the tag without its closing bracket, which is why each element function
 * adds its own ending. Escaping happens only in the Escaped functions, through ConvertSpecialChar;
 * elsewhere the input lands in the markup unchanged.
 */
#include "Writers/Xml/XmlMarkup.h"

#include "Common/CommonFunction/XmlEscape.h"

namespace nsWriters {

void AppendAttribute(std::wstring& out, std::wstring_view name, std::wstring_view value)
{
    out += L' ';
    out += name;
    out += L"=\"";
    out += value;
    out += L'"';
}

void AppendEscapedAttribute(std::wstring& out, std::wstring_view name, const std::wstring& value,
                            std::wstring& scratch)
{
    // Relies on ConvertSpecialChar replacing what scratch held: leftovers from an earlier call
    // would otherwise reappear in this value.
    ConvertSpecialChar(value, scratch);
    AppendAttribute(out, name, scratch);
}

void AppendEscapedText(std::wstring& out, const std::wstring& text, std::wstring& scratch)
{
    ConvertSpecialChar(text, scratch);
    out += scratch;
}

std::wstring AttributeText(const std::wstring* names, const std::wstring* values, int count)
{
    std::wstring out;
    // Both arrays must hold at least count entries.
    for (int i = 0; i < count; ++i) AppendAttribute(out, names[i], values[i]);
    return out;
}

void AppendStartTag(std::wstring& out, std::wstring_view name, MarkupAttrs attrs)
{
    out += L'<';
    out += name;
    for (const auto& a : attrs) AppendAttribute(out, a.first, a.second);
}

void AppendEndTag(std::wstring& out, std::wstring_view name)
{
    out += L"</";
    out += name;
    out += L'>';
}

std::wstring Element(std::wstring_view name, MarkupAttrs attrs, std::wstring_view content)
{
    std::wstring out;
    // Only an estimate: the attributes are not measured, so long ones can still make the string
    // grow.
    out.reserve(2 * name.size() + content.size() + 16);
    AppendStartTag(out, name, attrs);
    out += L'>';
    out += content;
    AppendEndTag(out, name);
    return out;
}

std::wstring EmptyElement(std::wstring_view name, MarkupAttrs attrs)
{
    std::wstring out;
    AppendStartTag(out, name, attrs);
    out += L"/>";
    return out;
}

std::wstring ElementWithAttributeText(std::wstring_view name, std::wstring_view attributes,
                                      std::wstring_view content)
{
    std::wstring out;
    // Exact, unlike in Element, because the attributes arrive already serialised; the 5 covers the
    // brackets and the slash.
    out.reserve(2 * name.size() + attributes.size() + content.size() + 5);
    AppendStartTag(out, name);
    out += attributes;
    out += L'>';
    out += content;
    AppendEndTag(out, name);
    return out;
}

std::wstring EmptyElementWithAttributeText(std::wstring_view name, std::wstring_view attributes)
{
    std::wstring out;
    out.reserve(name.size() + attributes.size() + 3);
    AppendStartTag(out, name);
    out += attributes;
    out += L"/>";
    return out;
}

std::wstring EscapedText(const std::wstring& text)
{
    std::wstring out;
    ConvertSpecialChar(text, out);
    return out;
}

}  // namespace nsWriters
