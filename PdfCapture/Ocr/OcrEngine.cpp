#include "PdfCapture/Ocr/OcrEngine.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <string_view>

#include <tesseract/baseapi.h>

#include "PdfCapture/Capture/CaptureLock.h"

namespace nsOcr {

tesseract::TessBaseAPI* COcrEngine::m_pInstance = nullptr;

tesseract::TessBaseAPI* COcrEngine::getInstance() {
    if (m_pInstance == nullptr) m_pInstance = new tesseract::TessBaseAPI();
    return m_pInstance;
}

void COcrEngine::EndInstance() {
    if (m_pInstance != nullptr) m_pInstance->End();
}

void COcrEngine::ReleaseInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool IsSupportedLanguage(const std::string& language) {
    // Tesseract's codes are letters, digits and underscores ("chi_sim", "deu_latf"); nothing else can
    // reach a file outside the data folder or combine languages.
    // "osd" is the engine's orientation data, no language to read text in.
    if (language.empty() || language.size() > 32 || language == "osd") return false;
    for (const char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ResolveTessdataFolder(const std::string& dataPath) {
    if (dataPath.empty()) return {};
    std::string folder = dataPath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string child = (folder == "/" ? folder : folder + "/") + "tessdata";
    if (IsDirectory(child)) return child + "/";
    return folder == "/" ? folder : folder + "/";
}

std::string TessdataFolderFor(const std::string& dataPath, const std::string& language) {
    const std::string folder = ResolveTessdataFolder(dataPath);
    if (folder.empty() || !IsSupportedLanguage(language)) return {};
    struct stat st {};
    const std::string file = folder + language + ".traineddata";
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return folder;
    return {};
}

std::string LanguageDataPackage(const std::string& language) {
    // Debian's names are lower case with hyphens: chi_sim is in tesseract-ocr-chi-sim.
    std::string name = "tesseract-ocr-";
    for (const char c : language) name += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool InitEngineForPage(tesseract::TessBaseAPI& api, const std::string& dataPath, const std::string& language) {
    api.End();
    // The code is checked first: the engine would take a path or a combination as well.
    if (!IsSupportedLanguage(language)) return false;
    const std::string tessdata = TessdataFolderFor(dataPath, language);
    // No folder: the engine's own data folder (TESSDATA_PREFIX, else where its packages install).
    if (api.Init(tessdata.empty() ? nullptr : tessdata.c_str(), language.c_str(), tesseract::OEM_DEFAULT) != 0) {
        api.End();
        return false;
    }
    if (api.GetPageSegMode() == tesseract::PSM_SINGLE_BLOCK) api.SetPageSegMode(tesseract::PSM_AUTO);
    return true;
}

bool CanStartEngine(const std::string& dataPath, const std::string& language) {
    nsCapture::CCaptureLock lock;
    tesseract::TessBaseAPI api;
    const bool started = InitEngineForPage(api, dataPath, language);
    api.End();
    return started;
}

}  // namespace nsOcr
