#include "Writers/IWork/WordRuns.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/IWork/IWorkXml.h"

namespace nsIWork {

std::wstring WordRuns(GetStringWidthFunc measure, const CWordGapRules& rules, const nsPDFData::CTextWord& word,
                      const nsPDFData::CTextWord& measureWord, const std::wstring& wordStyle,
                      const std::wstring& spaceStyle, float& gap, std::vector<float>& tabStops, float tabOrigin)
{
    // A failed measurement leaves no space width: every gap that gets white space is then a tab.
    float spaceWidth = 0.0f, spaceHeight = 0.0f;
    MeasureWord(measure, rules, measureWord, true, spaceWidth, spaceHeight);
    const std::wstring white = IsListedFont(word.m_font.m_wstrName, rules.symbolFonts)
                                   ? GapAsSpaces(gap, spaceWidth, rules.noGap)
                                   : GapAsSpacesOrTab(word.m_layout.pos.x - tabOrigin, gap, spaceWidth, tabStops,
                                                      rules.noGap);
    std::wstring text;
    ConvertSpecialChar(word.m_wstrText, text);
    const CXmlBuilder xml;
    if (spaceStyle.empty()) return xml.GetTextSpanElement(wordStyle, white + text);
    // Readers drop character data that is only blanks, so a run holding nothing but spaces would
    // lose them and join the words: spaces stay in front of the word's text, and the space run
    // holds the one gap that is an element, a tab (or nothing).
    const bool tab = white.find(L'<') != std::wstring::npos;
    return xml.GetTextSpanElement(spaceStyle, tab ? white : std::wstring()) +
           xml.GetTextSpanElement(wordStyle, tab ? text : white + text);
}

}  // namespace nsIWork
