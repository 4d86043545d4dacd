#pragma once
// Recognising a page image with an initialised engine. Engine side: built into the OCR module only.

#include <string>
#include <vector>

#include "PdfCapture/Ocr/OcrWords.h"

struct Pix;

namespace tesseract {
class TessBaseAPI;
}

namespace nsOcr {

// Recognises the image file (any format the image library reads by content) with an initialised
// engine told the image's resolution in dots per inch, stopping after timeoutMs when that is > 0.
// On success appends the words and sets engineResolution to the resolution the engine worked at (it
// replaces one it finds implausible with an estimate of its own). Returns an EOcrRecognition
// (OcrModuleApi.h).
int RecognizeImageFile(tesseract::TessBaseAPI& api, const std::string& imagePath, int timeoutMs, int resolution,
                       std::vector<COcrWord>& words, int& engineResolution);

// The same for an image already decoded (the caller keeps it); imagePath only names it to the engine.
int RecognizeImage(tesseract::TessBaseAPI& api, Pix* image, const std::string& imagePath, int timeoutMs,
                   int resolution, std::vector<COcrWord>& words, int& engineResolution);

}  // namespace nsOcr
