#include "PdfCapture/Ocr/OcrModule.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <vector>

#include "Platform/ExecutableFolder.h"

#ifndef VELMORA_OCR_MODULE_BUILD_PATH
#define VELMORA_OCR_MODULE_BUILD_PATH ""
#endif

namespace nsOcr {

namespace {

struct CLoaded {
    const COcrModuleApi* api = nullptr;
    std::string error;
};

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const COcrModuleApi* OpenOcrModule(const std::vector<std::string>& places, std::string& error) {
    error.clear();
    std::string looked;
    for (const std::string& path : places) {
        looked += (looked.empty() ? "" : ", ") + path;
        if (!IsFile(path)) continue;
        // Kept open for good: the engine's own clean-up runs at exit.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            error = "the OCR module " + path + " cannot be loaded: " + (why != nullptr ? why : "unknown error");
            return nullptr;
        }
        using Entry = const COcrModuleApi* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, VELMORA_OCR_MODULE_ENTRY));
        const COcrModuleApi* api = entry != nullptr ? entry() : nullptr;
        if (api == nullptr || api->version != kOcrModuleVersion || api->wordSize != sizeof(COcrWord)) {
            ::dlclose(handle);
            error = "the OCR module " + path + " is not the one this program was built with";
            return nullptr;
        }
        return api;
    }
    error = std::string("the OCR module ") + kOcrModuleFile + " is missing" +
            (looked.empty() ? std::string() : " (looked for " + looked + ")");
    return nullptr;
}

// Only absolute places the program itself decides: never the search path or the environment, which
// would let whoever sets them run code of their own in the program.
std::vector<std::string> OcrModulePlaces() {
    std::vector<std::string> places;
    const std::string folder = nsPlatform::ExecutableFolder();
    if (!folder.empty()) {
        places.push_back(folder + "/" + kOcrModuleFile);
        places.push_back(folder + "/../lib/velmora/" + kOcrModuleFile);
    }
    const std::string built = VELMORA_OCR_MODULE_BUILD_PATH;
    if (!built.empty() && built.front() == '/') places.push_back(built);
    return places;
}

const COcrModuleApi* OcrModule(std::string* error) {
    static const CLoaded loaded = [] {
        CLoaded result;
        result.api = OpenOcrModule(OcrModulePlaces(), result.error);
        return result;
    }();
    if (error != nullptr) *error = loaded.error;
    return loaded.api;
}

}  // namespace nsOcr
