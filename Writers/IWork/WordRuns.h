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

// The measuring and word-gap operations of a writer family's text builder, by the family's rules.
class CWordGapText {
public:
    // The rules are the family's static data and outlive the builder.
    CWordGapText(GetStringWidthFunc measure, const CWordGapRules& rules) : m_measure(measure), m_rules(&rules) {}

    // The word's text, or one space, measured as MeasureWord does.
    bool GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height, bool spaceOnly) const;
    // The width of one space in the word's font; 0 when the measurement fails.
    float GetOneSpaceWidth(const nsPDFData::CTextWord* word) const;
    // The gap as one or two spaces or a tab (its position appended to tabStops).
    std::wstring GetSpaceStr(float tabPos, float& gap, float spaceWidth, std::vector<float>& tabStops) const;
    // The gap as spaces only.
    std::wstring GetSpaceNoUseTabStr(float& gap, float spaceWidth) const;
    // The word's runs, its gap measured by one space of measureWord; a tab's stop is the word's left
    // edge, less left when relative is set.
    std::wstring GetTextWordsStr(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* measureWord,
                                 const std::wstring& wordStyle, const std::wstring& spaceStyle, float& gap,
                                 std::vector<float>& tabStops, bool relative, float left) const;

private:
    GetStringWidthFunc m_measure;
    const CWordGapRules* m_rules;
};

}  // namespace nsIWork
