#pragma once
// Measuring helpers of the legacy line layout. The runs of a line themselves are
// CSectionWriter::writeWords and CSectionWriter::calcLineCompress (LegacySections.h).

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsDocxWriterOld {

// Measures text in the word's font through the job's measuring callback. When the font cannot
// measure it, the word's font name becomes "Times New Roman" and, failing that, "Arial Unicode MS",
// and the text is measured again. False (width 0) when all three fail or there is no callback.
bool MeasureWithFallbacks(GetStringWidthFunc measure, nsPDFData::CTextWord& word, const std::wstring& text,
                          float& width);

// Number of spaces a gap stands for, given the width of one space: the whole number of space widths
// in it, or 1 for a gap above half a space. 0 or negative for touching or overlapping words.
int SpaceCount(float gap, float spaceWidth);

}  // namespace nsDocxWriterOld
