#include "Platform/FontAliases.h"


namespace nsFontMetrics {

namespace {

// The faces a family has, as a bit set.
constexpr unsigned R = 1u << 0;  // regular
constexpr unsigned B = 1u << 1;  // bold
constexpr unsigned I = 1u << 2;  // italic
constexpr unsigned X = 1u << 3;  // bold italic
constexpr unsigned RBIX = R | B | I | X;

struct FontAlias {
    const char* name;        // family documents ask for
    const char* substitute;  // installed family that stands in for it
    unsigned faces;          // faces the asked family has: only these are bound, so the rest fail
    bool heavy;              // the name is itself a heavy face: take the substitute's bold face
    bool slanted;            // the name is itself an italic face: take the substitute's italic face
};

// Widths are what the layout needs, so the substitute is chosen for its widths first and its look
// second: a metric-compatible family where Debian has one; else grotesques go to Liberation Sans
// (Arial's metrics, close to Helvetica's), condensed sans to Liberation Sans Narrow, humanist sans
// to PT Sans, wide screen sans to DejaVu Sans, book serifs to Liberation Serif, large-eyed serifs
// to PT Serif, slab and wide serifs to DejaVu Serif, monospace to DejaVu Sans Mono (the lineage of
// the platform's own monospace), formal scripts to Dancing Script, casual hands to Comic Neue.
// Names that Debian has as they are (PT Serif, PT Serif Caption, PT Mono, STIXGeneral) need no
// entry. Heavy names (Black, Heavy, UltraBold, a family made only of a bold face) take the bold
// face, whose widths are nearer; "Charter Italic" names an italic face and takes the italic one.

// clang-format off
const FontAlias kAliases[] = {
    // Metric-compatible.
    {"Times New Roman", "Liberation Serif", RBIX, false, false},
    {"Arial", "Liberation Sans", RBIX, false, false},
    {"Courier New", "Liberation Mono", RBIX, false, false},
    {"Arial Narrow", "Liberation Sans Narrow", RBIX, false, false},
    // Grotesque and geometric sans.
    {"Arial Black", "Liberation Sans", R, true, false},
    {"Arial Rounded MT Bold", "Liberation Sans", R, true, false},
    {"Microsoft Sans Serif", "Liberation Sans", R, false, false},
    {"Helvetica Neue", "Liberation Sans", RBIX, false, false},
    {"Helvetica Neue Light", "Liberation Sans", R | I, false, false},
    {"Helvetica Neue Medium", "Liberation Sans", R | I, false, false},
    {"Helvetica Neue Thin", "Liberation Sans", R | I, false, false},
    {"Helvetica Neue UltraLight", "Liberation Sans", R | I, false, false},
    {"Helvetica Light", "Liberation Sans", R, false, false},
    {"Avenir Book", "Liberation Sans", R | I, false, false},
    {"Avenir Light", "Liberation Sans", R | I, false, false},
    {"Avenir Medium", "Liberation Sans", R | I, false, false},
    {"Avenir Roman", "Liberation Sans", R | I, false, false},
    {"Avenir Black", "Liberation Sans", R | I, true, false},
    {"Avenir Heavy", "Liberation Sans", R | I, true, false},
    {"Avenir Next", "Liberation Sans", RBIX, false, false},
    {"Avenir Next Medium", "Liberation Sans", R | I, false, false},
    {"Avenir Next Ultra Light", "Liberation Sans", R | I, false, false},
    {"Avenir Next Heavy", "Liberation Sans", R | I, true, false},
    {"Avenir Next Demi", "Liberation Sans", R | B, true, false},
    {"Futura", "Liberation Sans", R, false, false},
    {"DIN Alternate", "Liberation Sans", R, true, false},
    {"DIN Alternate Bold", "Liberation Sans", R, true, false},
    {"Phosphate Inline", "Liberation Sans", R, true, false},
    {"Phosphate Solid", "Liberation Sans", R, true, false},
    // Condensed sans.
    {"Avenir Next Condensed", "Liberation Sans Narrow", R | I, false, false},
    {"Avenir Next Condensed Medium", "Liberation Sans Narrow", R | I, false, false},
    {"Avenir Next Condensed Heavy", "Liberation Sans Narrow", R | I, true, false},
    {"DIN Condensed", "Liberation Sans Narrow", R, true, false},
    {"DIN Condensed Bold", "Liberation Sans Narrow", R, true, false},
    {"Impact", "Liberation Sans Narrow", R, true, false},
    // Humanist sans.
    {"Gill Sans", "PT Sans", RBIX, false, false},
    {"Gill Sans Light", "PT Sans", R, false, false},
    {"Gill Sans SemiBold", "PT Sans", R, true, false},
    {"Gill Sans UltraBold", "PT Sans", R, true, false},
    {"Seravek", "PT Sans", RBIX, false, false},
    {"Seravek ExtraLight", "PT Sans", R, false, false},
    {"Seravek Light", "PT Sans", R, false, false},
    {"Seravek Medium", "PT Sans", R, false, false},
    {"Optima", "PT Sans", RBIX, false, false},
    {"Optima ExtraBlack", "PT Sans", R, true, false},
    {"Trebuchet MS", "PT Sans", RBIX, false, false},
    {"Skia", "PT Sans", R, false, false},
    // Wide screen sans and symbol fonts.
    {"Verdana", "DejaVu Sans", RBIX, false, false},
    {"Lucida Grande", "DejaVu Sans", R | B, false, false},
    {"Geneva", "DejaVu Sans", R, false, false},
    {"Tahoma", "DejaVu Sans Condensed", R | B, false, false},
    {"Wingdings", "DejaVu Sans", R, false, false},
    {"Apple Symbols", "DejaVu Sans", R, false, false},
    // Monospace.
    {"Menlo", "DejaVu Sans Mono", RBIX, false, false},
    {"Monaco", "DejaVu Sans Mono", R, false, false},
    {"Andale Mono", "DejaVu Sans Mono", R, false, false},
    // Book serifs and display faces drawn on them.
    {"Baskerville", "Liberation Serif", RBIX, false, false},
    {"Baskerville SemiBold", "Liberation Serif", R | I, true, false},
    {"Big Caslon", "Liberation Serif", R, false, false},
    {"Big Caslon Medium", "Liberation Serif", R, false, false},
    {"Bodoni 72 Smallcaps", "Liberation Serif", R, false, false},
    {"Bodoni 72 Smallcaps Book", "Liberation Serif", R, false, false},
    {"Cochin", "Liberation Serif", RBIX, false, false},
    {"Didot", "Liberation Serif", R | I, false, false},
    {"Hoefler Text", "Liberation Serif", R | B | I, false, false},
    {"Athelas", "Liberation Serif", RBIX, false, false},
    {"Marion", "Liberation Serif", R, false, false},
    {"Trattatello", "Liberation Serif", R, false, false},
    {"Herculanum", "Liberation Serif", R, false, false},
    {"Luminari", "Liberation Serif", R, false, false},
    {"Papyrus", "Liberation Serif", R, false, false},
    {"Papyrus Condensed", "DejaVu Serif Condensed", R, false, false},
    // Serifs with a large x-height.
    {"Georgia", "PT Serif", RBIX, false, false},
    {"Palatino", "PT Serif", RBIX, false, false},
    {"Charter", "PT Serif", RBIX, false, false},
    {"Charter Italic", "PT Serif", R, false, true},
    {"Charter Black", "PT Serif", R | I, true, false},
    {"Iowan Old Style Roman", "PT Serif", R, false, false},
    {"Iowan Old Style Black", "PT Serif", R | I, true, false},
    // Slab and wide serifs.
    {"Superclarendon", "DejaVu Serif", RBIX, false, false},
    {"Superclarendon Light", "DejaVu Serif", R, false, false},
    {"Superclarendon Black", "DejaVu Serif", R, true, false},
    {"American Typewriter", "DejaVu Serif", R | B, false, false},
    {"American Typewriter Light", "DejaVu Serif", R, false, false},
    {"American Typewriter Condensed", "DejaVu Serif Condensed", R, false, false},
    {"Copperplate", "DejaVu Serif", R, false, false},
    {"Copperplate Light", "DejaVu Serif", R, false, false},
    // Formal scripts.
    {"Zapfino", "Dancing Script", R, false, false},
    {"Snell Roundhand", "Dancing Script", R, false, false},
    {"Snell Roundhand Black", "Dancing Script", R, true, false},
    {"Apple Chancery", "Dancing Script", R, false, false},
    {"Savoye LET", "Dancing Script", R, false, false},
    {"Savoye LET Plain", "Dancing Script", R, false, false},
    {"SignPainter", "Dancing Script", R, false, false},
    {"SignPainter HouseScript", "Dancing Script", R, false, false},
    {"Brush Script MT", "Dancing Script", R, false, false},
    {"Bradley Hand", "Dancing Script", R, true, false},
    {"Bradley Hand Bold", "Dancing Script", R, true, false},
    // Casual hands.
    {"Comic Sans MS", "Comic Neue", R | B, false, false},
    {"Chalkboard", "Comic Neue", R, false, false},
    {"Chalkboard SE", "Comic Neue", R | B, false, false},
    {"Chalkboard SE Light", "Comic Neue", R, false, false},
    {"Chalkduster", "Comic Neue", R, false, false},
    {"Marker Felt", "Comic Neue", R, false, false},
    {"Marker Felt Thin", "Comic Neue", R, false, false},
    {"Noteworthy", "Comic Neue", R, false, false},
    {"Noteworthy Light", "Comic Neue", R, false, false},
    // Devanagari.
    {"Shree Devanagari 714", "Lohit Devanagari", R, false, false},
    // CJK: the text-metrics bridge asks these without traits.
    {"STSong", "WenQuanYi Zen Hei", R, false, false},
    {"Heiti TC Medium", "WenQuanYi Zen Hei", R, false, false},
    {"Hiragino Maru Gothic ProN W4", "WenQuanYi Zen Hei", R, false, false},
    {"Arial Unicode MS", "WenQuanYi Zen Hei", R, false, false},
};
// clang-format on

void AppendEscaped(std::string& out, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += *p; break;
        }
    }
}

// One rule for the upright or the italic faces of a name. The request always carries a weight and
// a slant (MatchFaceFile sets both), so the rule's weight and slant tests see what was asked. The
// family test looks at the asked family only: the system's generic rules add names such as
// "Arial" weakly to every request, and those must not pull in a strong substitute.
void AppendRule(std::string& out, const FontAlias& alias, bool italic) {
    const bool regular = (alias.faces & (italic ? I : R)) != 0;
    const bool bold = (alias.faces & (italic ? X : B)) != 0;
    if (!regular && !bold) return;

    out += "  <match target=\"pattern\">\n    <test qual=\"first\" name=\"family\" ignore-blanks=\"true\"><string>";
    AppendEscaped(out, alias.name);
    out += "</string></test>\n";
    out += italic ? "    <test name=\"slant\" compare=\"not_eq\"><const>roman</const></test>\n"
                  : "    <test name=\"slant\" compare=\"eq\"><const>roman</const></test>\n";
    if (!bold) out += "    <test name=\"weight\" compare=\"less\"><const>demibold</const></test>\n";
    if (!regular) out += "    <test name=\"weight\" compare=\"more_eq\"><const>demibold</const></test>\n";
    // append_last: after the asked family and after whatever the system's rules bound to it.
    out += "    <edit name=\"family\" mode=\"append_last\" binding=\"strong\"><string>";
    AppendEscaped(out, alias.substitute);
    out += "</string></edit>\n";
    if (alias.heavy) out += "    <edit name=\"weight\" mode=\"assign\"><const>bold</const></edit>\n";
    if (alias.slanted) out += "    <edit name=\"slant\" mode=\"assign\"><const>italic</const></edit>\n";
    out += "  </match>\n";
}

}  // namespace

std::string FontAliasConfig() {
    std::string out =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const FontAlias& alias : kAliases) {
        AppendRule(out, alias, false);
        AppendRule(out, alias, true);
    }
    out += "</fontconfig>\n";
    return out;
}

}  // namespace nsFontMetrics
