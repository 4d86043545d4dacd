/*
 * Looks behind MuPDF's generic page for its PDF object; null arguments and non-PDF pages count as
 * not broken.
 */
#include "PdfCapture/Capture/PageObject.h"

#include <mupdf/pdf.h>

namespace nsCapture {

bool IsBrokenPageObject(fz_context* ctx, fz_page* page) {
    if (ctx == nullptr || page == nullptr) return false;
    pdf_page* pdf = pdf_page_from_fz_page(ctx, page);
    return pdf != nullptr && !pdf_is_dict(ctx, pdf->obj);
}

}  // namespace nsCapture
