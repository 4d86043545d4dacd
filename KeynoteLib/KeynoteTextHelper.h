#pragma once
// Text markup of a slide: measuring, gaps as spaces or tabs, spans, paragraphs, links, text
// storages and the positioned shape that holds a text box (or a vector graphic's path).

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "KeynoteLib/KeynoteFontRules.h"
#include "KeynoteLib/XmlHelper.h"
#include "Writers/IWork/WordRuns.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsKeynoteWriter {

class CKeynoteTextHelper : public CXmlHelper, public nsIWork::CWordGapText {
public:
    explicit CKeynoteTextHelper(GetStringWidthFunc measure) : nsIWork::CWordGapText(measure, kKeynoteWordGaps) {}

    // Web and mail links only; any other address is written as plain content.
    std::wstring GetHyperLineElements(int kind, const std::wstring& address, const std::wstring& content) const;
    std::wstring GetTextStorageElement(const std::wstring& content, bool textBox, int storageNum,
                                       const std::wstring& styleSheetId) const;
    std::wstring GetTextBoxLayoutElements(const std::wstring& content, const std::wstring& layoutStyle,
                                          int textNum) const;
    std::wstring GetTextBoxElements(float x, float y, float width, float height, float pathWidth, float pathHeight,
                                    const std::wstring& content, bool graphic, const std::wstring& path,
                                    const std::wstring& graphicStyle, int shapeNum, float angle, int geometryNum,
                                    int slideIndex) const;
};

// Truncated toward zero and clamped to the int range (text box and table natural sizes).
int TruncatedInt(float value);

}  // namespace nsKeynoteWriter
