// Character styles of words and paragraph styles of text lines and empty lines.
#include <cmath>
#include <limits>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "KeynoteLib/KeynoteFontRules.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

const wchar_t* const kRgb = L"sfa:calibrated-rgb-color-type";

bool SameCharacter(const nsPDFData::CharacterInfo& info, bool highlighted, const nsPDFData::CTextWord& word)
{
    const nsPDFData::CFont& f = word.m_font;
    return info.m_wstrPSName == f.m_wstrName && info.m_bBold == f.m_bBold && info.m_bItalic == f.m_bItalic &&
           info.m_bUnderLine == f.m_bUnderLine && info.m_bStrike == f.m_bStrike && info.m_fSize == f.m_fSize &&
           info.m_textColor == word.m_textColor && info.m_underLineColor == f.m_underLineColor &&
           info.m_underLineType == f.m_iUnderLineType && info.m_strikeType == f.m_iStrikeType &&
           info.m_highlightColor == word.m_highlightColor && highlighted == word.m_bHighlighted;
}

// Font sizes are written as whole points, truncated.
long WholePoints(float size)
{
    if (!std::isfinite(size)) return 0;
    if (size >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (size <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<long>(size);
}

}  // namespace

std::wstring CKeynoteStyleSheetHelepr::GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word,
                                                                    std::wstring& styleXml, int slideIndex)
{
    const std::wstring page = L"-page-" + m_xml.ConvertValueToWStrByWStream(slideIndex);
    for (size_t i = 0; i < m_vecCharacterInfo.size(); ++i) {
        if (SameCharacter(m_vecCharacterInfo[i], m_vecHighlighted[i], *word)) {
            styleXml.clear();
            return L"character-new-style-" + m_xml.ConvertValueToWStrByWStream(static_cast<int>(33 + i)) + page;
        }
    }
    const int k = AddCharacterInfoToVec(word);
    const std::wstring id = L"character-new-style-" + m_xml.ConvertValueToWStrByWStream(33 + k) + page;
    styleXml = GetCharacterStyleStr(word, id, false, false, false, false);
    return id;
}

int CKeynoteStyleSheetHelepr::AddCharacterInfoToVec(const nsPDFData::CTextWord* word)
{
    nsPDFData::CharacterInfo info;
    const nsPDFData::CFont& f = word->m_font;
    info.m_wstrPSName = f.m_wstrName;
    info.m_fSize = f.m_fSize;
    info.m_bBold = f.m_bBold;
    info.m_bItalic = f.m_bItalic;
    info.m_bStrike = f.m_bStrike;
    info.m_bUnderLine = f.m_bUnderLine;
    info.m_underLineColor = f.m_underLineColor;
    info.m_textColor = word->m_textColor;
    info.m_underLineType = f.m_iUnderLineType;
    info.m_strikeType = f.m_iStrikeType;
    info.m_highlightColor = word->m_highlightColor;
    m_vecCharacterInfo.push_back(info);
    m_vecHighlighted.push_back(word->m_bHighlighted);
    return static_cast<int>(m_vecCharacterInfo.size()) - 1;
}

std::wstring CKeynoteStyleSheetHelepr::GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id,
                                                            bool bNoDecoration, bool bNoHighlight, bool bNoUnderline,
                                                            bool bNoStrike)
{
    const nsPDFData::CFont& f = word->m_font;
    std::wstring map;
    map += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:bold", f.m_bBold ? L"1" : L"0", L"c");
    map += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:italic", f.m_bItalic ? L"1" : L"0", L"c");
    if (!bNoDecoration) {
        map += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:strikethru", f.m_bStrike && !bNoStrike ? L"1" : L"0",
                                                        L"c");
        map += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:underline",
                                                        f.m_bUnderLine && !bNoUnderline ? L"1" : L"0", L"c");
    }
    map += CreateStrikeColorStr(L"");
    map += CreateStrikeWidthStr(L"");
    map += CreateUnderLineColorStr(L"");
    map += CreateUnderLineWidthStr(L"");
    map += CreateFontName(WrittenFontName(f.m_wstrName));
    map += CreateFontSize(ConvertIntToWstring(WholePoints(f.m_fSize), 10), L"f");
    // Word text colours are already on 0..1; only their alpha is on 0..255.
    const nsPDFData::CColor& c = word->m_textColor;
    map += CreateFontColor(kRgb, static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                           static_cast<float>(c.a));
    if (!bNoDecoration && !bNoHighlight && word->m_bHighlighted) {
        const nsPDFData::CColor& h = word->m_highlightColor;
        map += Wrap(L"sf:textBackground", CreateColorStr(kRgb, FormatColorPart(h.r), FormatColorPart(h.g),
                                                         FormatColorPart(h.b), FormatColorPart(h.a)));
    }
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:characterstyle", L"sf:parent-ident",
                                                    L"character-style-null", L"sfa:ID", id);
    m_xml.CombineWStr(style, CreatePropertyMapStr(map), L"</");
    return style;
}

std::wstring CKeynoteStyleSheetHelepr::GetCurLineStyleNameStr(float spacing, std::wstring& styleXml,
                                                               std::vector<float> tabStops, int& tabSetCounter,
                                                               bool inTextBox, int slideIndex)
{
    const std::wstring page = L"-page-" + m_xml.ConvertValueToWStrByWStream(slideIndex);
    for (size_t i = 0; i < m_vecLineSpacing.size(); ++i) {
        const SLineStyleKey& k = m_vecLineSpacing[i];
        if (k.spacing == spacing && k.tabs == tabStops && k.inTextBox == inTextBox) {
            styleXml.clear();
            return L"paragraph-new-style-" + m_xml.ConvertValueToWStrByWStream(static_cast<int>(33 + i)) + page;
        }
    }
    m_vecLineSpacing.push_back(SLineStyleKey{spacing, tabStops, inTextBox});
    const std::wstring id =
        L"paragraph-new-style-" + m_xml.ConvertValueToWStrByWStream(static_cast<int>(32 + m_vecLineSpacing.size())) +
        page;
    styleXml = GetCurLineStyleStr(spacing, id, tabStops, tabSetCounter, inTextBox, slideIndex);
    return id;
}

std::wstring CKeynoteStyleSheetHelepr::GetCurLineStyleStr(float spacing, const std::wstring& id,
                                                           const std::vector<float>& tabStops, int& tabSetCounter,
                                                           bool inTextBox, int slideIndex)
{
    std::wstring map = CreateLineSpacingStr(m_xml.ConvertValueToWStrByWStream(spacing), L"absolute", slideIndex);
    if (!tabStops.empty()) {
        // LibreOffice's import loses these stops between its two converters and sets each tab at its
        // own default stop; Keynote reads them as written.
        std::wstring stops;
        for (float pos : tabStops)
            stops += m_xml.GetNodeWithAttriWStr(true, L"sf:tabstop", L"sf:pos", m_xml.ConvertValueToWStrByWStream(pos),
                                                L"sf:align", L"left");
        std::wstring tabs = m_xml.GetNodeWithAttriWStr(false, L"sf:tabs", L"sfa:ID",
                                                       L"sf:tabs-" + m_xml.ConvertValueToWStrByWStream(tabSetCounter));
        ++tabSetCounter;
        m_xml.CombineWStr(tabs, stops, L"</");
        map += Wrap(L"sf:tabs", tabs);
        map += Wrap(L"sf:defaultTabStops", CreateNumberStr(L"36", L"f"));
    }
    map += L"<sf:alignment/>";
    std::wstring style = m_xml.GetNodeWithAttriWStr(
        false, L"sf:paragraphstyle", L"sf:parent-ident",
        inTextBox ? L"textboxParagraphStyleID" : L"tabular-default-body-cell-paragraph-style-id", L"sfa:ID", id);
    m_xml.CombineWStr(style, CreatePropertyMapStr(map), L"</");
    return style;
}

std::wstring CKeynoteStyleSheetHelepr::GetEmptyLineStyleNameStr(float height, std::wstring& styleXml, int slideIndex)
{
    const std::wstring page = L"-page-" + m_xml.ConvertValueToWStrByWStream(slideIndex);
    for (size_t i = 0; i < m_vecEmptyLineHeight.size(); ++i) {
        if (m_vecEmptyLineHeight[i] == height) {
            styleXml.clear();
            return L"paragraph-empty-new-style-" + m_xml.ConvertValueToWStrByWStream(static_cast<int>(i + 1)) + page;
        }
    }
    m_vecEmptyLineHeight.push_back(height);
    const std::wstring id = L"paragraph-empty-new-style-" +
                            m_xml.ConvertValueToWStrByWStream(static_cast<int>(m_vecEmptyLineHeight.size())) + page;
    styleXml = GetEmptyLineStyleStr(height, id, slideIndex);
    return id;
}

std::wstring CKeynoteStyleSheetHelepr::GetEmptyLineStyleStr(float height, const std::wstring& id, int slideIndex)
{
    const std::wstring map =
        CreateLineSpacingStr(m_xml.ConvertValueToWStrByWStream(height), L"absolute", slideIndex) + L"<sf:alignment/>";
    std::wstring style = m_xml.GetNodeWithAttriWStr(false, L"sf:paragraphstyle", L"sf:parent-ident",
                                                    L"textboxParagraphStyleID", L"sfa:ID", id);
    m_xml.CombineWStr(style, CreatePropertyMapStr(map), L"</");
    return style;
}

}  // namespace nsKeynoteWriter
