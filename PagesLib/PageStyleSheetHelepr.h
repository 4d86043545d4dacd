#pragma once
// The Pages writer's style-sheet builder, one per document: the small property builders of the
// iWork style vocabulary, the generated character, paragraph, text-box, table, shape and image
// styles, and the fixed blocks (section prototypes, default style sheet, table style) every
// document carries. Generated styles are never shared: each word, space run, paragraph and shape
// gets its own identifier, numbered per document.
//
// Values reach the fragments as passed, except the font name, which is escaped for an attribute.
// Floats that this class formats itself use CXmlHelper::ConvertValueToWStrByWStream.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/CharacterInfo.h"
#include "PagesLib/SectionInfo.h"
#include "PagesLib/XmlHelper.h"
#include "Writers/IWork/StyleProperties.h"

namespace nsPDFData {
class CTextWord;
}

class CPageStyleSheetHelepr : public nsIWork::CStyleProperties {
public:
    CPageStyleSheetHelepr();
    ~CPageStyleSheetHelepr();
    CPageStyleSheetHelepr(const CPageStyleSheetHelepr&) = delete;
    CPageStyleSheetHelepr& operator=(const CPageStyleSheetHelepr&) = delete;

    // The property builders (CreateNumberStr, CreateFontName, CreateStrokeStr, ...) are the shared
    // iWork ones: Pages numbers none of its pattern, stroke or line-spacing objects.

    // ---- Character styles ("character-new-style-" 33 + record index, parent "character-style-null").
    // Registers the word's formatting; returns the record's 0-based position.
    int AddCharacterInfoToVec(const nsPDFData::CTextWord* word);
    // The same, the record naming the font fontName.
    int AddCharacterInfoToVec(const nsPDFData::CTextWord* word, const std::wstring& fontName);
    // Registers the word, puts its style element into styleText and returns its identifier.
    // spacing and flag are accepted and ignored.
    std::wstring GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word, std::wstring& styleText,
                                             float& spacing, bool flag);
    // noDecoration: no strike-through, underline or text background; noBackground: no text
    // background; underlineOff / strikeOff: written as 0 whatever the font says; spacingKind 2 takes
    // the tracking from the trailing-space spacing, any other value from the text spacing.
    // unusedSpacing and unusedFlag are accepted and ignored.
    std::wstring GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id, bool noDecoration,
                                      bool noBackground, bool underlineOff, bool strikeOff, int spacingKind,
                                      float& unusedSpacing, bool unusedFlag) const;

    // ---- Paragraph styles.
    // Records a text paragraph style ("paragraph-new-style-" 33 + records so far) and returns its
    // identifier; the element is built at the end of the document. pageWidth is -1 when not given.
    std::wstring GetCurLineStyleNameStr(float lineSpacing, const std::vector<float>& tabStops, float spaceBefore,
                                        float spaceAfter, float leftIndent, float rightIndent, float firstLineIndent,
                                        int lineSpacingMode, float pageWidth);
    std::wstring GetCurLineStyleStr(float lineSpacing, const std::wstring& id, const std::vector<float>& tabStops,
                                    float spaceBefore, float spaceAfter, float leftIndent, float rightIndent,
                                    float firstLineIndent, int lineSpacingMode) const;
    // One style per distinct height ("paragraph-empty-new-style-" and its 1-based position); styleText
    // receives the element when this call made it, else the empty string.
    std::wstring GetEmptyLineStyleNameStr(float height, std::wstring& styleText);
    std::wstring GetEmptyLineStyleStr(float height, const std::wstring& id) const;

    // ---- Paragraph style records and column entries.
    // Every recorded paragraph style in order; with adjust set, a paragraph on a narrower page gets
    // the difference to the widest page added to its right indent.
    std::wstring GetAllSectionsStyleStr(float maxPageWidth, bool adjust) const;
    std::wstring GetSectionStyleStr(float maxPageWidth, const SectionInfo* record, bool adjust) const;
    // One empty sf:column; withSpacing clear leaves sf:spacing out.
    std::wstring GetColumnStr(int index, float spacing, float width, bool withSpacing) const;

    // ---- Text-box styles.
    // "textbox-style-1", shared by every text box.
    std::wstring GetTextBoxStyleStr() const;
    // The layout style of a text box with two or more columns.
    std::wstring GetTextBoxLayoutStyleStr(const std::wstring& id, const std::wstring& columns) const;

    // ---- Fixed blocks: ASCII, identical on every call.
    std::wstring GetXmlDefaultSectionPrototypesStr() const;
    std::wstring GetXmlDefaultSheetStyleDefaultStyleStr() const;
    std::wstring GetDefaultStyleStr() const;
    // "SFTTableStyle-1", written with the first table of a document.
    std::wstring GetXmlTableStyleStr() const;

    // ---- Table, shape and image styles (defined with the table, graphics and image writers).
    // Colours on 0..255; style 1 and 2 are the dash kinds.
    // (The border style, GetTableBorderStyle, is the shared one.)
    std::wstring GetTableCellStyle(const std::wstring& id, bool hasFill, float red, float green, float blue,
                                   float alpha) const;
    // id receives "shape-style-" and number.
    std::wstring GetGraphicsStyle(float strokeWidth, float strokeRed, float strokeGreen, float strokeBlue,
                                  float fillRed, float fillGreen, float fillBlue, int dashStyle, std::wstring& id,
                                  int number, bool filled, bool stroked) const;
    // "image-style-1", shared by every picture.
    std::wstring GetImageStyle() const;

    std::unique_ptr<nsPagesWriter::CXmlHelper> m_pXmlHelper;
    std::vector<std::unique_ptr<nsPDFData::CharacterInfo>> m_vecCharacterInfo;
    std::vector<float> m_vecEmptyLineHeight;
    std::vector<std::unique_ptr<SectionInfo>> m_vecSectionInfo;
};
