// Placeholder drawings until the legacy graphics and text boxes land: they write nothing.
#include "DocxLibOld/DocxGenerate/LegacyDrawings.h"

namespace nsDocxWriterOld {

std::wstring CGraphWriter::writeGraph(const nsPDFData::CGraphicsLine&, CRelationshipList&, bool) { return {}; }
std::wstring CGraphWriter::writeLine(const nsPDFData::CLineObject&, bool) { return {}; }
std::wstring CTextboxWriter::writeTextbox(CRelationshipList&, const nsPDFData::CLayout&, int, nsPDFData::CTextBase&,
                                          bool) { return {}; }
std::wstring CTextboxWriter::writeRotatedTextbox(CRelationshipList&, nsPDFData::CTextBox&, int) { return {}; }

}  // namespace nsDocxWriterOld
