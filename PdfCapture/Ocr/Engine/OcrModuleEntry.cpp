// The OCR module's entry point: the engine behind the plain function table the capture opens.

#include <new>

#include <tesseract/baseapi.h>

#include "PdfCapture/Ocr/Engine/OcrEngineStart.h"
#include "PdfCapture/Ocr/Engine/OcrImageRecognize.h"
#include "PdfCapture/Ocr/OcrModuleApi.h"

namespace {

using nsOcr::COcrWord;

tesseract::TessBaseAPI* Engine(void* engine) { return static_cast<tesseract::TessBaseAPI*>(engine); }

// Nothing may be thrown into the capture: every entry turns an exception into its failure value.
void* NewEngine() {
    try {
        return new tesseract::TessBaseAPI();
    } catch (...) {
        return nullptr;
    }
}

void DeleteEngine(void* engine) { delete Engine(engine); }

bool Start(void* engine, const char* tessdataFolder, const char* language) {
    try {
        return nsOcr::StartEngine(*Engine(engine), tessdataFolder, language);
    } catch (...) {
        Engine(engine)->End();
        return false;
    }
}

void End(void* engine) { Engine(engine)->End(); }

int RecognizeFile(void* engine, const char* imagePath, int timeoutMs, int resolution, std::vector<COcrWord>* words,
                  int* engineResolution) {
    try {
        return nsOcr::RecognizeImageFile(*Engine(engine), imagePath, timeoutMs, resolution, *words,
                                         *engineResolution);
    } catch (...) {
        words->clear();
        return nsOcr::emOcrRecognitionFailed;
    }
}

const nsOcr::COcrModuleApi kApi = {nsOcr::kOcrModuleVersion, sizeof(COcrWord), NewEngine, DeleteEngine, Start,
                                   End, RecognizeFile};

}  // namespace

extern "C" __attribute__((visibility("default"))) const nsOcr::COcrModuleApi* velmora_ocr_module_api() {
    return &kApi;
}
