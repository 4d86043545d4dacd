#include "DocxLib/DocxGenerate/GraphicsWriter.h"

namespace nsDocxWriter {

// Graphics are not drawn yet: the page keeps its text and pictures.
std::wstring CGraphWriter::writeGraph(const nsPDFData::CGraphicsLine&, CRelationshipList&, bool)
{
    return std::wstring();
}

}  // namespace nsDocxWriter
