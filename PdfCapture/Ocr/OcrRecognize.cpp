#include "PdfCapture/Ocr/OcrRecognize.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <vector>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Ocr/OcrEngine.h"
#include "PdfCapture/Ocr/OcrFonts.h"
#include "PdfCapture/Ocr/OcrModule.h"
#include "PdfCapture/Ocr/OcrTextPage.h"

namespace nsOcr {

namespace {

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

// Recognises the page's image file with the initialised engine and adds the text to the page; the
// page is untouched on failure.
bool RecognisePageImage(void* engine, const std::string& imagePath, float pixelsPerPoint, nsPDFData::EOcrText text,
                        nsPDFData::CTextPage& page) {
    std::FILE* file = std::fopen(imagePath.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "Image file %s cannot be opened!\n", imagePath.c_str());
        return false;
    }
    std::fclose(file);
    std::vector<COcrWord> words;
    int engineDpi = 0;
    const int result =
        OcrModule()->recognizeFile(engine, imagePath.c_str(), 0, EngineResolution(pixelsPerPoint), &words, &engineDpi);
    if (result == emOcrLayoutOnly) return true;
    if (result != emOcrRecognised) return false;
    if (text == nsPDFData::EOcrText::Plain)
        BuildOcrTextPageFormatted(words, page);
    else
        // The engine replaces a resolution it finds implausible with an estimate of its own; its
        // point sizes are in that one.
        BuildOcrTextPage(words, pixelsPerPoint, engineDpi, page);
    return true;
}

}  // namespace

bool ProcessOCRImage(nsPDFData::CTextPage& page, nsPDFData::EFileType type, const std::string& language,
                     const std::string& dataPath, float pixelsPerPoint) {
    assert(nsCapture::CaptureLockHeldByThisThread());
    const nsPDFData::EOcrText text = nsPDFData::DestinationTypeOf(type).ocrText;
    if (text == nsPDFData::EOcrText::None) return true;

    std::string imagePath;
    if (!PathToBytes(page.m_wstrPageImageFile, imagePath)) return Fail(page);
    void* engine = COcrEngine::getInstance();
    if (!InitEngineForPage(engine, dataPath, language)) return Fail(page);
    const bool recognised = RecognisePageImage(engine, imagePath, pixelsPerPoint, text, page);
    // Nothing of the page is needed any more. Releasing it now also lets the engine's shared
    // dictionary cache be torn down cleanly at exit, instead of finding dictionaries still in use.
    COcrEngine::EndInstance();
    if (!recognised) return Fail(page);
    if (!page.m_lstTexts.empty()) ApplyOcrWordFonts(page, type);
    return true;
}

}  // namespace nsOcr
