#pragma once
// The value vocabulary of the Numbers template blocks, as element trees for the template emitter:
// typed numbers, strings, colours, null, properties, property maps and the shared value objects
// (strokes, paddings, shadows, number formats, text wraps, geometries). Values are decimal texts
// copied as the templates hold them, never formatted.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "NumbersLib/TemplateEmitter.h"

namespace nsNumbersWriter {
namespace nsTemplates {

using nsTemplate::Attributes;
using nsTemplate::Children;
using nsTemplate::NodePtr;

// Styles of one style sheet by ident, so later tables can nest or refer to earlier ones.
using StyleRegistry = std::map<std::string, NodePtr>;

NodePtr Number(const char* value, const char* type);
// A number inside an array, a filter or another collection: it also names its class.
NodePtr ClassNumber(const char* value, const char* type);
NodePtr String(const std::string& value);
NodePtr Null();
NodePtr Rgb(const char* r, const char* g, const char* b, const char* a = "1");
NodePtr Black();
NodePtr CalibratedWhite(const char* w, const char* a = "1");

// "sf:" + name, holding the value (self-closing when there is none).
NodePtr Property(const std::string& name, NodePtr value = nullptr);
// A style element with its one property map (self-closing when there are no properties).
NodePtr Style(const std::string& element, Attributes attributes, Children properties);
// Properties in a kind's fixed order: the value where one is given, sf:null for the listed object
// properties, an empty element otherwise. Every given value must name a property of the order.
Children PropertyList(const std::vector<std::string>& order, const std::set<std::string>& nullProperties,
                      const std::map<std::string, NodePtr>& values);

// cap, join "miter", miter-limit "4", width; its pattern ("solid", "empty" or "pattern") and colour.
NodePtr Stroke(const char* width, const char* cap, const char* patternType, NodePtr color);
NodePtr Padding(const char* all);
NodePtr Shadow(const char* angle, const char* offset, const char* opacity, const char* radius);
NodePtr NullShadow();
NodePtr NumberFormat(const char* currency, const char* decimalPlaces, const char* thousands,
                     const char* formatString, const char* formatType);
NodePtr TextWrap(const char* alphaThreshold, const char* floatingType, const char* margin, const char* wrapStyle);
// naturalSize and size (both h × w), then position (0, 0).
NodePtr Geometry(const char* h, const char* w, bool sizesLocked);
// A list label of no kind, and its geometry (left aligned, no offset, scaled with the text).
NodePtr ListLabelType();
NodePtr ListLabelGeometry();
// An array element ("sf:array" or "sf:mutable-array") of nine fresh items.
NodePtr NineOf(const char* arrayElement, NodePtr (*make)());

// The 22 style properties a table style lists in one run: the body, header-row, header-column and
// footer-row cell styles, the five grouping-row cell styles, the eight border vector styles and the
// five grouping-level vector styles, found by ident as prefix + the style's part + "-style-id".
Children TableStyleCellAndBorderProperties(const StyleRegistry& styles, const std::string& identPrefix);

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
