#pragma once
// Text boxes and table frames: a block of a text flow, or a floating box (rotated text, a boxed
// table), becomes one positioned slide shape.

#include <cstdint>
#include <string>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"
#include "PptxLib/PptxUnits.h"

namespace nsPDFData {
class CTextLine;
class CTextBox;
class CLogicTable;
}  // namespace nsPDFData

namespace PptxWriter {

class CTextboxWriter {
public:
    // The shape of a block (boxFlag 0) or of a floating box's content (boxFlag 1). A table frame
    // takes the shape id like every other shape and carries it in its name ("object <id>").
    // measure is the job's measuring callback.
    static std::wstring writeTextbox(nsPDFData::CLayout rect, const nsPDFData::CTextLine& content, int64_t shapeId,
                                     SlideRelationList& slideRelations, int boxFlag, int rotation,
                                     GetStringWidthFunc measure);
    // A floating box: its rotation snapped to the right angles, its content's rectangle.
    static std::wstring writeRotatedTextbox(const nsPDFData::CTextBox& box, int64_t shapeId,
                                            SlideRelationList& slideRelations, GetStringWidthFunc measure);

    // 89..91 -> 90, 179..181 -> 180, 269..271 -> 270, 359..361 and -1..1 -> 0, anything else unchanged.
    static int SnapRotation(int rotation);
    // The a:tbl of a table, cell paragraphs included (links into the slide's list); "" for a table
    // without at least one row and one column.
    static std::wstring TableMarkup(const nsPDFData::CLogicTable& table, SlideRelationList& slideRelations,
                                    GetStringWidthFunc measure);
};

}  // namespace PptxWriter
