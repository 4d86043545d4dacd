#pragma once
// The legacy Word writer, and the plain-text writer it feeds, behind the driver's job-writer
// interface.

#include "DocxLib/WordOptions.h"
#include "TextLib/TextOptions.h"
#include "Writers/JobWriter.h"

namespace nsDocxWriterOld {
class CDocxWriter;
// ocrPages: the pages were read by OCR, and are written with fewer whitespace runs.
std::unique_ptr<CJobWriter> MakeDocxJobWriterOld(CDocxWriter& writer, const nsDocxWriter::SWordOptions& options,
                                                 bool ocrPages);
// Plain text: the pages are gathered by the legacy Word writer and written as text.
std::unique_ptr<CJobWriter> MakeTextJobWriter(CDocxWriter& writer, const nsTxtWriter::STextOptions& options,
                                              bool ocrPages);
}  // namespace nsDocxWriterOld
