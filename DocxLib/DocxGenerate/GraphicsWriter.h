#pragma once
// Vector graphics of a page as VML drawings.

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CGraphicsLine;
}

namespace nsDocxWriter {

class CGraphWriter {
public:
    // One graphic as a bare w:pict element (empty when nothing is drawn). The page assembly puts it
    // into a run of the page's drawing paragraph. overlap: the graphic's bounds overlap page text.
    static std::wstring writeGraph(const nsPDFData::CGraphicsLine& graphic, CRelationshipList& relationships,
                                   bool overlap);
};

}  // namespace nsDocxWriter
