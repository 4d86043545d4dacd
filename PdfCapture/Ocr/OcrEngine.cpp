#include "PdfCapture/Ocr/OcrEngine.h"

#include <sys/stat.h>

#include <array>
#include <string_view>

#include <tesseract/baseapi.h>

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
    static constexpr std::array<std::string_view, 10> kLanguages = {"nld", "eng", "fra", "deu", "ita",
                                                                    "pol", "por", "rus", "spa", "swe"};
    for (std::string_view code : kLanguages)
        if (language == code) return true;
    return false;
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

bool InitEngineForPage(tesseract::TessBaseAPI& api, const std::string& dataPath, const std::string& language) {
    api.End();
    if (!IsSupportedLanguage(language)) return false;
    // An empty folder would let the engine fall back to places of its own choosing.
    const std::string tessdata = ResolveTessdataFolder(dataPath);
    if (tessdata.empty()) return false;
    if (api.Init(tessdata.c_str(), language.c_str(), tesseract::OEM_DEFAULT) != 0) {
        api.End();
        return false;
    }
    if (api.GetPageSegMode() == tesseract::PSM_SINGLE_BLOCK) api.SetPageSegMode(tesseract::PSM_AUTO);
    return true;
}

}  // namespace nsOcr
