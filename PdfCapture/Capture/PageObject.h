#pragma once
// Whether a loaded page stands on a real page object. MuPDF loads anything the page tree points at
// (a string, a number) as an empty Letter page; such a page holds nothing of the document and is
// taken as one that could not be loaded.

#include <mupdf/fitz.h>

namespace nsCapture {

// True for a page of a PDF document whose page object is not a dictionary. Other pages, and pages
// of other document kinds, are whole.
bool IsBrokenPageObject(fz_context* ctx, fz_page* page);

}  // namespace nsCapture
