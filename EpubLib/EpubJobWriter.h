#pragma once
// The EPUB writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

namespace nsEPubWriter {
class CHtmlWriter;
std::unique_ptr<CJobWriter> MakeEpubJobWriter(CHtmlWriter& writer);
}  // namespace nsEPubWriter
