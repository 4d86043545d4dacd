/*
 * Builds the property elements of iWork styles (colours, fonts, strokes, patterns, line spacing,
 * tab stops) as strings. Many methods wrap a small value element, such as sf:number or sf:color,
 * in an element that names the property. The rules given to the constructor decide whether
 * strokes, patterns and line spacings carry an sfa:ID. Those ids come from counters held in the
 * object and advanced in const methods, so with numbering on, the same call made twice gives
 * different text, and the order of calls decides the numbers.
 */
#include "Writers/IWork/StyleProperties.h"

#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsIWork {

// Maps a channel of 0 to 255 onto 0 to 1: 128 gives "0.501961" and 255 gives "1". Nothing is
// clamped, so a value outside that range lands outside 0 to 1.
std::wstring FormatColorPart(double value) { return FormatFloat(static_cast<float>(value) / 255.0f); }

// Switches on ids for strokes, patterns and line spacings, with the page as their ending, and adds
// the inline wrap attribute to external text wraps.
StyleRules NumberedRules(int page)
{
    StyleRules rules;
    rules.numberObjects = true;
    rules.page = page;
    rules.inlineWrapAttribute = true;
    return rules;
}

CStyleProperties::CStyleProperties(StyleRules rules) : m_rules(rules) {}

std::wstring CStyleProperties::CreateNumberStr(const std::wstring& number, const std::wstring& type) const
{
    return m_builder.GetNodeWithAttriWStr(true, L"sf:number", L"sfa:number", number, L"sfa:type", type);
}

std::wstring CStyleProperties::CreateStringStr(const std::wstring& text) const
{
    return m_builder.GetNodeWithAttriWStr(true, L"sf:string", L"sfa:string", text);
}

std::wstring CStyleProperties::CreateNullStr() const { return m_builder.CreateSubNodeWStr(L"sf:null"); }

std::wstring CStyleProperties::CreateColorStr(const std::wstring& colorType, const std::wstring& r,
                                              const std::wstring& g, const std::wstring& b,
                                              const std::wstring& a) const
{
    // Names and values are matched by index, so both arrays must change together, along with the
    // count of 5.
    static const std::wstring kNames[] = {L"xsi:type", L"sfa:r", L"sfa:g", L"sfa:b", L"sfa:a"};
    const std::wstring values[] = {colorType, r, g, b, a};
    return m_builder.GetNodeWithAttriWStr(true, 5, L"sf:color", kNames, values);
}

std::wstring CStyleProperties::CreateFillColorStr(const std::wstring& colorType, const std::wstring& r,
                                                  const std::wstring& g, const std::wstring& b,
                                                  const std::wstring& a) const
{
    return m_builder.GetNodeWithContentWStr(L"sf:fill", CreateColorStr(colorType, r, g, b, a));
}

std::wstring CStyleProperties::CreatePropertyMapStr(const std::wstring& content) const
{
    // An empty map is written as one self-closing element; GetNodeWithContentWStr would give a
    // start and an end tag.
    if (content.empty()) return m_builder.CreateSubNodeWStr(L"sf:property-map");
    return m_builder.GetNodeWithContentWStr(L"sf:property-map", content);
}

std::wstring CStyleProperties::CreateOpacityStr(const std::wstring& number, const std::wstring& type) const
{
    return m_builder.GetNodeWithContentWStr(L"sf:opacity", CreateNumberStr(number, type));
}

std::wstring CStyleProperties::CreateFontSize(const std::wstring& number, const std::wstring& type) const
{
    return m_builder.GetNodeWithContentWStr(L"sf:fontSize", CreateNumberStr(number, type));
}

std::wstring CStyleProperties::CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& element,
                                                                        const std::wstring& number,
                                                                        const std::wstring& type) const
{
    return m_builder.GetNodeWithContentWStr(element, CreateNumberStr(number, type));
}

std::wstring CStyleProperties::CreateFontName(const std::wstring& name) const
{
    // The font name is the one text from the PDF that reaches a style.
    std::wstring escaped;
    // Must happen before the name becomes an attribute value: the builder escapes nothing, and a
    // bare ampersand or quote would break the document.
    ConvertSpecialChar(name, escaped);
    return m_builder.GetNodeWithContentWStr(L"sf:fontName", CreateStringStr(escaped));
}

std::wstring CStyleProperties::CreateFontColor(const std::wstring& colorType, const std::wstring& r,
                                               const std::wstring& g, const std::wstring& b,
                                               const std::wstring& a) const
{
    return m_builder.GetNodeWithContentWStr(L"sf:fontColor", CreateColorStr(colorType, r, g, b, a));
}

std::wstring CStyleProperties::CreateFontColor(const std::wstring& colorType, float r, float g, float b,
                                               float a) const
{
    // Captured text colours carry alpha 255, default ones alpha 1: both are opaque.
    const bool opaque = a == 255.0f || a == 1.0f;
    // Alpha comes out as "1" or "0" and nothing between: 128 is written as "0". The channels are
    // not divided by 255 here, unlike in FormatColorPart.
    return CreateFontColor(colorType, FormatFloat(r), FormatFloat(g), FormatFloat(b), opaque ? L"1" : L"0");
}

std::wstring CStyleProperties::CreateStrikeWidthStr(const std::wstring& content) const
{
    if (content.empty()) return m_builder.CreateSubNodeWStr(L"sf:strikethruWidth");
    return m_builder.GetNodeWithContentWStr(L"sf:strikethruWidth", content);
}

std::wstring CStyleProperties::CreateUnderLineWidthStr(const std::wstring& content) const
{
    if (content.empty()) return m_builder.CreateSubNodeWStr(L"sf:underlineWidth");
    return m_builder.GetNodeWithContentWStr(L"sf:underlineWidth", content);
}

std::wstring CStyleProperties::CreateStrikeColorStr(const std::wstring& content) const
{
    // A colour left out is stated as sf:null inside the property element, where the width methods
    // leave theirs empty.
    return m_builder.GetNodeWithContentWStr(L"sf:strikethruColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CStyleProperties::CreateUnderLineColorStr(const std::wstring& content) const
{
    return m_builder.GetNodeWithContentWStr(L"sf:underlineColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CStyleProperties::CreatePatternStr(const std::wstring& phase, const std::wstring& type) const
{
    // The null pointer asks for a self-closing inner element; the overload below passes a pointer
    // even to an empty string, which gives separate start and end tags.
    return PatternElement(phase, type, nullptr);
}

std::wstring CStyleProperties::CreatePatternStr(const std::wstring& phase, const std::wstring& type,
                                                const std::wstring& elements) const
{
    return PatternElement(phase, type, &elements);
}

std::wstring CStyleProperties::StrokeAttributes(const std::wstring& miterLimit, const std::wstring& width,
                                                const std::wstring& cap, const std::wstring& join) const
{
    static const std::wstring kNames[] = {L"sfa:ID", L"sf:miter-limit", L"sf:width", L"sf:cap", L"sf:join"};
    // Without numbering, the values start at the miter limit, and kNames + 1 skips sfa:ID to keep
    // names and values in step; the counter does not move.
    if (!m_rules.numberObjects) {
        const std::wstring values[] = {miterLimit, width, cap, join};
        return nsWriters::AttributeText(kNames + 1, values, 4);
    }
    // Each call uses up a number, so a caller that needs the same stroke text twice has to keep
    // the string.
    const std::wstring values[] = {NextId(L"sf:strok-", m_strokeNum, m_rules.page), miterLimit, width, cap, join};
    return nsWriters::AttributeText(kNames, values, 5);
}

std::wstring CStyleProperties::CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width,
                                               const std::wstring& cap, const std::wstring& join) const
{
    return nsWriters::ElementWithAttributeText(L"sf:stroke", StrokeAttributes(miterLimit, width, cap, join), {});
}

std::wstring CStyleProperties::CreateExternalTextWrapStr(
    const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled, const std::wstring& direction,
    const std::wstring& attachmentWrapType, const std::wstring& floatingWrapType, const std::wstring& margin,
    const std::wstring& alphaThreshold) const
{
    // sf:inline-wrap-enabled has to stay last: a count of 7 drops it just by stopping one pair
    // early.
    static const std::wstring kNames[] = {L"sf:wrap-style",         L"sf:floating-wrap-enabled", L"sf:direction",
                                          L"sf:attachment-wrap-type", L"sf:floating-wrap-type",  L"sf:margin",
                                          L"sf:alpha-threshold",    L"sf:inline-wrap-enabled"};
    const std::wstring values[] = {wrapStyle,        floatingWrapEnabled, direction,      attachmentWrapType,
                                   floatingWrapType, margin,              alphaThreshold, L"false"};
    const int count = m_rules.inlineWrapAttribute ? 8 : 7;
    return m_builder.GetNodeWithContentWStr(
        L"sf:externalTextWrap", m_builder.GetNodeWithAttriWStr(true, count, L"sf:external-text-wrap", kNames, values));
}

std::wstring CStyleProperties::CreatePaddingStr(const std::wstring& top, const std::wstring& left,
                                                const std::wstring& bottom, const std::wstring& right) const
{
    static const std::wstring kNames[] = {L"sf:top", L"sf:left", L"sf:bottom", L"sf:right"};
    const std::wstring values[] = {top, left, bottom, right};
    // Two nested elements share the name sf:padding: the outer one is the property, the inner one
    // its value with the four sides.
    return m_builder.GetNodeWithContentWStr(L"sf:padding",
                                            m_builder.GetNodeWithAttriWStr(true, 4, L"sf:padding", kNames, values));
}

std::wstring CStyleProperties::CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode) const
{
    return CreateLineSpacingStr(amount, mode, m_rules.page);
}

std::wstring CStyleProperties::CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode,
                                                    int page) const
{
    // The page changes the id's ending, not the number: the counter runs on across pages, so
    // spacing 4 on page 1 is followed by 5 on page 2. Without numbering, the page has no effect.
    const std::wstring spacing =
        m_rules.numberObjects
            ? m_builder.GetNodeWithAttriWStr(true, L"sf:linespacing", L"sfa:ID",
                                             NextId(L"sf:linespacing-", m_lineSpacingNum, page), L"sf:amt", amount,
                                             L"sf:mode", mode)
            : m_builder.GetNodeWithAttriWStr(true, L"sf:linespacing", L"sf:amt", amount, L"sf:mode", mode);
    return m_builder.GetNodeWithContentWStr(L"sf:lineSpacing", spacing);
}

std::wstring CStyleProperties::CreateIndentStr(float value, const std::wstring& type, const std::wstring& name) const
{
    return m_builder.GetNodeWithContentWStr(name, CreateNumberStr(FormatFloat(value), type));
}

std::wstring CStyleProperties::CreateTabStopsStr(const std::vector<float>& positions) const
{
    // No stops means no text at all, so sf:defaultTabStops is left out too.
    if (positions.empty()) return std::wstring();
    return TabStopsElement(std::wstring(), positions);
}

std::wstring CStyleProperties::CreateTabStopsStr(const std::vector<float>& positions, int& tabSetNum) const
{
    if (positions.empty()) return std::wstring();
    // The counter belongs to the caller and moves only when there are stops. The -1 keeps the page
    // out of the id, and the id is written whatever the rules say about numbering.
    return TabStopsElement(NextId(L"sf:tabs-", tabSetNum, -1), positions);
}

std::wstring CStyleProperties::PatternElement(const std::wstring& phase, const std::wstring& type,
                                              const std::wstring* elements) const
{
    // Patterns nest: this sf:pattern holds the elements and sits inside the one that carries phase
    // and type.
    const std::wstring inner = elements == nullptr ? m_builder.CreateSubNodeWStr(L"sf:pattern")
                                                   : m_builder.GetNodeWithContentWStr(L"sf:pattern", *elements);
    if (!m_rules.numberObjects)
        return nsWriters::Element(L"sf:pattern", {{L"sf:phase", phase}, {L"sf:type", type}}, inner);
    const std::wstring id = NextId(L"sf:pattern-", m_patternNum, m_rules.page);
    return nsWriters::Element(L"sf:pattern", {{L"sfa:ID", id}, {L"sf:phase", phase}, {L"sf:type", type}}, inner);
}

std::wstring CStyleProperties::TabStopsElement(const std::wstring& id, const std::vector<float>& positions) const
{
    std::wstring stops;
    for (float pos : positions)
        stops += m_builder.GetNodeWithAttriWStr(true, L"sf:tabstop", L"sf:pos", FormatFloat(pos), L"sf:align", L"left");
    const std::wstring tabs = id.empty() ? nsWriters::Element(L"sf:tabs", {}, stops)
                                         : nsWriters::Element(L"sf:tabs", {{L"sfa:ID", id}}, stops);
    // The outer sf:tabs is the property, the inner one its value. sf:defaultTabStops follows as a
    // second property, fixed at 36 whatever the positions are.
    return m_builder.GetNodeWithContentWStr(L"sf:tabs", tabs) +
           m_builder.GetNodeWithContentWStr(L"sf:defaultTabStops", CreateNumberStr(L"36", L"f"));
}

std::wstring CStyleProperties::NextId(const wchar_t* prefix, int& counter, int page) const
{
    // Counter 4 and page 2 with the prefix sf:pattern- give sf:pattern-4-page-2 and leave the
    // counter at 5. Page 0 still gets its ending; only a negative page goes without.
    std::wstring id = prefix + std::to_wstring(counter);
    if (page >= 0) id += L"-page-" + std::to_wstring(page);
    ++counter;
    return id;
}

}  // namespace nsIWork
