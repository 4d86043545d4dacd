// Placeholder until the EPUB writer lands: accepts every call, writes nothing and names no images
// folder, so the reader saves no EPUB images.
#include "EpubLib/HtmlWriter.h"

namespace nsEPubWriter {

CHtmlWriter::CHtmlWriter() = default;
CHtmlWriter::~CHtmlWriter() = default;

std::wstring CHtmlWriter::Init(int, const std::wstring&, const std::wstring&, const std::wstring&) { return {}; }

void CHtmlWriter::SetAddWhiteLine(bool) {}

void CHtmlWriter::WritePage(const nsPDFData::CTextPage*, int) {}

bool CHtmlWriter::WriteHtmlFile(const std::wstring&) { return false; }

}  // namespace nsEPubWriter
