// Placeholder until the RTF writer lands: accepts every call, writes nothing.
#include "RtfLib/RTFWriter.h"

CRTFWriter::CRTFWriter() = default;
CRTFWriter::~CRTFWriter() = default;

void CRTFWriter::initConvert(int, nsPDFData::EWordOption, const std::wstring&, const std::wstring&,
                              const std::wstring&, GetStringWidthFunc) {}

void CRTFWriter::writePage(const nsPDFData::CTextPage&, int) {}

bool CRTFWriter::writeRTFFile(const std::wstring&) { return false; }
