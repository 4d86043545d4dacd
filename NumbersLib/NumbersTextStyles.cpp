// Character styles (one per distinct word style, found again through the registry), the styles of
// lines and empty lines, and the paragraph style of a cell written as a number.
#include <cmath>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "Writers/IWork/CharacterLook.h"
#include "Writers/IWork/WordGaps.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsNumbersWriter {

namespace {

// Parent of the paragraph styles built here, so each one states only the properties it changes.
const wchar_t kParagraphParent[] = L"graphic-textbox-paragraph-style-default";

// Whole points, cut toward zero (10.7 gives 10); sizes that are not numbers give 0.
long WholePoints(float size)
{
    // Catches infinities as well as NaN.
    if (!std::isfinite(size)) return 0;
    // The limits keep the cast defined even where long has 32 bits.
    if (size > 1e9f) return 1000000000L;
    if (size < -1e9f) return -1000000000L;
    return static_cast<long>(size);
}

}  // namespace

// Looks the name up in the same list that the word gap rules are given, so styles and gap
// measuring share one set of font names.
std::wstring NumbersFontName(const std::wstring& name) {
    return nsIWork::RenamedFont(name, nsIWork::kWrittenFontNames);
}

// Changes the word in place, so callers that only read the page pass a copy. The font name is left
// as it is; size, decorations, colours, highlight and link go back to plain values.
void ResetWordFormatting(nsPDFData::CTextWord& word)
{
    nsPDFData::CFont& f = word.m_font;
    f.m_bBold = f.m_bItalic = f.m_bUnderLine = f.m_bStrike = false;
    f.m_fSize = 10.0f;
    f.m_iUnderLineType = 0;
    f.m_iStrikeType = 0;
    f.m_underLineColor = nsPDFData::CColor(0.0, 0.0, 0.0, 1.0);
    word.m_textColor = nsPDFData::CColor(0.0, 0.0, 0.0, 1.0);
    word.m_highlightColor = nsPDFData::CColor(0.0, 0.0, 0.0, 1.0);
    word.m_bHighlighted = false;
    // Kind -1 together with an empty address takes the link off the word.
    word.m_link.m_iKind = -1;
    word.m_link.m_wstrAddress.clear();
}

// Common property list for character styles and number cells. decorationsAlways overrides the
// other four flags: the decorations then follow the word alone. Without it, plain turns off
// decorations and background together, and the three "no" flags turn them off one at a time.
std::wstring CNumbersStyleSheetHelepr::CharacterProperties(const nsPDFData::CTextWord& word, bool plain,
                                                           bool noBackground, bool noUnderline, bool noStrikethru,
                                                           bool decorationsAlways) const
{
    const nsPDFData::CFont& f = word.m_font;
    std::wstring p = FontProperties(word, NumbersFontName(f.m_wstrName),
                                    ConvertIntToWstring(WholePoints(f.m_fSize), 10), decorationsAlways || !plain,
                                    !decorationsAlways && noStrikethru, !decorationsAlways && noUnderline);
    // A highlighted word with plain set gets a background only when decorationsAlways is set too.
    const bool background = decorationsAlways ? word.m_bHighlighted : (!plain && !noBackground && word.m_bHighlighted);
    if (background) p += TextBackgroundStr(word.m_highlightColor);
    return p;
}

// Returns the name of the style for the word's look and registers the look when it is new. xmlOut
// receives the definition only on that first use and is empty afterwards, so a caller can append
// it each time without defining a style twice. The word must not be null.
std::wstring CNumbersStyleSheetHelepr::GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word,
                                                                   std::wstring& xmlOut)
{
    for (size_t i = 0; i < m_vecCharacterInfos.size(); ++i) {
        if (nsIWork::SameLook(m_vecCharacterInfos[i], *word)) {
            xmlOut.clear();
            // The style number is the position in the registry plus 33: the first look is
            // character-new-style-33, the third character-new-style-35. Entries must therefore
            // never be removed or reordered while a document is being written.
            return L"character-new-style-" + ConvertIntToWstring(static_cast<long>(33 + i), 10);
        }
    }
    const int i = AddCharacterInfoToVec(word);
    const std::wstring name = L"character-new-style-" + ConvertIntToWstring(33 + i, 10);
    xmlOut = GetCharacterStyleStr(word, name, false, false, false, false);
    return name;
}

// Appends without looking for a duplicate; the caller has already searched. The returned index
// becomes part of the style name.
int CNumbersStyleSheetHelepr::AddCharacterInfoToVec(const nsPDFData::CTextWord* word)
{
    // The look is stored with the word's own font name, before the renaming that
    // CharacterProperties applies.
    m_vecCharacterInfos.push_back(nsIWork::CharacterInfoOf(*word, word->m_font.m_wstrName));
    return static_cast<int>(m_vecCharacterInfos.size()) - 1;
}

std::wstring CNumbersStyleSheetHelepr::GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id,
                                                            bool plain, bool noBackground, bool noUnderline,
                                                            bool noStrikethru) const
{
    return nsWriters::Element(
        L"sf:characterstyle", {{L"sfa:ID", id}},
        CreatePropertyMapStr(CharacterProperties(*word, plain, noBackground, noUnderline, noStrikethru, false)));
}

// The cell's look goes into a paragraph style, so the text needs no character style for it.
// Without keepFormatting the look is that of a reset copy, and the caller's word stays untouched.
std::wstring CNumbersStyleSheetHelepr::GetTxtFormatToNumStyleStr(const nsPDFData::CTextWord* word,
                                                                 const std::wstring& id, bool keepFormatting) const
{
    nsPDFData::CTextWord copy(*word);
    if (!keepFormatting) ResetWordFormatting(copy);
    return nsWriters::Element(L"sf:paragraphstyle", {{L"sf:parent-ident", kParagraphParent}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(CharacterProperties(copy, false, false, false, false, true)));
}

// A line with tab stops skips the search and gets a new style each time. tabsNum is passed on only
// when a style is built, so a reused style leaves it alone.
std::wstring CNumbersStyleSheetHelepr::GetCurLineStyleNameStr(float lineSpacing, std::wstring& xmlOut,
                                                              const std::vector<float>& tabStops, int& tabsNum)
{
    if (tabStops.empty()) {
        for (size_t i = 0; i < m_vecLineSpacings.size(); ++i) {
            // Spacings are compared exactly, so 12.0 and 12.01 become two styles.
            if (m_vecLineSpacings[i] == lineSpacing) {
                xmlOut.clear();
                return L"paragraph-new-style-" + ConvertIntToWstring(static_cast<long>(33 + i), 10);
            }
        }
    }
    // Every new style adds an entry, with or without tab stops, because the number in the name
    // comes from the length of this list.
    m_vecLineSpacings.push_back(lineSpacing);
    // The entry is already in the list, so 32 plus the size equals 33 plus its index, the formula
    // used in the search above: the first style is number 33 either way.
    const std::wstring name =
        L"paragraph-new-style-" + ConvertIntToWstring(static_cast<long>(32 + m_vecLineSpacings.size()), 10);
    xmlOut = GetCurLineStyleStr(lineSpacing, name, tabStops, tabsNum);
    return name;
}

std::wstring CNumbersStyleSheetHelepr::GetCurLineStyleStr(float lineSpacing, const std::wstring& id,
                                                          const std::vector<float>& tabStops, int& tabsNum)
{
    std::wstring props = CreateLineSpacingStr(m_xml.ConvertValueToWStrByWStream(lineSpacing), L"absolute");
    props += CreateTabStopsStr(tabStops, tabsNum);
    return nsWriters::Element(L"sf:paragraphstyle", {{L"sf:parent-ident", kParagraphParent}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(props));
}

// Works like the line styles but has its own list, name prefix and numbering from 1, so the two
// kinds cannot collide. xmlOut is empty when the spacing is already known.
std::wstring CNumbersStyleSheetHelepr::GetEmptyLineStyleNameStr(float spacing, std::wstring& xmlOut)
{
    for (size_t i = 0; i < m_vecEmptyLineSpacings.size(); ++i) {
        if (m_vecEmptyLineSpacings[i] == spacing) {
            xmlOut.clear();
            return L"paragraph-empty-new-style-" + ConvertIntToWstring(static_cast<long>(1 + i), 10);
        }
    }
    m_vecEmptyLineSpacings.push_back(spacing);
    const std::wstring name =
        L"paragraph-empty-new-style-" + ConvertIntToWstring(static_cast<long>(m_vecEmptyLineSpacings.size()), 10);
    xmlOut = GetEmptyLineStyleStr(spacing, name);
    return name;
}

// Does not touch the list, so a style with a fixed ID can be built here without taking a number.
std::wstring CNumbersStyleSheetHelepr::GetEmptyLineStyleStr(float spacing, const std::wstring& id)
{
    return nsWriters::Element(
        L"sf:paragraphstyle", {{L"sf:parent-ident", kParagraphParent}, {L"sfa:ID", id}},
        CreatePropertyMapStr(CreateLineSpacingStr(m_xml.ConvertValueToWStrByWStream(spacing), L"absolute")));
}

}  // namespace nsNumbersWriter
