#include "PdfCapture/Ocr/OcrEngine.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <string_view>

#include <cstdio>

#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Ocr/OcrModule.h"

namespace nsOcr {

void* COcrEngine::m_pInstance = nullptr;

void* COcrEngine::getInstance() {
    if (m_pInstance != nullptr) return m_pInstance;
    std::string error;
    const COcrModuleApi* module = OcrModule(&error);
    if (module == nullptr) {
        // Said once: every OCR page of the run fails for the same reason.
        static bool told = false;
        if (!told) std::fprintf(stderr, "OCR is not available: %s\n", error.c_str());
        told = true;
        return nullptr;
    }
    m_pInstance = module->newEngine();
    return m_pInstance;
}

void COcrEngine::EndInstance() {
    if (m_pInstance != nullptr) OcrModule()->endEngine(m_pInstance);
}

void COcrEngine::ReleaseInstance() {
    if (m_pInstance != nullptr) OcrModule()->deleteEngine(m_pInstance);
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

bool InitEngineForPage(void* engine, const std::string& dataPath, const std::string& language) {
    const COcrModuleApi* module = OcrModule();
    if (module == nullptr || engine == nullptr) return false;
    module->endEngine(engine);
    // The code is checked first: the engine would take a path or a combination as well.
    if (!IsSupportedLanguage(language)) return false;
    // No folder: the engine's own data folder (TESSDATA_PREFIX, else where its packages install).
    return module->startEngine(engine, TessdataFolderFor(dataPath, language).c_str(), language.c_str());
}

bool CanStartEngine(const std::string& dataPath, const std::string& language) {
    const COcrModuleApi* module = OcrModule();
    if (module == nullptr) return false;
    nsCapture::CCaptureLock lock;
    void* engine = module->newEngine();
    if (engine == nullptr) return false;
    const bool started = InitEngineForPage(engine, dataPath, language);
    module->endEngine(engine);
    module->deleteEngine(engine);
    return started;
}

}  // namespace nsOcr
