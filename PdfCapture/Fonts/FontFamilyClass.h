#pragma once
// What a font's own name says of its kind, for fonts no row of the font table names.
//
// Helvetica and the fonts drawn to its widths (Arial, Liberation Sans, Nimbus Sans, Arimo) are one
// family to a reader: whatever the embedding, the stand-in is Arial, whose widths they share. Other
// names may still say "sans" or "mono" outright (DejaVu Sans, Noto Sans Mono), which is worth more
// than the descriptor flags an embedded subset carries.

#include <string>

enum class FontNameClass {
    Unknown,      // the name says nothing of its kind
    ArialClone,   // Helvetica or one of its metric clones
    NarrowClone,  // a narrow or condensed face of those
    SansByName,   // a name that calls itself sans-serif or grotesque
    MonoByName,   // a name that calls itself monospaced
};

// The class of a font name without its subset prefix ("Helvetica-Bold", "NimbusSanL-ReguCond").
FontNameClass ClassifyFontName(const std::wstring& realName);
