// The generated graphic styles of the Pages drawables, built from the style sheet's property
// builders: one per shape, the one picture style, and the per-cell border and cell styles of
// tables. Colours arrive on the page model's 0-255 scale and are written divided by 255.
#include "PagesLib/PageStyleSheetHelepr.h"

namespace {

const wchar_t kRgb[] = L"sfa:calibrated-rgb-color-type";

// Light (all components at least 180) or hidden strokes are written as white level 0.
std::wstring WhiteColor(const nsPagesWriter::CXmlHelper& xml, const std::wstring& alpha)
{
    return xml.GetNodeWithAttriWStr(true, L"sf:color", L"xsi:type", L"sfa:calibrated-white-color-type", L"sfa:w", L"0",
                                    L"sfa:a", alpha);
}

// The dash pattern of codes 1 and 2 (with the round cap of code 2, dots); empty for a solid line.
std::wstring DashElements(const nsPagesWriter::CXmlHelper& xml, int dashStyle)
{
    auto element = [&](const wchar_t* value) {
        return xml.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", value);
    };
    if (dashStyle == 1) return element(L"2") + element(L"2");
    if (dashStyle == 2) return element(L"0.0010000000474974513") + element(L"2");
    return std::wstring();
}

}  // namespace

std::wstring CPageStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeRed, float strokeGreen,
                                                     float strokeBlue, float fillRed, float fillGreen, float fillBlue,
                                                     int dashStyle, std::wstring& id, int number, bool filled,
                                                     bool stroked) const
{
    const nsPagesWriter::CXmlHelper& xml = *m_pXmlHelper;
    auto f = [&](float v) { return xml.ConvertValueToWStrByWStream(v); };
    std::wstring props = CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5") +
                         CreateOpacityStr(L"1", L"f") + xml.GetNodeWithContentWStr(L"sf:headLineEnd", CreateNullStr()) +
                         xml.GetNodeWithContentWStr(L"sf:tailLineEnd", CreateNullStr());
    // No fill is a clear colour, not sf:null: readers take a null fill as unset and paint the
    // default shape style's blue over whatever lies under a stroked frame.
    if (!filled || (fillRed >= 250 && fillGreen >= 250 && fillBlue >= 250))
        props += CreateFillColorStr(kRgb, L"0", L"0", L"0", L"0");
    else
        props += CreateFillColorStr(kRgb, f(fillRed / 255.0f), f(fillGreen / 255.0f), f(fillBlue / 255.0f), L"1");

    std::wstring stroke = CreateStrokeStr(L"4", f(strokeWidth), dashStyle == 2 ? L"round" : L"butt", L"miter");
    const bool visible = stroked && !(strokeRed >= 180 && strokeGreen >= 180 && strokeBlue >= 180);
    if (!visible) {
        xml.CombineWStr(stroke, CreatePatternStr(L"0", L"empty") + WhiteColor(xml, L"1"), L"</");
    } else {
        const std::wstring dashes = DashElements(xml, dashStyle);
        const std::wstring pattern = dashes.empty() ? CreatePatternStr(L"0", L"solid") : CreatePatternStr(L"0", L"pattern", dashes);
        xml.CombineWStr(stroke,
                        pattern + CreateColorStr(kRgb, f(strokeRed / 255.0f), f(strokeGreen / 255.0f),
                                                 f(strokeBlue / 255.0f), L"1"),
                        L"</");
    }
    props += xml.GetNodeWithContentWStr(L"sf:stroke", stroke);

    id = L"shape-style-" + xml.ConvertValueToWStrByWStream(number);
    std::wstring style = xml.GetNodeWithAttriWStr(false, L"sf:graphic-style", L"sf:parent-ident",
                                                  L"graphic-shape-style-default", L"sfa:ID", id);
    xml.CombineWStr(style, CreatePropertyMapStr(props), L"</");
    return style;
}

std::wstring CPageStyleSheetHelepr::GetImageStyle() const
{
    const nsPagesWriter::CXmlHelper& xml = *m_pXmlHelper;
    std::wstring stroke = CreateStrokeStr(L"4", L"1", L"butt", L"miter");
    xml.CombineWStr(stroke, CreatePatternStr(L"0", L"empty") + CreateColorStr(kRgb, L"0", L"0", L"0", L"0"), L"</");
    const std::wstring props =
        xml.GetNodeWithContentWStr(L"sf:stroke", stroke) +
        CreateFillColorStr(kRgb, L"0.41568627450980394", L"0.66274509803921566", L"0.39215686274509803", L"1") +
        CreateOpacityStr(L"1", L"f") +
        CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5");
    std::wstring style = xml.GetNodeWithAttriWStr(false, L"sf:graphic-style", L"sf:parent-ident",
                                                  L"graphic-image-style-default", L"sfa:ID", L"image-style-1");
    xml.CombineWStr(style, CreatePropertyMapStr(props), L"</");
    return style;
}

std::wstring CPageStyleSheetHelepr::GetTableBorderStyle(float red, float green, float blue, float alpha, float width,
                                                        int style, const std::wstring& id) const
{
    const nsPagesWriter::CXmlHelper& xml = *m_pXmlHelper;
    auto f = [&](float v) { return xml.ConvertValueToWStrByWStream(v); };
    std::wstring color;
    // A light border keeps its own colour: white level 0 would draw pale rules black.
    if (red == 0 && green == 0 && blue == 0)
        color = WhiteColor(xml, f(alpha / 255.0f));
    else
        color = CreateColorStr(kRgb, f(red / 255.0f), f(green / 255.0f), f(blue / 255.0f), f(alpha / 255.0f));
    const std::wstring dashes = DashElements(xml, style);
    const std::wstring pattern =
        dashes.empty() ? CreatePatternStr(L"0", alpha != 0 ? L"solid" : L"empty") : CreatePatternStr(L"0", L"pattern", dashes);
    std::wstring stroke = CreateStrokeStr(L"4", f(width), style == 2 ? L"round" : L"butt", L"miter");
    xml.CombineWStr(stroke, color + pattern, L"</");
    std::wstring vector = xml.GetNodeWithAttriWStr(false, L"sf:vector-style", L"sf:parent-ident",
                                                   L"tabular-default-border-vector-style-id", L"sfa:ID", id);
    xml.CombineWStr(vector, CreatePropertyMapStr(xml.GetNodeWithContentWStr(L"sf:SFTStrokeProperty", stroke)), L"</");
    return vector;
}

std::wstring CPageStyleSheetHelepr::GetTableCellStyle(const std::wstring& id, bool hasFill, float red, float green,
                                                      float blue, float alpha) const
{
    const nsPagesWriter::CXmlHelper& xml = *m_pXmlHelper;
    auto f = [&](float v) { return xml.ConvertValueToWStrByWStream(v); };
    const std::wstring fill =
        hasFill ? CreateFillColorStr(kRgb, f(red / 255.0f), f(green / 255.0f), f(blue / 255.0f), f(alpha / 255.0f))
                : xml.GetNodeWithContentWStr(L"sf:fill", CreateNullStr());
    const std::wstring props =
        fill + xml.GetNodeWithContentWStr(L"sf:SFTCellTextWrapProperty", CreateNumberStr(L"1", L"i"));
    std::wstring cell = xml.GetNodeWithAttriWStr(false, L"sf:cell-style", L"sf:parent-ident",
                                                 L"tabular-default-body-cell-style-id", L"sfa:ID", id);
    xml.CombineWStr(cell, CreatePropertyMapStr(props), L"</");
    return cell;
}
