#pragma once
// The Pages writer behind the driver's job-writer interface.

#include "PagesLib/PagesOptions.h"
#include "Writers/JobWriter.h"

namespace nsPagesWriter {
class CPagesWriter;
std::unique_ptr<CJobWriter> MakePagesJobWriter(CPagesWriter& writer, const SPagesOptions& options);
}  // namespace nsPagesWriter
