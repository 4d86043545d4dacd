#pragma once
// Vector graphics of a page as VML drawings.
//
// A graphic becomes one v:group placed on the page in points; inside the group one unit is one twip
// and the origin is the graphic's top-left corner in page twips, so the path's points are absolute
// page positions in twips. Every segment is sampled at 120 points of its cubic curve (straight
// segments carry control points equal to their start, so their points lie on the segment). The
// first segment gives the stroke of the whole graphic; graphics always lie behind the text.

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CGraphicsLine;
class CLineObject;
}  // namespace nsPDFData

namespace nsDocxWriter {

class CGraphWriter {
public:
    // One graphic as a bare w:pict element (empty when the graphic has no segment). The page assembly
    // puts it into a run of the page's drawing paragraph. Graphics add no relationship; overlap (the
    // graphic's bounds overlap page text) does not change the output.
    static std::wstring writeGraph(const nsPDFData::CGraphicsLine& graphic, CRelationshipList& relationships,
                                   bool overlap);
    // The path text of one segment: for the first segment the move-to point and "l" first, then its
    // 120 sampled points, each but the very first of the path preceded by ",".
    static std::wstring writeLine(const nsPDFData::CLineObject& segment, bool isFirst);
    static void appendLine(std::wstring& out, const nsPDFData::CLineObject& segment, bool isFirst);
};

}  // namespace nsDocxWriter
