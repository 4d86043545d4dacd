#pragma once
// The styles one slide's content refers to: property elements, character and paragraph styles,
// graphic, image, cell and border styles, the slide's style sheet and its table defaults. One
// object per slide: its style lists and id counters start again on every slide.

#include <string>
#include <vector>

#include "Common/BaseData/CharacterInfo.h"
#include "KeynoteLib/XmlHelper.h"
#include "Writers/IWork/StyleProperties.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsKeynoteWriter {

class CKeynoteStyleSheetHelepr : public nsIWork::CStyleProperties {
public:
    // slideIndex names the per-slide stroke and pattern objects, so no two slides repeat an id.
    explicit CKeynoteStyleSheetHelepr(int slideIndex = 0);

    // The property builders (CreateNumberStr, CreateFontName, CreateStrokeStr, ...) are the shared
    // iWork ones, numbering the slide's pattern, stroke and line-spacing objects.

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
    // (The border style, GetTableBorderStyle, is the shared one.)

    // The slide's style sheet and the table defaults: fixed text around the slide index.
    std::wstring GetSlideStyleSheetAndStyleRef(const std::wstring& anonStyles, int styleSheetNum, int slideIndex);
    std::wstring GetSlideDefaultStyle(int slideIndex);
    std::wstring GetSlideDefaultAnonStyle(int slideIndex);
    std::wstring GetSlideAnonStyle(const std::wstring& content);
    std::wstring GetSlideDefaultAnonStyleForTable(int slideIndex);
    std::wstring GetXmlTableStyleStr(int slideIndex);
    std::wstring GetSlideDefaultAnonStyleRef(int slideIndex);

private:
    // A line paragraph style is shared only by lines of equal spacing, tab stops and parent.
    struct SLineStyleKey {
        float spacing;
        std::vector<float> tabs;
        bool inTextBox;
    };

    CXmlHelper m_xml;
    std::vector<nsPDFData::CharacterInfo> m_vecCharacterInfo;
    std::vector<bool> m_vecHighlighted;  // the highlight flag is part of a character style's key
    std::vector<SLineStyleKey> m_vecLineSpacing;
    std::vector<float> m_vecEmptyLineHeight;
};

}  // namespace nsKeynoteWriter
