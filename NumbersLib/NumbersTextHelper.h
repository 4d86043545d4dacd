#pragma once
// Text markup of a Numbers sheet: measuring words, the gap before a word as blanks or a tab, spans,
// paragraphs, links, text storages, and the shape that holds a text box or a vector graphic.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "NumbersLib/XmlHelper.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsNumbersWriter {

class CNumbersTextHelper : public CXmlHelper {
public:
    explicit CNumbersTextHelper(GetStringWidthFunc measure) : m_pWidthFunc(measure) {}

    // The word's text (or one blank with spaceOnly) in the word's font under its written name, or
    // under its own name when the measurer does not know the written one; a few fonts are measured
    // without bold and italic.
    bool GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height, bool spaceOnly) const;
    float GetOneSpaceWidth(const nsPDFData::CTextWord* word) const;
    std::wstring GetSpaceStr(float tabPos, float& gap, float spaceWidth, std::vector<float>& tabStops) const;
    std::wstring GetSpaceNoUseTabStr(float& gap, float spaceWidth) const;
    // The spans of one word with the white space before it: with a space style, a span of that
    // style (holding a tab, or empty) and the word's span (blanks, then the text).
    std::wstring GetTextWordsStr(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                                 const std::wstring& characterStyle, const std::wstring& spaceStyle, float& gap,
                                 std::vector<float>& tabStops, bool relative, float offset) const;
    std::wstring GetHyperLineElements(int kind, const std::wstring& address, const std::wstring& content) const;
    std::wstring GetTextStorageElement(const std::wstring& content, bool textBox, int number) const;
    std::wstring GetTextBoxLayoutElements(const std::wstring& content, const std::wstring& layoutStyle,
                                          int number) const;
    std::wstring GetTextBoxElements(float x, float y, float width, float height, float pathWidth, float pathHeight,
                                    const std::wstring& content, bool graphic, const std::wstring& path,
                                    const std::wstring& graphicStyle, int shapeNumber, float angle,
                                    int geometryNumber) const;

private:
    GetStringWidthFunc m_pWidthFunc;
};

// Truncated toward zero, clamped to the int range; 0 for a value that is not a number.
int NumbersTruncated(float value);

}  // namespace nsNumbersWriter
