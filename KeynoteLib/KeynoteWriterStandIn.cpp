// Placeholder until the Keynote writer lands: accepts every call, writes nothing.
#include "KeynoteLib/KeynoteWriter.h"

namespace nsKeynoteWriter {

CKeynoteWriter::CKeynoteWriter() = default;
CKeynoteWriter::~CKeynoteWriter() = default;

void CKeynoteWriter::InitKeynoteConvert(int, const std::wstring&, const std::wstring&, const std::wstring&,
                                        GetStringWidthFunc) {}

void CKeynoteWriter::WritePage(const nsPDFData::CTextPage&, int) {}

bool CKeynoteWriter::WriteKeynoteFile(const std::wstring&) { return false; }

void CKeynoteWriter::Close() {}

}  // namespace nsKeynoteWriter
