#pragma once
// The process-wide OCR engine and how it is set up for a page.
//
// One engine instance serves the whole process. It holds the recognition state of the page being
// read, so it is used only under the capture lock (the reader's page read holds it), and it is set
// up afresh for every page and released once the page is built: nothing of one page's recognition
// reaches the next.

//
// The engine itself lives in the OCR module (OcrModule.h), opened on the first OCR job.

#include <string>

namespace nsOcr {

class COcrEngine {
public:
    // The instance, created on first use; it lives until the process ends. Null when the OCR module
    // cannot be opened (the first such failure is written to standard error) or the engine cannot be
    // made.
    static void* getInstance();
    // Releases the instance's recognition state and language data, when the instance exists.
    static void EndInstance();
    // Deletes the instance. Nothing in the program calls it; it is there for a clean shutdown.
    static void ReleaseInstance();

private:
    static void* m_pInstance;
};

// True for a well-formed Tesseract language code ("eng", "chi_sim"): whether its data is installed
// is for the engine to find out. Combinations such as "eng+fra", and anything that could name a file
// elsewhere, are refused before the engine sees them. The window offers ten of them.
bool IsSupportedLanguage(const std::string& language);

// The folder the engine takes as its data path: the language-data folder itself. The reader is given
// the resource folder, which holds a "tessdata/" child; a folder that has no such child is taken to
// be the language-data folder itself. UTF-8 in and out; empty for an empty folder.
std::string ResolveTessdataFolder(const std::string& dataPath);

// The folder the engine reads the language's data from: the one dataPath resolves to (see
// ResolveTessdataFolder) when it holds "<language>.traineddata". Otherwise empty: the engine then
// looks in its own installed data folder, TESSDATA_PREFIX when that is set, else the folder the
// library was built for, where Debian's tesseract-ocr-LANG packages install the data. So OCR works
// with no set-up step, and a copy below the resource folder still wins.
std::string TessdataFolderFor(const std::string& dataPath, const std::string& language);

// The Debian package that installs the language's data: "tesseract-ocr-" followed by the code in
// lower case, its underscores as hyphens ("tesseract-ocr-chi-sim").
std::string LanguageDataPackage(const std::string& language);

// Releases the engine's previous state and initialises it for the language from the folder
// TessdataFolderFor gives, switching the engine's default single-block segmentation to fully
// automatic page segmentation. engine is one the OCR module made. False when the language is
// refused, the module cannot be opened or the engine cannot start (missing data, unreadable folder);
// the engine then holds no language.
bool InitEngineForPage(void* engine, const std::string& dataPath, const std::string& language);

// Starts an engine of its own for the language exactly as a page read would, then releases it; takes
// the capture lock. False when the page reads would fail to start the engine: a caller can then fail
// the file and say why before any page is read (OcrModule says whether the module is what is
// missing). Call without the capture lock held.
bool CanStartEngine(const std::string& dataPath, const std::string& language);

}  // namespace nsOcr
