#pragma once
// The legacy Pages writer's style-sheet builder: every operation of the Pages style-sheet builder,
// plus styles that are shared. Words that look alike share one character style
// ("character-new-style-" 33 + record), lines of one height without tab stops share one paragraph
// style ("paragraph-new-style-" 33 + record), and empty lines of one height share one style
// ("paragraph-empty-new-style-" 1 + record). Numbering starts afresh with each builder (document).

#include <string>
#include <vector>

#include "PagesLib/PageStyleSheetHelepr.h"

class CPageStyleSheetHeleprOld : public CPageStyleSheetHelepr {
public:
    using CPageStyleSheetHelepr::GetCharacterStyleStr;
    using CPageStyleSheetHelepr::GetCurLineStyleNameStr;
    using CPageStyleSheetHelepr::GetCurLineStyleStr;
    using CPageStyleSheetHelepr::GetCurWordCharacterInfoName;

    // The name of the word's character style; styleText gets the style when this call made it, else "".
    std::wstring GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word, std::wstring& styleText);
    // Records the word's look (font name as matched, size, traits, decorations, colours); its position.
    int AddCharacterInfoToVec(const nsPDFData::CTextWord* word);
    // One sf:characterstyle. noDecoration leaves out strike-through, underline and background;
    // noHighlight the background; underlineOff and strikeOff write those as 0.
    std::wstring GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& name, bool noDecoration,
                                      bool noHighlight, bool underlineOff, bool strikeOff) const;

    // The name of a line's paragraph style; a line with tab stops always gets a new one. styleText
    // gets the style when this call made it, else "".
    std::wstring GetCurLineStyleNameStr(float lineSpacing, std::wstring& styleText, std::vector<float> tabStops);
    // One sf:paragraphstyle of absolute spacing and no space around it; the tab stops and the
    // 36-point default tabs with tabs.
    std::wstring GetCurLineStyleStr(float lineSpacing, const std::wstring& name,
                                    const std::vector<float>& tabStops) const;

    // A cell style holding its fill alone (colours on 0..255, written divided by 255).
    std::wstring GetTableCellStyle(const std::wstring& id, bool hasFill, float red, float green, float blue,
                                   float alpha) const;

    // <sf:anon-styles> around the generated styles.
    std::wstring GetAnnonStyle(const std::wstring& styles) const;
    // <sl:stylesheet sfa:ID="SFSStylesheet-2"> around the default and the generated styles.
    std::wstring GetStyleRefStr(const std::wstring& content) const;

    std::vector<float> m_vecLineSpacing;
    // Beside each character record: whether its word was highlighted, so that a highlighted word and
    // a plain one never share a style (the text background is written for the first only).
    std::vector<bool> m_vecHighlighted;
};
