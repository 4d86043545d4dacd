#pragma once
// The styles one slide's content refers to: property elements, character and paragraph styles,
// graphic, image, cell and border styles, the slide's style sheet and its table defaults. One
// object per slide: its style lists and id counters start again on every slide.

#include <string>
#include <vector>

#include "Common/BaseData/CharacterInfo.h"
#include "KeynoteLib/XmlHelper.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsKeynoteWriter {

class CKeynoteStyleSheetHelepr {
public:
    // slideIndex names the per-slide stroke and pattern objects, so no two slides repeat an id.
    explicit CKeynoteStyleSheetHelepr(int slideIndex = 0);

    // Property elements.
    std::wstring CreateNumberStr(const std::wstring& number, const std::wstring& type);
    std::wstring CreateStringStr(const std::wstring& text);
    std::wstring CreateNullStr();
    std::wstring CreateColorStr(const std::wstring& colorType, const std::wstring& r, const std::wstring& g,
                                const std::wstring& b, const std::wstring& a);
    std::wstring CreatePropertyMapStr(const std::wstring& content);
    std::wstring CreateOpacityStr(const std::wstring& number, const std::wstring& type);
    std::wstring CreateFontSize(const std::wstring& number, const std::wstring& type);
    std::wstring CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& property, const std::wstring& number,
                                                          const std::wstring& type);
    // The name is escaped: font names come from the PDF.
    std::wstring CreateFontName(const std::wstring& name);
    std::wstring CreateFillColorStr(const std::wstring& colorType, const std::wstring& r, const std::wstring& g,
                                    const std::wstring& b, const std::wstring& a);
    std::wstring CreateFontColor(const std::wstring& colorType, const std::wstring& r, const std::wstring& g,
                                 const std::wstring& b, const std::wstring& a);
    // Components written unscaled; alpha "1" when it is 255 or 1, else "0".
    std::wstring CreateFontColor(const std::wstring& colorType, float r, float g, float b, float a);
    std::wstring CreateStrikeWidthStr(const std::wstring& content);
    std::wstring CreateUnderLineWidthStr(const std::wstring& content);
    std::wstring CreateStrikeColorStr(const std::wstring& content);
    std::wstring CreateUnderLineColorStr(const std::wstring& content);
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type);
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type, const std::wstring& content);
    std::wstring CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width, const std::wstring& cap,
                                 const std::wstring& join);
    std::wstring CreateExternalTextWrapStr(const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled,
                                           const std::wstring& direction, const std::wstring& attachmentWrapType,
                                           const std::wstring& floatingWrapType, const std::wstring& margin,
                                           const std::wstring& alphaThreshold);
    std::wstring CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode, int pageIndex);

    // Character and paragraph styles.
    std::wstring GetCurWordCharacterInfoName(const nsPDFData::CTextWord* word, std::wstring& styleXml, int slideIndex);
    int AddCharacterInfoToVec(const nsPDFData::CTextWord* word);
    std::wstring GetCharacterStyleStr(const nsPDFData::CTextWord* word, const std::wstring& id, bool bNoDecoration,
                                      bool bNoHighlight, bool bNoUnderline, bool bNoStrike);
    std::wstring GetCurLineStyleNameStr(float spacing, std::wstring& styleXml, std::vector<float> tabStops,
                                        int& tabSetCounter, bool inTextBox, int slideIndex);
    std::wstring GetCurLineStyleStr(float spacing, const std::wstring& id, const std::vector<float>& tabStops,
                                    int& tabSetCounter, bool inTextBox, int slideIndex);
    std::wstring GetEmptyLineStyleNameStr(float height, std::wstring& styleXml, int slideIndex);
    std::wstring GetEmptyLineStyleStr(float height, const std::wstring& id, int slideIndex);

    // Image, graphic, cell and border styles; colours on 0..255.
    std::wstring GetImageStyle(int slideIndex);
    std::wstring GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG, float strokeB, float fillR,
                                  float fillG, float fillB, int dashStyle, std::wstring& styleId, int styleNum,
                                  bool filled, bool stroked);
    std::wstring GetTableCellStyle(const std::wstring& id, bool filled, float r, float g, float b, float a,
                                   int tableNum, int cellIndex, const std::wstring& unused, int slideIndex);
    std::wstring GetTableBorderStyle(float r, float g, float b, float a, float width, int dashStyle,
                                     const std::wstring& id);

    // The slide's style sheet and the table defaults: fixed text around the slide index.
    std::wstring GetSlideStyleSheetAndStyleRef(const std::wstring& anonStyles, int styleSheetNum, int slideIndex);
    std::wstring GetSlideDefaultStyle(int slideIndex);
    std::wstring GetSlideDefaultAnonStyle(int slideIndex);
    std::wstring GetSlideAnonStyle(const std::wstring& content);
    std::wstring GetSlideDefaultAnonStyleForTable(int slideIndex);
    std::wstring GetXmlTableStyleStr(int slideIndex);
    std::wstring GetSlideDefaultAnonStyleRef(int slideIndex);

    int m_nLineSpacingNum = 0;
    int m_nPatternNum = 225;
    int m_nStrokeNum = 225;

private:
    // A line paragraph style is shared only by lines of equal spacing, tab stops and parent.
    struct SLineStyleKey {
        float spacing;
        std::vector<float> tabs;
        bool inTextBox;
    };

    std::wstring FormatColorPart(double value) const;
    std::wstring PatternObject(const std::wstring& phase, const std::wstring& type);  // component / 255 in single precision

    CXmlHelper m_xml;
    int m_nSlideIndex;
    std::vector<nsPDFData::CharacterInfo> m_vecCharacterInfo;
    std::vector<bool> m_vecHighlighted;  // the highlight flag is part of a character style's key
    std::vector<SLineStyleKey> m_vecLineSpacing;
    std::vector<float> m_vecEmptyLineHeight;
};

}  // namespace nsKeynoteWriter
