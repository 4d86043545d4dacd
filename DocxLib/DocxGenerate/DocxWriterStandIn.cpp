// Placeholder until the Word writer lands: it accepts every call and writes nothing, so the final
// write reports failure and the driver fails the file instead of claiming a document it never made.
#include "DocxLib/DocxGenerate/DocxWriter.h"

namespace nsDocxWriter {

bool CDocxWriter::m_bUseLessWhitespace = false;

CDocxWriter::CDocxWriter() = default;
CDocxWriter::~CDocxWriter() = default;

void CDocxWriter::initConvert(int, nsPDFData::EFileType, nsPDFData::EWordOption, const std::wstring&,
                              const std::wstring&, const std::wstring&, bool, GetStringWidthFunc) {}

void CDocxWriter::writePage(const nsPDFData::CTextPage&, int) {}

bool CDocxWriter::writeDocxFile(const std::wstring&) { return false; }

void CDocxWriter::setUseLessWhitespace(bool useLessWhitespace) { m_bUseLessWhitespace = useLessWhitespace; }

}  // namespace nsDocxWriter
