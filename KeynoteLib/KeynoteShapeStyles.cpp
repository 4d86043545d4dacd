// Image, graphic, table cell and table border styles. Colours arrive on 0..255.
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

const wchar_t* const kRgb = L"sfa:calibrated-rgb-color-type";
const wchar_t* const kWhite = L"sfa:calibrated-white-color-type";

struct SDash {
    const wchar_t* cap;
    const wchar_t* first;   // the pattern's two element values; null: a plain pattern
    const wchar_t* second;
};

SDash DashOf(int dashStyle)
{
    if (dashStyle == 1) return {L"butt", L"2", L"2"};
    if (dashStyle == 2) return {L"round", L"0.0010000000474974513", L"2"};
    return {L"butt", nullptr, nullptr};
}

std::wstring DashElements(const SDash& d)
{
    return EmptyElement(L"sf:element", {{L"sf:val", d.first}}) + EmptyElement(L"sf:element", {{L"sf:val", d.second}});
}

}  // namespace

std::wstring CKeynoteStyleSheetHelepr::GetImageStyle(int slideIndex)
{
    return L"<sf:graphic-style sf:parent-ident=\"imageStyleID\" sfa:ID=\"SFDGraphicStyle-" +
           m_xml.ConvertValueToWStrByWStream(slideIndex) + L"-image\"><sf:property-map/></sf:graphic-style>";
}

std::wstring CKeynoteStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG,
                                                        float strokeB, float fillR, float fillG, float fillB,
                                                        int dashStyle, std::wstring& styleId, int styleNum,
                                                        bool filled, bool stroked)
{
    std::wstring map = CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5");
    map += CreateOpacityStr(L"1", L"f");
    map += Wrap(L"sf:headLineEnd", CreateNullStr());
    map += Wrap(L"sf:tailLineEnd", CreateNullStr());
    const bool nearWhite = fillR >= 250.0f && fillG >= 250.0f && fillB >= 250.0f;
    if (!filled || nearWhite)
        map += Wrap(L"sf:fill", CreateNullStr());
    else
        map += CreateFillColorStr(kRgb, FormatColorPart(fillR), FormatColorPart(fillG), FormatColorPart(fillB), L"1");

    const SDash dash = DashOf(dashStyle);
    std::wstring stroke = CreateStrokeStr(L"4", m_xml.ConvertValueToWStrByWStream(strokeWidth), dash.cap, L"miter");
    const bool visible = stroked && (strokeR < 180.0f || strokeG < 180.0f || strokeB < 180.0f);
    std::wstring inner;
    if (visible) {
        inner = dash.first != nullptr ? CreatePatternStr(L"0", L"pattern", DashElements(dash))
                                      : CreatePatternStr(L"0", L"solid");
        inner += CreateColorStr(kRgb, FormatColorPart(strokeR), FormatColorPart(strokeG), FormatColorPart(strokeB),
                                L"1");
    } else {
        inner = CreatePatternStr(L"0", L"empty");
        inner += EmptyElement(L"sf:color", {{L"xsi:type", kWhite}, {L"sfa:w", L"0"}, {L"sfa:a", L"1"}});
    }
    m_xml.CombineWStr(stroke, inner, L"</");
    map += Wrap(L"sf:stroke", stroke);

    styleId = L"shape-style-" + m_xml.ConvertValueToWStrByWStream(styleNum);
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:graphic-style", L"sfa:ID", styleId);
    m_xml.CombineWStr(style, CreatePropertyMapStr(map), L"</");
    return style;
}

std::wstring CKeynoteStyleSheetHelepr::GetTableCellStyle(const std::wstring& id, bool filled, float r, float g,
                                                         float b, float a, int, int, const std::wstring&,
                                                         int slideIndex)
{
    std::wstring map;
    if (!filled || (r > 250.0f && g > 250.0f && b > 250.0f))
        map += Wrap(L"sf:fill", CreateNullStr());
    else
        map += Wrap(L"sf:fill",
                    CreateColorStr(kRgb, FormatColorPart(r), FormatColorPart(g), FormatColorPart(b), FormatColorPart(a)));
    map += Wrap(L"sf:SFTCellStylePropertyLayoutStyle",
                EmptyElement(L"sf:layoutstyle-ref",
                             {{L"sfa:IDREF", L"SFWPLayoutStyle-tabel-cell-page-" +
                                                  m_xml.ConvertValueToWStrByWStream(slideIndex)}}));
    map += Wrap(L"sf:SFTCellTextWrapProperty", CreateNumberStr(L"0", L"c"));
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:cell-style", L"sf:parent-ident",
                                                    L"tabular-default-body-cell-style-id", L"sfa:ID", id);
    m_xml.CombineWStr(style, CreatePropertyMapStr(map), L"</");
    return style;
}

std::wstring CKeynoteStyleSheetHelepr::GetTableBorderStyle(float r, float g, float b, float a, float width,
                                                           int dashStyle, const std::wstring& id)
{
    const SDash dash = DashOf(dashStyle);
    std::wstring stroke = CreateStrokeStr(L"4", m_xml.ConvertValueToWStrByWStream(width), dash.cap, L"miter");
    std::wstring color;
    // A light border keeps its own colour: white level 0 would draw pale rules black.
    if (r == 0.0f && g == 0.0f && b == 0.0f)
        color = EmptyElement(L"sf:color", {{L"xsi:type", kWhite}, {L"sfa:w", L"0"}, {L"sfa:a", FormatColorPart(a)}});
    else
        color = CreateColorStr(kRgb, FormatColorPart(r), FormatColorPart(g), FormatColorPart(b), FormatColorPart(a));
    std::wstring pattern;
    if (dash.first != nullptr)
        pattern = CreatePatternStr(L"0", L"pattern", DashElements(dash));
    else
        pattern = CreatePatternStr(L"0", a != 0.0f ? L"solid" : L"empty");
    m_xml.CombineWStr(stroke, color + pattern, L"</");
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:vector-style", L"sf:parent-ident",
                                                    L"tabular-default-border-vector-style-id", L"sfa:ID", id);
    m_xml.CombineWStr(style, CreatePropertyMapStr(Wrap(L"sf:SFTStrokeProperty", stroke)), L"</");
    return style;
}

}  // namespace nsKeynoteWriter
