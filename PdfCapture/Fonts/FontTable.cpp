// The font rows of the matcher, in match order: narrower names come before broader ones, so no
// row's pattern contains the pattern of an earlier row. Columns: first pattern, second pattern,
// PostScript name, family, font name, bold face, italic face, bold-italic face.

#include <iterator>

#include "PdfCapture/Fonts/FontMatcher.h"

namespace {

// Keeps a row as eight pointers to wide string literals, so the whole array is constant data that
// needs no construction at run time. BuildTable turns the rows into strings, FontTable keeps the
// one resulting vector, and the CFontMatcher constructor copies that vector into its own
// m_vecFontTable. Lookup then tries both patterns of each row as case-sensitive substrings of the
// stripped font name and stops at the first hit, so both the wording and the position of a row
// decide what a name maps to.
struct sRow {
    // A cell with nothing to say must be written as an empty literal: one left off the end of a
    // row would become a null pointer, and building a std::wstring from null is undefined. The two
    // pattern cells must not be empty either, because find() reports an empty pattern at position
    // 0 of any name, so that row would take every name reaching it. A row with a single pattern
    // therefore repeats it in both cells. An empty font name is allowed: in row 23 ApplyRow falls
    // back to the family, "Avenir Next Demi".
    const wchar_t* cells[8];
};

// clang-format off
const sRow kRows[] = {
    {L"AmericanTypewriterLight", L"AmericanTypewriter-Light", L"AmericanTypewriter-Light", L"American Typewriter Light", L"American Typewriter Light", L"", L"", L""},  // 1
    {L"AmericanTypewriterCondensed", L"AmericanTypewriter-Condensed", L"AmericanTypewriter-Condensed", L"American Typewriter Condensed", L"American Typewriter Condensed", L"", L"", L""},  // 2
    {L"AmericanTypewriter", L"AmericanTypewriter", L"AmericanTypewriter", L"American Typewriter", L"American Typewriter", L"American Typewriter Bold", L"", L""},  // 3
    {L"AndaleMono", L"AndaleMono", L"AndaleMono", L"Andale Mono", L"Andale Mono", L"", L"", L""},  // 4
    {L"Arial-Black", L"ArialBlack", L"Arial-Black", L"Arial Black", L"Arial Black", L"", L"", L""},  // 5
    {L"ArialNarrow", L"Arial-Narrow", L"ArialNarrow", L"Arial Narrow", L"Arial Narrow", L"Arial Narrow Bold", L"Arial Narrow Italic", L"Arial Narrow Bold Italic"},  // 6
    {L"ArialRoundedMT-Bold", L"ArialRoundedMTBold", L"ArialRoundedMTBold", L"Arial Rounded MT Bold", L"Arial Rounded MT Bold", L"", L"", L""},  // 7
    {L"ArialUnicodeMS", L"ArialUnicodeMS", L"ArialUnicodeMS", L"Arial Unicode MS", L"Arial Unicode MS", L"Arial Unicode MS Bold", L"Arial Unicode MS Italic", L"Arial Unicode MS Bold Italic"},  // 8
    {L"ArialMT", L"Arial", L"ArialMT", L"Arial", L"Arial", L"Arial Bold", L"Arial Italic", L"Arial Bold Italic"},  // 9
    {L"Athelas-Regular", L"AthelasRegular", L"Athelas-Regular", L"Athelas", L"Athelas", L"Athelas Bold", L"Athelas Italic", L"Athelas Bold Italic"},  // 10
    {L"Avenir-Book", L"AvenirBook", L"Avenir-Book", L"Avenir Book", L"Avenir Book", L"", L"Avenir Book Italic", L""},  // 11
    {L"AvenirLight", L"Avenir-Light", L"Avenir-Light", L"Avenir Light", L"Avenir Light", L"", L"Avenir Light Italic", L""},  // 12
    {L"AvenirMedi", L"Avenir-Medium", L"Avenir-Medium", L"Avenir Medium", L"Avenir Medium", L"", L"Avenir Medium Italic", L""},  // 13
    {L"Avenir-Roman", L"AvenirRoman", L"Avenir-Roman", L"Avenir Roman", L"Avenir Roman", L"", L"Avenir Roman Italic", L""},  // 14
    {L"Avenir-Black", L"AvenirBlack", L"Avenir-Black", L"Avenir Black", L"Avenir Black", L"", L"Avenir Black Italic", L""},  // 15
    {L"AvenirHeav", L"Avenir-Heavy", L"Avenir-Heavy", L"Avenir Heavy", L"Avenir Heavy", L"", L"Avenir Heavy Italic", L""},  // 16
    {L"AvenirNext-Medium", L"AvenirNextMedium", L"AvenirNext-Medium", L"Avenir Next Medium", L"Avenir Next Medium", L"", L"Avenir Next Medium Italic", L""},  // 17
    {L"AvenirNext-UltraLight", L"AvenirNextUltraLight", L"AvenirNext-UltraLight", L"Avenir Next Ultra Light", L"Avenir Next Ultra Light", L"", L"Avenir Next Ultra Light Italic", L""},  // 18
    {L"AvenirNext-Heavy", L"AvenirNextHeavy", L"AvenirNext-Heavy", L"Avenir Next Heavy", L"Avenir Next Heavy", L"", L"Avenir Next Heavy Italic", L""},  // 19
    {L"AvenirNextCondensed-Medi", L"AvenirNextCondensedMedi", L"AvenirNextCondensed-Medium", L"Avenir Next Condensed Medium", L"Avenir Next Condensed Medium", L"", L"Avenir Next Condensed Medium Italic", L""},  // 20
    {L"AvenirNextCondensed-Heav", L"AvenirNextCondensedHeav", L"AvenirNextCondensed-Heavy", L"Avenir Next Condensed Heavy", L"Avenir Next Condensed Heavy", L"", L"Avenir Next Condensed Heavy Italic", L""},  // 21
    {L"AvenirNextCondensed-Regu", L"AvenirNextCondensedRegu", L"AvenirNextCondensed-Regular", L"Avenir Next Condensed", L"Avenir Next Condensed", L"", L"Avenir Next Condensed Italic", L""},  // 22
    {L"AvenirNext-DemiBold", L"AvenirNextDemiBold", L"AvenirNext-DemiBold", L"Avenir Next Demi", L"", L"Avenir Next Demi Bold", L"", L""},  // 23
    {L"AvenirNext-Regular", L"AvenirNextRegular", L"AvenirNext-Regular", L"Avenir Next", L"Avenir Next", L"Avenir Next Bold", L"Avenir Next Italic", L"Avenir Next Bold Italic"},  // 24
    {L"Baskerville-SemiBold", L"BaskervilleSemiBold", L"Baskerville-SemiBold", L"Baskerville SemiBold", L"Baskerville SemiBold", L"", L"Baskerville SemiBold Italic", L""},  // 25
    {L"Baskerville", L"Baskerville", L"Baskerville", L"Baskerville", L"Baskerville", L"Baskerville Bold", L"Baskerville Italic", L"Baskerville Bold Italic"},  // 26
    {L"BigCaslon-Medium", L"BigCaslon", L"BigCaslon-Medium", L"Big Caslon", L"Big Caslon Medium", L"", L"", L""},  // 27
    {L"BodoniSvtyTwoSCITCTT-Boo", L"BodoniSvtyTwoSCITCTTBoo", L"BodoniSvtyTwoSCITCTT-Book", L"Bodoni 72 Smallcaps", L"Bodoni 72 Smallcaps Book", L"", L"", L""},  // 28
    {L"BradleyHandITCTT-Bold", L"BradleyHandITCTTBold", L"BradleyHandITCTT-Bold", L"Bradley Hand", L"Bradley Hand Bold", L"", L"", L""},  // 29
    {L"BrushScriptMT", L"BrushScriptMT", L"BrushScriptMT", L"Brush Script MT", L"Brush Script MT", L"", L"", L""},  // 30
    {L"ChalkboardSE-Light", L"ChalkboardSELight", L"ChalkboardSE-Light", L"Chalkboard SE Light", L"Chalkboard SE Light", L"", L"", L""},  // 31
    {L"ChalkboardSE", L"ChalkboardSE", L"ChalkboardSE-Regular", L"Chalkboard SE", L"Chalkboard SE", L"Chalkboard SE Bold", L"", L""},  // 32
    {L"Chalkboard", L"Chalkboard", L"Chalkboard", L"Chalkboard", L"Chalkboard", L"", L"", L""},  // 33
    {L"Chalkduster", L"Chalkduster", L"Chalkduster", L"Chalkduster", L"Chalkduster", L"", L"", L""},  // 34
    {L"Charter-Roman", L"CharterRoman", L"Charter-Roman", L"Charter", L"Charter", L"Charter Bold", L"Charter Italic", L"Charter Bold Italic"},  // 35
    {L"Charter-Italic", L"CharterItalic", L"Charter-Italic", L"Charter", L"Charter Italic", L"", L"", L""},  // 36
    {L"Charter-Black", L"CharterBlack", L"Charter-Black", L"Charter Black", L"Charter Black", L"", L"Charter Black Italic", L""},  // 37
    {L"Cochin", L"Cochin", L"Cochin", L"Cochin", L"Cochin", L"Cochin Bold", L"Cochin Italic", L"Cochin Bold Italic"},  // 38
    {L"ComicSansMS", L"ComicSansMS", L"ComicSansMS", L"Comic Sans MS", L"Comic Sans MS", L"Comic Sans MS Bold", L"", L""},  // 39
    {L"Copperplate-Light", L"CopperplateLight", L"Copperplate-Light", L"Copperplate Light", L"Copperplate Light", L"", L"", L""},  // 40
    {L"Copperplate", L"Copperplate", L"Copperplate", L"Copperplate", L"Copperplate", L"", L"", L""},  // 41
    {L"CourierNewPSMT", L"CourierNew", L"CourierNewPSMT", L"Courier New", L"Courier New", L"Courier New Bold", L"Courier New Italic", L"Courier New Bold Italic"},  // 42
    {L"Didot", L"Didot", L"Didot", L"Didot", L"Didot", L"", L"Didot Italic", L""},  // 43
    {L"DINAlternate-Bold", L"DINAlternateBold", L"DINAlternate-Bold", L"DIN Alternate", L"DIN Alternate Bold", L"", L"", L""},  // 44
    {L"DINCondensed-Bold", L"DINCondensedBold", L"DINCondensed-Bold", L"DIN Condensed", L"DIN Condensed Bold", L"", L"", L""},  // 45
    {L"Futura-Medium", L"FuturaMedium", L"Futura-Medium", L"Futura", L"Futura", L"", L"", L""},  // 46
    {L"Geneva", L"Geneva", L"Geneva", L"Geneva", L"Geneva", L"", L"", L""},  // 47
    {L"Georgia", L"Georgia", L"Georgia", L"Georgia", L"Georgia", L"Georgia Bold", L"Georgia Italic", L"Georgia Bold Italic"},  // 48
    {L"GillSansLight", L"GillSans-Light", L"GillSans-Light", L"Gill Sans Light", L"Gill Sans Light", L"", L"", L""},  // 49
    {L"GillSans-SemiBold", L"GillSansSemiBold", L"GillSans-SemiBold", L"Gill Sans SemiBold", L"Gill Sans SemiBold", L"", L"", L""},  // 50
    {L"GillSans-UltraBold", L"GillSansUltraBold", L"GillSans-UltraBold", L"Gill Sans UltraBold", L"Gill Sans UltraBold", L"", L"", L""},  // 51
    {L"GillSans", L"GillSans", L"GillSans-Regular", L"Gill Sans", L"Gill Sans", L"Gill Sans Bold", L"Gill Sans Italic", L"Gill Sans Bold Italic"},  // 52
    {L"HelveticaNeue-Light", L"HelveticaNeueLight", L"HelveticaNeue-Light", L"Helvetica Neue Light", L"Helvetica Neue Light", L"", L"Helvetica Neue Light Italic", L""},  // 53
    {L"Helvetica-Light", L"HelveticaLight", L"Helvetica-Light", L"Helvetica Light", L"Helvetica Light", L"", L"", L""},  // 54
    {L"HelveticaNeue-Medium", L"HelveticaNeueMedium", L"HelveticaNeue-Medium", L"Helvetica Neue Medium", L"Helvetica Neue Medium", L"", L"Helvetica Neue Medium Italic", L""},  // 55
    {L"HelveticaNeue-Thin", L"HelveticaNeueThin", L"HelveticaNeue-Thin", L"Helvetica Neue Thin", L"Helvetica Neue Thin", L"", L"Helvetica Neue Thin Italic", L""},  // 56
    {L"HelveticaNeue-UltraLight", L"HelveticaNeueUltraLight", L"HelveticaNeue-UltraLight", L"Helvetica Neue UltraLight", L"Helvetica Neue UltraLight", L"", L"Helvetica Neue UltraLight Italic", L""},  // 57
    {L"HelveticaNeue", L"HelveticaNeue", L"HelveticaNeue", L"Helvetica Neue", L"Helvetica Neue", L"Helvetica Neue Bold", L"Helvetica Neue Italic", L"Helvetica Neue Bold Italic"},  // 58
    {L"Herculanum", L"Herculanum", L"Herculanum", L"Herculanum", L"Herculanum", L"", L"", L""},  // 59
    {L"HoeflerText-Regular", L"HoeflerText", L"HoeflerText-Regular", L"Hoefler Text", L"Hoefler Text", L"Hoefler Text Bold", L"Hoefler Text Italic", L""},  // 60
    {L"Impact", L"Impact", L"Impact", L"Impact", L"Impact", L"", L"", L""},  // 61
    {L"IowanOldStyle-Roman", L"IowanOldStyleRoman", L"", L"Iowan Old Style Roman", L"Iowan Old Style Roman", L"", L"", L""},  // 62
    {L"IowanOldStyle-Black", L"IowanOldStyleBlack", L"IowanOldStyle-Black", L"Iowan Old Style Black", L"Iowan Old Style Black", L"", L"Iowan Old Style Black Italic", L""},  // 63
    {L"LucidaGrande", L"LucidaGrande-Bold", L"LucidaGrande", L"Lucida Grande", L"Lucida Grande", L"Lucida Grande Bold", L"", L""},  // 64
    {L"Luminari-Regular", L"Luminari", L"Luminari-Regular", L"Luminari", L"Luminari", L"", L"", L""},  // 65
    {L"Marion-Regular", L"Marion", L"Marion-Regular", L"Marion", L"Marion", L"", L"", L""},  // 66
    {L"MarkerFelt-Thin", L"MarkerFeltThin", L"MarkerFelt-Thin", L"Marker Felt", L"Marker Felt Thin", L"", L"", L""},  // 67
    {L"Menlo", L"Menlo", L"Menlo-Regular", L"Menlo", L"Menlo", L"Menlo Bold", L"Menlo Italic", L"Menlo Bold Italic"},  // 68
    {L"MicrosoftSansSerif", L"MicrosoftSansSerif", L"MicrosoftSansSerif", L"Microsoft Sans Serif", L"Microsoft Sans Serif", L"", L"", L""},  // 69
    {L"Monaco", L"Monaco", L"Monaco", L"Monaco", L"Monaco", L"", L"", L""},  // 70
    {L"Noteworthy-Light", L"NoteworthyLight", L"Noteworthy-Light", L"Noteworthy", L"Noteworthy Light", L"", L"", L""},  // 71
    {L"Optima-ExtraBlack", L"OptimaExtraBlack", L"Optima-ExtraBlack", L"Optima ExtraBlack", L"Optima ExtraBlack", L"", L"", L""},  // 72
    {L"Optima-Regular", L"Optima", L"Optima-Regular", L"Optima", L"Optima", L"Optima Bold", L"Optima Italic", L"Optima Bold Italic"},  // 73
    {L"Palatino", L"Palatino-Roman", L"Palatino-Roman", L"Palatino", L"Palatino", L"Palatino Bold", L"Palatino Italic", L"Palatino Bold Italic"},  // 74
    {L"Papyrus-Condensed", L"PapyrusCondensed", L"Papyrus-Condensed", L"Papyrus Condensed", L"Papyrus Condensed", L"", L"", L""},  // 75
    {L"Papyrus", L"Papyrus", L"Papyrus", L"Papyrus", L"Papyrus", L"", L"", L""},  // 76
    {L"Phosphate-Inline", L"PhosphateInline", L"Phosphate-Inline", L"Phosphate Inline", L"Phosphate Inline", L"", L"", L""},  // 77
    {L"Phosphate-Solid", L"PhosphateSolid", L"Phosphate-Solid", L"Phosphate Solid", L"Phosphate Solid", L"", L"", L""},  // 78
    {L"PTMono-Regular", L"PTMono", L"PTMono-Regular", L"PT Mono", L"PT Mono", L"", L"", L""},  // 79
    {L"PTSerif-Caption", L"PTSerifCaption", L"PTSerif-Caption", L"PT Serif Caption", L"PT Serif Caption", L"", L"PT Serif Caption Italic", L""},  // 80
    {L"PTSerif", L"PTSerif", L"PTSerif-Regular", L"PT Serif", L"PT Serif", L"PT Serif Bold", L"PT Serif Italic", L"PT Serif Bold Italic"},  // 81
    {L"SavoyeLetPlain", L"SavoyeLET", L"SavoyeLetPlain", L"Savoye LET", L"Savoye LET Plain", L"", L"", L""},  // 82
    {L"Seravek-ExtraLight", L"SeravekExtraLight", L"Seravek-ExtraLight", L"Seravek ExtraLight", L"Seravek ExtraLight", L"", L"", L""},  // 83
    {L"Seravek-Light", L"SeravekLight", L"Seravek-Light", L"Seravek Light", L"Seravek Light", L"", L"", L""},  // 84
    {L"Seravek-Medium", L"SeravekMedium", L"Seravek-Medium", L"Seravek Medium", L"Seravek Medium", L"", L"", L""},  // 85
    {L"Seravek", L"Seravek", L"Seravek-Regular", L"Seravek", L"Seravek", L"Seravek Bold", L"Seravek Italic", L"Seravek Bold Italic"},  // 86
    {L"ShreeDev0714", L"ShreeDev0714", L"ShreeDev0714", L"Shree Devanagari 714", L"Shree Devanagari 714", L"", L"", L""},  // 87
    {L"SignPainter-HouseScript", L"SignPainterHouseScript", L"SignPainter-HouseScript", L"SignPainter", L"SignPainter HouseScript", L"", L"", L""},  // 88
    {L"Skia", L"Skia", L"Skia-Regular", L"Skia", L"Skia", L"", L"", L""},  // 89
    {L"SnellRoundhand-Black", L"SnellRoundhandBlack", L"SnellRoundhand-Black", L"Snell Roundhand", L"Snell Roundhand Black", L"", L"", L""},  // 90
    {L"SnellRoundhand", L"SnellRoundhand-Regular", L"SnellRoundhand", L"Snell Roundhand", L"Snell Roundhand", L"", L"", L""},  // 91
    {L"STIXGeneral", L"STIXGeneral", L"STIXGeneral-Regular", L"STIXGeneral", L"STIXGeneral", L"STIXGeneral Bold", L"STIXGeneral Italic", L"STIXGeneral Bold Italic"},  // 92
    {L"Superclarendon-Light", L"SuperclarendonLight", L"Superclarendon-Light", L"Superclarendon Light", L"Superclarendon Light", L"", L"", L""},  // 93
    {L"Superclarendon-Black", L"SuperclarendonBlack", L"Superclarendon-Black", L"Superclarendon Black", L"Superclarendon Black", L"", L"", L""},  // 94
    {L"Superclarendon", L"Superclarendon", L"Superclarendon-Regular", L"Superclarendon", L"Superclarendon", L"Superclarendon Bold", L"Superclarendon Italic", L"Superclarendon Bold Italic"},  // 95
    {L"Tahoma", L"Tahoma", L"Tahoma", L"Tahoma", L"Tahoma", L"Tahoma Bold", L"", L""},  // 96
    {L"TimesNewRomanPSMT", L"TimesNewRoman", L"TimesNewRomanPSMT", L"Times New Roman", L"Times New Roman", L"Times New Roman Bold", L"Times New Roman Italic", L"Times New Roman Bold Italic"},  // 97
    {L"Trattatello", L"Trattatello", L"Trattatello", L"Trattatello", L"Trattatello", L"", L"", L""},  // 98
    {L"TrebuchetMS", L"TrebuchetMS", L"TrebuchetMS", L"Trebuchet MS", L"Trebuchet MS", L"Trebuchet MS Bold", L"Trebuchet MS Italic", L"Trebuchet MS Bold Italic"},  // 99
    {L"Verdana", L"Verdana", L"Verdana", L"Verdana", L"Verdana", L"Verdana Bold", L"Verdana Italic", L"Verdana Bold Italic"},  // 100
    {L"Wingdings", L"Wingdings", L"Wingdings", L"Wingdings", L"Wingdings", L"", L"", L""},  // 101
    {L"Zapfino", L"Zapfino", L"Zapfino", L"Zapfino", L"Zapfino", L"", L"", L""},  // 102
    {L"Apple-Chancery", L"AppleChancery", L"Apple-Chancery", L"Apple Chancery", L"Apple Chancery", L"", L"", L""},  // 103
    {L"AppleSymbols", L"AppleSymbols", L"AppleSymbols", L"Apple Symbols", L"Apple Symbols", L"", L"", L""},  // 104
};
// clang-format on

std::vector<CFontMatcher::CFontTableItem> BuildTable() {
    // The strings made here own copies of the literal text, so the rest of the matcher handles
    // std::wstring only and never the raw cells. Style cells are copied even though ApplyRow only
    // tests them for emptiness. Row 60, for example, has a bold and an italic face but an empty
    // bold-italic one: a word flagged bold alone stays bold, while a word flagged both bold and
    // italic has both flags cleared.
    std::vector<CFontMatcher::CFontTableItem> table;
    // std::size takes the count from the array itself, 104 at present, so adding or removing a row
    // needs no change here. Reserving that many places means the vector does not reallocate and
    // move its strings while it fills. This only saves work; the resulting table would be the same
    // without it.
    table.reserve(std::size(kRows));
    // Array order must carry over unchanged, since a position in the vector is the row index used
    // throughout the matcher. The numbers at the row ends count from 1 and the indexes from 0, so
    // row 9, Arial, has index 8. "ArialNarrow-Bold" stops at index 5, Arial Narrow; were the Arial
    // row placed earlier, its shorter pattern "Arial" would match first and the narrow face would
    // be lost. A new row must therefore stand before any row whose pattern is part of its own.
    for (const sRow& row : kRows) {
        // Aggregate initialization fills the members of CFontTableItem in the order they are
        // declared, not by name. All eight are strings, so swapping two members in the class or
        // two columns in the rows still compiles and silently mixes up, say, the family and the
        // PostScript name. Change the declaration, the rows and this list together. Giving the
        // class a constructor would also end its being an aggregate, and this braced list would
        // then need a matching one.
        table.push_back({row.cells[0], row.cells[1], row.cells[2], row.cells[3], row.cells[4], row.cells[5],
                         row.cells[6], row.cells[7]});
    }
    // The local vector is moved out or built directly in the caller's storage, so no string is
    // copied on the way. From here the rows are plain data: nothing checks the patterns, the order
    // or the family names, and a mistake in them shows only as a font matched wrongly or not at
    // all.
    return table;
}

}  // namespace

// Gives each CFontMatcher its source rows. The constructor searches its copy for the exact
// families "Courier New", "Arial" and "Arial Narrow" and remembers the first index of each, here
// 41, 8 and 5. Renaming one of those families leaves its index at -1 and turns off the fallback
// that depends on it. "Helvetica-Bold", for instance, contains no row's pattern, is classed as an
// Arial clone and reaches Arial only through index 8. The final "Times New Roman" fallback is
// written out in GetMatchedFont and does not read row 97.
const std::vector<CFontMatcher::CFontTableItem>& FontTable() {
    // A static local is built on the first call, so a matcher constructed during the start-up of
    // another source file still finds a full table, which a namespace-scope vector could not
    // promise. Readers may run on different threads, and the language makes later callers wait
    // while the first one builds. If building throws, for example when memory runs out, the static
    // counts as not yet built and the next call tries again. Being const, the rows cannot change
    // once they are shared.
    static const std::vector<CFontMatcher::CFontTableItem> table = BuildTable();
    // The reference stays valid until static objects are destroyed at program exit, so callers
    // need not hold a copy for lifetime reasons. CFontMatcher makes one all the same, because its
    // m_vecFontTable is a value: editing that public vector affects one matcher and leaves this
    // table as it was. Such an edit would not refresh the three row indexes or the names already
    // cached in that matcher.
    return table;
}
