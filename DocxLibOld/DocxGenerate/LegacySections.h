#pragma once
// Sections, spacer paragraphs and line layout of the legacy Word body (Word output with OCR). All
// operations are static and return a fragment for the caller to append.
//
// The legacy body has pages without margins and places every text line where the scan shows it:
// sections start pages and lay the blocks of a flow out as columns, spacer paragraphs of exact
// height fill vertical gaps, and each page carries its "PageMark<n>" bookmark (id n - 1).
//
// The class is implemented in three files: LegacySections.cpp (sections and spacers),
// LegacyLayout*.cpp (paragraph layout of lines, tables and rotated text-box lines) and
// LegacyLineWords.cpp (the runs of one line and its horizontal scale).

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CTextLine;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsDocxWriterOld {

using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CWordJobState;

class CSectionWriter {
public:
    // ---- sections and spacers (LegacySections.cpp) ----

    // The section that closes a flow: one column per block, the columns tiling the page width from
    // the page's left edge. Wrapped in a paragraph unless it ends the document (wrap false).
    static std::wstring writeSection(const nsPDFData::CSize& pageSize, const nsPDFData::CTextLine& flow,
                                     bool continuous, bool wrap);
    // count spacer paragraphs of exact height (points), indented by leftIndent (never below 0); each
    // may open the next column and carry the page bookmark. Nothing for a count of 0 or less.
    static std::wstring writeBlackSection(float height, int count, float leftIndent, bool columnBreak, bool bookmark,
                                          int pageNumber);
    // Closes a page without flowing text: its bookmark paragraph and a new-page section.
    static std::wstring writeGraphSect(const nsPDFData::CSize& pageSize, bool wrap, int pageNumber);
    // The gap between top and the flow's top as one spacer plus a one-column section, for flows of
    // more than one block whose gap exceeds 0.95 pt. written tells whether anything was written;
    // remainder is what the flow writer takes off the flow's top (the gap itself when nothing was).
    static std::wstring writeWhiteParagraph(float top, const nsPDFData::CTextLine& flow, bool continuous,
                                            bool bookmark, const nsPDFData::CSize& pageSize, int pageNumber,
                                            bool& written, float& remainder);

    // ---- line layout (LegacyLayout*.cpp) ----

    // One line of a block as a paragraph (a table as a Word table). The line's words may get
    // replacement font names while they are measured.
    static std::wstring writeParagraph(float left, float right, nsPDFData::CTextLine& line,
                                       CRelationshipList& relationships, const CWordJobState& job, bool pageMark,
                                       int pageNumber,
                                       nsPDFData::ELineMode mode, float value, float spaceBefore, bool noTableIndent,
                                       bool inColumns);
    // The content of a table cell laid out inside the cell's rectangle.
    static std::wstring writeLogicUnitCell(nsPDFData::CLogicUnitCell* cell, float left, float top, float right,
                                           float bottom, int pageNumber, CRelationshipList& relationships,
                                           const CWordJobState& job);
    // Measured height of a line (a table's own height); may rename fonts that cannot measure.
    static float getLineHeight(nsPDFData::CTextLine& line, GetStringWidthFunc measure);
    // Largest font size among the line's words.
    static float getLineMaxFontSize(const nsPDFData::CTextLine& line);
    // Chooses the line spacing of a line and returns the y where it ends.
    static float getLineEndPosWithModeValue(const nsPDFData::CTextLine& line, float nextTop, float lineHeight,
                                            nsPDFData::ELineMode& mode, float& value, bool inColumns);
    // The column-break paragraph that opens a later column.
    static std::wstring writeLineShift(float indent, float height);
    // The line of a rotated text box as one paragraph (rotation 90 or 270).
    static std::wstring writeTextboxPara(nsPDFData::CTextLine& line, float origin, CRelationshipList& relationships,
                                         const CWordJobState& job, int rotation);

    // ---- line words (LegacyLineWords.cpp) ----

    // The runs of one line: the page bookmark (pageMark), then the word runs, separated by space runs
    // or, for gaps of two spaces or more, by a tab run whose left stop (twips from left) is appended
    // to tabStops. Every run carries the line's horizontal scale. Nothing for a line without words.
    static std::wstring writeWords(float left, float right, bool pageMark, int pageNumber,
                                   nsPDFData::CTextLine& line, std::vector<long>& tabStops,
                                   CRelationshipList& relationships, const CWordJobState& job);
    // The horizontal scale (percent, 1..100) that fits the line's measured text into its width plus
    // most of the room up to right. False, percent unchanged, when the line cannot be measured.
    static bool calcLineCompress(float right, nsPDFData::CTextLine& line, GetStringWidthFunc measure, int& percent);
};

}  // namespace nsDocxWriterOld
