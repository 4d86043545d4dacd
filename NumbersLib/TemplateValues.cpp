/*
 * Supplies the small building blocks from which the template trees are put together. Each call
 * makes a new node, and those made with Identified get an identifier of their own when written, so
 * a caller that wants one shared object must keep the returned node and reuse it. Attributes may
 * be listed in any order because the emitter sorts them, but children are written in the order
 * given here.
 */
#include "NumbersLib/TemplateValues.h"

#include <cassert>

namespace nsNumbersWriter {
namespace nsTemplates {

using nsTemplate::Element;
using nsTemplate::Identified;

NodePtr Number(const char* value, const char* type)
{
    return Element("sf:number", {{"sfa:number", value}, {"sfa:type", type}});
}

NodePtr ClassNumber(const char* value, const char* type)
{
    return Element("sf:number", {{"sfa:number", value}, {"sfa:sfclass", "number"}, {"sfa:type", type}});
}

NodePtr String(const std::string& value) { return Element("sf:string", {{"sfa:string", value}}); }

NodePtr Null() { return Element("sf:null"); }

NodePtr Rgb(const char* r, const char* g, const char* b, const char* a)
{
    return Element("sf:color", {{"sfa:a", a},
                                {"sfa:b", b},
                                {"sfa:g", g},
                                {"sfa:r", r},
                                {"sfa:sfclass", "color"},
                                {"xsi:type", "sfa:calibrated-rgb-color-type"}});
}

// Opaque, through Rgb's default alpha of "1".
NodePtr Black() { return Rgb("0", "0", "0"); }

// Has one component, w, in place of r, g and b; xsi:type tells the two colour forms apart.
NodePtr CalibratedWhite(const char* w, const char* a)
{
    return Element("sf:color",
                   {{"sfa:a", a}, {"sfa:sfclass", "color"}, {"sfa:w", w}, {"xsi:type", "sfa:calibrated-white-color-type"}});
}

// A null pointer and Null() differ: the first gives an empty <sf:name/>, the second an element
// that holds sf:null.
NodePtr Property(const std::string& name, NodePtr value)
{
    Children children;
    if (value) children.push_back(std::move(value));
    return Element("sf:" + name, {}, std::move(children));
}

// The property map is added even when it has no properties, so the style element itself always has
// a child.
NodePtr Style(const std::string& element, Attributes attributes, Children properties)
{
    return Identified(element, std::move(attributes), {Element("sf:property-map", {}, std::move(properties))});
}

// A given value wins over nullProperties, even if its pointer is null, in which case the element
// is empty. The order should list each name once, since a repeated name would be written and
// counted twice.
Children PropertyList(const std::vector<std::string>& order, const std::set<std::string>& nullProperties,
                      const std::map<std::string, NodePtr>& values)
{
    Children list;
    size_t used = 0;
    for (const std::string& name : order) {
        auto it = values.find(name);
        if (it != values.end()) {
            list.push_back(Property(name, it->second));
            ++used;
        } else if (nullProperties.count(name) != 0) {
            list.push_back(Property(name, Null()));
        } else {
            list.push_back(Property(name));
        }
    }
    // A value whose name is missing from the order is never matched, so the count falls short.
    // With NDEBUG the check is gone and such a value is simply left out.
    assert(used == values.size() && "a value names a property outside the kind's order");
    (void)used;
    return list;
}

// The outer sf:pattern is identified and the inner one is not, so only the outer takes a number.
NodePtr Stroke(const char* width, const char* cap, const char* patternType, NodePtr color)
{
    Children dashes;
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // text. The other pattern types leave the inner element empty.
    if (std::string(patternType) == "pattern") {
        dashes.push_back(Element("sf:element", {{"sf:val", "0.0010000000474974513"}}));
        dashes.push_back(Element("sf:element", {{"sf:val", "2"}}));
    }
    NodePtr pattern = Identified("sf:pattern", {{"sf:phase", "0"}, {"sf:type", patternType}},
                                 {Element("sf:pattern", {}, std::move(dashes))});
    return Identified("sf:stroke",
                      {{"sf:cap", cap}, {"sf:join", "miter"}, {"sf:miter-limit", "4"}, {"sf:width", width}},
                      {pattern, std::move(color)});
}

NodePtr Padding(const char* all)
{
    return Identified("sf:padding", {{"sf:bottom", all}, {"sf:left", all}, {"sf:right", all}, {"sf:top", all}});
}

NodePtr Shadow(const char* angle, const char* offset, const char* opacity, const char* radius)
{
    return Identified("sf:shadow",
                      {{"sf:angle", angle},
                       {"sf:disabled", "false"},
                       {"sf:offset", offset},
                       {"sf:opacity", opacity},
                       {"sf:radius", radius}},
                      {Black()});
}

// Each call gives a separate shadow; TablePrototypesTree calls it once and passes the node on so
// that all prototypes share it.
NodePtr NullShadow() { return Identified("sf:shadow", {{"sf:is-null", "true"}}); }

// Only five of the eight attributes vary. The values are not checked against each other, so
// thousands and formatString must be kept in step by the caller.
NodePtr NumberFormat(const char* currency, const char* decimalPlaces, const char* thousands,
                     const char* formatString, const char* formatType)
{
    return Identified("sf:number-format", {{"sf:format-currency-code", currency},
                                           {"sf:format-decimal-places", decimalPlaces},
                                           {"sf:format-fraction-accuracy", "-1"},
                                           {"sf:format-negative-style", "0"},
                                           {"sf:format-show-thousands-separator", thousands},
                                           {"sf:format-string", formatString},
                                           {"sf:format-type", formatType},
                                           {"sf:format-use-accounting-style", "false"}});
}

NodePtr TextWrap(const char* alphaThreshold, const char* floatingType, const char* margin, const char* wrapStyle)
{
    return Identified("sf:external-text-wrap", {{"sf:alpha-threshold", alphaThreshold},
                                                {"sf:attachment-wrap-type", "aligned"},
                                                {"sf:direction", "both"},
                                                {"sf:floating-wrap-enabled", "true"},
                                                {"sf:floating-wrap-type", floatingType},
                                                {"sf:inline-wrap-enabled", "false"},
                                                {"sf:margin", margin},
                                                {"sf:wrap-style", wrapStyle}});
}

// Height comes before width in the parameters. When the sizes are not locked the attribute is left
// out rather than written as "false".
NodePtr Geometry(const char* h, const char* w, bool sizesLocked)
{
    Attributes attributes;
    if (sizesLocked) attributes.emplace_back("sf:sizesLocked", "true");
    return Identified("sf:geometry", std::move(attributes),
                      {Element("sf:naturalSize", {{"sfa:h", h}, {"sfa:w", w}}),
                       Element("sf:size", {{"sfa:h", h}, {"sfa:w", w}}),
                       Element("sf:position", {{"sfa:x", "0"}, {"sfa:y", "0"}})});
}

NodePtr ListLabelType() { return Identified("sf:list-label-typeinfo", {{"sf:type", "none"}}); }

NodePtr ListLabelGeometry()
{
    return Identified("sf:list-label-geometry",
                      {{"sf:align", "left"}, {"sf:offset", "0"}, {"sf:scale", "1"}, {"sf:scale-with-text", "true"}});
}

// Takes a function instead of a node because a single node would be written once and then referred
// to eight times. With ListLabelType and a family whose next number is 37, the items get 37 to 45.
NodePtr NineOf(const char* arrayElement, NodePtr (*make)())
{
    Children items;
    for (int i = 0; i < 9; ++i) items.push_back(make());
    return Identified(arrayElement, {}, std::move(items));
}

// The styles are the registry's own nodes, not copies, so one already written comes out as a
// reference. The sequence of the four groups is the sequence in the output: 4 + 5 + 8 + 5 = 22
// properties.
Children TableStyleCellAndBorderProperties(const StyleRegistry& styles, const std::string& identPrefix)
{
    // at throws std::out_of_range for a missing ident, so every style named below must be
    // registered first. With the prefix "x-", the part "body-cell" looks up
    // "x-body-cell-style-id".
    auto style = [&](const std::string& part) { return styles.at(identPrefix + part + "-style-id"); };
    Children properties = {Property("SFTDefaultBodyCellStyleProperty", style("body-cell")),
                           Property("SFTDefaultHeaderRowCellStyleProperty", style("header-row-cell")),
                           Property("SFTDefaultHeaderColumnCellStyleProperty", style("header-column-cell")),
                           Property("SFTDefaultFooterRowCellStyleProperty", style("footer-row-cell"))};
    for (int level = 0; level < 5; ++level)
        properties.push_back(Property("SFTDefaultGroupingRow" + std::to_string(level) + "CellStyleProperty",
                                      style("grl-" + std::to_string(level) + "-cell")));
    // Pairs the middle of the property name with the middle of the ident, as neither is derived
    // from the other: "HeaderBorder" gives SFTDefaultHeaderBorderVectorStyleProperty, and
    // "header-border" gives the part "header-border-vector".
    const std::pair<const char*, const char*> borders[] = {
        {"HeaderBorder", "header-border"}, {"HeaderBody", "header-body"}, {"HeaderSeparator", "header-separator"},
        {"FooterBorder", "footer-border"}, {"FooterSeparator", "footer-separator"},
        {"FooterBody", "footer-body"},     {"Body", "body"},              {"Border", "border"}};
    for (const auto& b : borders)
        properties.push_back(
            Property(std::string("SFTDefault") + b.first + "VectorStyleProperty", style(std::string(b.second) + "-vector")));
    // Grouping levels run from 0 to 4, as for the cells above, but these idents end in "-vector":
    // level 4 uses the part "grl-4-vector".
    for (int level = 0; level < 5; ++level)
        properties.push_back(Property("SFTDefaultGroupingLevel" + std::to_string(level) + "VectorStyleProperty",
                                      style("grl-" + std::to_string(level) + "-vector")));
    return properties;
}

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
