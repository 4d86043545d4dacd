#pragma once
// The runs of one word in the iWork writers that measure word gaps: the white space the gap in
// front of the word becomes (by one space of the measuring word's font), then the word's text.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Writers/IWork/WordGaps.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsIWork {

// The gap, measured by one space of measureWord, as spaces or a tab (spaces only for a symbol
// font), then the escaped text, in wordStyle's run. With a space style the white space gets a run
// of its own in front of the word's. A tab's stop is the word's left edge less tabOrigin.
std::wstring WordRuns(GetStringWidthFunc measure, const CWordGapRules& rules, const nsPDFData::CTextWord& word,
                      const nsPDFData::CTextWord& measureWord, const std::wstring& wordStyle,
                      const std::wstring& spaceStyle, float& gap, std::vector<float>& tabStops, float tabOrigin);

}  // namespace nsIWork
