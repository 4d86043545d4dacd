/*
 * Builds markup text: one function wraps content in an attribute-free element, the other fills an
 * index into a template.
 */
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

std::wstring Wrap(std::wstring_view name, std::wstring_view content) { return Element(name, {}, content); }

std::wstring SpliceIndex(std::wstring_view templ, std::wstring_view index)
{
    std::wstring out;
    // Room for 64 marks; more just cost a reallocation.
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
