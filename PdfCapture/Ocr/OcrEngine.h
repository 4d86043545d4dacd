#pragma once
// The process-wide OCR engine and how it is set up for a page.
//
// One engine instance serves the whole process. It holds the recognition state of the page being
// read, so it is used only under the capture lock (the reader's page read holds it), and it is set
// up afresh for every page and released once the page is built: nothing of one page's recognition
// reaches the next.

#include <string>

namespace tesseract {
class TessBaseAPI;
}

namespace nsOcr {

class COcrEngine {
public:
    // The instance, created on first use; it lives until the process ends.
    static tesseract::TessBaseAPI* getInstance();
    // Releases the instance's recognition state and language data, when the instance exists.
    static void EndInstance();
    // Deletes the instance. Nothing in the program calls it; it is there for a clean shutdown.
    static void ReleaseInstance();

private:
    static tesseract::TessBaseAPI* m_pInstance;
};

// True for the language codes the program offers and ships data for: "nld", "eng", "fra", "deu",
// "ita", "pol", "por", "rus", "spa", "swe". Anything else (also combinations such as "eng+fra",
// and anything that could name a file elsewhere) is refused before the engine sees it.
bool IsSupportedLanguage(const std::string& language);

// The folder the engine takes as its data path: the language-data folder itself. The reader is given
// the resource folder, which holds a "tessdata/" child; a folder that has no such child is taken to
// be the language-data folder itself. UTF-8 in and out; empty for an empty folder.
std::string ResolveTessdataFolder(const std::string& dataPath);

// Releases the instance's previous state and initialises it for the language from dataPath (see
// ResolveTessdataFolder), switching the engine's default single-block segmentation to fully
// automatic page segmentation. False when the language is refused or the engine cannot start
// (missing data, unreadable folder); the engine then holds no language.
bool InitEngineForPage(tesseract::TessBaseAPI& api, const std::string& dataPath, const std::string& language);

}  // namespace nsOcr
