/*
 * Holds the fixed tables of a theme, its masters and named styles, and maps a style's kind to an
 * XML element and a class name. The style table stores a kind with each ident, and
 * ThemeStyleElement and ThemeStyleClass turn such a kind into the two names. Idents from the table
 * also serve as parents for the table, character and paragraph styles built for slides. The tables
 * are constant, so no call order is needed.
 */
#include "KeynoteLib/KeynoteThemeData.h"

namespace nsKeynoteWriter {

using K = EThemeStyleKind;

// The first number repeats the entry's position and the last is that position plus one, so moving
// or inserting an entry means renumbering both. Names hold the ampersand as an entity, ready for
// markup; escaping them again would show the entity as text.
const SThemeMaster kThemeMasters[14] = {
    {0, L"Bullets", 1},
    {1, L"Title &amp; Bullets", 2},
    {2, L"Title - Center", 3},
    {3, L"Title &amp; Subtitle", 4},
    {4, L"Photo - Horizontal", 5},
    {5, L"Photo - Horizontal Reflection", 6},
    {6, L"Photo - Vertical", 7},
    {7, L"Photo - Vertical Reflection", 8},
    {8, L"Title - Top", 9},
    {9, L"Blank", 10},
    {10, L"Title &amp; Bullets - Left", 11},
    {11, L"Title &amp; Bullets - 2 Column", 12},
    {12, L"Title &amp; Bullets - Right", 13},
    {13, L"Title, Bullets &amp; Photo", 14},
};

// Holds each position from 0 to 13 once, so no master is left out or repeated. It begins with 3,
// the title and subtitle master. A new master needs its number here and both array sizes raised.
const int kThemeMasterOrder[14] = {3, 1, 11, 0, 9, 8, 2, 4, 5, 6, 7, 13, 10, 12};

// Other code refers to these idents by their exact text: KeynoteTableStyles.cpp puts
// tabular-default- before the tails in its own table, and KeynoteTextStyles.cpp names
// character-style-null and textboxParagraphStyleID as parents. Renaming one here alone would leave
// styles whose parent does not exist. The size is written out, so an extra entry fails to compile,
// while a missing one compiles and leaves an entry without an ident at the end.
const SThemeStyle kThemeStyles[63] = {
    {L"paragraph-style-default", K::Paragraph},
    {L"character-style-null", K::Character},
    {L"layout-style-default", K::Layout},
    {L"list-style-default", K::List},
    {L"slideStyleID", K::Slide},
    {L"slideNotesParagraphStyleID", K::Paragraph},
    {L"titlePlaceholderStyleID", K::Placeholder},
    {L"titlePlaceholderLayoutStyleID", K::Layout},
    {L"titleHeadlineParagraphStyleID", K::Paragraph},
    {L"bodyPlaceholderStyleID", K::Placeholder},
    {L"bodyPlaceholderLayoutStyleID", K::Layout},
    {L"level1HeadlineParagraphStyleID", K::Paragraph},
    {L"objectPlaceholderStyleID", K::Placeholder},
    {L"kBGObjectPlaceholderLayoutStyleID", K::Layout},
    {L"kBGObjectPlaceholderParagraphStyleID", K::Paragraph},
    {L"slideNumberPlaceholderStyleID", K::Placeholder},
    {L"kBGSlideNumberPlaceholderLayoutStyleID", K::Layout},
    {L"kBGSlideNumberPlaceholderParagraphStyleID", K::Paragraph},
    {L"textboxStyleID", K::Graphic},
    {L"textboxLayoutStyleID", K::Layout},
    {L"textboxParagraphStyleID", K::Paragraph},
    {L"imageStyleID", K::Graphic},
    {L"tabular-default-style-id", K::Table},
    {L"tabular-default-body-vector-style-id", K::Vector},
    {L"tabular-default-border-vector-style-id", K::Vector},
    {L"tabular-default-footer-body-vector-style-id", K::Vector},
    {L"tabular-default-footer-border-vector-style-id", K::Vector},
    {L"tabular-default-footer-separator-vector-style-id", K::Vector},
    {L"tabular-default-header-body-vector-style-id", K::Vector},
    {L"tabular-default-header-border-vector-style-id", K::Vector},
    {L"tabular-default-header-separator-vector-style-id", K::Vector},
    {L"tabular-default-grl-0-vector-style-id", K::Vector},
    {L"tabular-default-grl-1-vector-style-id", K::Vector},
    {L"tabular-default-grl-2-vector-style-id", K::Vector},
    {L"tabular-default-grl-3-vector-style-id", K::Vector},
    {L"tabular-default-grl-4-vector-style-id", K::Vector},
    {L"tabular-default-body-cell-style-id", K::Cell},
    {L"tabular-default-footer-row-cell-style-id", K::Cell},
    {L"tabular-default-header-column-cell-style-id", K::Cell},
    {L"tabular-default-header-row-cell-style-id", K::Cell},
    {L"tabular-default-grl-0-cell-style-id", K::Cell},
    {L"tabular-default-grl-1-cell-style-id", K::Cell},
    {L"tabular-default-grl-2-cell-style-id", K::Cell},
    {L"tabular-default-grl-3-cell-style-id", K::Cell},
    {L"tabular-default-grl-4-cell-style-id", K::Cell},
    {L"tabular-default-body-cell-layout-style-id", K::Layout},
    {L"tabular-default-footer-cell-layout-style-id", K::Layout},
    {L"tabular-default-header-col-cell-layout-style-id", K::Layout},
    {L"tabular-default-header-row-cell-layout-style-id", K::Layout},
    {L"tabular-default-grl-0-cell-layout-style-id", K::Layout},
    {L"tabular-default-grl-1-cell-layout-style-id", K::Layout},
    {L"tabular-default-grl-2-cell-layout-style-id", K::Layout},
    {L"tabular-default-grl-3-cell-layout-style-id", K::Layout},
    {L"tabular-default-grl-4-cell-layout-style-id", K::Layout},
    {L"tabular-default-body-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-footer-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-header-col-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-header-row-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-grl-0-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-grl-1-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-grl-2-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-grl-3-cell-paragraph-style-id", K::Paragraph},
    {L"tabular-default-grl-4-cell-paragraph-style-id", K::Paragraph},
};

// There is no default label, so a compiler can warn when a new kind has no case. The return after
// the switch catches values that match none.
const wchar_t* ThemeStyleElement(EThemeStyleKind kind)
{
    switch (kind) {
    case K::Paragraph: return L"sf:paragraphstyle";
    case K::Character: return L"sf:characterstyle";
    case K::Layout: return L"sf:layoutstyle";
    case K::List: return L"sf:liststyle";
    case K::Slide: return L"sf:slide-style";
    case K::Placeholder: return L"sf:placeholder-style";
    case K::Graphic: return L"sf:graphic-style";
    case K::Table: return L"sf:tabular-style";
    case K::Vector: return L"sf:vector-style";
    case K::Cell: return L"sf:cell-style";
    }
    return L"sf:paragraphstyle";
}

// Must stay in step with ThemeStyleElement, down to the paragraph names both fall back on. The
// class cannot be derived from the element: slide and placeholder styles start with BG, graphic
// styles with SFD and table parts with SFT. Style ids on slides are built on the same names, as in
// SFTVectorStyle-#-202.
const wchar_t* ThemeStyleClass(EThemeStyleKind kind)
{
    switch (kind) {
    case K::Paragraph: return L"SFWPParagraphStyle";
    case K::Character: return L"SFWPCharacterStyle";
    case K::Layout: return L"SFWPLayoutStyle";
    case K::List: return L"SFWPListStyle";
    case K::Slide: return L"BGSlideStyle";
    case K::Placeholder: return L"BGPlaceholderStyle";
    case K::Graphic: return L"SFDGraphicStyle";
    case K::Table: return L"SFTTableStyle";
    case K::Vector: return L"SFTVectorStyle";
    case K::Cell: return L"SFTCellStyle";
    }
    return L"SFWPParagraphStyle";
}

}  // namespace nsKeynoteWriter
