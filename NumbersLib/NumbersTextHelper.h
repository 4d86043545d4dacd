#pragma once
// Text markup of a Numbers sheet: measuring words, the gap before a word as blanks or a tab, spans,
// paragraphs, links, text storages, and the shape that holds a text box or a vector graphic.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "NumbersLib/XmlHelper.h"
#include "Writers/IWork/WordRuns.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsNumbersWriter {

class CNumbersTextHelper : public CXmlHelper, public nsIWork::CWordGapText {
public:
    explicit CNumbersTextHelper(GetStringWidthFunc measure);

    std::wstring GetHyperLineElements(int kind, const std::wstring& address, const std::wstring& content) const;
    std::wstring GetTextStorageElement(const std::wstring& content, bool textBox, int number) const;
    std::wstring GetTextBoxLayoutElements(const std::wstring& content, const std::wstring& layoutStyle,
                                          int number) const;
    std::wstring GetTextBoxElements(float x, float y, float width, float height, float pathWidth, float pathHeight,
                                    const std::wstring& content, bool graphic, const std::wstring& path,
                                    const std::wstring& graphicStyle, int shapeNumber, float angle,
                                    int geometryNumber) const;
};

// Truncated toward zero, clamped to the int range; 0 for a value that is not a number.
int NumbersTruncated(float value);

}  // namespace nsNumbersWriter
