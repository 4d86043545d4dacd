#pragma once
// Text runs: one word becomes a word run (its text and character properties) and, when spaces follow
// it, a space run holding those spaces.

#include <string>

#include "PptxLib/PptxUnits.h"

namespace nsPDFData {
class CTextWord;
}

namespace PptxWriter {

class CWordWriter {
public:
    // The word run; a tab character ends its text when tabFollows. cjkFont receives whether the word's
    // font is one of the CJK fonts. A web or mail link adds (or reuses) a relation-list entry.
    static std::wstring letsGetWordDocxString(const nsPDFData::CTextWord& textWord, SlideRelationList& slideRelations,
                                              bool tabFollows, bool& cjkFont);
    // The run of the word's trailing spaces, with the language pair the word run reported; underline
    // and strike-through only when the next word on the line is decorated alike.
    static std::wstring letsGetNullString(const nsPDFData::CTextWord& textWord, bool cjkFont, bool sameDecoration);

    // The a:rPr element of a word run and of a space run.
    static std::wstring letsGetWordAttrString(const nsPDFData::CTextWord& textWord, SlideRelationList& slideRelations,
                                              bool& cjkFont);
    static std::wstring letsGetWordAttrString(const nsPDFData::CTextWord& textWord, bool cjkFont, bool sameDecoration);

    // Whether the font name is one of the CJK fonts (exact comparison).
    static bool IsCjkFontName(const std::wstring& fontName);
};

}  // namespace PptxWriter
