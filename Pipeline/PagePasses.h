#pragma once
// Which analysis passes a page read runs, and in what order, for each destination. Pure page-model
// code over a pass table: the capture itself lives in PageCapture and the reader's Read. The passes
// are chosen by the read's own settings (type, word option, table flags, the user's table areas and
// the OCR rotation), taken by reference.

#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Pipeline/PassTable.h"
#include "Pipeline/ReadSettings.h"

namespace nsPipeline {

// Whether the captured images become page images (not for EPUB without images).
bool ConvertsImages(const SReadSettings& s);
// Whether image regions are cut from the page render (every type but 3, 4 and 5).
bool DividesImages(nsPDFData::EFileType type);
// Whether reading this page makes a cover image (page 1 of types 1, 2, 3, 6 and 10).
bool MakesCover(nsPDFData::EFileType type, int pageNum);

// Decoration, table and graphics passes of a captured page, after its text was converted. lines
// and rects are the decoration candidates GetTextAttrGraphics picked.
void RunAnalysisPasses(const SPassTable& passes, nsPDFData::CTextPage& page, const SReadSettings& s,
                       std::vector<nsPDFData::CGraphicsLine*>& lines, std::vector<nsPDFData::CGraphicsLine*>& rects);

// The destination's layout pass of a captured page (after link binding). Word, RTF and DOC pages
// with positioned output (word option 3) get no layout pass; their detected tables still move from
// the page's grids into the text list, each in a flow and block of its own.
void RunLayoutPass(const SPassTable& passes, nsPDFData::CTextPage& page, const SReadSettings& s);

// The passes of a recognised (OCR) page: tables in the user's areas, then the OCR layout pass.
void RunOCRPasses(const SPassTable& passes, nsPDFData::CTextPage& page, const SReadSettings& s);

}  // namespace nsPipeline
