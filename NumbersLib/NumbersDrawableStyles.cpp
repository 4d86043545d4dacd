// Graphic styles of the drawables: the one text-box style, the one picture style, and one style per
// vector graphic written as a shape.
#include "Common/CommonFunction/NumberFormat.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsNumbersWriter {

// The properties are joined as text in the order stroke, opacity, wrap, padding, fill. The sfa:ID
// is fixed, so the element belongs in a style sheet once; a second copy would repeat the ID.
std::wstring CNumbersStyleSheetHelepr::GetTextBoxStyleStr()
{
    const std::wstring strokeAttrs = StrokeAttributes(L"4", L"0", L"butt", L"miter");
    const std::wstring stroke = nsWriters::ElementWithAttributeText(
        L"sf:stroke", strokeAttrs,
        CreatePatternStr(L"0", L"empty") + CreateColorStr(kRgbColorType, L"0", L"0", L"0", L"0"));
    // The element name appears twice on purpose: the outer sf:stroke is the property and the inner
    // one its value. Padding is built the same way.
    std::wstring props = m_xml.GetNodeWithContentWStr(L"sf:stroke", stroke);
    props += CreateOpacityStr(L"1", L"f");
    props += CreateExternalTextWrapStr(L"regular", L"false", L"both", L"aligned", L"directional", L"0", L"0");
    // The names and values are paired by position, and the count of 4 passed below must match the
    // length of both arrays.
    const std::wstring names[] = {L"sf:bottom", L"sf:left", L"sf:right", L"sf:top"};
    const std::wstring zeros[] = {L"0", L"0", L"0", L"0"};
    props +=
        m_xml.GetNodeWithContentWStr(L"sf:padding", m_xml.GetNodeWithAttriWStr(true, 4, L"sf:padding", names, zeros));
    props += CreateFillColorStr(kRgbColorType, L"0", L"0", L"0", L"0");
    return nsWriters::Element(L"sf:graphic-style",
                              {{L"sf:parent-ident", L"graphic-textbox-style-default"}, {L"sfa:ID", L"textbox-style-1"}},
                              CreatePropertyMapStr(props));
}

// One fixed ID serves all pictures, so this too is written once, and pictures refer to it as
// image-style-1.
std::wstring CNumbersStyleSheetHelepr::GetImageStyle()
{
    return nsWriters::Element(L"sf:graphic-style",
                              {{L"sf:parent-ident", L"graphic-image-style-default"}, {L"sfa:ID", L"image-style-1"}},
                              CreatePropertyMapStr(PictureStyleProperties(L"regular", L"0", L"0")));
}

// Builds the style and reports its ID through styleId, whose previous content is overwritten, so
// that the caller can point the shape at it.
std::wstring CNumbersStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG, float strokeB,
                                                        float fillR, float fillG, float fillB, int dashStyle,
                                                        std::wstring& styleId, int shapeNumber, bool filled,
                                                        bool stroked)
{
    const std::wstring props = ShapeStyleProperties(strokeWidth, strokeR, strokeG, strokeB, fillR, fillG, fillB,
                                                    dashStyle, filled, stroked, false);
    // Shape number 3 gives shape-style-3. Each shape needs its own number, or two styles would
    // share an ID. The ID must be set before the element below reads it.
    styleId = L"shape-style-" + ConvertIntToWstring(shapeNumber, 10);
    return nsWriters::Element(L"sf:graphic-style",
                              {{L"sf:parent-ident", L"graphic-shape-style-default"}, {L"sfa:ID", styleId}},
                              CreatePropertyMapStr(props));
}

}  // namespace nsNumbersWriter
