// Character styles: one per word and one per space run after a word, never shared.

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesNumber.h"
#include "Writers/IWork/CharacterLook.h"
#include "Writers/Xml/XmlMarkup.h"

// Turns a word into a record in m_vecCharacterInfo and into the sf:characterstyle text that goes
// with it. GetCurWordCharacterInfoName joins the two steps: the index of the new record plus 33
// numbers the style, so the first word gets character-new-style-33 and ids stay unique as long as
// the vector only grows. GetCharacterStyleStr is const and records nothing, so it can write a
// style under an id made elsewhere. This overload records the word under its own m_wstrPSName.
int CPageStyleSheetHelepr::AddCharacterInfoToVec(const nsPDFData::CTextWord* word)
{
    return AddCharacterInfoToVec(word, word->m_font.m_wstrPSName);
}

int CPageStyleSheetHelepr::AddCharacterInfoToVec(const nsPDFData::CTextWord* word, const std::wstring& fontName)
{
    auto info = std::make_unique<nsPDFData::CharacterInfo>(nsIWork::CharacterInfoOf(*word, fontName));
    m_vecCharacterInfo.push_back(std::move(info));
    return static_cast<int>(m_vecCharacterInfo.size()) - 1;
}

std::wstring CPageStyleSheetHelepr::GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word,
                                                                std::wstring& styleText, float& /*spacing*/,
                                                                bool /*flag*/)
{
    const int index = AddCharacterInfoToVec(word);
    const std::wstring id = L"character-new-style-" + ConvertIntToWstring(33L + index, 10);
    float unused = 0.0f;
    styleText = GetCharacterStyleStr(word, id, false, false, false, false, 1, unused, false);
    return id;
}

std::wstring CPageStyleSheetHelepr::GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id,
                                                         bool noDecoration, bool noBackground, bool underlineOff,
                                                         bool strikeOff, int spacingKind, float& /*unusedSpacing*/,
                                                         bool /*unusedFlag*/) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    const nsPDFData::CFont& font = word->m_font;
    // strikeOff goes in before underlineOff, the reverse of this method's own parameter order;
    // swapping the two bools would still compile.
    std::wstring props = FontProperties(*word, font.m_wstrPSName,
                                        // Sizes are written in whole points (12.5 as 12); the tracking
                                        // below keeps the true size.
                                        ConvertIntToWstring(nsPagesWriter::TruncateToInt(font.m_fSize), 10),
                                        !noDecoration, strikeOff, underlineOff);

    // Kind 2 picks m_fSpaceCharSpacing, every other value m_fCharSpacing. Spacing of 0.6 at size
    // 12 gives a tracking of 0.05.
    const float spacing = spacingKind == 2 ? word->m_fSpaceCharSpacing : word->m_fCharSpacing;
    // Tracking is relative to the font size; a size of 0 has none.
    const float tracking = font.m_fSize != 0.0f ? spacing / font.m_fSize : 0.0f;
    std::wstring number = x.GetNodeWithAttriWStr(false, L"sf:number", L"sfa:number", x.ConvertValueToWStrByWStream(tracking));
    props += x.GetNodeWithContentWStr(L"sf:tracking", number);

    // noDecoration drops the background along with the lines, even where noBackground is false.
    if (!noDecoration && word->m_bHighlighted && !noBackground) props += TextBackgroundStr(word->m_highlightColor);

    return nsWriters::Element(L"sf:characterstyle", {{L"sf:parent-ident", L"character-style-null"}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(props));
}
