// Placeholder until the RTF writer lands: accepts every call, writes nothing.
#include "RtfLibOld/RTFWriterOld.h"

CRTFWriterOld::CRTFWriterOld() = default;
CRTFWriterOld::~CRTFWriterOld() = default;

void CRTFWriterOld::initConvert(int, nsPDFData::EWordOption, const std::wstring&, const std::wstring&,
                              const std::wstring&, GetStringWidthFunc) {}

void CRTFWriterOld::writePage(const nsPDFData::CTextPage&, int) {}

bool CRTFWriterOld::writeRTFFile(const std::wstring&) { return false; }
