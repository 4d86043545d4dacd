#pragma once
// The legacy Pages writer (OCR pages) behind the driver's job-writer interface.

#include "PagesLib/PagesOptions.h"
#include "Writers/JobWriter.h"

namespace nsPagesWriterOld {
class CPagesWriter;
std::unique_ptr<CJobWriter> MakePagesJobWriterOld(CPagesWriter& writer, const nsPagesWriter::SPagesOptions& options);
}  // namespace nsPagesWriterOld
