// Character styles of words and paragraph styles of text lines and empty lines.
#include <cmath>
#include <limits>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "KeynoteLib/KeynoteFontRules.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"
#include "Writers/IWork/CharacterLook.h"

namespace nsKeynoteWriter {

namespace {

// Font sizes are written as whole points, truncated.
long WholePoints(float size)
{
    // The float made from the int maximum rounds up to 2147483648, so anything below it can be
    // converted even where long has 32 bits. A size of 12.9 gives 12, and NaN or infinity gives 0.
    if (!std::isfinite(size)) return 0;
    if (size >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (size <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<long>(size);
}

}  // namespace

// Returns the id of a style with the word's look. styleXml holds markup only when the style is new
// and is emptied when it is known, so a caller can append it each time without writing a style
// twice. A hit still gets the current slide index in its id, so the lists must hold looks of this
// slide alone.
std::wstring CKeynoteStyleSheetHelepr::GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word,
                                                                    std::wstring& styleXml, int slideIndex)
{
    const std::wstring page = L"-page-" + m_xml.ConvertValueToWStrByWStream(slideIndex);
    for (size_t i = 0; i < m_vecCharacterInfo.size(); ++i) {
        // Both lists are read at the same index. The highlight flag is compared separately, so a
        // highlighted word never reuses the style of a plain one.
        if (nsIWork::SameLook(m_vecCharacterInfo[i], *word) && m_vecHighlighted[i] == word->m_bHighlighted) {
            styleXml.clear();
            return L"character-new-style-" + m_xml.ConvertValueToWStrByWStream(static_cast<int>(33 + i)) + page;
        }
    }
    // Numbers start at 33, and k gives the same number that a later hit computes from i: the
    // second look is 34 in both places.
    const int k = AddCharacterInfoToVec(word);
    const std::wstring id = L"character-new-style-" + m_xml.ConvertValueToWStrByWStream(33 + k) + page;
    styleXml = GetCharacterStyleStr(word, id, false, false, false, false);
    return id;
}

// The two lists must grow together, as an entry in one without the other would pair looks with the
// wrong highlight flags.
int CKeynoteStyleSheetHelepr::AddCharacterInfoToVec(const nsPDFData::CTextWord* word)
{
    m_vecCharacterInfo.push_back(nsIWork::CharacterInfoOf(*word, word->m_font.m_wstrName));
    m_vecHighlighted.push_back(word->m_bHighlighted);
    return static_cast<int>(m_vecCharacterInfo.size()) - 1;
}

std::wstring CKeynoteStyleSheetHelepr::GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id,
                                                            bool bNoDecoration, bool bNoHighlight, bool bNoUnderline,
                                                            bool bNoStrike)
{
    const nsPDFData::CFont& f = word->m_font;
    std::wstring map = FontProperties(*word, WrittenFontName(f.m_wstrName),
                                      ConvertIntToWstring(WholePoints(f.m_fSize), 10), !bNoDecoration, bNoStrike,
                                      bNoUnderline);
    // The flags are negative, so passing false for them writes everything. bNoDecoration also
    // drops the highlight, whatever bNoHighlight says.
    if (!bNoDecoration && !bNoHighlight && word->m_bHighlighted) map += TextBackgroundStr(word->m_highlightColor);
    return Element(L"sf:characterstyle", {{L"sf:parent-ident", L"character-style-null"}, {L"sfa:ID", id}},
                   CreatePropertyMapStr(map));
}

// Works like the character lookup, keyed by spacing, tab stops and whether the line is in a text
// box. Floats are compared exactly, so a spacing that differs in its last bit makes a new style.
// tabSetCounter is handed on only when a style is built; a hit leaves it as it was.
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
    // The entry is already in the list, so 32 plus the size gives 33 for the first one, equal to
    // 33 + i in the loop above.
    const std::wstring id =
        L"paragraph-new-style-" + m_xml.ConvertValueToWStrByWStream(static_cast<int>(32 + m_vecLineSpacing.size())) +
        page;
    styleXml = GetCurLineStyleStr(spacing, id, tabStops, tabSetCounter, inTextBox, slideIndex);
    return id;
}

// inTextBox is part of the lookup key because it chooses the parent here: lines in a text box
// inherit from textboxParagraphStyleID, others from the paragraph style of table body cells.
std::wstring CKeynoteStyleSheetHelepr::GetCurLineStyleStr(float spacing, const std::wstring& id,
                                                           const std::vector<float>& tabStops, int& tabSetCounter,
                                                           bool inTextBox, int slideIndex)
{
    std::wstring map = CreateLineSpacingStr(m_xml.ConvertValueToWStrByWStream(spacing), L"absolute", slideIndex);
    // LibreOffice's import loses these stops between its two converters and sets each tab at its
    // own default stop; Keynote reads them as written.
    map += CreateTabStopsStr(tabStops, tabSetCounter);
    map += L"<sf:alignment/>";
    return Element(L"sf:paragraphstyle",
                   {{L"sf:parent-ident",
                     inTextBox ? L"textboxParagraphStyleID" : L"tabular-default-body-cell-paragraph-style-id"},
                    {L"sfa:ID", id}},
                   CreatePropertyMapStr(map));
}

// Empty lines have a list and a name prefix of their own and count from 1, so their ids cannot
// meet those of text lines: the first on slide index 3 is paragraph-empty-new-style-1-page-3.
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
    return Element(L"sf:paragraphstyle", {{L"sf:parent-ident", L"textboxParagraphStyleID"}, {L"sfa:ID", id}},
                   CreatePropertyMapStr(map));
}

}  // namespace nsKeynoteWriter
