// Placeholder until the legacy Word and plain-text writer lands: accepts every call, writes nothing.
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

namespace nsDocxWriterOld {

CDocxWriter::CDocxWriter() = default;
CDocxWriter::~CDocxWriter() = default;

void CDocxWriter::initConvert(int, nsPDFData::EFileType, nsPDFData::EWordOption, const std::wstring&,
                              const std::wstring&, const std::wstring&, bool, GetStringWidthFunc) {}

void CDocxWriter::writePage(const nsPDFData::CTextPage&, int) {}

bool CDocxWriter::writeTxtFile(const std::wstring&) { return false; }

bool CDocxWriter::writeDocxFile(const std::wstring&) { return false; }

}  // namespace nsDocxWriterOld
