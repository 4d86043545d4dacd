// Extraction of a PDF page's link annotations. The annotation dictionaries are read directly
// because the engine's own link list has already turned Launch, GoToR and Named actions, and URI
// addresses without a scheme, into addresses that can no longer be told apart.
//
// Every engine call runs inside a small guarded function that holds no C++ object with a
// destructor; the C++ side only sees plain results.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Links/LinkFilter.h"

namespace nsCapture {

using nsPDFData::WexelLink;

namespace {

enum ERawAction { kRawSkip = 0, kRawUri = 1, kRawDest = 2 };

// What one annotation says, read under the engine's guard.
struct RawLink {
    int action = kRawSkip;
    fz_rect rect{};
    const char* uriBytes = nullptr;  // kRawUri: the URI string's bytes, held by the open document
    size_t uriLength = 0;
    pdf_obj* dest = nullptr;         // kRawDest: the destination (explicit, named or string)
};

int ReadPageAnnots(fz_context* ctx, pdf_page* page, pdf_obj*& annots, int& count, fz_matrix& ctm) noexcept {
    return MuTry(ctx, [&]() noexcept {
        annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
        count = pdf_array_len(ctx, annots);
        pdf_page_transform(ctx, page, nullptr, &ctm);
    });
}

// The link annotation at index: its rectangle in page space and its URI or destination, chosen the
// way the engine chooses them (a /Dest wins over the action; without an action the mouse-up or
// mouse-down additional action stands in).
int ReadAnnotLink(fz_context* ctx, pdf_obj* annots, int index, fz_matrix ctm, RawLink& out) noexcept {
    return MuTry(ctx, [&]() noexcept {
        pdf_obj* annot = pdf_array_get(ctx, annots, index);
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link))) {
            return;
        }
        pdf_obj* rect = pdf_dict_get(ctx, annot, PDF_NAME(Rect));
        if (rect == nullptr) {
            return;
        }
        out.rect = fz_transform_rect(pdf_to_rect(ctx, rect), ctm);
        pdf_obj* dest = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
        if (dest != nullptr) {
            out.dest = dest;
            out.action = kRawDest;
            return;
        }
        pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
        if (action == nullptr) {
            action = pdf_dict_geta(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AA)), PDF_NAME(U), PDF_NAME(D));
        }
        pdf_obj* type = pdf_dict_get(ctx, action, PDF_NAME(S));
        if (pdf_name_eq(ctx, type, PDF_NAME(URI))) {
            pdf_obj* uri = pdf_dict_get(ctx, action, PDF_NAME(URI));
            if (pdf_is_string(ctx, uri)) {
                out.uriBytes = pdf_to_str_buf(ctx, uri);
                out.uriLength = pdf_to_str_len(ctx, uri);
                out.action = kRawUri;
            }
        } else if (pdf_name_eq(ctx, type, PDF_NAME(GoTo))) {
            out.dest = pdf_dict_get(ctx, action, PDF_NAME(D));
            out.action = kRawDest;
        }
    });
}

// The 0-based page a destination resolves to (-1 when it does not) and the top of the
// destination on that page, in page space.
int ResolveDestination(fz_context* ctx, fz_document* doc, pdf_document* pdf, pdf_obj* dest, int* pageIndex,
                       float* destTop) noexcept {
    char* uri = nullptr;
    int code = 0;
    fz_var(uri);
    fz_try(ctx) {
        *pageIndex = -1;
        *destTop = 0.0f;
        uri = pdf_parse_link_dest(ctx, pdf, dest);
        if (uri != nullptr && !fz_is_external_link(ctx, uri)) {
            const fz_link_dest target = fz_resolve_link_dest(ctx, doc, uri);
            if (target.loc.page >= 0) {
                const int index = fz_page_number_from_location(ctx, doc, target.loc);
                float top = target.y;
                if (target.type == FZ_LINK_DEST_FIT_R && index >= 0) {
                    // The engine hands a FitR rectangle over untransformed (PDF space, y upward),
                    // unlike the other kinds; bring it into the target page's space.
                    fz_matrix ctm = fz_identity;
                    pdf_page_obj_transform(ctx, pdf_lookup_page_obj(ctx, pdf, index), nullptr, &ctm);
                    const fz_rect area = fz_transform_rect(
                        fz_make_rect(target.x, target.y, target.x + target.w, target.y + target.h), ctm);
                    top = fz_min(area.y0, area.y1);
                }
                *pageIndex = index;
                *destTop = top;
            }
        }
    }
    fz_always(ctx) {
        fz_free(ctx, uri);
    }
    fz_catch(ctx) {
        code = fz_caught(ctx);
        if (code == 0) {
            code = FZ_ERROR_GENERIC;
        }
    }
    return code;
}

}  // namespace

void GetLinks(fz_context* ctx, fz_page* enginePage, std::list<WexelLink*>& links) {
    if (ctx == nullptr || enginePage == nullptr) {
        return;
    }
    pdf_page* page = pdf_page_from_fz_page(ctx, enginePage);
    if (page == nullptr || page->doc == nullptr) {
        return;
    }
    pdf_obj* annots = nullptr;
    int count = 0;
    fz_matrix ctm = fz_identity;
    if (ReadPageAnnots(ctx, page, annots, count, ctm) != 0) {
        return;
    }

    for (int i = 0; i < count; ++i) {
        RawLink raw;
        if (ReadAnnotLink(ctx, annots, i, ctm, raw) != 0 || raw.action == kRawSkip) {
            continue;
        }
        auto link = std::make_unique<WexelLink>();
        link->m_layout = nsPDFData::CLayout(raw.rect.x0, raw.rect.y0, raw.rect.x1 - raw.rect.x0,
                                            raw.rect.y1 - raw.rect.y0);
        if (raw.action == kRawUri) {
            // Copy the bytes before the next engine call: they live in the document's object.
            const std::wstring uri = DecodePdfLinkString(raw.uriBytes, raw.uriLength);
            if (!NormaliseLinkAddress(uri, link->m_iKind, link->m_wstrAddress)) {
                continue;
            }
        } else {
            int pageIndex = -1;
            float destTop = 0.0f;
            if (ResolveDestination(ctx, enginePage->doc, page->doc, raw.dest, &pageIndex, &destTop) != 0 ||
                pageIndex < 0 || pageIndex >= INT32_MAX) {
                continue;
            }
            link->m_iKind = emLinkPage;
            link->m_iTargetPage = pageIndex + 1;
            // A destination without a top (/Fit, or a null top) means the top of the page.
            link->m_fDestTop = std::isfinite(destTop) ? destTop : 0.0f;
            link->m_wstrAddress = std::to_wstring(link->m_iTargetPage);
        }
        links.push_back(link.release());
    }
}

void SetLinks(fz_context* ctx, fz_page* enginePage, nsPDFData::CTextPage* page, LinkLists& lists,
              uint32_t& nextBookmarkId) {
    std::list<WexelLink*> links;
    GetLinks(ctx, enginePage, links);
    if (links.empty()) {
        return;
    }
    BindLinks(page, links, lists, nextBookmarkId);
}

}  // namespace nsCapture
