#pragma once
// Character runs of the legacy Word body: the run of a word (its font name, size, colour and
// decorations, wrapped in a hyperlink when it carries one), the run of the measured spaces between
// two words, and tab runs. The horizontal scale of a run comes from its line.

#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CFont;
class CTextWord;
}  // namespace nsPDFData

namespace nsDocxWriterOld {

using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CWordJobState;

class CWordWriter {
public:
    // The word's run with the horizontal scale (percent; 100 writes none). A web or mail link appends
    // its relationship and wraps the run in a hyperlink; a page link anchors to that page's bookmark.
    // A link that cannot be written safely leaves the plain run.
    static std::wstring writeWord(const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                                  const CWordJobState& job, int scale);
    static void appendWord(std::wstring& out, const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                           const CWordJobState& job, int scale);
    // A run of count spaces (an empty text for count <= 0) in the given font. Strike-through,
    // underline and highlight of word carry into it only when next has them too.
    static std::wstring writeSpaceStr(const nsPDFData::CFont& font, int count, const nsPDFData::CTextWord* word,
                                      const nsPDFData::CTextWord* next, int scale);
    static void appendSpaceStr(std::wstring& out, const nsPDFData::CFont& font, int count,
                               const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* next, int scale);
    // count runs holding one tab each.
    static std::wstring writeTab(int count);
    // The w:u element of the word's underline.
    static std::wstring getUnderlineStr(const nsPDFData::CTextWord& word);
    // The w:highlight element of a highlight colour on 0..255.
    static std::wstring getHighlightStr(const nsPDFData::CColor& color);
};

}  // namespace nsDocxWriterOld
