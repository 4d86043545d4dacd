// The reader's page read: page lifetime, the branch choice, engine page loading shared by every
// capture, and the capture branch: record, text pass and graphics pass, then the installed page
// analysis (conversion into the page model, analysis passes, link binding, layout pass, pictures).

#include <cassert>
#include <climits>
#include <cstdint>
#include <list>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "PdfCapture/Capture/CaptureCancel.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/PageObject.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "PdfCapture/Links/LinkFilter.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Ocr/OcrRecognize.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "PdfCapture/PageAnalysis.h"
#include "PdfCapture/Render/ImageOutputDev.h"

namespace {

// Resolution of the graphics pass of a page read, and of the rendering OCR reads.
constexpr float kReadDpi = 120.0f;
constexpr float kOcrDpi = 288.0f;

// Nothing in the registries outlives the capture that filled them.
void ClearRegistries(nsCapture::CaptureState& state) {
    state.clearPaintedAreas();
    state.clearClippedGlyphs();
    state.clearBoldText();
    state.clearTableLines();
}

// Drops everything a failed capture put on the page; its rectangle stays.
void EmptyPage(nsPDFData::CTextPage& page) {
    for (nsPDFData::CTextBase* t : page.m_lstTexts) delete t;
    page.m_lstTexts.clear();
    for (nsPDFData::CGraphicsLine* g : page.m_vecGraphics) delete g;
    page.m_vecGraphics.clear();
    for (nsPDFData::CImage* i : page.m_lstImages) delete i;
    page.m_lstImages.clear();
    for (nsPDFData::CTextBox* b : page.m_vecTextBoxes) delete b;
    page.m_vecTextBoxes.clear();
    page.m_vecFonts.clear();
    page.m_lstLinks.clear();
}

}  // namespace

nsPDFData::CTextPage* CMuInterface::Read(int pageNum, bool buildTables, bool baseOnData, bool minimunDivide) {
    nsCapture::CCaptureLock lock;
    nsCapture::ProcessCaptureState().BeginPageCapture(kReadDpi);
    nsPDFData::CTextPage* page = StartNewPage();
    if (nsPDFData::DestinationTypeOf(m_fileType).savesPageImages)
        ReadPageImage(*page, pageNum);
    else if (m_bUseOCR)
        ReadOCRPage(*page, pageNum, buildTables);
    else
        ReadCapturedPage(*page, pageNum, buildTables, baseOnData, minimunDivide);
    return page;
}

nsPDFData::CTextPage* CMuInterface::StartNewPage() {
    if (m_pTextPage != nullptr) {
        // Spreadsheet writers keep references to every page until their final write.
        if (m_bCanReleasePage)
            delete m_pTextPage;
        else
            m_lstKeptPages.push_back(m_pTextPage);
        m_pTextPage = nullptr;
    }
    m_cropsOfPage = 0;
    m_bPictureLost = false;
    m_pTextPage = new nsPDFData::CTextPage();
    m_pTextPage->m_pfnGetStringWidth = m_pfnGetStringWidth;
    m_pTextPage->m_vecAreas = m_vecImageGrids;
    return m_pTextPage;
}

bool CMuInterface::LoadEnginePage(int pageNum, fz_page*& page, nsPDFData::CLayout& bounds) {
    // The reader's context may serve two threads (page view and table detection); the capture lock
    // is what keeps them apart.
    assert(nsCapture::CaptureLockHeldByThisThread());
    page = nullptr;
    bounds = nsPDFData::CLayout();
    fz_context* ctx = m_pContext;
    pdf_document* doc = m_pDocument;

    fz_page* loaded = nullptr;
    fz_rect box = fz_empty_rect;
    int code = FZ_ERROR_GENERIC;
    if (ctx != nullptr && doc != nullptr && pageNum >= 1) {
        const int index = pageNum - 1;
        code = nsCapture::MuTry(ctx, [&]() noexcept { loaded = fz_load_page(ctx, &doc->super, index); });
    }
    if (code == 0 && nsCapture::IsBrokenPageObject(ctx, loaded)) code = FZ_ERROR_GENERIC;
    if (code == 0 && loaded != nullptr) {
        // Fonts are patched before anything records the page, so every pass reads the same tables.
        if (m_pGlyphNames) m_pGlyphNames->PatchPageFonts(doc, pdf_page_from_fz_page(ctx, loaded));
        code = nsCapture::MuTry(ctx, [&]() noexcept { box = fz_bound_page(ctx, loaded); });
    }
    if (code != 0 || loaded == nullptr) {
        DropEnginePage(loaded);
        std::fprintf(stderr, "cannot load page %d\n", pageNum);
        return false;
    }
    page = loaded;
    bounds = nsPDFData::CLayout(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    return true;
}

void CMuInterface::DropEnginePage(fz_page*& page) {
    if (page == nullptr) return;
    fz_page* dropped = page;
    page = nullptr;
    if (m_pContext == nullptr) return;
    fz_context* ctx = m_pContext;
    const int index = dropped->number;
    nsCapture::MuTry(ctx, [&]() noexcept { fz_drop_page(ctx, dropped); });
    nsReader::ReleaseUnheldObjectsAfterPage(ctx, m_pDocument, index);
}

void CMuInterface::FileBackwardLinks() {
    assert(nsCapture::CaptureLockHeldByThisThread());
    m_bBackwardLinksFiled = true;
    fz_context* ctx = m_pContext;
    pdf_document* doc = m_pDocument;
    if (ctx == nullptr || doc == nullptr) return;
    uint32_t nextBookmarkId = m_nextBookmarkId > 0 ? static_cast<uint32_t>(m_nextBookmarkId) : 1u;
    std::list<nsPDFData::WexelLink*> links;
    // Only pages that are written can hold a link whose anchor is needed: a book of a few pages of a
    // long manual reads those pages' annotations, not the whole document's.
    std::vector<int> pages = m_vecSelectedPages;
    if (pages.empty())
        for (int pageNum = 1; pageNum <= PageCount(); ++pageNum) pages.push_back(pageNum);
    for (const int pageNum : pages) {
        if (pageNum < 1 || pageNum > PageCount()) continue;
        // Only the annotations are read: no fonts, no content. A page the engine cannot load has no
        // links here, as it has none when it is read.
        fz_page* loaded = nullptr;
        const int index = pageNum - 1;
        if (nsCapture::MuTry(ctx, [&]() noexcept { loaded = fz_load_page(ctx, &doc->super, index); }) != 0 ||
            loaded == nullptr) {
            DropEnginePage(loaded);
            continue;
        }
        nsCapture::GetLinks(ctx, loaded, links);
        DropEnginePage(loaded);
        nsCapture::ReserveBackwardLinks(pageNum, links, m_vecLinkLists, nextBookmarkId);
    }
    m_nextBookmarkId = nextBookmarkId > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(nextBookmarkId);
}

bool CMuInterface::PaintsPage() const {
    const nsPDFData::SDestinationType& row = nsPDFData::DestinationTypeOf(m_fileType);
    // A book that keeps neither images nor tables as pictures cuts nothing from the page render; its
    // cover is cut from a render of its own.
    return row.dividesImages && !(row.book && !m_bNeedImage && !m_bTableToImage);
}

void CMuInterface::ReadCapturedPage(nsPDFData::CTextPage& page, int pageNum, bool buildTables, bool baseOnData,
                                    bool minimunDivide) {
    if (nsPDFData::DestinationTypeOf(m_fileType).book && !m_bBackwardLinksFiled) FileBackwardLinks();
    nsCapture::CaptureState& state = nsCapture::ProcessCaptureState();
    fz_page* enginePage = nullptr;
    if (!LoadEnginePage(pageNum, enginePage, page.m_layout)) return;
    const SPageAnalysis* analysis = InstalledPageAnalysis();
    try {
        nsCapture::CPageCapture capture(m_pContext, state);
        const nsPDFData::CLayout& r = page.m_layout;
        const fz_rect bounds = fz_make_rect(r.pos.x, r.pos.y, r.pos.x + r.siz.sx, r.pos.y + r.siz.sy);
        const int recorded = capture.Record(enginePage);
        const nsCapture::SRecordOutcome& outcome = capture.recordOutcome();
        if (recorded == 0 && outcome.cutShort)
            std::fprintf(stderr, "page %d was cut short (%s): only what was drawn before it is kept\n", pageNum,
                         outcome.message);
        if (recorded != 0 && outcome.overBound) {
            std::fprintf(stderr, "page %d left out: drawing it takes more than %zu commands\n", pageNum,
                         nsCapture::kMaxPageCommands);
        } else if (recorded != 0 || capture.TextPass(bounds, m_pGlyphNames.get()) != 0 ||
                   capture.GraphicsPass(bounds, PaintsPage()) != 0 ||
                   capture.drawLists() == nullptr) {
            // A canceled run says nothing: the driver reports the cancel.
            if (!nsCapture::CaptureCancelRequested()) std::fprintf(stderr, "cannot interpret page %d\n", pageNum);
        } else if (analysis != nullptr && analysis->AnalyseCapturedPage != nullptr) {
            analysis->AnalyseCapturedPage(*this, capture, page, pageNum, enginePage, buildTables, baseOnData,
                                          minimunDivide);
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "out of memory reading page %d\n", pageNum);
        EmptyPage(page);
    }
    ClearRegistries(state);
    DropEnginePage(enginePage);
}

void CMuInterface::ReadOCRPage(nsPDFData::CTextPage& page, int pageNum, bool buildTables) {
    nsCapture::ProcessCaptureState().drawText = 1;
    int width = 0;
    int height = 0;
    float usedDpi = kOcrDpi;
    std::wstring path;
    if (m_pImageOutputDev != nullptr && m_pContext != nullptr && m_pDocument != nullptr) {
        m_pImageOutputDev->SetPageImageRotation(m_pageImageRotation);
        path = m_pImageOutputDev->Read(pageNum, kOcrDpi, m_pContext, &m_pDocument->super, width, height, &page,
                                       &usedDpi);
    }
    if (path.empty()) {
        std::fprintf(stderr, "cannot render page %d\n", pageNum);
        return;
    }
    page.m_wstrPageImageFile = path;
    // Four pixels per point at 288 dpi; a page over the pixel cap was rendered coarser.
    const float pixelsPerPoint = usedDpi > 0.0f ? usedDpi / 72.0f : 4.0f;
    page.m_layout = nsPDFData::CLayout(0.0f, 0.0f, std::trunc(static_cast<float>(width) / pixelsPerPoint),
                                       std::trunc(static_cast<float>(height) / pixelsPerPoint));
    nsOcr::ProcessOCRImage(page, m_fileType, m_strOCRLanguage, m_strDataPath, pixelsPerPoint);
    DiscardPageImage(page);
    const SPageAnalysis* analysis = InstalledPageAnalysis();
    if (analysis != nullptr && analysis->AnalyseOCRPage != nullptr) analysis->AnalyseOCRPage(*this, page, buildTables);
}
