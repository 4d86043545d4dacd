#pragma once
// The legacy Word writer, and the plain-text writer it feeds, behind the driver's job-writer
// interface.

#include "Writers/JobWriter.h"

namespace nsDocxWriterOld {
class CDocxWriter;
std::unique_ptr<CJobWriter> MakeDocxJobWriterOld(CDocxWriter& writer);
// Plain text: the pages are gathered by the legacy Word writer and written as text.
std::unique_ptr<CJobWriter> MakeTextJobWriter(CDocxWriter& writer);
}  // namespace nsDocxWriterOld
