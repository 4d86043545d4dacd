/*
 * Restarts a Tesseract engine for one language, adjusting page segmentation only after the
 * language data has loaded.
 */
#include "PdfCapture/Ocr/Engine/OcrEngineStart.h"

#include <tesseract/baseapi.h>

namespace nsOcr {

bool StartEngine(tesseract::TessBaseAPI& api, const std::string& tessdataFolder, const std::string& language) {
    api.End();
    if (api.Init(tessdataFolder.empty() ? nullptr : tessdataFolder.c_str(), language.c_str(),
                 tesseract::OEM_DEFAULT) != 0) {
        api.End();
        return false;
    }
    // A mode other than single block is left as it is.
    if (api.GetPageSegMode() == tesseract::PSM_SINGLE_BLOCK) api.SetPageSegMode(tesseract::PSM_AUTO);
    return true;
}

}  // namespace nsOcr
