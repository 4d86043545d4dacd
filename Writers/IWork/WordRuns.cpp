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

bool CWordGapText::GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height,
                                    bool spaceOnly) const
{
    return MeasureWord(m_measure, *m_rules, *word, spaceOnly, width, height);
}

float CWordGapText::GetOneSpaceWidth(const nsPDFData::CTextWord* word) const
{
    float width = 0.0f, height = 0.0f;
    GetWordWidAndHei(word, width, height, true);
    return width;
}

std::wstring CWordGapText::GetSpaceStr(float tabPos, float& gap, float spaceWidth, std::vector<float>& tabStops) const
{
    return GapAsSpacesOrTab(tabPos, gap, spaceWidth, tabStops, m_rules->noGap);
}

std::wstring CWordGapText::GetSpaceNoUseTabStr(float& gap, float spaceWidth) const
{
    return GapAsSpaces(gap, spaceWidth, m_rules->noGap);
}

std::wstring CWordGapText::GetTextWordsStr(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* measureWord,
                                           const std::wstring& wordStyle, const std::wstring& spaceStyle, float& gap,
                                           std::vector<float>& tabStops, bool relative, float left) const
{
    return WordRuns(m_measure, *m_rules, *word, *measureWord, wordStyle, spaceStyle, gap, tabStops,
                    relative ? left : 0.0f);
}

}  // namespace nsIWork
