#include "DocxLib/DocxGenerate/ImageWriter.h"

namespace nsDocxWriter {

// Pictures are not written yet: nothing goes into the package or the relationship list.
std::wstring CImageWriter::writeImage(const nsPDFData::CImage&, CRelationshipList&, const std::wstring&, bool)
{
    return std::wstring();
}

}  // namespace nsDocxWriter
