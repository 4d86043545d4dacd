#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

void AppendStartTag(std::wstring& out, std::wstring_view name, MarkupAttrs attrs)
{
    out += L'<';
    out += name;
    for (const auto& a : attrs) {
        out += L' ';
        out += a.first;
        out += L"=\"";
        out += a.second;
        out += L'"';
    }
}

}  // namespace

std::wstring Element(std::wstring_view name, MarkupAttrs attrs, std::wstring_view content)
{
    std::wstring out;
    out.reserve(2 * name.size() + content.size() + 16);
    AppendStartTag(out, name, attrs);
    out += L'>';
    out += content;
    out += L"</";
    out += name;
    out += L'>';
    return out;
}

std::wstring EmptyElement(std::wstring_view name, MarkupAttrs attrs)
{
    std::wstring out;
    AppendStartTag(out, name, attrs);
    out += L"/>";
    return out;
}

std::wstring Wrap(std::wstring_view name, std::wstring_view content) { return Element(name, {}, content); }

std::wstring SpliceIndex(std::wstring_view templ, std::wstring_view index)
{
    std::wstring out;
    out.reserve(templ.size() + 64 * index.size());
    for (wchar_t c : templ) {
        if (c == L'#')
            out += index;
        else
            out += c;
    }
    return out;
}

}  // namespace nsKeynoteWriter
