#pragma once
// The record of a word's look that the iWork writers keep for each character style they write, and
// the test whether another word looks the same (and so may share the style).

#include <string>

#include "Common/BaseData/CharacterInfo.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsIWork {

// The word's font size, traits, decorations and colours, with the font named fontName (the
// writers differ in which of the word's names they record).
nsPDFData::CharacterInfo CharacterInfoOf(const nsPDFData::CTextWord& word, const std::wstring& fontName);

// Whether the word, its font named by the matched name, looks as recorded. The highlight flag is
// not in the record: writers that key styles on it keep it beside the record.
bool SameLook(const nsPDFData::CharacterInfo& info, const nsPDFData::CTextWord& word);

}  // namespace nsIWork
