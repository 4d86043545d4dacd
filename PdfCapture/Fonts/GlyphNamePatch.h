#pragma once
// Glyph-name Unicode tables for the simple fonts of one open document.
//
// The engine builds a simple font's code-to-Unicode table when it loads the font and leaves U+FFFD
// for names it cannot read. Before a page is recorded, PatchPageFonts loads every simple font the
// page can reach (page resources, forms, tiling patterns, soft masks, Type 3 resources, annotation
// appearances) and rewrites its table by the rules of GlyphNames.h. The engine's interpreter then
// gets the same, patched font from its store. The object keeps a reference to every patched font
// so that the store can never evict it and hand the interpreter a fresh, unpatched copy.
//
// One object belongs to one open document and to the engine context that document lives in: the
// reader makes it after opening the document and destroys it before it drops the context. Opening
// another document means a new object (or Reset), which also forgets the glyph-name decision.
// Used from the reader's thread only.

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "PdfCapture/Fonts/GlyphNames.h"

namespace nsCapture {

class CGlyphNameMapping {
public:
    explicit CGlyphNameMapping(fz_context* ctx) : m_ctx(ctx) {}
    ~CGlyphNameMapping();
    CGlyphNameMapping(const CGlyphNameMapping&) = delete;
    CGlyphNameMapping& operator=(const CGlyphNameMapping&) = delete;

    // Patches the simple fonts the page can reach. Fonts already patched are skipped. Returns 0, or
    // the engine's error code when part of the page's resources could not be read; every font found
    // up to then is patched, and a font that fails to load is skipped (the interpreter meets the
    // same failure and substitutes).
    int PatchPageFonts(pdf_document* doc, pdf_page* page);

    // Whether the font's table was rewritten here.
    bool IsPatched(const fz_font* font) const { return m_fontFlags.count(font) != 0; }
    // The glyph-name flag: a code of this font was decoded by the rules.
    bool IsFlagged(const fz_font* font) const;
    // The value the text capture should take for a character the engine reports as ucs. The engine
    // shows a table value of 0 as U+FFFD; in a patched font that stands for 0, which the capture
    // turns into a space.
    int CaptureUnicode(const fz_font* font, int ucs) const;

    // Drops the kept fonts and forgets the decision.
    void Reset();

    // Number of fonts patched and kept (tests and diagnostics).
    size_t PatchedCount() const { return m_vecKept.size(); }

    GlyphNameDecision m_decision;  // this document's decision

private:
    // Loads one font entry (as the resources hold it) and patches it when it is a simple font.
    void PatchFont(pdf_document* doc, pdf_obj* fontRef, pdf_obj* rdb);

    fz_context* m_ctx;
    std::vector<pdf_font_desc*> m_vecKept;                   // patched fonts, one reference each
    std::unordered_set<const pdf_font_desc*> m_patched;      // the same, for lookup
    std::unordered_map<const fz_font*, bool> m_fontFlags;    // patched font -> glyph-name flag
};

}  // namespace nsCapture
