#pragma once
// Font-size normalisation for tables and OCR pages. Recognised text comes with a slightly different
// size on nearly every word, and a table whose cells use several sizes looks ragged in the output,
// so a table takes its most frequent size and the lines of an OCR block are grouped into runs of
// similar size that share one size. Every size written here is a whole number.

#include <list>
#include <map>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// A word's font size truncated toward zero to an int; NaN counts as 0 and values beyond the int
// range are clamped first, so a damaged font never makes the conversion undefined.
int TruncatedFontSize(float size);

// The size with the largest count; of equal counts the smaller size; 0 for an empty map.
int findFontSizeInMap(const std::map<int, int>& histogram);

// The line's dominant font size: findFontSizeInMap over its words' truncated sizes. 0 for a line
// without words, and so for a table (its text lives in its cells), and for null.
int FindLineMaxFontSize(const nsPDFData::CTextLine* line);

// Sets the font size of every word of the line to size.
void SetLineFont(nsPDFData::CTextLine* line, int size);

// Sets the font size of every word of the lines in [first, last) of the block's children to size.
// The range must lie in block->m_lstChildren; children without words (tables) are left alone.
void SetBlockLinesFont(nsPDFData::CTextLine* block, std::list<nsPDFData::CTextBase*>::iterator first,
                       std::list<nsPDFData::CTextBase*>::iterator last, int size);

// Gives every word in the table's cells the table's most frequent truncated size. Cells without
// content are skipped; a table without words is left unchanged.
void SetFontSizeForTable(nsPDFData::CLogicTable* table);

// Groups the block's children, in their current order (callers sort them by y first), into runs
// whose dominant sizes span at most 2 points, and gives every word of a run the largest dominant
// size of the run. A child's dominant size is FindLineMaxFontSize, so a table counts as 0.
void SetBlockFontSizeRuns(nsPDFData::CTextLine* block);

}  // namespace nsAnalysis
