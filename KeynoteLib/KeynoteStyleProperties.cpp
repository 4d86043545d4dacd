// The property elements every Keynote style is assembled from.
#include "Common/CommonFunction/XmlEscape.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

CKeynoteStyleSheetHelepr::CKeynoteStyleSheetHelepr(int slideIndex) : m_nSlideIndex(slideIndex) {}

std::wstring CKeynoteStyleSheetHelepr::CreateNumberStr(const std::wstring& number, const std::wstring& type)
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:number", L"sfa:number", number, L"sfa:type", type);
}

std::wstring CKeynoteStyleSheetHelepr::CreateStringStr(const std::wstring& text)
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:string", L"sfa:string", text);
}

std::wstring CKeynoteStyleSheetHelepr::CreateNullStr() { return m_xml.CreateSubNodeWStr(L"sf:null"); }

std::wstring CKeynoteStyleSheetHelepr::CreateColorStr(const std::wstring& colorType, const std::wstring& r,
                                                      const std::wstring& g, const std::wstring& b,
                                                      const std::wstring& a)
{
    const std::wstring names[] = {L"xsi:type", L"sfa:r", L"sfa:g", L"sfa:b", L"sfa:a"};
    const std::wstring values[] = {colorType, r, g, b, a};
    return m_xml.GetNodeWithAttriWStr(true, 5, L"sf:color", names, values);
}

std::wstring CKeynoteStyleSheetHelepr::CreatePropertyMapStr(const std::wstring& content)
{
    if (content.empty()) return m_xml.CreateSubNodeWStr(L"sf:property-map");
    return m_xml.GetNodeWithContentWStr(L"sf:property-map", content);
}

std::wstring CKeynoteStyleSheetHelepr::CreateOpacityStr(const std::wstring& number, const std::wstring& type)
{
    return Wrap(L"sf:opacity", CreateNumberStr(number, type));
}

std::wstring CKeynoteStyleSheetHelepr::CreateFontSize(const std::wstring& number, const std::wstring& type)
{
    return Wrap(L"sf:fontSize", CreateNumberStr(number, type));
}

std::wstring CKeynoteStyleSheetHelepr::CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& property,
                                                                               const std::wstring& number,
                                                                               const std::wstring& type)
{
    return Wrap(property, CreateNumberStr(number, type));
}

std::wstring CKeynoteStyleSheetHelepr::CreateFontName(const std::wstring& name)
{
    std::wstring escaped;
    ConvertSpecialChar(name, escaped);
    return Wrap(L"sf:fontName", CreateStringStr(escaped));
}

std::wstring CKeynoteStyleSheetHelepr::CreateFillColorStr(const std::wstring& colorType, const std::wstring& r,
                                                          const std::wstring& g, const std::wstring& b,
                                                          const std::wstring& a)
{
    return Wrap(L"sf:fill", CreateColorStr(colorType, r, g, b, a));
}

std::wstring CKeynoteStyleSheetHelepr::CreateFontColor(const std::wstring& colorType, const std::wstring& r,
                                                       const std::wstring& g, const std::wstring& b,
                                                       const std::wstring& a)
{
    return Wrap(L"sf:fontColor", CreateColorStr(colorType, r, g, b, a));
}

std::wstring CKeynoteStyleSheetHelepr::CreateFontColor(const std::wstring& colorType, float r, float g, float b,
                                                       float a)
{
    const std::wstring alpha = (a == 255.0f || a == 1.0f) ? L"1" : L"0";
    return CreateFontColor(colorType, nsIWork::FormatFloat(r), nsIWork::FormatFloat(g), nsIWork::FormatFloat(b),
                           alpha);
}

std::wstring CKeynoteStyleSheetHelepr::CreateStrikeWidthStr(const std::wstring& content)
{
    if (content.empty()) return m_xml.CreateSubNodeWStr(L"sf:strikethruWidth");
    return Wrap(L"sf:strikethruWidth", content);
}

std::wstring CKeynoteStyleSheetHelepr::CreateUnderLineWidthStr(const std::wstring& content)
{
    if (content.empty()) return m_xml.CreateSubNodeWStr(L"sf:underlineWidth");
    return Wrap(L"sf:underlineWidth", content);
}

std::wstring CKeynoteStyleSheetHelepr::CreateStrikeColorStr(const std::wstring& content)
{
    return Wrap(L"sf:strikethruColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CKeynoteStyleSheetHelepr::CreateUnderLineColorStr(const std::wstring& content)
{
    return Wrap(L"sf:underlineColor", content.empty() ? CreateNullStr() : content);
}

std::wstring CKeynoteStyleSheetHelepr::CreatePatternStr(const std::wstring& phase, const std::wstring& type)
{
    std::wstring outer = PatternObject(phase, type);
    m_xml.CombineWStr(outer, m_xml.CreateSubNodeWStr(L"sf:pattern"), L"</");
    return outer;
}

std::wstring CKeynoteStyleSheetHelepr::CreatePatternStr(const std::wstring& phase, const std::wstring& type,
                                                        const std::wstring& content)
{
    std::wstring outer = PatternObject(phase, type);
    m_xml.CombineWStr(outer, m_xml.GetNodeWithContentWStr(L"sf:pattern", content), L"</");
    return outer;
}

std::wstring CKeynoteStyleSheetHelepr::PatternObject(const std::wstring& phase, const std::wstring& type)
{
    // The pattern object carries the slide index: every slide numbers its patterns from 225 again.
    const std::wstring id = L"sf:pattern-" + m_xml.ConvertValueToWStrByWStream(m_nPatternNum) + L"-page-" +
                            m_xml.ConvertValueToWStrByWStream(m_nSlideIndex);
    ++m_nPatternNum;
    return m_xml.GetNodeWithAttriWStr(false, L"sf:pattern", L"sfa:ID", id, L"sf:phase", phase, L"sf:type", type);
}

std::wstring CKeynoteStyleSheetHelepr::CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width,
                                                       const std::wstring& cap, const std::wstring& join)
{
    const std::wstring id = L"sf:strok-" + m_xml.ConvertValueToWStrByWStream(m_nStrokeNum) + L"-page-" +
                            m_xml.ConvertValueToWStrByWStream(m_nSlideIndex);
    const std::wstring names[] = {L"sfa:ID", L"sf:miter-limit", L"sf:width", L"sf:cap", L"sf:join"};
    const std::wstring values[] = {id, miterLimit, width, cap, join};
    ++m_nStrokeNum;
    return m_xml.GetNodeWithAttriWStr(false, 5, L"sf:stroke", names, values);
}

std::wstring CKeynoteStyleSheetHelepr::CreateExternalTextWrapStr(
    const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled, const std::wstring& direction,
    const std::wstring& attachmentWrapType, const std::wstring& floatingWrapType, const std::wstring& margin,
    const std::wstring& alphaThreshold)
{
    const std::wstring names[] = {L"sf:wrap-style",   L"sf:floating-wrap-enabled", L"sf:direction",
                                  L"sf:attachment-wrap-type", L"sf:floating-wrap-type", L"sf:margin",
                                  L"sf:alpha-threshold", L"sf:inline-wrap-enabled"};
    const std::wstring values[] = {wrapStyle, floatingWrapEnabled, direction, attachmentWrapType,
                                   floatingWrapType, margin, alphaThreshold, L"false"};
    return Wrap(L"sf:externalTextWrap", m_xml.GetNodeWithAttriWStr(true, 8, L"sf:external-text-wrap", names, values));
}

std::wstring CKeynoteStyleSheetHelepr::CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode,
                                                            int pageIndex)
{
    const std::wstring id = L"sf:linespacing-" + m_xml.ConvertValueToWStrByWStream(m_nLineSpacingNum) + L"-page-" +
                            m_xml.ConvertValueToWStrByWStream(pageIndex);
    ++m_nLineSpacingNum;
    return Wrap(L"sf:lineSpacing", m_xml.GetNodeWithAttriWStr(true, L"sf:linespacing", L"sfa:ID", id, L"sf:amt",
                                                               amount, L"sf:mode", mode));
}

std::wstring CKeynoteStyleSheetHelepr::FormatColorPart(double value) const
{
    return nsIWork::FormatFloat(static_cast<float>(value) / 255.0f);
}

}  // namespace nsKeynoteWriter
