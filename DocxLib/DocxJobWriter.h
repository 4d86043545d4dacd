#pragma once
// The Word writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace nsDocxWriter {
class CDocxWriter;
std::unique_ptr<CJobWriter> MakeDocxJobWriter(CDocxWriter& writer);
}  // namespace nsDocxWriter
