#pragma once
// Page-level output of the legacy writer.

#include <string>

namespace nsPDFData {
class CTextPage;
}

namespace nsDocxWriterOld {

class CPageWriter {
public:
    // The page's plain text: its banner line when page banners are on (pageNumber is the page's
    // 1-based position among the converted pages), then one line per block of every flow, an empty
    // line after each flow, and one line per floating text box. Lines end in "\r\n".
    static std::wstring getPageTextString(const nsPDFData::CTextPage& page, int pageNumber);
};

}  // namespace nsDocxWriterOld
