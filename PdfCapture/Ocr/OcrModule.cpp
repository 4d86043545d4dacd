#include "PdfCapture/Ocr/OcrModule.h"

#include <cstddef>

#include "Common/CommonFunction/ModuleLoader.h"

#ifndef VELMORA_OCR_MODULE_BUILD_PATH
#define VELMORA_OCR_MODULE_BUILD_PATH ""
#endif

namespace nsOcr {

namespace {

// The loader checks a table's first two fields.
static_assert(offsetof(COcrModuleApi, version) == 0 && offsetof(COcrModuleApi, wordSize) == sizeof(int));

constexpr CModuleKind kOcrModuleKind = {"the OCR module", kOcrModuleFile, VELMORA_OCR_MODULE_ENTRY,
                                        kOcrModuleVersion, sizeof(COcrWord)};

}  // namespace

const COcrModuleApi* OpenOcrModule(const std::vector<std::string>& places, std::string& error) {
    const CLoadedModule loaded = OpenModule(kOcrModuleKind, places);
    error = loaded.error;
    return static_cast<const COcrModuleApi*>(loaded.table);
}

std::vector<std::string> OcrModulePlaces() { return ModulePlaces(kOcrModuleFile, VELMORA_OCR_MODULE_BUILD_PATH); }

const COcrModuleApi* OcrModule(std::string* error) {
    static const CLoadedModule loaded = OpenModule(kOcrModuleKind, OcrModulePlaces());
    if (error != nullptr) *error = loaded.error;
    return static_cast<const COcrModuleApi*>(loaded.table);
}

}  // namespace nsOcr
