#pragma once
// The Numbers writer's style builder: the two fixed blocks every document carries, the small
// property builders, and the styles the writer makes per document (character, paragraph, number
// cell, text box, picture, shape, table, cell and border styles) with their registries and the
// pattern, stroke and line-spacing counters that number them.

#include <string>
#include <vector>

#include "Common/BaseData/CharacterInfo.h"
#include "NumbersLib/XmlHelper.h"
#include "Writers/IWork/StyleProperties.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsNumbersWriter {

using nsIWork::kRgbColorType;

class CNumbersStyleSheetHelepr : public nsIWork::CStyleProperties {
public:
    CNumbersStyleSheetHelepr();

    // The default style sheet block (sf:styles), written before the document's anonymous styles.
    std::wstring GetXmlDefaultSheetStyleDefaultStyleStr() const;
    // The same text.
    std::wstring GetDefaultStyleStr() const;
    // The table prototypes, document information and custom cell formats, written after the
    // sheets and before the root's end tag.
    std::wstring GetXmlDefaultSectionType() const;

    // The property builders (CreateNumberStr, CreateFontName, CreateStrokeStr, ...) are the shared
    // iWork ones, numbering the document's pattern, stroke and line-spacing objects.

    // Character and paragraph styles.
    std::wstring GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word, std::wstring& xmlOut);
    int AddCharacterInfoToVec(const nsPDFData::CTextWord* word);
    std::wstring GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id, bool plain,
                                      bool noBackground, bool noUnderline, bool noStrikethru) const;
    // With keepFormatting false the style is built from a reset copy of the word; the word stays.
    std::wstring GetTxtFormatToNumStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id,
                                           bool keepFormatting) const;
    std::wstring GetCurLineStyleNameStr(float lineSpacing, std::wstring& xmlOut, const std::vector<float>& tabStops,
                                        int& tabsNum);
    std::wstring GetCurLineStyleStr(float lineSpacing, const std::wstring& id, const std::vector<float>& tabStops,
                                    int& tabsNum);
    std::wstring GetEmptyLineStyleNameStr(float spacing, std::wstring& xmlOut);
    std::wstring GetEmptyLineStyleStr(float spacing, const std::wstring& id);

    // Drawable styles.
    std::wstring GetTextBoxStyleStr();
    std::wstring GetImageStyle();
    std::wstring GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG, float strokeB, float fillR,
                                  float fillG, float fillB, int dashStyle, std::wstring& styleId, int shapeNumber,
                                  bool filled, bool stroked);

    // Table styles.
    std::wstring GetXmlTableStyleStr() const;
    // (The border style, GetTableBorderStyle, is the shared one.)
    std::wstring GetTableCellStyle(const std::wstring& styleId, bool hasFill, float fillR, float fillG, float fillB,
                                   float fillA, bool isNumberCell, int tableNumber, int cellIndex,
                                   const std::wstring& numberParagraphStyleId) const;

    // Registries and counters (read by the tests).
    std::vector<nsPDFData::CharacterInfo> m_vecCharacterInfos;
    std::vector<float> m_vecLineSpacings;
    std::vector<float> m_vecEmptyLineSpacings;

private:
    // Character properties shared by character and number-cell styles.
    std::wstring CharacterProperties(const nsPDFData::CTextWord& word, bool plain, bool noBackground,
                                     bool noUnderline, bool noStrikethru, bool decorationsAlways) const;

    CXmlHelper m_xml;
};

// The font name a style names: the PostScript names of the two fonts the matcher calls by their
// family names, every other name as it is.
std::wstring NumbersFontName(const std::wstring& name);

// A copy of the word with the formatting cleared, as written when the user keeps no formatting:
// plain 10 pt black, no decoration, no highlight, no link; the font name stays.
void ResetWordFormatting(nsPDFData::CTextWord& word);

}  // namespace nsNumbersWriter
