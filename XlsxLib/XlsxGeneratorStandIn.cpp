// Placeholder until the spreadsheet writer by text positions lands: accepts every call, writes nothing.
#include "XlsxLib/XlsxGenerator.h"

namespace XlsxGenerator {

XlsxGenerator::XlsxGenerator() = default;
XlsxGenerator::~XlsxGenerator() = default;

void XlsxGenerator::letsInitialConvert(int, nsPDFData::EFileType, nsPDFData::ExcelConvertOption,
                                       const std::wstring&, const std::wstring&, std::wstring,
                                       GetStringWidthFunc) {}

void XlsxGenerator::writePage(const nsPDFData::CTextPage&, int) {}

bool XlsxGenerator::letsGenerateXlsxFile(const std::wstring&) { return false; }

}  // namespace XlsxGenerator
