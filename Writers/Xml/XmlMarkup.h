#pragma once
// The one serialisation of XML markup every writer builds on: how a start tag, an attribute, an end
// tag and an element are spelled, and the escaped forms for text that comes from a page. The string
// builders (nsIWork::CXmlBuilder, the Keynote tables) and the element-by-element CXmlWriter are
// layers over these, so the byte form and the escaping exist once.
//
// Names are used as given. The plain forms copy values and content as markup: constants, numbers,
// identifiers, or text a caller has already escaped. The Escaped forms run the one sanitiser
// (ConvertSpecialChar): & < > " ' become references and the characters XML 1.0 does not allow
// (controls other than tab, line feed and carriage return, surrogates, U+FFFE, U+FFFF, values above
// U+10FFFF) are left out, so no text from a page can end an element or make the file unreadable.
//
//   Element(L"sf:p", {{L"sf:style", L"p1"}}, L"text")   // <sf:p sf:style="p1">text</sf:p>
//   EmptyElement(L"sf:br")                              // <sf:br/>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace nsWriters {

using MarkupAttrs = std::initializer_list<std::pair<std::wstring_view, std::wstring_view>>;

// ' name="value"': one leading blank, the value as it stands.
void AppendAttribute(std::wstring& out, std::wstring_view name, std::wstring_view value);
// ' name="value"' with the value escaped; scratch is working space the caller may keep between calls.
void AppendEscapedAttribute(std::wstring& out, std::wstring_view name, const std::wstring& value,
                            std::wstring& scratch);
// The text escaped, appended.
void AppendEscapedText(std::wstring& out, const std::wstring& text, std::wstring& scratch);
// The first count pairs of the two arrays as ' name="value"' each, in order; none for a count of 0
// or less.
std::wstring AttributeText(const std::wstring* names, const std::wstring* values, int count);
// "<name" and the attributes in the order given; the tag is left open for more attributes.
void AppendStartTag(std::wstring& out, std::wstring_view name, MarkupAttrs attrs = {});
// "</name>"
void AppendEndTag(std::wstring& out, std::wstring_view name);

// "<name a="v" ...>content</name>", even when the content is empty.
std::wstring Element(std::wstring_view name, MarkupAttrs attrs, std::wstring_view content);
// "<name a="v" .../>"
std::wstring EmptyElement(std::wstring_view name, MarkupAttrs attrs = {});
// "<name" attributes ">content</name>" for attributes already serialised (each with its blank).
std::wstring ElementWithAttributeText(std::wstring_view name, std::wstring_view attributes,
                                      std::wstring_view content);
// "<name" attributes "/>" for attributes already serialised.
std::wstring EmptyElementWithAttributeText(std::wstring_view name, std::wstring_view attributes);

// The escaped text as a new string.
std::wstring EscapedText(const std::wstring& text);

}  // namespace nsWriters
