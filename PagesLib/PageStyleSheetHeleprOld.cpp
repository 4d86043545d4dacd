/*
 * Builds the legacy writer's styles and reuses them where it can. The two naming methods search
 * the earlier records, return the identifier of a match with styleText emptied, or else add a
 * record and put the new element into styleText. The caller has to keep each non-empty styleText,
 * because a later match returns only the name. Identifiers come from positions in the record
 * lists, so records must not be removed or reordered while a document is being written.
 */
#include "PagesLib/PageStyleSheetHeleprOld.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "PagesLib/PaegsTextHelperOld.h"
#include "PagesLib/PagesNumber.h"
#include "Writers/IWork/CharacterLook.h"
#include "Writers/Xml/XmlMarkup.h"

namespace {

const wchar_t kRgb[] = L"sfa:calibrated-rgb-color-type";

// The identifier is the prefix followed by first + index: index 2 with first 33 ends in 35.
std::wstring Numbered(const wchar_t* prefix, size_t index, long first)
{
    return prefix + ConvertIntToWstring(first + static_cast<long>(index), 10);
}

}  // namespace

int CPageStyleSheetHeleprOld::AddCharacterInfoToVec(const nsPDFData::CTextWord* word)
{
    // This list runs parallel to m_vecCharacterInfo, and the lookup reads both at the same index.
    // Registering a word straight through the base class would leave the two out of step.
    m_vecHighlighted.push_back(word->m_bHighlighted);
    // The record keeps the matched font's name, the one the style writes.
    return CPageStyleSheetHelepr::AddCharacterInfoToVec(word, word->m_font.m_wstrName);
}

std::wstring CPageStyleSheetHeleprOld::GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word,
                                                                   std::wstring& styleText)
{
    for (size_t i = 0; i < m_vecCharacterInfo.size(); ++i) {
        // The highlight flag is stored outside the record, so it is compared beside the look;
        // words that differ in it get separate styles.
        if (nsIWork::SameLook(*m_vecCharacterInfo[i], *word) && m_vecHighlighted[i] == word->m_bHighlighted) {
            styleText.clear();
            return Numbered(L"character-new-style-", i, 33);
        }
    }
    const int index = AddCharacterInfoToVec(word);
    const std::wstring name = Numbered(L"character-new-style-", static_cast<size_t>(index), 33);
    // A registered style is built with every suppressing flag off, so the word's own decoration
    // and highlight decide what is written.
    styleText = GetCharacterStyleStr(word, name, false, false, false, false);
    return name;
}

std::wstring CPageStyleSheetHeleprOld::GetCharacterStyleStr(const nsPDFData::CTextWord* word,
                                                            const std::wstring& name, bool noDecoration,
                                                            bool noHighlight, bool underlineOff, bool strikeOff) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    auto f = [&](double v) { return x.ConvertValueToWStrByWStream(static_cast<float>(v)); };
    const nsPDFData::CFont& font = word->m_font;
    // The font is written under its renamed form, for example "TimesNewRomanPSMT" for "Times New
    // Roman", and its size as a whole number.
    std::wstring props =
        FontProperties(*word, CPaegsTextHelperOld::WrittenFontName(font.m_wstrName),
                       ConvertIntToWstring(nsPagesWriter::TruncateToInt(font.m_fSize), 10), !noDecoration, strikeOff,
                       underlineOff);
    // The highlight is divided by 255 in double precision here, unlike the other writers.
    if (word->m_bHighlighted && !noDecoration && !noHighlight) {
        // Alpha is scaled like the colours: 51 becomes 0.2 and 255 becomes 1. Either noDecoration
        // or noHighlight is enough to leave the background out.
        const nsPDFData::CColor& h = word->m_highlightColor;
        props += x.GetNodeWithContentWStr(
            L"sf:textBackground", CreateColorStr(kRgb, f(h.r / 255.0), f(h.g / 255.0), f(h.b / 255.0), f(h.a / 255.0)));
    }
    return nsWriters::Element(L"sf:characterstyle", {{L"sf:parent-ident", L"character-style-null"}, {L"sfa:ID", name}},
                              CreatePropertyMapStr(props));
}

std::wstring CPageStyleSheetHeleprOld::GetCurLineStyleNameStr(float lineSpacing, std::wstring& styleText,
                                                              std::vector<float> tabStops)
{
    // Only a line without tab stops searches for an existing style; one with stops gets a new
    // style each time, as the record holds the spacing alone. Spacings are compared exactly, so 12
    // and 12.01 count as different.
    if (tabStops.empty()) {
        for (size_t i = 0; i < m_vecLineSpacing.size(); ++i) {
            if (m_vecLineSpacing[i] == lineSpacing) {
                styleText.clear();
                return Numbered(L"paragraph-new-style-", i, 33);
            }
        }
    }
    // The record is added first, so its index is size() - 1 and the first name ends in 33. The
    // base class numbers its own paragraph records from 33 under the same prefix; using both in
    // one document would repeat identifiers.
    m_vecLineSpacing.push_back(lineSpacing);
    const std::wstring name = Numbered(L"paragraph-new-style-", m_vecLineSpacing.size() - 1, 33);
    styleText = GetCurLineStyleStr(lineSpacing, name, tabStops);
    return name;
}

std::wstring CPageStyleSheetHeleprOld::GetCurLineStyleStr(float lineSpacing, const std::wstring& name,
                                                          const std::vector<float>& tabStops) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    // The spacing is written as an absolute line height, not as a multiple of the font's.
    std::wstring props = CreateLineSpacingStr(x.ConvertValueToWStrByWStream(lineSpacing), L"absolute");
    // The parent style puts 6 points after every paragraph: a line's height is all it may take, or
    // the lines drift down their page and out of their text boxes.
    props += CreateIndentStr(0.0f, L"f", L"sf:spaceBefore") + CreateIndentStr(0.0f, L"f", L"sf:spaceAfter");
    props += CreateTabStopsStr(tabStops);
    return nsWriters::Element(L"sf:paragraphstyle", {{L"sf:parent-ident", L"paragraph-style-32"}, {L"sfa:ID", name}},
                              CreatePropertyMapStr(props));
}

std::wstring CPageStyleSheetHeleprOld::GetTableCellStyle(const std::wstring& id, bool hasFill, float red,
                                                         float green, float blue, float alpha) const
{
    // The fill is the only property here; the base class's cell style also sets the text-wrap
    // property.
    const std::wstring fill = CellFillStr(hasFill, red, green, blue, alpha);
    return nsWriters::Element(L"sf:cell-style",
                              {{L"sf:parent-ident", L"tabular-default-body-cell-style-id"}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(fill));
}

std::wstring CPageStyleSheetHeleprOld::GetAnnonStyle(const std::wstring& styles) const
{
    return m_pXmlHelper->GetNodeWithContentWStr(L"sf:anon-styles", styles);
}

std::wstring CPageStyleSheetHeleprOld::GetStyleRefStr(const std::wstring& content) const
{
    // Text storages refer to the style sheet by this identifier, so it must change together with
    // their sf:stylesheet-ref.
    return nsWriters::Element(L"sl:stylesheet", {{L"sfa:ID", L"SFSStylesheet-2"}}, content);
}
