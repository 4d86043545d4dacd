#pragma once
// The Keynote writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace nsKeynoteWriter {
class CKeynoteWriter;
std::unique_ptr<CJobWriter> MakeKeynoteJobWriter(CKeynoteWriter& writer);
}  // namespace nsKeynoteWriter
