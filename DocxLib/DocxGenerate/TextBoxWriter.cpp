#include "DocxLib/DocxGenerate/TextBoxWriter.h"

namespace nsDocxWriter {

// Text boxes are not written yet.
std::wstring CTextboxWriter::writeRotatedTextbox(CRelationshipList&, const nsPDFData::CTextBox&, int)
{
    return std::wstring();
}

std::wstring CTextboxWriter::writeTextbox(CRelationshipList&, const nsPDFData::CLayout&, int,
                                          const nsPDFData::CTextBase&, bool)
{
    return std::wstring();
}

}  // namespace nsDocxWriter
