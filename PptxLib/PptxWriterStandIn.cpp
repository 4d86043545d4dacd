// Placeholder until the presentation writer lands: accepts every call, writes nothing.
#include "PptxLib/PptxWriter.h"

namespace PptxWriter {

CPptxWriter::CPptxWriter() = default;
CPptxWriter::~CPptxWriter() = default;

void CPptxWriter::initConvert(int, const std::wstring&, const std::wstring&, const std::wstring&,
                              GetStringWidthFunc) {}

void CPptxWriter::writePage(const nsPDFData::CTextPage&, int) {}

bool CPptxWriter::createPptxFile(const std::wstring&) { return false; }

}  // namespace PptxWriter
