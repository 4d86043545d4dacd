#pragma once
// A document's page map handed to the engine, so that its own page loading and its page-number
// look-ups for link targets use the map instead of walking the page tree.
//
// Page-number look-ups search the map by object number. Loading page N takes N's object number
// from the map; the engine's map path keeps one reference to the page object more than its tree
// walk does, and that reference is given back here, so that a page done with can still be dropped
// from the object table (see ReleaseUnheldObjects). A document whose tree the map does not cover,
// or that the engine repairs later, is left to the engine's walks.

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "PdfCapture/Reader/PageMap.h"

namespace nsReader {

// Builds the page map of doc and attaches it. Returns whether a map is attached; without one the
// document behaves exactly as before. Calling it again for an attached document does nothing.
bool AttachPageMap(fz_context* ctx, pdf_document* doc);

// Detaches and frees the map of doc, if any. Must be called before the document is dropped
// (DropEngineDocument does so).
void DetachPageMap(pdf_document* doc);

// The map attached to doc, or null. Valid until DetachPageMap; for tests and look-ups of this thread.
const PageMap* AttachedPageMap(const pdf_document* doc);

}  // namespace nsReader
