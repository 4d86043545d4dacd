#include "PagesLib/PageDrawableStyles.h"

#include "PagesLib/XmlHelper.h"

namespace nsPagesWriter {

namespace {

const wchar_t kRgb[] = L"sfa:calibrated-rgb-color-type";
const wchar_t kWhite[] = L"sfa:calibrated-white-color-type";

class CStyleParts {
public:
    std::wstring Float(float v) const { return m_xml.ConvertValueToWStrByWStream(v); }

    std::wstring Color(const std::wstring& type, const std::wstring& r, const std::wstring& g, const std::wstring& b,
                       const std::wstring& a) const
    {
        const std::wstring names[] = {L"xsi:type", L"sfa:r", L"sfa:g", L"sfa:b", L"sfa:a"};
        const std::wstring values[] = {type, r, g, b, a};
        return m_xml.GetNodeWithAttriWStr(true, 5, L"sf:color", names, values);
    }
    std::wstring WhiteColor(const std::wstring& a) const
    {
        return m_xml.GetNodeWithAttriWStr(true, L"sf:color", L"xsi:type", kWhite, L"sfa:w", L"0", L"sfa:a", a);
    }
    std::wstring Pattern(const std::wstring& type, const std::wstring& elements) const
    {
        std::wstring p = m_xml.GetNodeWithAttriWStr(false, L"sf:pattern", L"sf:phase", L"0", L"sf:type", type);
        const std::wstring inner =
            elements.empty() ? m_xml.CreateSubNodeWStr(L"sf:pattern") : m_xml.GetNodeWithContentWStr(L"sf:pattern", elements);
        m_xml.CombineWStr(p, inner, L"</");
        return p;
    }
    std::wstring DashElement(const std::wstring& value) const
    {
        return m_xml.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", value);
    }
    // The dash pattern of codes 1 and 2; empty for any other code.
    std::wstring DashElements(int dashStyle) const
    {
        if (dashStyle == 1) return DashElement(L"2") + DashElement(L"2");
        if (dashStyle == 2) return DashElement(L"0.0010000000474974513") + DashElement(L"2");
        return std::wstring();
    }
    // An open "sf:stroke" holding content, wrapped in the "sf:stroke" property.
    std::wstring StrokeProperty(const std::wstring& wrapper, const std::wstring& width, const std::wstring& cap,
                                const std::wstring& content) const
    {
        const std::wstring names[] = {L"sf:miter-limit", L"sf:width", L"sf:cap", L"sf:join"};
        const std::wstring values[] = {L"4", width, cap, L"miter"};
        std::wstring stroke = m_xml.GetNodeWithAttriWStr(false, 4, L"sf:stroke", names, values);
        m_xml.CombineWStr(stroke, content, L"</");
        return m_xml.GetNodeWithContentWStr(wrapper, stroke);
    }
    std::wstring Opacity() const
    {
        return m_xml.GetNodeWithContentWStr(L"sf:opacity", Number(L"1", L"f"));
    }
    std::wstring Number(const std::wstring& value, const std::wstring& type) const
    {
        return m_xml.GetNodeWithAttriWStr(true, L"sf:number", L"sfa:number", value, L"sfa:type", type);
    }
    std::wstring TightTextWrap() const
    {
        const std::wstring names[] = {L"sf:wrap-style",          L"sf:floating-wrap-enabled", L"sf:direction",
                                      L"sf:attachment-wrap-type", L"sf:floating-wrap-type",    L"sf:margin",
                                      L"sf:alpha-threshold"};
        const std::wstring values[] = {L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5"};
        return m_xml.GetNodeWithContentWStr(L"sf:externalTextWrap",
                                            m_xml.GetNodeWithAttriWStr(true, 7, L"sf:external-text-wrap", names, values));
    }
    std::wstring Null() const { return m_xml.CreateSubNodeWStr(L"sf:null"); }
    std::wstring Style(const std::wstring& element, const std::wstring& parent, const std::wstring& id,
                       const std::wstring& properties) const
    {
        std::wstring style = m_xml.GetNodeWithAttriWStr(false, element, L"sf:parent-ident", parent, L"sfa:ID", id);
        const std::wstring map = properties.empty() ? m_xml.CreateSubNodeWStr(L"sf:property-map")
                                                    : m_xml.GetNodeWithContentWStr(L"sf:property-map", properties);
        m_xml.CombineWStr(style, map, L"</");
        return style;
    }
    const CXmlHelper& Xml() const { return m_xml; }

private:
    CXmlHelper m_xml;
};

}  // namespace

std::wstring GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG, float strokeB, float fillR, float fillG,
                              float fillB, int dashStyle, std::wstring& id, int number, bool filled, bool stroked)
{
    const CStyleParts p;
    std::wstring props = p.TightTextWrap() + p.Opacity();
    props += p.Xml().GetNodeWithContentWStr(L"sf:headLineEnd", p.Null());
    props += p.Xml().GetNodeWithContentWStr(L"sf:tailLineEnd", p.Null());
    if (!filled || (fillR >= 250 && fillG >= 250 && fillB >= 250))
        props += p.Xml().GetNodeWithContentWStr(L"sf:fill", p.Null());
    else
        props += p.Xml().GetNodeWithContentWStr(
            L"sf:fill", p.Color(kRgb, p.Float(fillR / 255.0f), p.Float(fillG / 255.0f), p.Float(fillB / 255.0f), L"1"));

    const bool visible = stroked && !(strokeR >= 180 && strokeG >= 180 && strokeB >= 180);
    std::wstring content;
    if (!visible) {
        content = p.Pattern(L"empty", L"") + p.WhiteColor(L"1");
    } else {
        const std::wstring dashes = p.DashElements(dashStyle);
        content = p.Pattern(dashes.empty() ? L"solid" : L"pattern", dashes) +
                  p.Color(kRgb, p.Float(strokeR / 255.0f), p.Float(strokeG / 255.0f), p.Float(strokeB / 255.0f), L"1");
    }
    props += p.StrokeProperty(L"sf:stroke", p.Float(strokeWidth), dashStyle == 2 ? L"round" : L"butt", content);

    id = L"shape-style-" + p.Xml().ConvertValueToWStrByWStream(number);
    return p.Style(L"sf:graphic-style", L"graphic-shape-style-default", id, props);
}

std::wstring GetImageStyle()
{
    const CStyleParts p;
    std::wstring props = p.StrokeProperty(L"sf:stroke", L"1", L"butt",
                                          p.Pattern(L"empty", L"") + p.Color(kRgb, L"0", L"0", L"0", L"0"));
    props += p.Xml().GetNodeWithContentWStr(
        L"sf:fill", p.Color(kRgb, L"0.41568627450980394", L"0.66274509803921566", L"0.39215686274509803", L"1"));
    props += p.Opacity() + p.TightTextWrap();
    return p.Style(L"sf:graphic-style", L"graphic-image-style-default", L"image-style-1", props);
}

std::wstring GetTableBorderStyle(float r, float g, float b, float a, float width, int style, const std::wstring& id)
{
    const CStyleParts p;
    std::wstring color;
    if (r >= 180 && g >= 180 && b >= 180)
        color = p.WhiteColor(L"1");
    else if (r == 0 && g == 0 && b == 0)
        color = p.WhiteColor(p.Float(a / 255.0f));
    else
        color = p.Color(kRgb, p.Float(r / 255.0f), p.Float(g / 255.0f), p.Float(b / 255.0f), p.Float(a / 255.0f));
    const std::wstring dashes = p.DashElements(style);
    const std::wstring pattern = !dashes.empty() ? p.Pattern(L"pattern", dashes) : p.Pattern(a != 0 ? L"solid" : L"empty", L"");
    const std::wstring stroke =
        p.StrokeProperty(L"sf:SFTStrokeProperty", p.Float(width), style == 2 ? L"round" : L"butt", color + pattern);
    return p.Style(L"sf:vector-style", L"tabular-default-border-vector-style-id", id, stroke);
}

std::wstring GetTableCellStyle(const std::wstring& id, bool hasFill, float r, float g, float b, float a)
{
    const CStyleParts p;
    const std::wstring fill =
        hasFill ? p.Color(kRgb, p.Float(r / 255.0f), p.Float(g / 255.0f), p.Float(b / 255.0f), p.Float(a / 255.0f))
                : p.Null();
    const std::wstring props = p.Xml().GetNodeWithContentWStr(L"sf:fill", fill) +
                               p.Xml().GetNodeWithContentWStr(L"sf:SFTCellTextWrapProperty", p.Number(L"1", L"i"));
    return p.Style(L"sf:cell-style", L"tabular-default-body-cell-style-id", id, props);
}

}  // namespace nsPagesWriter

#include "PagesLib/PageStyleSheetHelepr.h"

std::wstring CPageStyleSheetHelepr::GetTableBorderStyle(float red, float green, float blue, float alpha, float width,
                                                        int style, const std::wstring& id) const
{
    return nsPagesWriter::GetTableBorderStyle(red, green, blue, alpha, width, style, id);
}

std::wstring CPageStyleSheetHelepr::GetTableCellStyle(const std::wstring& id, bool hasFill, float red, float green,
                                                      float blue, float alpha) const
{
    return nsPagesWriter::GetTableCellStyle(id, hasFill, red, green, blue, alpha);
}

std::wstring CPageStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeRed, float strokeGreen,
                                                     float strokeBlue, float fillRed, float fillGreen, float fillBlue,
                                                     int dashStyle, std::wstring& id, int number, bool filled,
                                                     bool stroked) const
{
    return nsPagesWriter::GetGraphicsStyle(strokeWidth, strokeRed, strokeGreen, strokeBlue, fillRed, fillGreen,
                                           fillBlue, dashStyle, id, number, filled, stroked);
}

std::wstring CPageStyleSheetHelepr::GetImageStyle() const { return nsPagesWriter::GetImageStyle(); }
