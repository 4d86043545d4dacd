#pragma once
// Turning recognised words into the page's text.

#include <vector>

#include "Common/BaseData/Geometry.h"
#include "PdfCapture/Ocr/OcrWords.h"

namespace nsPDFData {
class CTextLine;
class CTextPage;
}  // namespace nsPDFData

namespace nsOcr {

// The resolution a page image rendered at pixelsPerPoint pixels per point truly has, in dots per
// inch (288 for 4), at least 1; 288 when pixelsPerPoint is not positive and finite or is above 1000.
// The engine must be told this: at a lower one it takes the text for large and merges or loses lines.
int EngineResolution(float pixelsPerPoint);

// Positioned text, for every destination except plain text. Each text line becomes a line with
// text sequence -1 inside a block inside a flow, appended to the page's texts in the engine's reading
// order. Words get their pixel box divided by pixelsPerPoint, black text, sequence numbers counted
// from 0 across the page, the engine's font name ("Times New Roman" when the engine names none), and
// a size in page points: the engine's point size, which it measured at engineDpi, taken back to
// pixel rows and divided by pixelsPerPoint, truncated, at least 5 (at engineDpi 288 and 4 pixels per
// point the point size itself; at engineDpi 72 a quarter of it). engineDpi <= 0 means the image's
// true resolution. A first word more than four times as tall as the second word of its line leaves
// the line as a drop capital in a text box of its own. Blank words are dropped; a line left without
// words is not kept.
void BuildOcrTextPage(const std::vector<COcrWord>& words, float pixelsPerPoint, int engineDpi,
                      nsPDFData::CTextPage& page);

// Text only, for plain-text output: each block becomes a flow, each paragraph a block, each text
// line a line and each word a word with its text and nothing else. Blank words are dropped; a line,
// block or flow left empty is not kept.
void BuildOcrTextPageFormatted(const std::vector<COcrWord>& words, nsPDFData::CTextPage& page);

// The rectangle of a line of recognised words: the smallest x and the smallest y of its words, the
// width to the rightmost right edge, and the height of its tallest word (not the union's height, so
// words on a slant do not make the line taller). Zero for a line without words.
nsPDFData::CLayout MergeWRect(const nsPDFData::CTextLine& line);

}  // namespace nsOcr
