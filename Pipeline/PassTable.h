#pragma once
// The analysis passes a page read calls, as one table of function pointers.
//
// Every entry starts as a no-op, and the default table fills in the passes the analysis library
// has, so a page read works end to end whatever is still missing. Filling a pass in is one line in
// PassTable.cpp. Tests hand a reader a table of their own to see which passes run, in what order
// and with what arguments.

#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsPipeline {

using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CTextPage;

struct SPassTable {
    // Decoration candidates: rule-like lines and filled rectangles (last flag: no rectangles).
    void (*GetTextAttrGraphics)(CTextPage* page, std::vector<CGraphicsLine*>& lines, std::vector<CGraphicsLine*>& rects,
                                bool noRectangles);
    // Applies the decoration candidates to the words (last flag: no rectangles).
    void (*TextLineFilter)(CTextPage* page, const std::vector<CGraphicsLine*>& lines,
                           std::vector<CGraphicsLine*>& rects, bool noRectangles);
    // Automatic table detection with the fill rectangles and the two table-method flags.
    void (*TableFilter)(CTextPage* page, std::vector<CGraphicsLine*>& rects, bool byData, bool minimunDivide);
    // Tables inside the user's table areas (left unchanged), the page turned by rotation degrees.
    void (*TableFilterCustomized)(CTextPage* page, std::vector<CGraphicsLine*>& rects,
                                  const std::vector<CGrid*>& tableAreas, int rotation);
    // Removes from the page's graphics what decorations and tables consumed.
    void (*ClearGraphicsLinesForTable)(std::vector<CGraphicsLine*>& graphics);
    // Graphics clustering into pictures.
    void (*GraphicsFilter)(CTextPage* page);
    // EPUB with images: tidy, then order the page's images.
    void (*ImageWordFilter)(CTextPage* page);
    void (*SortImageByYPos)(CTextPage* page);
    // Destination layout passes.
    void (*WordFilter)(CTextPage* page);
    void (*PptFilter)(CTextPage* page, bool presentation);
    void (*ParagraphFilter)(CTextPage* page, bool first, bool word, bool presentation, bool pages);
    void (*EPubTextFilter)(CTextPage* page);
    void (*linesToSectionForEPub)(CTextPage* page);
    // Layout passes of recognised (OCR) pages.
    void (*WordFilterOCR)(CTextPage* page);
    void (*PptFilterOCR)(CTextPage* page, bool presentation);
};

// A table whose every entry does nothing.
SPassTable NoOpPassTable();

// The table page reads use: NoOpPassTable with every pass the analysis library has filled in.
const SPassTable& DefaultPassTable();

}  // namespace nsPipeline
