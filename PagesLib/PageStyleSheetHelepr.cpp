#include "PagesLib/PageStyleSheetHelepr.h"

#include "Common/CommonFunction/XmlEscape.h"

CPageStyleSheetHelepr::CPageStyleSheetHelepr() : m_pXmlHelper(std::make_unique<nsPagesWriter::CXmlHelper>()) {}

CPageStyleSheetHelepr::~CPageStyleSheetHelepr() = default;

std::wstring CPageStyleSheetHelepr::CreateNumberStr(const std::wstring& number, const std::wstring& type) const
{
    return m_pXmlHelper->GetNodeWithAttriWStr(true, L"sf:number", L"sfa:number", number, L"sfa:type", type);
}

std::wstring CPageStyleSheetHelepr::CreateOpacityStr(const std::wstring& number, const std::wstring& type) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:opacity", CreateNumberStr(number, type));
}

std::wstring CPageStyleSheetHelepr::CreatePatternStr(const std::wstring& phase, const std::wstring& type) const
{
    std::wstring pattern = m_pXmlHelper->GetNodeWithAttriWStr(false, L"sf:pattern", L"sf:phase", phase, L"sf:type", type);
    m_pXmlHelper->CombineWStr(pattern, m_pXmlHelper->CreateSubNodeWStr(L"sf:pattern"), L"</");
    return pattern;
}

std::wstring CPageStyleSheetHelepr::CreatePatternStr(const std::wstring& phase, const std::wstring& type,
                                                     const std::wstring& elements) const
{
    std::wstring pattern = m_pXmlHelper->GetNodeWithAttriWStr(false, L"sf:pattern", L"sf:phase", phase, L"sf:type", type);
    m_pXmlHelper->CombineWStr(pattern, m_pXmlHelper->GetNodeWithContentWStr(L"sf:pattern", elements), L"</");
    return pattern;
}

std::wstring CPageStyleSheetHelepr::CreateColorStr(const std::wstring& colorType, const std::wstring& r,
                                                   const std::wstring& g, const std::wstring& b,
                                                   const std::wstring& a) const
{
    static const std::wstring kNames[] = {L"xsi:type", L"sfa:r", L"sfa:g", L"sfa:b", L"sfa:a"};
    const std::wstring values[] = {colorType, r, g, b, a};
    return m_pXmlHelper->GetNodeWithAttriWStr(true, 5, L"sf:color", kNames, values);
}

std::wstring CPageStyleSheetHelepr::CreateFillColorStr(const std::wstring& colorType, const std::wstring& r,
                                                       const std::wstring& g, const std::wstring& b,
                                                       const std::wstring& a) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:fill", CreateColorStr(colorType, r, g, b, a));
}

std::wstring CPageStyleSheetHelepr::CreatePropertyMapStr(const std::wstring& content) const
{
    if (content.empty()) return m_pXmlHelper->CreateSubNodeWStr(L"sf:property-map");
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:property-map", content);
}

std::wstring CPageStyleSheetHelepr::CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width,
                                                    const std::wstring& cap, const std::wstring& join) const
{
    static const std::wstring kNames[] = {L"sf:miter-limit", L"sf:width", L"sf:cap", L"sf:join"};
    const std::wstring values[] = {miterLimit, width, cap, join};
    return m_pXmlHelper->GetNodeWithAttriWStr(false, 4, L"sf:stroke", kNames, values);
}

std::wstring CPageStyleSheetHelepr::CreateExternalTextWrapStr(
    const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled, const std::wstring& direction,
    const std::wstring& attachmentWrapType, const std::wstring& floatingWrapType, const std::wstring& margin,
    const std::wstring& alphaThreshold) const
{
    static const std::wstring kNames[] = {L"sf:wrap-style",         L"sf:floating-wrap-enabled", L"sf:direction",
                                          L"sf:attachment-wrap-type", L"sf:floating-wrap-type",  L"sf:margin",
                                          L"sf:alpha-threshold"};
    const std::wstring values[] = {wrapStyle,        floatingWrapEnabled, direction,     attachmentWrapType,
                                   floatingWrapType, margin,              alphaThreshold};
    return m_pXmlHelper->GetNodeWithContentWStr(
        L"sf:externalTextWrap", m_pXmlHelper->GetNodeWithAttriWStr(true, 7, L"sf:external-text-wrap", kNames, values));
}

std::wstring CPageStyleSheetHelepr::CreatePaddingStr(const std::wstring& top, const std::wstring& left,
                                                     const std::wstring& bottom, const std::wstring& right) const
{
    static const std::wstring kNames[] = {L"sf:top", L"sf:left", L"sf:bottom", L"sf:right"};
    const std::wstring values[] = {top, left, bottom, right};
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:padding",
                                                m_pXmlHelper->GetNodeWithAttriWStr(true, 4, L"sf:padding", kNames, values));
}

std::wstring CPageStyleSheetHelepr::CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& name,
                                                                             const std::wstring& number,
                                                                             const std::wstring& type) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(name, CreateNumberStr(number, type));
}

std::wstring CPageStyleSheetHelepr::CreateNullStr() const { return m_pXmlHelper->CreateSubNodeWStr(L"sf:null"); }

std::wstring CPageStyleSheetHelepr::CreateStrikeWidthStr(const std::wstring& content) const
{
    if (content.empty()) return m_pXmlHelper->CreateSubNodeWStr(L"sf:strikethruWidth");
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:strikethruWidth", content);
}

std::wstring CPageStyleSheetHelepr::CreateUnderLineWidthStr(const std::wstring& content) const
{
    if (content.empty()) return m_pXmlHelper->CreateSubNodeWStr(L"sf:underlineWidth");
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:underlineWidth", content);
}

std::wstring CPageStyleSheetHelepr::CreateStrikeColorStr(const std::wstring& content) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:strikethruColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CPageStyleSheetHelepr::CreateUnderLineColorStr(const std::wstring& content) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:underlineColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CPageStyleSheetHelepr::CreateStringStr(const std::wstring& value) const
{
    // The font name is the one text from the PDF that reaches a style: escape it for the attribute.
    std::wstring escaped;
    ConvertSpecialChar(value, escaped);
    return m_pXmlHelper->GetNodeWithAttriWStr(true, L"sf:string", L"sfa:string", escaped);
}

std::wstring CPageStyleSheetHelepr::CreateFontName(const std::wstring& fontName) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:fontName", CreateStringStr(fontName));
}

std::wstring CPageStyleSheetHelepr::CreateFontSize(const std::wstring& number, const std::wstring& type) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:fontSize", CreateNumberStr(number, type));
}

std::wstring CPageStyleSheetHelepr::CreateFontColor(const std::wstring& colorType, const std::wstring& r,
                                                    const std::wstring& g, const std::wstring& b,
                                                    const std::wstring& a) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:fontColor", CreateColorStr(colorType, r, g, b, a));
}

std::wstring CPageStyleSheetHelepr::CreateFontColor(const std::wstring& colorType, float r, float g, float b,
                                                    float a) const
{
    // Captured text colours carry alpha 255, default ones alpha 1: both are opaque.
    const bool opaque = a == 255.0f || a == 1.0f;
    return CreateFontColor(colorType, m_pXmlHelper->ConvertValueToWStrByWStream(r),
                           m_pXmlHelper->ConvertValueToWStrByWStream(g), m_pXmlHelper->ConvertValueToWStrByWStream(b),
                           opaque ? L"1" : L"0");
}

std::wstring CPageStyleSheetHelepr::CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(
        L"sf:lineSpacing", m_pXmlHelper->GetNodeWithAttriWStr(true, L"sf:linespacing", L"sf:amt", amount, L"sf:mode", mode));
}

std::wstring CPageStyleSheetHelepr::CreateIndentStr(float value, const std::wstring& type,
                                                    const std::wstring& name) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(name,
                                                CreateNumberStr(m_pXmlHelper->ConvertValueToWStrByWStream(value), type));
}
