#pragma once
// Plain-text output: the text of each page in reading order, saved at the end as one UTF-8 file
// with a byte-order mark and "\r\n" line ends.

#include <string>

namespace nsPDFData {
class CTextPage;
}

namespace nsTxtWriter {

// The page's plain text: its banner line when banners are on (pageNumber is the page's 1-based
// position among the converted pages), then one line per block of every flow, an empty line after
// each flow, and one line per floating text box. Lines end in "\r\n".
std::wstring PageText(const nsPDFData::CTextPage& page, int pageNumber, bool pageBanner);

// Writes the collected text to path. False when nothing was written, either because no page
// produced text or because the write failed.
bool WriteTextFile(const std::wstring& path, const std::wstring& text);

}  // namespace nsTxtWriter
