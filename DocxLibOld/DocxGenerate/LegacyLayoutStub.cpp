// Placeholder layout until the legacy flow, block and paragraph layout lands: lines write nothing,
// flows only their section.
#include "Common/BaseData/TextTree.h"
#include "DocxLibOld/DocxGenerate/LegacyLayout.h"

namespace nsDocxWriterOld {

// Leaves reached untouched, because no column is laid out here. A caller that starts it at 0 and
// feeds it back as the next previousBottom therefore passes 0 for every flow.
std::wstring CFlowWriter::writeFlow(nsPDFData::CTextLine& flow, float, float, float&, bool continuous, bool wrap,
                                    bool, int, const nsPDFData::CSize& pageSize, CRelationshipList&)
{
    // CPageWriter::getPageString already drops flows without blocks; this check holds the same
    // rule for any other caller.
    if (flow.m_lstChildren.empty()) return {};
    return CSectionWriter::writeSection(pageSize, flow, continuous, wrap);
}

std::wstring CFlowWriter::writeWhiteFlow(float previousBottom, const nsPDFData::CTextLine& flow, bool continuous,
                                         bool pageMark, const nsPDFData::CSize& pageSize, int pageNumber,
                                         bool& written, float& remainder)
{
    // written and remainder are outputs for the page loop: it subtracts remainder from the flow's
    // top, and written moves the page mark out of the first line.
    return CSectionWriter::writeWhiteParagraph(previousBottom, flow, continuous, pageMark, pageSize, pageNumber,
                                               written, remainder);
}

std::wstring CBlockWriter::writeBlock(nsPDFData::CTextLine&, float, float, float, float, float& reached, float, bool,
                                      CRelationshipList&, bool, int, bool, bool, bool)
{
    // Assigned, not raised as in writeFlow: a caller collecting the lowest end over several
    // columns needs a separate variable per block.
    reached = 0.0f;
    return {};
}

std::wstring CBlockWriter::writeTextbox(nsPDFData::CTextLine&, float, float, CRelationshipList&, int, int) { return {}; }

float getBlockLineWhiteSpace(std::list<nsPDFData::CTextBase*>::const_iterator, int, int, const nsPDFData::CSize&)
{
    return 0.0f;
}

std::wstring CSectionWriter::writeParagraph(float, float, nsPDFData::CTextLine&, CRelationshipList&, bool, int,
                                            nsPDFData::ELineMode, float, float, bool, bool) { return {}; }
std::wstring CSectionWriter::writeLogicUnitCell(nsPDFData::CLogicUnitCell*, float, float, float, float, int,
                                                CRelationshipList&) { return {}; }
// Zero height agrees with getLineEndPosWithModeValue, where a line ends at its own top.
float CSectionWriter::getLineHeight(nsPDFData::CTextLine&) { return 0.0f; }
float CSectionWriter::getLineMaxFontSize(const nsPDFData::CTextLine&) { return 0.0f; }
// Sets both outputs on every call and returns the line's top: a line at y 120 with height 14 ends
// at 120, not 134.
float CSectionWriter::getLineEndPosWithModeValue(const nsPDFData::CTextLine& line, float, float,
                                                 nsPDFData::ELineMode& mode, float& value, bool)
{
    mode = nsPDFData::emLineExact;
    value = 0.0f;
    return line.m_layout.pos.y;
}
std::wstring CSectionWriter::writeLineShift(float, float) { return {}; }
std::wstring CSectionWriter::writeTextboxPara(nsPDFData::CTextLine&, float, CRelationshipList&, int) { return {}; }

}  // namespace nsDocxWriterOld
