#pragma once
// The two spreadsheet writers (Excel and CSV) behind the driver's job-writer interface.

#include "XlsxLib/ExcelConvertOption.h"
#include "Writers/JobWriter.h"

class CXlsxAndCsvFileConvert;
namespace XlsxGenerator {
class XlsxGenerator;
}

// Detect method 1: the tables the page analysis found. type: emXlsx or emCsv.
std::unique_ptr<CJobWriter> MakeTableSheetJobWriter(CXlsxAndCsvFileConvert& writer, nsPDFData::EFileType type,
                                                    const nsPDFData::ExcelConvertOption& options);
// Other detect methods: tables rebuilt from text positions.
std::unique_ptr<CJobWriter> MakePositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer,
                                                       nsPDFData::EFileType type,
                                                       const nsPDFData::ExcelConvertOption& options);
