#pragma once
// The theme as data: its master slides, the order they are offered in, and the named styles that
// every slide's style sheet reaches through its master.

#include <cstddef>

namespace nsKeynoteWriter {

struct SThemeMaster {
    int number;            // "BGMasterSlide-" number
    const wchar_t* name;   // as written, ampersands escaped
    int styleSheet;        // "SFSStylesheet-" number
};

// The kinds of named style the theme defines, each with its element and the class of its id.
enum class EThemeStyleKind { Paragraph, Character, Layout, List, Slide, Placeholder, Graphic, Table, Vector, Cell };

struct SThemeStyle {
    const wchar_t* ident;
    EThemeStyleKind kind;
};

extern const SThemeMaster kThemeMasters[14];
extern const int kThemeMasterOrder[14];
extern const SThemeStyle kThemeStyles[63];

const wchar_t* ThemeStyleElement(EThemeStyleKind kind);
const wchar_t* ThemeStyleClass(EThemeStyleKind kind);

}  // namespace nsKeynoteWriter
