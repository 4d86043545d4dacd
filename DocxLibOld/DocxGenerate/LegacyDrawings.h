#pragma once
// Vector graphics and text boxes of the legacy Word body. Each operation returns a bare w:pict
// element (or nothing); the page assembly puts it into a run of the page's drawing paragraph.

#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CGraphicsLine;
class CLineObject;
class CTextBase;
class CTextBox;
}  // namespace nsPDFData

namespace nsDocxWriterOld {

using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CWordJobState;

class CGraphWriter {
public:
    // One graphic as a VML shape; overlap places it behind the text (z-index -10), else at 0.
    static std::wstring writeGraph(const nsPDFData::CGraphicsLine& graphic, CRelationshipList& relationships,
                                   bool overlap);
    // The path text of one segment.
    static std::wstring writeLine(const nsPDFData::CLineObject& segment, bool isFirst);
};

class CTextboxWriter {
public:
    // A page-anchored text box at rect holding element (a block, a bare line or a table), laid out by
    // the legacy block writer; flag is handed on to it.
    static std::wstring writeTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                     const nsPDFData::CLayout& rect, int pageNumber, nsPDFData::CTextBase& element,
                                     bool flag);
    // A floating text box of the page, rotated when its rotation is about 90 or 270 degrees. A
    // horizontal box taller than its content's line may be reduced to its last line (in place).
    static std::wstring writeRotatedTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                            nsPDFData::CTextBox& box, int pageNumber);
};

}  // namespace nsDocxWriterOld
