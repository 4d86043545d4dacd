#pragma once
// The Numbers writer's style builder: the two fixed blocks every document carries, the small
// property builders, and the styles the writer makes per document (character, paragraph, number
// cell, text box, picture, shape, table, cell and border styles) with their registries and the
// pattern, stroke and line-spacing counters that number them.

#include <string>
#include <vector>

#include "Common/BaseData/CharacterInfo.h"
#include "NumbersLib/XmlHelper.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsNumbersWriter {

// The colour type of every RGB colour the writer writes.
extern const wchar_t kRgbColorType[];

class CNumbersStyleSheetHelepr {
public:
    // The default style sheet block (sf:styles), written before the document's anonymous styles.
    std::wstring GetXmlDefaultSheetStyleDefaultStyleStr() const;
    // The same text.
    std::wstring GetDefaultStyleStr() const;
    // The table prototypes, document information and custom cell formats, written after the
    // sheets and before the root's end tag.
    std::wstring GetXmlDefaultSectionType() const;

    // Value and property builders. Values are inserted as given.
    std::wstring CreateNumberStr(const std::wstring& number, const std::wstring& type) const;
    std::wstring CreateStringStr(const std::wstring& text) const;
    std::wstring CreateNullStr() const;
    std::wstring CreateColorStr(const std::wstring& type, const std::wstring& r, const std::wstring& g,
                                const std::wstring& b, const std::wstring& a) const;
    std::wstring CreateFillColorStr(const std::wstring& type, const std::wstring& r, const std::wstring& g,
                                    const std::wstring& b, const std::wstring& a) const;
    std::wstring CreateFontColor(const std::wstring& type, const std::wstring& r, const std::wstring& g,
                                 const std::wstring& b, const std::wstring& a) const;
    // Components as they stand (0..1); alpha "1" only for exactly 255 or 1, else "0".
    std::wstring CreateFontColor(const std::wstring& type, float r, float g, float b, float a) const;
    std::wstring CreateOpacityStr(const std::wstring& number, const std::wstring& type) const;
    std::wstring CreateFontSize(const std::wstring& number, const std::wstring& type) const;
    // The name escaped for an attribute.
    std::wstring CreateFontName(const std::wstring& name) const;
    std::wstring CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& element, const std::wstring& number,
                                                         const std::wstring& type) const;
    std::wstring CreatePropertyMapStr(const std::wstring& content) const;
    std::wstring CreateStrikeWidthStr(const std::wstring& content) const;
    std::wstring CreateUnderLineWidthStr(const std::wstring& content) const;
    std::wstring CreateStrikeColorStr(const std::wstring& content) const;
    std::wstring CreateUnderLineColorStr(const std::wstring& content) const;
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type);
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type, const std::wstring& content);
    std::wstring CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width, const std::wstring& cap,
                                 const std::wstring& join);
    std::wstring CreateExternalTextWrapStr(const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled,
                                           const std::wstring& direction, const std::wstring& attachmentWrapType,
                                           const std::wstring& floatingWrapType, const std::wstring& margin,
                                           const std::wstring& alphaThreshold) const;
    std::wstring CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode);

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
    std::wstring GetTableBorderStyle(float r, float g, float b, float a, float width, int dashStyle,
                                     const std::wstring& styleId);
    std::wstring GetTableCellStyle(const std::wstring& styleId, bool hasFill, float fillR, float fillG, float fillB,
                                   float fillA, bool isNumberCell, int tableNumber, int cellIndex,
                                   const std::wstring& numberParagraphStyleId) const;

    // Registries and counters (read by the tests).
    std::vector<nsPDFData::CharacterInfo> m_vecCharacterInfos;
    std::vector<float> m_vecLineSpacings;
    std::vector<float> m_vecEmptyLineSpacings;
    int m_lineSpacingNum = 0;
    int m_patternNum = 225;
    int m_strokeNum = 225;

private:
    // The dash pattern of a visible stroke by its dash style (dashed, dotted, else solid).
    std::wstring DashPattern(int dashStyle);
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
