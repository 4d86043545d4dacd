#pragma once
// The RTF and DOC writer behind the driver's job-writer interface.

#include "Writers/JobWriter.h"

class CRTFWriter;
std::unique_ptr<CJobWriter> MakeRtfJobWriter(CRTFWriter& writer);
