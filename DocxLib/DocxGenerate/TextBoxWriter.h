#pragma once
// Page content placed at a fixed position in a VML text box: floating text boxes of the page (turned
// upright or standing vertically), and under positioned output every block of the page's flows.
//
// A box is anchored to the page, has no border, fill or inner margin, does not push text aside and
// lies in front of the graphics. Every box carries its own copy of the text-box shape type. Its
// content always ends with a paragraph, as a reader requires of a text box; a box whose content
// writes nothing still holds one empty paragraph.

#include <cstdint>
#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CTextBase;
class CTextBox;
}  // namespace nsPDFData

namespace nsDocxWriter {

// How the text of a box runs.
enum class ETextboxFlow { Horizontal, BottomToTop, TopToBottom };

// The whole w:pict of one box at left, top (points on the page) of width by height, around content
// already written; content that does not end with a paragraph gets one that takes no room. Both
// Word writers build their boxes with it.
std::wstring TextboxPictXml(float left, float top, float width, float height, ETextboxFlow flow,
                            std::wstring content);

// Whole degrees within 1 of the target; computed wide so no rotation value can overflow.
bool NearRotation(int32_t rotation, int target);

class CTextboxWriter {
public:
    // A floating text box of the page as a bare w:pict element. Rotation 90 (within 1 degree) gives a
    // vertical box read bottom to top at the box's rectangle moved up by 2 pt and 2 pt taller; 270
    // (within 1 degree) a vertical box read top to bottom, 2 pt taller; any other rotation a
    // horizontal box sized from the content's own rectangle (writeTextbox). Empty when the content is
    // missing or not a line, block or table. The page assembly puts the element into a run of the
    // page's drawing paragraph.
    static std::wstring writeRotatedTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                            const nsPDFData::CTextBox& box, int pageNumber);
    // One element (a block, a bare line under positioned output, or a table) in a horizontal text box
    // at rect, as a bare w:pict element. The box is 1.1 times the rectangle in both directions, growing
    // right and down; a block holding nothing but one table keeps the table's width and gets 1 %
    // more height. Hyperlinks of the content append to the relationship list; flag is not used.
    static std::wstring writeTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                     const nsPDFData::CLayout& rect, int pageNumber,
                                     const nsPDFData::CTextBase& element, bool flag);
};

}  // namespace nsDocxWriter
