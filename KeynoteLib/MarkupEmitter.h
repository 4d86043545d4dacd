#pragma once
// Fixed markup described as data: an element is its name, its attributes in order and its content.
// The emitter knows nothing of the format; the Keynote theme and the per-slide default styles are
// tables fed to it, with the slide index spliced in where the tables mark it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace nsKeynoteWriter {

using MarkupAttrs = std::initializer_list<std::pair<std::wstring_view, std::wstring_view>>;

// "<name a="v" ...>content</name>"
std::wstring Element(std::wstring_view name, MarkupAttrs attrs, std::wstring_view content);
// "<name a="v" .../>"
std::wstring EmptyElement(std::wstring_view name, MarkupAttrs attrs = {});
// A property element around a self-closing value element: "<name><sf:null/></name>" and the like.
std::wstring Wrap(std::wstring_view name, std::wstring_view content);

// Every "#" of the template replaced by the text (the slide index in the per-slide templates).
std::wstring SpliceIndex(std::wstring_view templ, std::wstring_view index);

}  // namespace nsKeynoteWriter
