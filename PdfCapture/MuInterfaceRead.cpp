// The reader's page read: page lifetime, the branch choice, and engine page loading shared by every
// capture. The branches themselves stay minimal here until the page pipeline fills them in.

#include <cassert>
#include <cstdio>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "PdfCapture/MuInterface.h"

nsPDFData::CTextPage* CMuInterface::Read(int pageNum, bool buildTables, bool baseOnData, bool minimunDivide) {
    nsCapture::CCaptureLock lock;
    nsPDFData::CTextPage* page = StartNewPage();
    if (m_fileType == nsPDFData::emImage)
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
    nsCapture::MuTry(ctx, [&]() noexcept { fz_drop_page(ctx, dropped); });
}

void CMuInterface::ReadCapturedPage(nsPDFData::CTextPage& page, int pageNum, bool /*buildTables*/,
                                    bool /*baseOnData*/, bool /*minimunDivide*/) {
    fz_page* enginePage = nullptr;
    if (LoadEnginePage(pageNum, enginePage, page.m_layout)) DropEnginePage(enginePage);
}

void CMuInterface::ReadOCRPage(nsPDFData::CTextPage& page, int pageNum, bool /*buildTables*/) {
    fz_page* enginePage = nullptr;
    if (LoadEnginePage(pageNum, enginePage, page.m_layout)) DropEnginePage(enginePage);
}
