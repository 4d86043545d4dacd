// The document's part in a page read: engine page loading shared by every capture, the page links,
// and the recognition of a page by OCR.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <climits>
#include <list>
#include <cmath>
#include <cstdio>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/PageObject.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "PdfCapture/Links/LinkFilter.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Ocr/OcrRecognize.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "PdfCapture/Render/ImageOutputDev.h"

namespace {

// Resolution of the rendering OCR reads.
constexpr float kOcrDpi = 288.0f;

}  // namespace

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

void CMuInterface::FileBackwardLinks(const std::vector<int>& selectedPages) {
    assert(nsCapture::CaptureLockHeldByThisThread());
    if (m_bBackwardLinksFiled) return;
    m_bBackwardLinksFiled = true;
    fz_context* ctx = m_pContext;
    pdf_document* doc = m_pDocument;
    if (ctx == nullptr || doc == nullptr) return;
    uint32_t nextBookmarkId = m_nextBookmarkId > 0 ? static_cast<uint32_t>(m_nextBookmarkId) : 1u;
    std::list<nsPDFData::WexelLink*> links;
    // Only pages that are written can hold a link whose anchor is needed: a book of a few pages of a
    // long manual reads those pages' annotations, not the whole document's.
    std::vector<int> pages = selectedPages;
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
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

void CMuInterface::BindLinks(fz_page* enginePage, nsPDFData::CTextPage& page, int pageNum) {
    uint32_t nextBookmarkId = m_nextBookmarkId > 0 ? static_cast<uint32_t>(m_nextBookmarkId) : 1u;
    nsCapture::SetLinks(m_pContext, enginePage, &page, m_vecLinkLists, nextBookmarkId);
    m_nextBookmarkId = nextBookmarkId > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(nextBookmarkId);
    nsCapture::AppendIncomingLinks(m_vecLinkLists, pageNum, page.m_lstLinks);
}

bool CMuInterface::CaptureOCRPage(nsPDFData::CTextPage& page, int pageNum, const SOcrCapture& ocr) {
    nsCapture::ProcessCaptureState().drawText = 1;
    int width = 0;
    int height = 0;
    float usedDpi = kOcrDpi;
    std::wstring path;
    if (m_pImageOutputDev != nullptr && m_pContext != nullptr && m_pDocument != nullptr) {
        m_pImageOutputDev->SetTempFilePath(ocr.tempFolder);
        m_pImageOutputDev->SetPageImageRotation(ocr.rotation);
        path = m_pImageOutputDev->Read(pageNum, kOcrDpi, m_pContext, &m_pDocument->super, width, height, &page,
                                       &usedDpi);
    }
    if (path.empty()) {
        std::fprintf(stderr, "cannot render page %d\n", pageNum);
        return false;
    }
    page.m_wstrPageImageFile = path;
    // Four pixels per point at 288 dpi; a page over the pixel cap was rendered coarser.
    const float pixelsPerPoint = usedDpi > 0.0f ? usedDpi / 72.0f : 4.0f;
    page.m_layout = nsPDFData::CLayout(0.0f, 0.0f, std::trunc(static_cast<float>(width) / pixelsPerPoint),
                                       std::trunc(static_cast<float>(height) / pixelsPerPoint));
    nsOcr::ProcessOCRImage(page, ocr.type, ocr.language, ocr.dataPath, pixelsPerPoint);
    DiscardPageImage(page);
    return true;
}
