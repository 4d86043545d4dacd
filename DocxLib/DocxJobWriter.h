#pragma once
// The Word writer behind the driver's job-writer interface.

#include "DocxLib/WordOptions.h"
#include "Writers/JobWriter.h"

namespace nsDocxWriter {
class CDocxWriter;
// ocrPages: the pages were read by OCR, and are written with fewer whitespace runs.
std::unique_ptr<CJobWriter> MakeDocxJobWriter(CDocxWriter& writer, const SWordOptions& options, bool ocrPages);
}  // namespace nsDocxWriter
