#pragma once
// The PowerPoint writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace PptxWriter {
class CPptxWriter;
std::unique_ptr<CJobWriter> MakePptxJobWriter(CPptxWriter& writer);
}  // namespace PptxWriter
