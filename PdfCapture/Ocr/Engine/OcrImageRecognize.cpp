#include "PdfCapture/Ocr/Engine/OcrImageRecognize.h"

#include <memory>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include "PdfCapture/Ocr/Engine/OcrWordsCollect.h"
#include "PdfCapture/Ocr/OcrModuleApi.h"

namespace nsOcr {

namespace {

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};

}  // namespace

int RecognizeImage(tesseract::TessBaseAPI& api, Pix* image, const std::string& imagePath, int timeoutMs,
                   int resolution, std::vector<COcrWord>& words, int& engineResolution) {
    if (image == nullptr) return emOcrUndecodable;
    api.SetInputName(imagePath.c_str());
    api.SetImage(image);
    // The image's own density header is not the rendering's (the page image says 72 dpi). Told that,
    // the engine reads 288-dpi text as four times its size and merges or drops lines and columns.
    api.SetSourceResolution(resolution);
    int result = 0;
    if (timeoutMs > 0) {
        tesseract::ETEXT_DESC monitor;
        monitor.set_deadline_msecs(timeoutMs);
        result = api.Recognize(&monitor);
    } else {
        const tesseract::PageSegMode mode = api.GetPageSegMode();
        if (mode == tesseract::PSM_OSD_ONLY || mode == tesseract::PSM_AUTO_ONLY) {
            // Layout analysis alone finds no text.
            delete api.AnalyseLayout();
            return emOcrLayoutOnly;
        }
        result = api.Recognize(nullptr);
    }
    if (result < 0) return emOcrRecognitionFailed;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) return emOcrRecognitionFailed;
    CollectOcrWords(*it, words);
    engineResolution = api.GetSourceYResolution();
    return emOcrRecognised;
}

int RecognizeImageFile(tesseract::TessBaseAPI& api, const std::string& imagePath, int timeoutMs, int resolution,
                       std::vector<COcrWord>& words, int& engineResolution) {
    // An image that cannot be decoded is a failure: the page would otherwise convert empty unnoticed.
    const std::unique_ptr<Pix, PixDeleter> image(pixRead(imagePath.c_str()));
    if (!image) return emOcrUndecodable;
    return RecognizeImage(api, image.get(), imagePath, timeoutMs, resolution, words, engineResolution);
}

}  // namespace nsOcr
