#pragma once
// The Pages writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace nsPagesWriter {
class CPagesWriter;
std::unique_ptr<CJobWriter> MakePagesJobWriter(CPagesWriter& writer);
}  // namespace nsPagesWriter
