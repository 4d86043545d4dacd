#pragma once
// Cached measuring of words through the text-measuring callback. The callback is a platform text
// layout call and caches nothing, while the passes ask for the same words many times, so each word
// keeps its measured size and its one-space size after the first successful measurement.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// The callback a pass should measure with: the one the page read gave the page (the read settings'
// measuring function), or null for no page.
GetStringWidthFunc GetMeasureCallback(const nsPDFData::CTextPage* page);

// Width and height of the word's text in points. A cached width above 0 is returned without calling
// the callback; otherwise the callback measures the text with the word's font name, size, bold and
// italic, and the result is cached. A failed (or non-finite) measurement yields and caches 0, 0, so
// the word is measured again at the next request. A null word, a non-word or a null callback
// yields 0, 0.
void CalculateWordSize(nsPDFData::CTextBase* word, float& width, float& height, GetStringWidthFunc callback);

// The same for one space (" ") in the word's font, cached in the word's space size.
void CalculateWordSpaceSize(nsPDFData::CTextBase* word, float& width, float& height, GetStringWidthFunc callback);

// The width alone of CalculateWordSize, for callers that need no height.
float MeasuredWidth(nsPDFData::CTextBase* word, GetStringWidthFunc callback);

// The width alone of CalculateWordSpaceSize.
float MeasuredSpaceWidth(nsPDFData::CTextBase* word, GetStringWidthFunc callback);

// A table's layout height; otherwise the largest measured height among the line's words, or -1 for
// a line without words (and for null). Callers dividing by it must test for a value above 0.
float getLineHeight(nsPDFData::CTextLine* line, GetStringWidthFunc callback);

}  // namespace nsAnalysis
