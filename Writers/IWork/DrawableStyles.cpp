// The parts of the drawable and table styles that Pages, Numbers and Keynote build alike: dash
// patterns, shape and picture properties, table borders and cell fills.
#include "Writers/IWork/StyleProperties.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsIWork {

// Returns the sf:element list of a dash pattern, as alternating drawn and blank lengths. Style 1
// gives 2 drawn and 2 blank.
std::wstring CStyleProperties::DashElements(int dashStyle) const
{
    auto element = [&](const wchar_t* value) {
        return m_builder.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", value);
    };
    if (dashStyle == 1) return element(L"2") + element(L"2");
    // A dot is a dash of (almost) no length with the round cap the stroke gets for this style.
    if (dashStyle == 2) return element(L"0.0010000000474974513") + element(L"2");
    // Every other style yields an empty string, which DashPatternStr takes to mean a solid line.
    return std::wstring();
}

// Styles 1 and 2 become a "pattern" with their elements. Style 0, or an unknown one such as 7,
// becomes "solid" with none.
std::wstring CStyleProperties::DashPatternStr(int dashStyle) const
{
    const std::wstring dashes = DashElements(dashStyle);
    return dashes.empty() ? CreatePatternStr(L"0", L"solid") : CreatePatternStr(L"0", L"pattern", dashes);
}

// The white level is fixed at 0, which is black; only the alpha varies.
std::wstring CStyleProperties::WhiteColorStr(const std::wstring& alpha) const
{
    return m_builder.GetNodeWithAttriWStr(true, L"sf:color", L"xsi:type", L"sfa:calibrated-white-color-type", L"sfa:w",
                                          L"0", L"sfa:a", alpha);
}

// Builds the property list of a shape: text wrap, opacity, line ends, fill and stroke, in that
// order. Colour components are on the 0..255 scale, as the thresholds below show, and
// FormatColorPart turns them into text. Fill and stroke are written even when the shape has
// neither, in a form that draws nothing.
std::wstring CStyleProperties::ShapeStyleProperties(float strokeWidth, float strokeR, float strokeG, float strokeB,
                                                    float fillR, float fillG, float fillB, int dashStyle, bool filled,
                                                    bool stroked, bool clearNoFill) const
{
    std::wstring props =
        CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5");
    props += CreateOpacityStr(L"1", L"f");
    props += m_builder.GetNodeWithContentWStr(L"sf:headLineEnd", CreateNullStr());
    props += m_builder.GetNodeWithContentWStr(L"sf:tailLineEnd", CreateNullStr());
    // All three components must reach 250: 250, 250, 250 is near white, but 250, 250, 249 is still
    // filled.
    const bool nearWhite = fillR >= 250.0f && fillG >= 250.0f && fillB >= 250.0f;
    // A near-white fill is treated like no fill, so clearNoFill then chooses between a fully
    // transparent colour and a null element.
    if (filled && !nearWhite)
        props += CreateFillColorStr(kRgbColorType, FormatColorPart(fillR), FormatColorPart(fillG),
                                    FormatColorPart(fillB), L"1");
    else if (clearNoFill)
        props += CreateFillColorStr(kRgbColorType, L"0", L"0", L"0", L"0");
    else
        props += m_builder.GetNodeWithContentWStr(L"sf:fill", CreateNullStr());

    // The stroke takes its number before its pattern does.
    const std::wstring strokeAttrs =
        StrokeAttributes(L"4", FormatFloat(strokeWidth), dashStyle == 2 ? L"round" : L"butt", L"miter");
    // Light strokes (every component at least 180) are not drawn.
    const bool visible = stroked && (strokeR < 180.0f || strokeG < 180.0f || strokeB < 180.0f);
    // A stroke that is not drawn keeps its width and cap attributes but gets the "empty" pattern,
    // with an opaque black as its colour.
    std::wstring inner;
    if (visible)
        inner = DashPatternStr(dashStyle) + CreateColorStr(kRgbColorType, FormatColorPart(strokeR),
                                                           FormatColorPart(strokeG), FormatColorPart(strokeB), L"1");
    else
        inner = CreatePatternStr(L"0", L"empty") + WhiteColorStr(L"1");
    // The element appears twice on purpose: the outer sf:stroke is the property, the inner one its
    // value, which carries the attributes.
    props += m_builder.GetNodeWithContentWStr(L"sf:stroke",
                                              nsWriters::ElementWithAttributeText(L"sf:stroke", strokeAttrs, inner));
    return props;
}

// Pictures get an "empty" stroke with a transparent colour, so no frame is drawn; only the
// wrapping differs between callers.
std::wstring CStyleProperties::PictureStyleProperties(const std::wstring& wrapStyle, const std::wstring& margin,
                                                      const std::wstring& alphaThreshold) const
{
    const std::wstring strokeAttrs = StrokeAttributes(L"4", L"1", L"butt", L"miter");
    const std::wstring stroke = nsWriters::ElementWithAttributeText(
        L"sf:stroke", strokeAttrs,
        CreatePatternStr(L"0", L"empty") + CreateColorStr(kRgbColorType, L"0", L"0", L"0", L"0"));
    std::wstring props = m_builder.GetNodeWithContentWStr(L"sf:stroke", stroke);
    // These components are already fractions of one, so they bypass FormatColorPart.
    props +=
        CreateFillColorStr(kRgbColorType, L"0.41568627450980394", L"0.66274509803921566", L"0.39215686274509803", L"1");
    props += CreateOpacityStr(L"1", L"f");
    props +=
        CreateExternalTextWrapStr(wrapStyle, L"false", L"both", L"aligned", L"directional", margin, alphaThreshold);
    return props;
}

// Wraps one border stroke in a vector style named by id, which is written as given; keeping ids
// distinct is up to the caller. Components are on the 0..255 scale, as for shapes.
std::wstring CStyleProperties::GetTableBorderStyle(float r, float g, float b, float a, float width, int dashStyle,
                                                   const std::wstring& id) const
{
    const std::wstring strokeAttrs =
        StrokeAttributes(L"4", FormatFloat(width), dashStyle == 2 ? L"round" : L"butt", L"miter");
    std::wstring color;
    // A light border keeps its own colour: white level 0 would draw pale rules black.
    if (r == 0.0f && g == 0.0f && b == 0.0f)
        color = WhiteColorStr(FormatColorPart(a));
    else
        color = CreateColorStr(kRgbColorType, FormatColorPart(r), FormatColorPart(g), FormatColorPart(b),
                               FormatColorPart(a));
    // Alpha decides between "solid" and "empty" only for undashed borders. Black with alpha 0 and
    // style 0 gives an "empty" pattern, while the same colour with style 1 keeps its dashes and
    // relies on the transparent colour.
    const std::wstring pattern = dashStyle == 1 || dashStyle == 2
                                     ? DashPatternStr(dashStyle)
                                     : CreatePatternStr(L"0", a != 0.0f ? L"solid" : L"empty");
    const std::wstring stroke = nsWriters::ElementWithAttributeText(L"sf:stroke", strokeAttrs, color + pattern);
    return nsWriters::Element(L"sf:vector-style",
                              {{L"sf:parent-ident", L"tabular-default-border-vector-style-id"}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(m_builder.GetNodeWithContentWStr(L"sf:SFTStrokeProperty", stroke)));
}

// When filled is false the colour arguments are ignored and a null fill is written.
std::wstring CStyleProperties::CellFillStr(bool filled, float r, float g, float b, float a) const
{
    if (!filled) return m_builder.GetNodeWithContentWStr(L"sf:fill", CreateNullStr());
    return CreateFillColorStr(kRgbColorType, FormatColorPart(r), FormatColorPart(g), FormatColorPart(b),
                              FormatColorPart(a));
}

}  // namespace nsIWork
