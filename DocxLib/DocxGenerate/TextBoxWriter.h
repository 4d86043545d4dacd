#pragma once
// Page content placed at a fixed position in a VML text box.

#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CTextBase;
class CTextBox;
}  // namespace nsPDFData

namespace nsDocxWriter {

class CTextboxWriter {
public:
    // A floating text box of the page (possibly rotated) as a bare w:pict element; its text box
    // content must end with a paragraph. The page assembly puts the element into a run of the
    // page's drawing paragraph.
    static std::wstring writeRotatedTextbox(CRelationshipList& relationships, const nsPDFData::CTextBox& box,
                                            int pageNumber);
    // One element (a block, or a bare line under positioned output) in a text box at rect, as a bare
    // w:pict element.
    static std::wstring writeTextbox(CRelationshipList& relationships, const nsPDFData::CLayout& rect, int pageNumber,
                                     const nsPDFData::CTextBase& element, bool flag);
};

}  // namespace nsDocxWriter
