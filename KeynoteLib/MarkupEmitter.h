#pragma once
// Fixed markup described as data: an element is its name, its attributes in order and its content.
// The emitter knows nothing of the format; the Keynote theme and the per-slide default styles are
// tables fed to it, with the slide index spliced in where the tables mark it. The elements are the
// writer core's (Writers/Xml/XmlMarkup.h), so the tables and the string builders serialise alike.

#include <string>
#include <string_view>

#include "Writers/Xml/XmlMarkup.h"

namespace nsKeynoteWriter {

using nsWriters::Element;       // "<name a="v" ...>content</name>"
using nsWriters::EmptyElement;  // "<name a="v" .../>"
using nsWriters::MarkupAttrs;

// A property element around a self-closing value element: "<name><sf:null/></name>" and the like.
std::wstring Wrap(std::wstring_view name, std::wstring_view content);

// Every "#" of the template replaced by the text (the slide index in the per-slide templates).
std::wstring SpliceIndex(std::wstring_view templ, std::wstring_view index);

}  // namespace nsKeynoteWriter
