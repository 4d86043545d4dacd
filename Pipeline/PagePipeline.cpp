/*
 * Reads one page by capture: the engine page is loaded, recorded, run through the text and
 * graphics passes, and converted into the page model for analysis. ReadCapturedPage drives this
 * and owns the cleanup, while AnalyseCapturedPage runs only when every capture step succeeded. The
 * steps share the process-wide CaptureState, whose registries are filled during capture, read
 * during conversion and picture cutting, and emptied before the engine page is dropped. Failures
 * are reported on standard error and not to the caller.
 */
#include "Pipeline/PagePipeline.h"

#include <cstdio>
#include <new>
#include <vector>

#include <mupdf/fitz.h>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "PdfCapture/Capture/CaptureCancel.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "PdfCapture/Model/GraphicsToModel.h"
#include "PdfCapture/Model/TextToModel.h"
#include "PdfCapture/MuInterface.h"
#include "Pipeline/CaptureCleanup.h"
#include "Pipeline/PagePictures.h"

namespace nsPipeline {

namespace {

// After a successful capture: conversion into the page model, analysis passes, link binding,
// layout pass and picture cuts.
void AnalyseCapturedPage(CMuInterface& document, nsCapture::CPageCapture& capture, nsPDFData::CTextPage& page,
                         int pageNum, fz_page* enginePage, const SReadSettings& read) {
    const SPassTable& passes = PassesOf(read);
    nsCapture::CaptureState& state = capture.state();
    CFontMatcher* fontMatcher = document.FontMatcher();

    nsCapture::ConvertCapturedDrawing(*capture.drawLists(), &page, page.m_vecAreas, ConvertsImages(read));

    // Both lists borrow pointers to graphics the page owns, so nothing is deleted through them.
    // They are picked after the drawing is converted and before the text conversion, which takes
    // the filled rectangles.
    std::vector<nsPDFData::CGraphicsLine*> decorationLines;
    std::vector<nsPDFData::CGraphicsLine*> filledRects;
    passes.GetTextAttrGraphics(&page, decorationLines, filledRects, false);

    if (fontMatcher) fontMatcher->ResetFontStatus();
    nsCapture::STextModelInputs inputs;
    inputs.ctx = document.Context();
    inputs.state = &state;
    inputs.fontMatcher = fontMatcher;
    inputs.measure = read.measure;
    nsCapture::fz_set_text_page_for_table(capture.textPage(), filledRects, &page, true, inputs);
    if (fontMatcher) nsCapture::SetCJKFontsForWords(page, *fontMatcher);
    if (!page.m_vecFonts.empty()) nsCapture::ResetWordsFont(page);
    if (fontMatcher) fontMatcher->ResetFontStatus();
    // Conversion was the last reader of these two registries. The table lines must stay, since
    // CutPagePictures still checks them against the images.
    state.clearClippedGlyphs();
    state.clearBoldText();

    RunAnalysisPasses(passes, page, read, decorationLines, filledRects);

    // Links after the table passes (words may have moved into cells), before the layout pass.
    document.BindLinks(enginePage, page, pageNum);

    RunLayoutPass(passes, page, read);

    CutPagePictures(document, capture, page, pageNum, read);
}

}  // namespace

// The result is a reference, so a table supplied through the settings has to outlive its use.
const SPassTable& PassesOf(const SReadSettings& settings) {
    return settings.passes != nullptr ? *settings.passes : DefaultPassTable();
}

// Decides whether CutPagePictures finds a pixmap to cut from. A book with needImage off but
// tableToImage on is still painted; with both off it is not. For other types the two flags make no
// difference.
bool PaintsPage(const SReadSettings& read) {
    const nsPDFData::SDestinationType& row = nsPDFData::DestinationTypeOf(read.type);
    // A book that keeps neither images nor tables as pictures cuts nothing from the page render; its
    // cover is cut from a render of its own.
    return row.dividesImages && !(row.book && !read.needImage && !read.tableToImage);
}

void ReadCapturedPage(CMuInterface& document, nsPDFData::CTextPage& page, int pageNum, const SReadSettings& read) {
    const nsPDFData::SDestinationType& row = nsPDFData::DestinationTypeOf(read.type);
    if (row.book) document.FileBackwardLinks(read.selectedPages);
    nsCapture::CaptureState& state = nsCapture::ProcessCaptureState();
    fz_page* enginePage = nullptr;
    if (!document.LoadEnginePage(pageNum, enginePage, page.m_layout)) return;
    try {
        // Scoped to the try block, so the capture is destroyed before the registries are cleared
        // and the engine page it recorded is dropped, also when an exception is thrown.
        nsCapture::CPageCapture capture(document.Context(), state);
        const nsPDFData::CLayout& r = page.m_layout;
        // The layout holds a position and a size, the engine wants two corners: position (10, 20)
        // with size 100 by 50 becomes (10, 20, 110, 70).
        const fz_rect bounds = fz_make_rect(r.pos.x, r.pos.y, r.pos.x + r.siz.sx, r.pos.y + r.siz.sy);
        const int recorded = capture.Record(enginePage);
        const nsCapture::SRecordOutcome& outcome = capture.recordOutcome();
        if (recorded == 0 && outcome.cutShort)
            std::fprintf(stderr, "page %d was cut short (%s): only what was drawn before it is kept\n", pageNum,
                         outcome.message);
        // Tested before the general failure, which would also match and print the vaguer message.
        // In that next condition the passes run left to right, each only if the one before
        // returned 0.
        if (recorded != 0 && outcome.overBound) {
            std::fprintf(stderr, "page %d left out: drawing it takes more than %zu commands\n", pageNum,
                         nsCapture::kMaxPageCommands);
        } else if (recorded != 0 || capture.TextPass(bounds, document.GlyphNames()) != 0 ||
                   capture.GraphicsPass(bounds, PaintsPage(read)) != 0 || capture.drawLists() == nullptr) {
            // A canceled run says nothing: the driver reports the cancel.
            if (!nsCapture::CaptureCancelRequested()) std::fprintf(stderr, "cannot interpret page %d\n", pageNum);
        } else {
            AnalyseCapturedPage(document, capture, page, pageNum, enginePage, read);
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "out of memory reading page %d\n", pageNum);
        EmptyPage(page, false);
    }
    ClearRegistries(state);
    document.DropEnginePage(enginePage);
}

}  // namespace nsPipeline
