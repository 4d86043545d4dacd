#include "NumbersLib/NumbersTextHelper.h"

#include <cmath>
#include <limits>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/ShapePath.h"

namespace nsNumbersWriter {

namespace {

// Fonts whose traits the measuring would misread: they are measured upright and regular.
bool MeasuredWithoutTraits(const std::wstring& font)
{
    static const wchar_t* const kNames[] = {
        L"ChalkboardSE-Regular", L"ChalkboardSE-Light", L"ChalkboardSE-Bold", L"Marion-Bold",
        L"Marion-Italic",        L"Marion-Regular",     L"Noteworthy-Bold",   L"Noteworthy-Light",
        L"Tahoma",               L"AppleColorEmoji",    L"ArialRoundedMTBold", L"STHeitiSC-Light",
        L"AppleSymbols"};
    for (const wchar_t* n : kNames)
        if (font == n) return true;
    return false;
}

// Symbol fonts: a tab would move their glyphs, so their gaps are written as blanks.
bool IsSymbolFont(const std::wstring& font)
{
    return font == L"Webdings" || font == L"Wingdings2" || font == L"Wingdings3" || font == L"Wingdings-Regular";
}

// Gaps below four blank widths: one blank below two widths, else two; the gap becomes the blanks'
// width. False for a wider gap, which each variant writes its own way.
bool ShortGap(float& gap, float spaceWidth, std::wstring& blanks)
{
    if (gap < 2.0f * spaceWidth) {
        gap = spaceWidth;
        blanks = L" ";
        return true;
    }
    if (gap < 4.0f * spaceWidth) {
        gap = 2.0f * spaceWidth;
        blanks = L"  ";
        return true;
    }
    return false;
}

}  // namespace

int NumbersTruncated(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool CNumbersTextHelper::GetFontWidthFunc(const std::wstring& text, const std::wstring& font, float size, bool bold,
                                          bool italic, float& width, float& height) const
{
    width = 0.0f;
    height = 0.0f;
    if (m_pWidthFunc == nullptr) return false;
    return m_pWidthFunc(text, font, size, bold, italic, width, height);
}

bool CNumbersTextHelper::GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height,
                                          bool spaceOnly) const
{
    const std::wstring font = NumbersFontName(word->m_font.m_wstrName);
    const bool plain = MeasuredWithoutTraits(font);
    const std::wstring text = spaceOnly ? std::wstring(L" ") : word->m_wstrText;
    const bool bold = plain ? false : word->m_font.m_bBold;
    const bool italic = plain ? false : word->m_font.m_bItalic;
    if (GetFontWidthFunc(text, font, word->m_font.m_fSize, bold, italic, width, height)) return true;
    // The measurer knows the matched font by its own name: asked for the written name alone, it
    // measures nothing, and every gap would become a tab and every box as small as its frame.
    if (font == word->m_font.m_wstrName) return false;
    return GetFontWidthFunc(text, word->m_font.m_wstrName, word->m_font.m_fSize, bold, italic, width, height);
}

float CNumbersTextHelper::GetOneSpaceWidth(const nsPDFData::CTextWord* word) const
{
    float width = 0.0f, height = 0.0f;
    GetWordWidAndHei(word, width, height, true);
    return width;
}

std::wstring CNumbersTextHelper::GetSpaceStr(float tabPos, float& gap, float spaceWidth,
                                             std::vector<float>& tabStops) const
{
    if (gap < 0.0f) {
        gap = 0.0f;
        return std::wstring();
    }
    std::wstring blanks;
    if (ShortGap(gap, spaceWidth, blanks)) return blanks;
    tabStops.push_back(tabPos);
    return L"<sf:tab />";
}

std::wstring CNumbersTextHelper::GetSpaceNoUseTabStr(float& gap, float spaceWidth) const
{
    if (spaceWidth <= 0.0f || !(gap >= 0.0f)) return std::wstring();
    std::wstring blanks;
    if (ShortGap(gap, spaceWidth, blanks)) return blanks;
    const int n = NumbersTruncated(gap / spaceWidth);
    float rest = gap - static_cast<float>(n) * spaceWidth;
    blanks.assign(static_cast<size_t>(n), L' ');
    blanks += GetSpaceNoUseTabStr(rest, spaceWidth);
    gap = static_cast<float>(n) * spaceWidth + rest;
    return blanks;
}

std::wstring CNumbersTextHelper::GetTextWordsStr(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                                                 const std::wstring& characterStyle, const std::wstring& spaceStyle,
                                                 float& gap, std::vector<float>& tabStops, bool relative,
                                                 float offset) const
{
    const float s = GetOneSpaceWidth(previous);
    const float tabPos = relative ? word->m_layout.pos.x - offset : word->m_layout.pos.x;
    const std::wstring white = IsSymbolFont(word->m_font.m_wstrName) ? GetSpaceNoUseTabStr(gap, s)
                                                                       : GetSpaceStr(tabPos, gap, s, tabStops);
    std::wstring text;
    ConvertSpecialChar(word->m_wstrText, text);
    if (spaceStyle.empty()) return GetTextSpanElement(characterStyle, white + text);
    // Readers drop text nodes that hold only blanks (the words would run together), so blanks stand
    // in front of the word's text; the space span keeps a tab, the one gap that is an element.
    const bool tab = white.find(L'<') != std::wstring::npos;
    return GetTextSpanElement(spaceStyle, tab ? white : std::wstring()) +
           GetTextSpanElement(characterStyle, tab ? text : white + text);
}

std::wstring CNumbersTextHelper::GetHyperLineElements(int kind, const std::wstring& address,
                                                      const std::wstring& content) const
{
    // The escape also writes '"' as "&quot;", as an attribute value needs.
    std::wstring escaped;
    ConvertSpecialChar(address, escaped);
    const std::wstring href = kind == 2 ? L"mailto:" + escaped + L"?subject=email%20subject" : escaped;
    std::wstring link = GetNodeWithAttriWStr(false, L"sf:link", L"href", href);
    CombineWStr(link, content, L"</");
    return link;
}

std::wstring CNumbersTextHelper::GetTextStorageElement(const std::wstring& content, bool textBox, int number) const
{
    std::wstring storage = GetNodeWithAttriWStr(false, L"sf:text-storage", L"sf:kind", textBox ? L"textbox" : L"body",
                                                L"sfa:ID", L"sf:text-storage-" + ConvertValueToWStrByWStream(number));
    CombineWStr(storage,
                GetNodeWithAttriWStr(true, L"sf:stylesheet-ref", L"sfa:IDREF", L"SFSStylesheet-2") +
                    GetNodeWithContentWStr(L"sf:text-body", content),
                L"</");
    return storage;
}

std::wstring CNumbersTextHelper::GetTextBoxLayoutElements(const std::wstring& content, const std::wstring& layoutStyle,
                                                          int number) const
{
    std::wstring text = GetNodeWithAttriWStr(false, L"sf:text", L"sfa:ID", L"sf:text-" + ConvertValueToWStrByWStream(number),
                                             L"sf:layoutstyle", layoutStyle);
    CombineWStr(text, content, L"</");
    return text;
}

std::wstring CNumbersTextHelper::GetTextBoxElements(float x, float y, float width, float height, float pathWidth,
                                                    float pathHeight, const std::wstring& content, bool graphic,
                                                    const std::wstring& path, const std::wstring& graphicStyle,
                                                    int shapeNumber, float angle, int geometryNumber) const
{
    const std::wstring number = ConvertValueToWStrByWStream(shapeNumber);
    std::wstring attrs;
    if (!graphic) attrs = CreateAttriWStr(L"can-autosize-h", L"true") + CreateAttriWStr(L"can-autosize-v", L"true");
    attrs += CreateAttriWStr(L"sfa:sfclass", L"shape") + CreateAttriWStr(L"sfa:ID", L"sf:shape-" + number);
    std::wstring shape = GetNode(false, L"sf:shape", attrs);

    std::wstring geometryAttrs = CreateAttriWStr(L"sfa:ID", L"sf:geometry-" + ConvertValueToWStrByWStream(geometryNumber));
    if (!graphic && angle > 0.0f) geometryAttrs += CreateAttriWStr(L"sf:angle", ConvertValueToWStrByWStream(angle));
    std::wstring geometry = GetNode(false, L"sf:geometry", geometryAttrs);
    CombineWStr(geometry,
                nsIWork::GeometryChildren(ConvertValueToWStrByWStream(NumbersTruncated(width)),
                                          ConvertValueToWStrByWStream(NumbersTruncated(height)),
                                          ConvertValueToWStrByWStream(width), ConvertValueToWStrByWStream(height),
                                          ConvertValueToWStrByWStream(x), ConvertValueToWStrByWStream(y)),
                L"</");

    const std::wstring style = GetNodeWithContentWStr(
        L"sf:style", GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF",
                                          graphic ? graphicStyle : std::wstring(L"textbox-style-1")));
    std::wstring bezierPath = GetNodeWithAttriWStr(false, L"sf:bezier-path", L"sfa:ID", L"sf:bezier-path-" + number);
    CombineWStr(bezierPath,
                GetNodeWithAttriWStr(true, L"sf:bezier", L"sfa:ID", L"bezier-" + number, L"sfa:path",
                                     graphic ? path : nsIWork::TextBoxFramePath(pathWidth, pathHeight)),
                L"</");
    CombineWStr(shape, geometry + style + GetNodeWithContentWStr(L"sf:path", bezierPath) + content, L"</");
    return shape;
}

}  // namespace nsNumbersWriter
