#pragma once
// The Numbers writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace nsNumbersWriter {
class CNumbersWriter;
std::unique_ptr<CJobWriter> MakeNumbersJobWriter(CNumbersWriter& writer);
}  // namespace nsNumbersWriter
