#pragma once
// Flow and block layout of the legacy Word body: the blocks of a flow become the columns of a
// continuous section, every line of a block a paragraph at its measured position. The paragraph
// and line operations the blocks use are members of CSectionWriter (LegacySections.h).
//
// Line rectangles and word font names of the page are adjusted in place while they are written.

#include <list>
#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"

namespace nsPDFData {
class CTextBase;
class CTextLine;
}  // namespace nsPDFData

namespace nsDocxWriterOld {

class CFlowWriter {
public:
    // A flow's blocks as columns starting at top, then its section. reached is raised to the
    // lowest y any column reached (never lowered). pageMark: the page bookmark goes into the first
    // line. Nothing (no section either) for a flow without blocks.
    static std::wstring writeFlow(nsPDFData::CTextLine& flow, float top, float bottom, float& reached,
                                  bool continuous, bool wrap, bool pageMark, int pageNumber,
                                  const nsPDFData::CSize& pageSize, CRelationshipList& relationships,
                                  const CWordJobState& job);
    // The white space above a flow: CSectionWriter::writeWhiteParagraph with the same arguments.
    static std::wstring writeWhiteFlow(float previousBottom, const nsPDFData::CTextLine& flow, bool continuous,
                                       bool pageMark, const nsPDFData::CSize& pageSize, int pageNumber, bool& written,
                                       float& remainder);
};

class CBlockWriter {
public:
    // The lines of a block (a block without children is its own single line), each placed below the
    // cursor that starts at top. Paragraphs and table wrappers inside the block give their own lines;
    // lines without any word write nothing and take no room. A line whose words cannot be measured
    // is as high as its rectangle. reached receives the end of the last line written. firstBlock
    // false opens a later column with a column-break paragraph indented by breakIndent, also when
    // the block has no line to write. Tables are indented from left, the edge of their column or
    // cell, unless noTableIndent.
    static std::wstring writeBlock(nsPDFData::CTextLine& block, float left, float top, float right, float bottom,
                                   float& reached, float breakIndent, bool firstBlock,
                                   CRelationshipList& relationships, const CWordJobState& job, bool pageMark,
                                   int pageNumber, bool unused, bool noTableIndent, bool inColumns);
    // The line of a rotated text box (rotation 90 or 270): CSectionWriter::writeTextboxPara. Nothing
    // for a line without words.
    static std::wstring writeTextbox(nsPDFData::CTextLine& line, float origin, float unused,
                                     CRelationshipList& relationships, const CWordJobState& job,
                                     int unusedPageNumber, int rotation);
};

// The left indent of the column-break paragraph that opens a later column of a flow of count blocks:
// block points at that column's block in the flow's children, index is its 0-based position (1 or
// more).
float getBlockLineWhiteSpace(std::list<nsPDFData::CTextBase*>::const_iterator block, int index, int count,
                             const nsPDFData::CSize& pageSize);

}  // namespace nsDocxWriterOld
