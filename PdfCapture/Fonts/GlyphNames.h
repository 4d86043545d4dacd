#pragma once
// Unicode values for the 256 codes of a simple font from its glyph names.
//
// Names the Adobe Glyph List knows keep their listed value. Names it lacks are decoded when they are
// made of two or three hexadecimal digits, of a decimal number behind a short prefix, or of "uni" and
// four hexadecimal digits. Whether a document's two- and three-character names are hexadecimal is
// decided once per open document, from the names of the first font that needs the rules.
//
// This file holds only the decoding; GlyphNamePatch.h applies it to the engine's loaded fonts.

#include <cstdint>

namespace nsCapture {

constexpr int kGlyphNameCodes = 256;

// The per-document decision. Cleared when a document is opened.
struct GlyphNameDecision {
    bool bCheck = false;  // the decision has been made
    bool hex = false;     // unlisted two- and three-character names are hexadecimal

    void Reset() {
        bCheck = false;
        hex = false;
    }
};

// The code table of one font.
struct sGlyphNameTable {
    uint16_t ucs[kGlyphNameCodes] = {};
    // Codes whose name is outside the list, is not ".notdef" and has no value by the rules (left 0).
    bool undecoded[kGlyphNameCodes] = {};
    // Set once any code was decoded by the rules: the text capture then measures this font's
    // ascender and descender in thousandths of the em.
    bool flagged = false;
};

// True when one of the names (null entries allowed) is two hexadecimal digits, or a letter and two
// hexadecimal digits, with at least one of the digits a letter A-F or a-f.
bool GlyphNamesSuggestHex(const char* const names[kGlyphNameCodes]);

// Value of a name the glyph list lacks by the decoding rules, or -1 when no rule gives one or the
// value does not fit 16 bits. Long digit runs saturate: they never wrap into a small value.
int32_t DecodeUnlistedGlyphName(const char* name, bool hex);

// Builds the table for a font's names (null: the code has no name). Makes the document's decision
// when it is not made yet and this font has a name outside the list.
void BuildGlyphNameTable(const char* const names[kGlyphNameCodes], GlyphNameDecision& decision,
                         sGlyphNameTable& table);

}  // namespace nsCapture
