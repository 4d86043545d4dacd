#pragma once
// The Numbers writer behind the driver's job-writer interface.

#include "NumbersLib/NumbersConvertOption.h"
#include "Writers/JobWriter.h"

namespace nsNumbersWriter {
class CNumbersWriter;
std::unique_ptr<CJobWriter> MakeNumbersJobWriter(CNumbersWriter& writer, const nsPDFData::NumbersConvertOption& options);
}  // namespace nsNumbersWriter
