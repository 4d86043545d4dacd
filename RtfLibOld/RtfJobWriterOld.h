#pragma once
// The legacy RTF and DOC writer (OCR pages) behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

class CRTFWriterOld;
std::unique_ptr<CJobWriter> MakeRtfJobWriterOld(CRTFWriterOld& writer);
