// The small builders every generated Numbers style is made of: value elements, colours, fills,
// strokes with their dash patterns, text wrap, line spacing and the font properties.
#include "Common/CommonFunction/XmlEscape.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"

namespace nsNumbersWriter {

const wchar_t kRgbColorType[] = L"sfa:calibrated-rgb-color-type";

std::wstring CNumbersStyleSheetHelepr::CreateNumberStr(const std::wstring& number, const std::wstring& type) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:number", L"sfa:number", number, L"sfa:type", type);
}

std::wstring CNumbersStyleSheetHelepr::CreateStringStr(const std::wstring& text) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:string", L"sfa:string", text);
}

std::wstring CNumbersStyleSheetHelepr::CreateNullStr() const { return m_xml.CreateSubNodeWStr(L"sf:null"); }

std::wstring CNumbersStyleSheetHelepr::CreateColorStr(const std::wstring& type, const std::wstring& r,
                                                      const std::wstring& g, const std::wstring& b,
                                                      const std::wstring& a) const
{
    const std::wstring names[] = {L"xsi:type", L"sfa:r", L"sfa:g", L"sfa:b", L"sfa:a"};
    const std::wstring values[] = {type, r, g, b, a};
    return m_xml.GetNodeWithAttriWStr(true, 5, L"sf:color", names, values);
}

std::wstring CNumbersStyleSheetHelepr::CreateFillColorStr(const std::wstring& type, const std::wstring& r,
                                                          const std::wstring& g, const std::wstring& b,
                                                          const std::wstring& a) const
{
    return m_xml.GetNodeWithContentWStr(L"sf:fill", CreateColorStr(type, r, g, b, a));
}

std::wstring CNumbersStyleSheetHelepr::CreateFontColor(const std::wstring& type, const std::wstring& r,
                                                       const std::wstring& g, const std::wstring& b,
                                                       const std::wstring& a) const
{
    return m_xml.GetNodeWithContentWStr(L"sf:fontColor", CreateColorStr(type, r, g, b, a));
}

std::wstring CNumbersStyleSheetHelepr::CreateFontColor(const std::wstring& type, float r, float g, float b,
                                                       float a) const
{
    const std::wstring alpha = (a == 255.0f || a == 1.0f) ? L"1" : L"0";
    return CreateFontColor(type, m_xml.ConvertValueToWStrByWStream(r), m_xml.ConvertValueToWStrByWStream(g),
                           m_xml.ConvertValueToWStrByWStream(b), alpha);
}

std::wstring CNumbersStyleSheetHelepr::CreateOpacityStr(const std::wstring& number, const std::wstring& type) const
{
    return m_xml.GetNodeWithContentWStr(L"sf:opacity", CreateNumberStr(number, type));
}

std::wstring CNumbersStyleSheetHelepr::CreateFontSize(const std::wstring& number, const std::wstring& type) const
{
    return m_xml.GetNodeWithContentWStr(L"sf:fontSize", CreateNumberStr(number, type));
}

std::wstring CNumbersStyleSheetHelepr::CreateFontName(const std::wstring& name) const
{
    // The matcher's names hold no markup today; escaped anyway, since the name ends up in an attribute.
    std::wstring escaped;
    ConvertSpecialChar(name, escaped);
    return m_xml.GetNodeWithContentWStr(L"sf:fontName", CreateStringStr(escaped));
}

std::wstring CNumbersStyleSheetHelepr::CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& element,
                                                                               const std::wstring& number,
                                                                               const std::wstring& type) const
{
    return m_xml.GetNodeWithContentWStr(element, CreateNumberStr(number, type));
}

std::wstring CNumbersStyleSheetHelepr::CreatePropertyMapStr(const std::wstring& content) const
{
    if (content.empty()) return m_xml.CreateSubNodeWStr(L"sf:property-map");
    return m_xml.GetNodeWithContentWStr(L"sf:property-map", content);
}

std::wstring CNumbersStyleSheetHelepr::CreateStrikeWidthStr(const std::wstring& content) const
{
    if (content.empty()) return m_xml.CreateSubNodeWStr(L"sf:strikethruWidth");
    return m_xml.GetNodeWithContentWStr(L"sf:strikethruWidth", content);
}

std::wstring CNumbersStyleSheetHelepr::CreateUnderLineWidthStr(const std::wstring& content) const
{
    if (content.empty()) return m_xml.CreateSubNodeWStr(L"sf:underlineWidth");
    return m_xml.GetNodeWithContentWStr(L"sf:underlineWidth", content);
}

std::wstring CNumbersStyleSheetHelepr::CreateStrikeColorStr(const std::wstring& content) const
{
    return m_xml.GetNodeWithContentWStr(L"sf:strikethruColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CNumbersStyleSheetHelepr::CreateUnderLineColorStr(const std::wstring& content) const
{
    return m_xml.GetNodeWithContentWStr(L"sf:underlineColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CNumbersStyleSheetHelepr::CreatePatternStr(const std::wstring& phase, const std::wstring& type)
{
    std::wstring outer = m_xml.GetNodeWithAttriWStr(false, L"sf:pattern", L"sfa:ID",
                                                    L"sf:pattern-" + m_xml.ConvertValueToWStrByWStream(m_patternNum),
                                                    L"sf:phase", phase, L"sf:type", type);
    ++m_patternNum;
    m_xml.CombineWStr(outer, m_xml.CreateSubNodeWStr(L"sf:pattern"), L"</");
    return outer;
}

std::wstring CNumbersStyleSheetHelepr::CreatePatternStr(const std::wstring& phase, const std::wstring& type,
                                                        const std::wstring& content)
{
    std::wstring outer = m_xml.GetNodeWithAttriWStr(false, L"sf:pattern", L"sfa:ID",
                                                    L"sf:pattern-" + m_xml.ConvertValueToWStrByWStream(m_patternNum),
                                                    L"sf:phase", phase, L"sf:type", type);
    ++m_patternNum;
    m_xml.CombineWStr(outer, m_xml.GetNodeWithContentWStr(L"sf:pattern", content), L"</");
    return outer;
}

std::wstring CNumbersStyleSheetHelepr::CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width,
                                                       const std::wstring& cap, const std::wstring& join)
{
    const std::wstring names[] = {L"sfa:ID", L"sf:miter-limit", L"sf:width", L"sf:cap", L"sf:join"};
    const std::wstring values[] = {L"sf:strok-" + m_xml.ConvertValueToWStrByWStream(m_strokeNum), miterLimit, width,
                                   cap, join};
    ++m_strokeNum;
    return m_xml.GetNodeWithAttriWStr(false, 5, L"sf:stroke", names, values);
}

std::wstring CNumbersStyleSheetHelepr::CreateExternalTextWrapStr(
    const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled, const std::wstring& direction,
    const std::wstring& attachmentWrapType, const std::wstring& floatingWrapType, const std::wstring& margin,
    const std::wstring& alphaThreshold) const
{
    const std::wstring names[] = {L"sf:wrap-style",        L"sf:floating-wrap-enabled", L"sf:direction",
                                  L"sf:attachment-wrap-type", L"sf:floating-wrap-type",  L"sf:margin",
                                  L"sf:alpha-threshold",   L"sf:inline-wrap-enabled"};
    const std::wstring values[] = {wrapStyle,        floatingWrapEnabled, direction,      attachmentWrapType,
                                   floatingWrapType, margin,              alphaThreshold, L"false"};
    return m_xml.GetNodeWithContentWStr(L"sf:externalTextWrap",
                                        m_xml.GetNodeWithAttriWStr(true, 8, L"sf:external-text-wrap", names, values));
}

std::wstring CNumbersStyleSheetHelepr::CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode)
{
    const std::wstring id = L"sf:linespacing-" + m_xml.ConvertValueToWStrByWStream(m_lineSpacingNum);
    ++m_lineSpacingNum;
    return m_xml.GetNodeWithContentWStr(
        L"sf:lineSpacing",
        m_xml.GetNodeWithAttriWStr(true, L"sf:linespacing", L"sfa:ID", id, L"sf:amt", amount, L"sf:mode", mode));
}

std::wstring CNumbersStyleSheetHelepr::DashPattern(int dashStyle)
{
    const std::wstring two = m_xml.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", L"2");
    if (dashStyle == 1) return CreatePatternStr(L"0", L"pattern", two + two);
    if (dashStyle == 2) {
        const std::wstring dot =
            m_xml.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", L"0.0010000000474974513");
        return CreatePatternStr(L"0", L"pattern", dot + two);
    }
    return CreatePatternStr(L"0", L"solid");
}

}  // namespace nsNumbersWriter
