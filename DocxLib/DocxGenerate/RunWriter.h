#pragma once
// Character runs of the Word body: the run of a word with its font, size, colour and decorations,
// wrapped in a hyperlink when the word carries one; the run of the spaces after a word; tab runs.

#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsDocxWriter {

class CWordWriter {
public:
    // The word's run; a web or mail link appends its relationship and wraps the run in a hyperlink,
    // a page link anchors to that page's bookmark. A link that cannot be written safely (a target
    // scheme outside http, https, ftp and mailto, or a page without a bookmark) leaves the plain run.
    static std::wstring writeWordCharacters(const nsPDFData::CTextWord& word, CRelationshipList& relationships);
    static void appendWordCharacters(std::wstring& out, const nsPDFData::CTextWord& word,
                                     CRelationshipList& relationships);
    // The run of the spaces after word; underline, strike-through and highlight carry over only when
    // the next word of the line (null after the last) has them too.
    static std::wstring writeSpaceCharacter(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next);
    static void appendSpaceCharacter(std::wstring& out, const nsPDFData::CTextWord& word,
                                     const nsPDFData::CTextWord* next);
    // count runs holding one tab each.
    static std::wstring writeTab(int count);
    static void appendTab(std::wstring& out, int count);
    // The w:u element of the word's underline.
    static std::wstring getUnderlineStr(const nsPDFData::CTextWord& word);
    // The w:highlight element of a highlight colour on 0..255.
    static std::wstring getHighlightStr(const nsPDFData::CColor& color);
};

}  // namespace nsDocxWriter
