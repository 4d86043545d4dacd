#pragma once
// The EPUB writer behind the driver's job-writer interface.

#include "EpubLib/EpubOptions.h"
#include "Writers/JobWriter.h"

namespace nsEPubWriter {
class CHtmlWriter;
// ocrPages: the pages were read by OCR, so the reader made no cover of the first.
std::unique_ptr<CJobWriter> MakeEpubJobWriter(CHtmlWriter& writer, const SEpubOptions& options, bool ocrPages);
}  // namespace nsEPubWriter
