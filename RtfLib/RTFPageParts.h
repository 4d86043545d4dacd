#pragma once
// What both RTF writers take from the page model in the same way: a word's run attributes, a cell's
// colour numbers, the picture frames of a page, and where floating objects go in the page text.

#include <string>

#include "RtfLib/RTFCreate.h"
#include "RtfLib/RTFTable.h"

namespace nsPDFData {
class CTextPage;
class CTextWord;
class CLogicUnitCell;
}  // namespace nsPDFData
class RTFConvert;
class RTFGraphics;
class RTFImage;

// The run of a word: font and colours registered in the document, text escaped, decorations and link.
RtfRun WordRun(const nsPDFData::CTextWord& word, int wordCount, RTFConvert& doc);
// Colour numbers of a cell's borders and fill, registered in the document (left, top, right, bottom, fill).
RTFTable::CellColors CellColors(const nsPDFData::CLogicUnitCell& cell, RTFConvert& doc);
// The frames of the page's pictures, in list order, numbered on after the page's graphics. Images
// without JPEG bytes get no frame.
std::string PictureFrames(const nsPDFData::CTextPage& page, RTFGraphics& graphics, RTFImage& image);
// True when the page's text tree holds a flow.
bool HasFlows(const nsPDFData::CTextPage& page);
// Puts the floating objects right after the section break word of the page's first section.
void InsertAfterBreak(std::string& pageStr, int pageNum, const std::string& floating);
