#include "PdfCapture/Ocr/OcrRecognize.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <vector>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Ocr/OcrEngine.h"
#include "PdfCapture/Ocr/OcrFonts.h"
#include "PdfCapture/Ocr/OcrTextPage.h"
#include "PdfCapture/Ocr/OcrWords.h"

namespace nsOcr {

namespace {

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};

void ClearPageText(nsPDFData::CTextPage& page) {
    for (nsPDFData::CTextBase* text : page.m_lstTexts) delete text;
    page.m_lstTexts.clear();
    for (nsPDFData::CTextBox* box : page.m_vecTextBoxes) delete box;
    page.m_vecTextBoxes.clear();
}

bool Fail(nsPDFData::CTextPage& page) {
    std::fputs("Error during processing.\n", stdout);
    std::fflush(stdout);
    ClearPageText(page);
    return false;
}

}  // namespace

bool GetHOCRTextToTextPage(tesseract::TessBaseAPI& api, EOcrBuilder builder, float pixelsPerPoint,
                           nsPDFData::CTextPage& page) {
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) return false;
    std::vector<COcrWord> words;
    CollectOcrWords(*it, words);
    if (builder == emPlainText)
        BuildOcrTextPageFormatted(words, page);
    else
        // The engine replaces a resolution it finds implausible with an estimate of its own; its
        // point sizes are in that one.
        BuildOcrTextPage(words, pixelsPerPoint, api.GetSourceYResolution(), page);
    return true;
}

bool ProcessPageToTextPage(tesseract::TessBaseAPI& api, Pix* image, const std::string& imagePath, int timeoutMs,
                           EOcrBuilder builder, float pixelsPerPoint, nsPDFData::CTextPage& page) {
    if (image == nullptr) return false;
    api.SetInputName(imagePath.c_str());
    api.SetImage(image);
    // The image's own density header is not the rendering's (the page image says 72 dpi). Told that,
    // the engine reads 288-dpi text as four times its size and merges or drops lines and columns.
    api.SetSourceResolution(EngineResolution(pixelsPerPoint));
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
            return true;
        }
        result = api.Recognize(nullptr);
    }
    if (result < 0) return false;
    return GetHOCRTextToTextPage(api, builder, pixelsPerPoint, page);
}

bool ProcessPagesToTextPage(tesseract::TessBaseAPI& api, const std::string& imagePath, int timeoutMs,
                            EOcrBuilder builder, float pixelsPerPoint, nsPDFData::CTextPage& page) {
    std::FILE* file = std::fopen(imagePath.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "Image file %s cannot be opened!\n", imagePath.c_str());
        return false;
    }
    std::fclose(file);
    // An image that cannot be decoded is a failure: the page would otherwise convert empty unnoticed.
    const std::unique_ptr<Pix, PixDeleter> image(pixRead(imagePath.c_str()));
    if (!image) return false;
    return ProcessPageToTextPage(api, image.get(), imagePath, timeoutMs, builder, pixelsPerPoint, page);
}

bool ProcessOCRImage(nsPDFData::CTextPage& page, nsPDFData::EFileType type, const std::string& language,
                     const std::string& dataPath, float pixelsPerPoint) {
    assert(nsCapture::CaptureLockHeldByThisThread());
    const nsPDFData::EOcrText text = nsPDFData::DestinationTypeOf(type).ocrText;
    if (text == nsPDFData::EOcrText::None) return true;
    const EOcrBuilder builder = text == nsPDFData::EOcrText::Plain ? emPlainText : emPositionedText;

    std::string imagePath;
    if (!PathToBytes(page.m_wstrPageImageFile, imagePath)) return Fail(page);
    tesseract::TessBaseAPI* api = COcrEngine::getInstance();
    if (!InitEngineForPage(*api, dataPath, language)) return Fail(page);
    const bool recognised = ProcessPagesToTextPage(*api, imagePath, 0, builder, pixelsPerPoint, page);
    // Nothing of the page is needed any more. Releasing it now also lets the engine's shared
    // dictionary cache be torn down cleanly at exit, instead of finding dictionaries still in use.
    COcrEngine::EndInstance();
    if (!recognised) return Fail(page);
    if (!page.m_lstTexts.empty()) ApplyOcrWordFonts(page, type);
    return true;
}

}  // namespace nsOcr
