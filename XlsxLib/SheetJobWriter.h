#pragma once
// The two spreadsheet writers (Excel and CSV) behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

class CXlsxAndCsvFileConvert;
namespace XlsxGenerator {
class XlsxGenerator;
}

// Detect method 1: the tables the page analysis found.
std::unique_ptr<CJobWriter> MakeTableSheetJobWriter(CXlsxAndCsvFileConvert& writer);
// Other detect methods: tables rebuilt from text positions.
std::unique_ptr<CJobWriter> MakePositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer);
