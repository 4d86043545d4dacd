#pragma once
// Fonts of recognised words for the destinations that lay text out by measure.

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
class CTextWord;
}  // namespace nsPDFData

namespace nsOcr {

// The font size at which the word's text, measured in the word's font with the callback, fits the
// word's box: smaller than the box width, or exactly its width. Starts at the word's size and steps
// one point down (not below 6) or up (not above 72); when no size within those bounds fits, or the
// bound is reached, the word's own size. -1 when the text cannot be measured at the word's size
// (also without a callback).
float getFontSize(const nsPDFData::CTextWord& word, GetStringWidthFunc measure);

// For Word, PowerPoint, EPUB, RTF and DOC output: every word of the page's flows (flow, block, line,
// word) gets the font "Times New Roman" and, where getFontSize gives a positive size with the page's
// measuring callback, that size. Words in text boxes are left as they are. Other types: nothing.
void ApplyOcrWordFonts(nsPDFData::CTextPage& page, nsPDFData::EFileType type);

}  // namespace nsOcr
