#pragma once
// Whether a read page holds any text, for the list of documents that look scanned.

namespace nsPDFData {
class CTextPage;
}

// True when a word with characters lies anywhere in the page's text tree, in a table cell or in a
// floating text box. Element kinds are tested before any cast.
bool PageHasText(const nsPDFData::CTextPage& page);
