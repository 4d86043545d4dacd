// The page view's light capture of one page for table recognition.
//
// The recognition capture differs from a page read: the drawing pass runs at 72 dots per inch, the
// text pass does not look for fake bold, the page gets its page number, the reader's current page
// and the user's image areas are left alone, and only the decoration passes run on the result (no
// CJK fonts, links, clustering, layout or image cutting).

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include <mupdf/fitz.h>

#include "Analysis/Table/TableRecognize.h"
#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/CommandList.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "PdfCapture/Capture/TextCapture.h"
#include "PdfCapture/Model/GraphicsToModel.h"
#include "PdfCapture/Model/TextToModel.h"
#include "PdfCapture/MuInterface.h"
#include "Pipeline/CaptureCleanup.h"
#include "Pipeline/PagePipeline.h"
#include "Pipeline/PageReader.h"
#include "Pipeline/PageRecognition.h"

namespace nsPipeline {

namespace {

using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CTextPage;

// Resolution of the recognition capture's drawing pass: one pixel per point.
constexpr float kRecognizeDpi = 72.0f;

// The text pass of a recognition capture: like a page read's, but with text extraction mode off, so
// no fill-and-stroke pair is taken for fake bold. The sheet must outlive every use of textPage (its
// spans point at the sheet's styles).
int RecognitionTextPass(fz_context* ctx, const nsCapture::CCommandList& list, const fz_rect& bounds,
                        const nsCapture::CGlyphNameMapping* glyphNames, nsCapture::CaptureState& state,
                        nsCapture::text_sheet& sheet, nsCapture::text_page& textPage) {
    textPage = nsCapture::fz_new_text_page(bounds, state);
    fz_device* dev = nsCapture::fz_new_text_device(ctx, sheet, textPage, state, glyphNames);
    if (dev == nullptr) return FZ_ERROR_MEMORY;
    state.extractText = 0;
    const int run = nsCapture::RunCommandList(ctx, list, dev, fz_identity, fz_infinite_rect, state);
    const int closed = nsCapture::MuTry(ctx, [&]() noexcept { fz_close_device(ctx, dev); });
    nsCapture::MuTry(ctx, [&]() noexcept { fz_drop_device(ctx, dev); });
    return run != 0 ? run : closed;
}

// Captures and converts the page's content into page; false when the engine failed on the way (the
// page may then hold part of its content). The capture lock is held and enginePage is loaded.
bool CaptureRecognitionPage(CMuInterface& document, fz_page* enginePage, int pageNum, const SReadSettings& settings,
                            CTextPage& page) {
    fz_context* ctx = document.Context();
    nsCapture::CaptureState& state = nsCapture::ProcessCaptureState();
    const nsPDFData::CLayout& r = page.m_layout;
    const fz_rect bounds = fz_make_rect(r.pos.x, r.pos.y, r.pos.x + r.siz.sx, r.pos.y + r.siz.sy);

    // Declared before the capture: the text page's spans point at its styles until conversion ends.
    nsCapture::text_sheet sheet(ctx);
    nsCapture::text_page textPage;
    nsCapture::CPageCapture capture(ctx, state);
    if (capture.Record(enginePage) != 0) return false;
    if (RecognitionTextPass(ctx, capture.commandList(), bounds, document.GlyphNames(), state, sheet, textPage) !=
        0) {
        return false;
    }
    page.m_iPageNum = pageNum;

    state.clearBoldText();
    if (capture.GraphicsPass(bounds) != 0 || capture.drawLists() == nullptr) return false;

    const std::vector<CGrid*> noAreas;
    nsCapture::ConvertCapturedDrawing(*capture.drawLists(), &page, noAreas, true);

    const SPassTable& passes = PassesOf(settings);
    CFontMatcher* fontMatcher = document.FontMatcher();
    std::vector<CGraphicsLine*> decorationLines;
    std::vector<CGraphicsLine*> decorationRects;
    passes.GetTextAttrGraphics(&page, decorationLines, decorationRects, true);

    if (fontMatcher) fontMatcher->ResetFontStatus();
    nsCapture::STextModelInputs inputs;
    inputs.ctx = ctx;
    inputs.state = &state;
    inputs.fontMatcher = fontMatcher;
    inputs.measure = settings.measure;
    std::vector<CGraphicsLine*> noRects;
    nsCapture::fz_set_text_page_for_table(textPage, noRects, &page, false, inputs);
    if (fontMatcher) fontMatcher->ResetFontStatus();
    state.clearClippedGlyphs();
    state.clearBoldText();
    if (!page.m_vecFonts.empty()) nsCapture::ResetWordsFont(page);

    passes.TextLineFilter(&page, decorationLines, noRects, true);
    return true;
}

// The recognition capture of 1-based page pageNum into a new page for the caller, never null. A page
// that cannot be loaded ("cannot load page N" on standard error) or interpreted comes back empty.
// The capture lock must be held.
CTextPage* RecognizeLocked(CMuInterface& document, int pageNum, const SReadSettings& settings) {
    nsCapture::CaptureState& state = nsCapture::ProcessCaptureState();
    state.BeginPageCapture(kRecognizeDpi);
    ClearRegistries(state);

    auto page = std::make_unique<CTextPage>();
    page->m_pfnGetStringWidth = settings.measure;
    fz_page* enginePage = nullptr;
    if (!document.LoadEnginePage(pageNum, enginePage, page->m_layout)) return page.release();
    try {
        if (!CaptureRecognitionPage(document, enginePage, pageNum, settings, *page)) EmptyPage(*page, true);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "out of memory reading page %d\n", pageNum);
        EmptyPage(*page, true);
    }
    ClearRegistries(state);
    document.DropEnginePage(enginePage);
    return page.release();
}

}  // namespace

CTextPage* RecognizePage(CPageReader& reader, int pageNum, const SReadSettings& settings) {
    nsCapture::CCaptureLock lock;
    return RecognizeLocked(reader.Document(), pageNum, settings);
}

CTextPage* RecognizeTable(CPageReader& reader, int pageNum, const SReadSettings& settings) {
    nsCapture::CCaptureLock lock;
    CTextPage* page = RecognizeLocked(reader.Document(), pageNum, settings);
    try {
        nsAnalysis::RecognizeTableFilter(page, settings.byData, settings.minimunDivide);
    } catch (const std::bad_alloc&) {
        // The tables found so far stay with the page; the rest are not offered.
        std::fprintf(stderr, "out of memory recognising tables of page %d\n", pageNum);
    }
    return page;
}

}  // namespace nsPipeline
