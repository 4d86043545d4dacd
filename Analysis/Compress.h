#pragma once
// Character-spacing compression. The writers set text in the installed fonts the matcher chose,
// whose widths differ from the PDF's; to make each line fill the width it had on the page, every
// word gets a character spacing, a trailing-space spacing, horizontal scales, a trailing-space
// count or a tab stop, computed here from the captured positions and the measured widths.
//
// All spacing values written are whole multiples of 0.05 pt (cut toward zero). A line or segment
// whose divisor would be 0 (nothing measured, no space width, no room between words) keeps its
// spacing and scale unchanged; trailing-space counts and tab stops are still set.

#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Font name and size pairs of lines that needed compression; one list per page, filled by the
// paragraph pass and read here.
using CompressedFontList = std::vector<std::pair<std::wstring, float>>;

// True when the list holds the word's font name with a size differing from the word's by less
// than 0.1 pt. False for null or a non-word.
bool getShouldCompress(const nsPDFData::CTextBase* word, const CompressedFontList& fonts);

// Adds the word's font name and size unless a pair with that name and exactly that size is present.
void addCompressedFontInfo(const nsPDFData::CTextBase* word, CompressedFontList& fonts);

// (gap after word - spaceSum) / spaceSum, where the gap is the next word's x less word's right
// edge; 0 when word is not in the line, is its last word, or spaceSum is not above 0. The integer
// and float arguments are not used.
double SpecialTightenSpace(int unused, const nsPDFData::CTextLine* line, float unusedF, double spaceSum,
                           const nsPDFData::CTextBase* word);

// Splits the first k characters (and their character rectangles) off word into a new word, which
// is inserted into line's words just before word and returned. The new word copies font, link,
// colours, sequence, highlight, spacings and scales; its trailing-space count and tab position are
// 0. Both words are measured again and take the union of their character rectangles as layout (a
// word without character rectangles is divided in proportion to the character counts).
// Returns null and changes nothing when k is not in 1..length-1, word is not in line, or line does
// not own its words (a shared line copy could not free the new word).
nsPDFData::CTextWord* splitTextWord(nsPDFData::CTextWord* word, nsPDFData::CTextLine* line, int k,
                                    GetStringWidthFunc callback);

// Fits one tab segment (the words up to and including the one followed by a tab, or the words after
// the last tab) at the given horizontal scale in percent. Returns true.
bool calcWordsCompressBetweenTab(const std::vector<nsPDFData::CTextWord*>& words, int scale, bool bLastSegment,
                                 GetStringWidthFunc callback);

// Fits one paragraph line.
//   rightEdge        the line's right edge (x + width)
//   bLastLine        the line is its paragraph's last
//   fonts            the page's compressed-font list
//   originX          x that tab stops are measured from (the block's x, or the cell section's x)
//   bNextBelowCJK    a next line exists in the paragraph and begins with a character below U+2E80
//   edgeCorrection   subtracted from the slack left at the line's end
//   bWordFlag        horizontal scaling may be used
// Always returns true; a null line or a table is left unchanged.
bool calcLineCompress(float rightEdge, nsPDFData::CTextLine* line, bool bLastLine, const CompressedFontList& fonts,
                      float originX, GetStringWidthFunc callback, bool bNextBelowCJK, float edgeCorrection,
                      bool bWordFlag);

// Fits the line of a text box rotated by `rotation` degrees. Also decides the trailing-space counts
// from the gaps (measured vertically for 90 and 270 degrees, where no tab is made) and raises the
// line's largest font size to its largest word size. A null line or a table is left unchanged.
void calcTextboxCompress(nsPDFData::CTextLine* line, int rotation, GetStringWidthFunc callback, bool bWordFlag);

}  // namespace nsAnalysis
