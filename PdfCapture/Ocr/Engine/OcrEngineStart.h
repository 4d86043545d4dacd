#pragma once
// Setting the OCR engine up for a page's language. Engine side: built into the OCR module only.

#include <string>

namespace tesseract {
class TessBaseAPI;
}

namespace nsOcr {

// Releases the engine's previous state and initialises it for the language from tessdataFolder (the
// language-data folder itself; empty for the engine's own data folder, TESSDATA_PREFIX when that is
// set, else the folder the library was built for), switching the engine's default single-block
// segmentation to fully automatic page segmentation. The language must already have been checked
// (IsSupportedLanguage): the engine would take a path or a combination as well. False when the
// engine cannot start (missing data, unreadable folder); it then holds no language.
bool StartEngine(tesseract::TessBaseAPI& api, const std::string& tessdataFolder, const std::string& language);

}  // namespace nsOcr
