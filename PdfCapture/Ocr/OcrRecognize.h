#pragma once
// Recognising a page image with the OCR engine and filling the page with the result.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsOcr {

// The reader's OCR step for one page: recognises the page's image file (m_wstrPageImageFile) in the
// language, with language data from dataPath (the resource folder holding "tessdata/", or that
// folder itself) or else from the engine's installed data (see TessdataFolderFor), and fills the
// page's text for the destination type:
//   - Word, PowerPoint, Excel, CSV, EPUB, RTF and DOC: positioned text; for Word, PowerPoint, EPUB,
//     RTF and DOC every word is then set in "Times New Roman" at the size that fits its box;
//   - plain text: text only, in block, paragraph and line order;
//   - any other type: nothing is recognised and the page stays without text (returns true).
// pixelsPerPoint is the rendering's resolution over 72 (4 at 288 dpi): the engine is told that
// resolution (whatever density the image file declares), and word boxes are divided by it.
// On failure (a malformed language code, missing language data, unreadable or undecodable image,
// recognition error) writes "Error during processing." to standard output, removes any text and
// text boxes from the page (its rectangle, image file, measuring callback and pictures stay) and
// returns false. Uses the process-wide engine: call only with the capture lock held.
bool ProcessOCRImage(nsPDFData::CTextPage& page, nsPDFData::EFileType type, const std::string& language,
                     const std::string& dataPath, float pixelsPerPoint = 4.0f);

}  // namespace nsOcr
