// Placeholder until the Pages writer lands: accepts every call, writes nothing.
#include "PagesLib/PagesWriter.h"

namespace nsPagesWriter {

CPagesWriter::CPagesWriter() = default;
CPagesWriter::~CPagesWriter() = default;

void CPagesWriter::InitPagesConvert(int, nsPDFData::EFileType, nsPDFData::EWordOption, const std::wstring&,
                                    const std::wstring&, const std::wstring&, GetStringWidthFunc, bool) {}

void CPagesWriter::WritePage(const nsPDFData::CTextPage&, int) {}

bool CPagesWriter::WritePagesFile(const std::wstring&) { return false; }

void CPagesWriter::Close() {}

}  // namespace nsPagesWriter
