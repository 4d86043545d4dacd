#pragma once
// The legacy Pages writer (OCR pages) behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace nsPagesWriterOld {
class CPagesWriter;
std::unique_ptr<CJobWriter> MakePagesJobWriterOld(CPagesWriter& writer);
}  // namespace nsPagesWriterOld
