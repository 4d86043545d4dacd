#pragma once
// Paragraphs: the sections of a text block (or of a table cell) become a:p elements that keep the
// page's line ends, indents, line spacing, space before and tab stops.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"
#include "PptxLib/PptxUnits.h"

namespace nsPDFData {
class CTextLine;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace PptxWriter {

class CBlockWriter {
public:
    // The paragraphs of the block, concatenated. In a text box (inCell false) leading blank
    // paragraphs are dropped and the first written paragraph gets no space before.
    // measure is the job's measuring callback (may be null: nothing is measured).
    static std::wstring writeBlock(const nsPDFData::CTextLine& textBlock, SlideRelationList& slideRelations,
                                   bool inCell, GetStringWidthFunc measure);
};

class CSectionWriter {
public:
    // One paragraph. A child that is a plain line (no section around it) is written as a paragraph
    // of that one line.
    static std::wstring writeSection(bool isFirstParagraph, const nsPDFData::CLayout& textArea,
                                     const nsPDFData::CTextLine& sectionLine, SlideRelationList& slideRelations,
                                     GetStringWidthFunc measure);
    // An empty paragraph of the given height in points, its end mark textSize points (the renderer's
    // default when 0).
    static std::wstring writeBlackSection(float blankHeight, float textSize = 0.0f);
    // Width of the leading piece of the line that a renderer cannot break (0 when it cannot be measured).
    static float getTextWordContinueWidth(const nsPDFData::CTextLine* nextLine, GetStringWidthFunc measureFunc);
    // The paragraphs of one table cell; a cell without content gives a fixed 6-point space paragraph.
    // Cell links go into the slide's list, so every link a run names exists on the slide.
    static std::wstring writeLogicUnitCell(const nsPDFData::CLogicUnitCell* logicCell,
                                           SlideRelationList& slideRelations, GetStringWidthFunc measure);
    // The paragraph of a cell without content.
    static const std::wstring& EmptyCellParagraph();
};

}  // namespace PptxWriter
