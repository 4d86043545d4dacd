// Placeholder until the Numbers writer lands: accepts every call, writes nothing.
#include "NumbersLib/NumbersWriter.h"

namespace nsNumbersWriter {

CNumbersWriter::CNumbersWriter() = default;
CNumbersWriter::~CNumbersWriter() = default;

void CNumbersWriter::InitNumbersConvert(int, nsPDFData::EFileType, const std::wstring&, const std::wstring&,
                                        const std::wstring&, GetStringWidthFunc, nsPDFData::NumbersConvertOption) {}

void CNumbersWriter::WritePage(const nsPDFData::CTextPage&, int, bool) {}

bool CNumbersWriter::WritePagesFile(const std::wstring&) { return false; }

void CNumbersWriter::Close() {}

}  // namespace nsNumbersWriter
