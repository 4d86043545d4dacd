/*
 * Opens the OCR module and hands out its function table. Both openers go through OpenModule and
 * ModuleTable with the same module description, but only OcrModule keeps the result for later
 * calls.
 */
#include "PdfCapture/Ocr/OcrModule.h"

#include "Common/CommonFunction/ModuleLoader.h"

#ifndef VELMORA_OCR_MODULE_BUILD_PATH
#define VELMORA_OCR_MODULE_BUILD_PATH ""
#endif

namespace nsOcr {

namespace {

// The word size is part of the description because vectors of COcrWord cross the module boundary.
constexpr CModuleKind kOcrModuleKind = {"the OCR module", kOcrModuleFile, VELMORA_OCR_MODULE_ENTRY,
                                        kOcrModuleVersion, sizeof(COcrWord)};

}  // namespace

const COcrModuleApi* OpenOcrModule(const std::vector<std::string>& places, std::string& error) {
    const CLoadedModule loaded = OpenModule(kOcrModuleKind, places);
    error = loaded.error;
    return ModuleTable<COcrModuleApi>(loaded);
}

std::vector<std::string> OcrModulePlaces() { return ModulePlaces(kOcrModuleFile, VELMORA_OCR_MODULE_BUILD_PATH); }

const COcrModuleApi* OcrModule(std::string* error) {
    // Initialised once, so a failed open is remembered too: later calls return the same error
    // without searching again.
    static const CLoadedModule loaded = OpenModule(kOcrModuleKind, OcrModulePlaces());
    if (error != nullptr) *error = loaded.error;
    return ModuleTable<COcrModuleApi>(loaded);
}

}  // namespace nsOcr
