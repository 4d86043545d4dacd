// Graphic styles of the drawables: the one text-box style, the one picture style, and one style per
// vector graphic written as a shape.
#include "Common/CommonFunction/NumberFormat.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"

namespace nsNumbersWriter {

namespace {

const wchar_t kWhiteColorType[] = L"sfa:calibrated-white-color-type";

}  // namespace

std::wstring CNumbersStyleSheetHelepr::GetTextBoxStyleStr()
{
    std::wstring stroke = CreateStrokeStr(L"4", L"0", L"butt", L"miter");
    m_xml.CombineWStr(stroke,
                      CreatePatternStr(L"0", L"empty") + CreateColorStr(kRgbColorType, L"0", L"0", L"0", L"0"), L"</");
    std::wstring props = m_xml.GetNodeWithContentWStr(L"sf:stroke", stroke);
    props += CreateOpacityStr(L"1", L"f");
    props += CreateExternalTextWrapStr(L"regular", L"false", L"both", L"aligned", L"directional", L"0", L"0");
    const std::wstring names[] = {L"sf:bottom", L"sf:left", L"sf:right", L"sf:top"};
    const std::wstring zeros[] = {L"0", L"0", L"0", L"0"};
    props += m_xml.GetNodeWithContentWStr(L"sf:padding", m_xml.GetNodeWithAttriWStr(true, 4, L"sf:padding", names, zeros));
    props += CreateFillColorStr(kRgbColorType, L"0", L"0", L"0", L"0");
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:graphic-style", L"sf:parent-ident",
                                                    L"graphic-textbox-style-default", L"sfa:ID", L"textbox-style-1");
    m_xml.CombineWStr(style, CreatePropertyMapStr(props), L"</");
    return style;
}

std::wstring CNumbersStyleSheetHelepr::GetImageStyle()
{
    std::wstring stroke = CreateStrokeStr(L"4", L"1", L"butt", L"miter");
    m_xml.CombineWStr(stroke,
                      CreatePatternStr(L"0", L"empty") + CreateColorStr(kRgbColorType, L"0", L"0", L"0", L"0"), L"</");
    std::wstring props = m_xml.GetNodeWithContentWStr(L"sf:stroke", stroke);
    props += CreateFillColorStr(kRgbColorType, L"0.41568627450980394", L"0.66274509803921566",
                                L"0.39215686274509803", L"1");
    props += CreateOpacityStr(L"1", L"f");
    props += CreateExternalTextWrapStr(L"regular", L"false", L"both", L"aligned", L"directional", L"0", L"0");
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:graphic-style", L"sf:parent-ident",
                                                    L"graphic-image-style-default", L"sfa:ID", L"image-style-1");
    m_xml.CombineWStr(style, m_xml.GetNodeWithContentWStr(L"sf:property-map", props), L"</");
    return style;
}

std::wstring CNumbersStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG, float strokeB,
                                                        float fillR, float fillG, float fillB, int dashStyle,
                                                        std::wstring& styleId, int shapeNumber, bool filled,
                                                        bool stroked)
{
    auto part = [&](float v) { return m_xml.ConvertValueToWStrByWStream(v / 255.0f); };
    std::wstring props =
        CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5");
    props += CreateOpacityStr(L"1", L"f");
    props += m_xml.GetNodeWithContentWStr(L"sf:headLineEnd", CreateNullStr());
    props += m_xml.GetNodeWithContentWStr(L"sf:tailLineEnd", CreateNullStr());
    const bool whiteFill = fillR >= 250.0f && fillG >= 250.0f && fillB >= 250.0f;
    if (filled && !whiteFill)
        props += CreateFillColorStr(kRgbColorType, part(fillR), part(fillG), part(fillB), L"1");
    else
        props += m_xml.GetNodeWithContentWStr(L"sf:fill", CreateNullStr());

    std::wstring stroke = CreateStrokeStr(L"4", m_xml.ConvertValueToWStrByWStream(strokeWidth),
                                          dashStyle == 2 ? L"round" : L"butt", L"miter");
    const bool visible = stroked && (strokeR < 180.0f || strokeG < 180.0f || strokeB < 180.0f);
    std::wstring pattern, color;
    if (visible) {
        pattern = DashPattern(dashStyle);
        color = CreateColorStr(kRgbColorType, part(strokeR), part(strokeG), part(strokeB), L"1");
    } else {
        pattern = CreatePatternStr(L"0", L"empty");
        color = m_xml.GetNodeWithAttriWStr(true, L"sf:color", L"xsi:type", kWhiteColorType, L"sfa:w", L"0", L"sfa:a",
                                           L"1");
    }
    m_xml.CombineWStr(stroke, pattern + color, L"</");
    props += m_xml.GetNodeWithContentWStr(L"sf:stroke", stroke);

    styleId = L"shape-style-" + ConvertIntToWstring(shapeNumber, 10);
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:graphic-style", L"sf:parent-ident",
                                                    L"graphic-shape-style-default", L"sfa:ID", styleId);
    m_xml.CombineWStr(style, CreatePropertyMapStr(props), L"</");
    return style;
}

}  // namespace nsNumbersWriter
