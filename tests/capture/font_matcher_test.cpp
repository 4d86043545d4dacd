// Font matching of captured words: subset prefixes, the row table, style faces, the fallback and
// the CJK coverage records.

#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Fonts/FontMatcher.h"

namespace {

// Coverage stub driven by a table: font name -> characters covered (-1: every character).
std::map<std::wstring, int> g_coverage;

// Looks the font up in g_coverage: a font without an entry covers 0 characters, a negative entry
// covers the whole text, and another entry is returned as it stands, whatever the length of the
// text. With SimSun at 1, a two-character text is therefore partly covered. The map is global and
// outlives a test, so a test that installs this stub must fill the map first.
int StubCoverage(const std::wstring& text, const std::wstring& fontName) {
    auto it = g_coverage.find(fontName);
    if (it == g_coverage.end()) {
        return 0;
    }
    return it->second < 0 ? static_cast<int>(text.size()) : it->second;
}

// The first three fields go into the matcher, the rest is what must come out. Bold and italic
// appear twice because the matcher takes them by reference: they enter as the style of the PDF
// font and leave as the style the chosen row can show.
struct MatchCase {
    const wchar_t* pdfName;
    bool bold, italic;
    const wchar_t* name;
    const wchar_t* family;
    const wchar_t* ps;
    const wchar_t* realName;
    bool boldOut, italicOut;
};

// The prefix goes when the plus sign stands at index 6 and at least one character follows it. The
// first name loses 7 characters; the others come back unchanged.
TEST(FontMatcherTest, GetRealFontNameStripsOnlyASixLetterPrefix) {
    EXPECT_EQ(CFontMatcher::GetRealFontName(L"ABCDEF+Arial-BoldMT"), L"Arial-BoldMT");
    EXPECT_EQ(CFontMatcher::GetRealFontName(L"ABCDEF+"), L"ABCDEF+");  // exactly 7 characters
    // The plus sign is at index 2 here and at index 7 in the next case, so a search for a plus
    // sign anywhere in the name would wrongly cut both.
    EXPECT_EQ(CFontMatcher::GetRealFontName(L"AB+CDEFGHI"), L"AB+CDEFGHI");
    EXPECT_EQ(CFontMatcher::GetRealFontName(L"ABCDEFG+Arial"), L"ABCDEFG+Arial");
    EXPECT_EQ(CFontMatcher::GetRealFontName(L""), L"");
}

// Asking for bold and italic together needs a bold-italic face. ComicSansMS with both set ends
// with neither, although its row has a bold face and bold alone survives: the request does not
// fall back to one of the two styles.
TEST(FontMatcherTest, MatchesRowsAndAppliesFaceRules) {
    const MatchCase cases[] = {
        // Row 9 through its second pattern; the row has a bold face, so bold stays.
        {L"ABCDEF+Arial-BoldMT", true, false, L"Arial", L"Arial", L"ArialMT", L"Arial-BoldMT", true, false},
        // No row, but Helvetica's own name: Arial's row, whatever the engine says of it.
        {L"Helvetica", true, true, L"Arial", L"Arial", L"ArialMT", L"Helvetica", true, true},
        // No row and nothing in the name: Times New Roman, style flags untouched.
        {L"Courier", false, false, L"Times New Roman", L"Times New Roman", L"TimesNewRomanPSMT", L"Courier", false,
         false},
        {L"Times-Roman", false, true, L"Times New Roman", L"Times New Roman", L"TimesNewRomanPSMT", L"Times-Roman",
         false, true},
        // Comic Sans MS has a bold face but no italic or bold-italic one.
        {L"ComicSansMS", true, true, L"Comic Sans MS", L"Comic Sans MS", L"ComicSansMS", L"ComicSansMS", false, false},
        {L"ComicSansMS-Bold", true, false, L"Comic Sans MS", L"Comic Sans MS", L"ComicSansMS", L"ComicSansMS-Bold",
         true, false},
        {L"ComicSansMS", false, true, L"Comic Sans MS", L"Comic Sans MS", L"ComicSansMS", L"ComicSansMS", false,
         false},
        // Row 23 has no regular face name: the family stands in for it.
        {L"XYZABC+AvenirNext-DemiBold", true, false, L"Avenir Next Demi", L"Avenir Next Demi",
         L"AvenirNext-DemiBold", L"AvenirNext-DemiBold", true, false},
        // A narrower row wins over a broader one that also matches (row 1 before row 3).
        {L"AmericanTypewriter-Light", false, false, L"American Typewriter Light", L"American Typewriter Light",
         L"AmericanTypewriter-Light", L"AmericanTypewriter-Light", false, false},
        {L"TimesNewRomanPS-ItalicMT", false, true, L"Times New Roman", L"Times New Roman", L"TimesNewRomanPSMT",
         L"TimesNewRomanPS-ItalicMT", false, true},
        {L"Wingdings-Regular", true, false, L"Wingdings", L"Wingdings", L"Wingdings", L"Wingdings-Regular", false,
         false},
        {L"LucidaGrande-Bold", true, false, L"Lucida Grande", L"Lucida Grande", L"LucidaGrande", L"LucidaGrande-Bold",
         true, false},
        {L"IowanOldStyle-Roman", false, false, L"Iowan Old Style Roman", L"Iowan Old Style Roman", L"",
         L"IowanOldStyle-Roman", false, false},
    };
    // One matcher serves the whole table, so a result that leaked from one match into the next
    // would show up as a failure in a later case.
    CFontMatcher matcher;
    for (const MatchCase& c : cases) {
        // The range constructor narrows each wide character to a char, which keeps the text
        // readable because the names in these tables are ASCII.
        SCOPED_TRACE(testing::Message() << "font " << std::string(c.pdfName, c.pdfName + wcslen(c.pdfName)));
        nsPDFData::CTextWord word;
        // The placeholder text shows that the three names are really written. Row 62 has no
        // PostScript name, and its case expects an empty string, so a matcher that skipped empty
        // values would leave the placeholder and fail.
        std::wstring name = L"unset", family = L"unset", ps = L"unset", real;
        // The CJK flag starts as true so that the check below proves the matcher clears it, not
        // that it merely leaves it alone.
        bool bold = c.bold, italic = c.italic, cjk = true;
        // The last argument is the add flag. It is set here so that the empty record list after
        // the loop means something: recording was asked for, and the words still gave no record.
        const std::wstring& ret = matcher.GetMatchedFont(&word, c.pdfName, name, family, ps, real, bold, italic, cjk,
                                                         L"text", true);
        // The return value is a reference to the caller's own name string, not to a string inside
        // the matcher, so it lives as long as that argument does.
        EXPECT_EQ(&ret, &name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(ps, c.ps);
        EXPECT_EQ(real, c.realName);
        EXPECT_EQ(bold, c.boldOut);
        EXPECT_EQ(italic, c.italicOut);
        EXPECT_FALSE(cjk);
    }
    // Matching never records anything for non-CJK words.
    bool a, s, h, t;
    EXPECT_TRUE(matcher.getTextFontMap(a, s, h, t).empty());
}

// An unknown font the engine reports fixed-pitch takes the monospace row (with its style faces); a
// known name keeps its own row and CJK text keeps the CJK path.
TEST(FontMatcherTest, UnknownMonospacedFontTakesTheMonospaceRow) {
    struct Case {
        const wchar_t* pdfName;
        const wchar_t* text;
        bool bold, italic, monospaced;
        const wchar_t* name;
        bool boldOut, italicOut, cjkOut;
    };
    // The cases pair up to isolate the pitch flag: CMTT10 goes to Courier New with it and to Times
    // New Roman without it. Courier needs it too, since its name is shorter than the pattern
    // CourierNewPSMT and finds no row. Arial-BoldMT shows that a row found by name beats the flag.
    const Case cases[] = {
        {L"ABCDEF+CMTT10", L"code", false, false, true, L"Courier New", false, false, false},
        {L"Courier", L"code", true, true, true, L"Courier New", true, true, false},
        {L"NimbusMonL-ReguObli", L"code", false, true, true, L"Courier New", false, true, false},
        {L"ABCDEF+CMTT10", L"code", false, false, false, L"Times New Roman", false, false, false},
        {L"ABCDEF+Arial-BoldMT", L"code", true, false, true, L"Arial", true, false, false},
        {L"MSGothic", L"\u65E5\u672C", false, false, true, L"MSGothic", false, false, true},
    };
    CFontMatcher matcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << std::string(c.pdfName, c.pdfName + wcslen(c.pdfName)));
        nsPDFData::CTextWord word;
        // The name starts as the PDF name because it is passed as input and output at once. For
        // MSGothic the expected result is this starting value, which the CJK path leaves in place.
        std::wstring name = c.pdfName, family, ps, real;
        bool bold = c.bold, italic = c.italic, cjk = false;
        // The last argument is the fixed-pitch report. The sans-serif report after it is left to
        // its default, so these cases depend on pitch and name alone.
        matcher.GetMatchedFont(&word, name, name, family, ps, real, bold, italic, cjk, c.text, false, c.monospaced);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(bold, c.boldOut);
        EXPECT_EQ(italic, c.italicOut);
        EXPECT_EQ(cjk, c.cjkOut);
    }
}

// An unknown font the engine reports without serifs takes the sans-serif row (with its style faces);
// fixed pitch wins over it, a known name keeps its own row and CJK text keeps the CJK path.
TEST(FontMatcherTest, UnknownSansSerifFontTakesTheSansRow) {
    struct Case {
        const wchar_t* pdfName;
        const wchar_t* text;
        bool bold, italic, monospaced, sansSerif;
        const wchar_t* name;
        const wchar_t* ps;
        bool boldOut, italicOut, cjkOut;
    };
    // The order of decision shows in the mixed cases. Verdana and Georgia stop at their own rows;
    // CMTT10 has both reports set and takes Courier New, so pitch is asked before serifs;
    // FooGrotesque has neither report and reaches Arial through its name, while FooBook has
    // nothing to go by and ends at Times New Roman.
    const Case cases[] = {
        {L"Helvetica", L"words", false, false, false, true, L"Arial", L"ArialMT", false, false, false},
        {L"ABCDEF+FooGrotesk-Heavy", L"words", true, true, false, true, L"Arial", L"ArialMT", true, true, false},
        {L"ABCDEF+FooGrotesque", L"words", false, false, false, false, L"Arial", L"ArialMT", false, false, false},
        {L"ABCDEF+FooBook", L"words", false, false, false, false, L"Times New Roman", L"TimesNewRomanPSMT", false,
         false, false},
        // A "Sans" name yields to fixed pitch.
        {L"LucidaSansTypewriter", L"code", false, false, true, false, L"Courier New", L"CourierNewPSMT", false, false,
         false},
        {L"ABCDEF+CMTT10", L"code", false, false, true, true, L"Courier New", L"CourierNewPSMT", false, false, false},
        {L"Verdana-Bold", L"words", true, false, false, true, L"Verdana", L"Verdana", true, false, false},
        {L"Georgia", L"words", false, true, false, true, L"Georgia", L"Georgia", false, true, false},
        {L"MSGothic", L"\u65E5\u672C", false, false, false, true, L"MSGothic", L"", false, false, true},
    };
    CFontMatcher matcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << std::string(c.pdfName, c.pdfName + wcslen(c.pdfName)));
        nsPDFData::CTextWord word;
        std::wstring name = c.pdfName, family, ps, real;
        bool bold = c.bold, italic = c.italic, cjk = false;
        matcher.GetMatchedFont(&word, name, name, family, ps, real, bold, italic, cjk, c.text, false, c.monospaced,
                               c.sansSerif);
        EXPECT_EQ(name, c.name);
        // For the CJK case the expected PostScript name is empty because the string was empty
        // before the call and that path does not fill it.
        EXPECT_EQ(ps, c.ps);
        EXPECT_EQ(bold, c.boldOut);
        EXPECT_EQ(italic, c.italicOut);
        EXPECT_EQ(cjk, c.cjkOut);
    }
}

// Helvetica and its metric clones take Arial's row by name, embedded or not and whatever the engine
// reports; their narrow faces take Arial Narrow's; names that call themselves sans or mono take
// those rows; names that say nothing still fall to Times New Roman.
TEST(FontMatcherTest, NameClassChoosesTheStandIn) {
    struct Case {
        const wchar_t* pdfName;
        bool monospaced;
        const wchar_t* name;
        FontNameClass nameClass;
    };
    // The classes depend on the name alone, and the engine's pitch report is set for one case:
    // Helvetica stays with Arial there, whereas an unknown name with the same report takes Courier
    // New. So a clone by name ranks above the pitch report, and the pitch report above a name that
    // merely contains Sans.
    const Case cases[] = {
        {L"GATHEL+Helvetica", false, L"Arial", FontNameClass::ArialClone},
        {L"Helvetica-BoldOblique", false, L"Arial", FontNameClass::ArialClone},
        {L"Helvetica,Bold", false, L"Arial", FontNameClass::ArialClone},
        {L"ABCDEF+LiberationSans-Bold", false, L"Arial", FontNameClass::ArialClone},
        {L"Liberation Sans", false, L"Arial", FontNameClass::ArialClone},
        {L"NimbusSans-Regular", false, L"Arial", FontNameClass::ArialClone},
        {L"NimbusSanL-Regu", false, L"Arial", FontNameClass::ArialClone},
        {L"Arimo-Italic", false, L"Arial", FontNameClass::ArialClone},
        // A clone keeps Arial's widths even where the engine calls the subset fixed-pitch.
        {L"ABCDEF+Helvetica", true, L"Arial", FontNameClass::ArialClone},
        {L"Helvetica-Narrow-Bold", false, L"Arial Narrow", FontNameClass::NarrowClone},
        {L"NimbusSanL-ReguCond", false, L"Arial Narrow", FontNameClass::NarrowClone},
        {L"Helvetica-Condensed", false, L"Arial Narrow", FontNameClass::NarrowClone},
        {L"LiberationSansNarrow", false, L"Arial Narrow", FontNameClass::NarrowClone},
        // "Second" is no condensed face.
        {L"Helvetica-Second", false, L"Arial", FontNameClass::ArialClone},
        {L"ABCDEF+DejaVuSans", false, L"Arial", FontNameClass::SansByName},
        {L"ABCDEF+NotoSans-Bold", false, L"Arial", FontNameClass::SansByName},
        {L"SourceSansPro-Regular", false, L"Arial", FontNameClass::SansByName},
        {L"ABCDEF+DejaVuSansMono", false, L"Courier New", FontNameClass::MonoByName},
        {L"NimbusMonoPS-Regular", false, L"Courier New", FontNameClass::MonoByName},
        {L"ABCDEF+DejaVuSerif", false, L"Times New Roman", FontNameClass::Unknown},
        {L"NimbusRoman-Regular", false, L"Times New Roman", FontNameClass::Unknown},
        // The family is read before the style: a style word is not a family.
        {L"ABCDEF+FooSerif-Sans", false, L"Times New Roman", FontNameClass::Unknown},
    };
    CFontMatcher matcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << std::string(c.pdfName, c.pdfName + wcslen(c.pdfName)));
        // The classifier is given the name without its subset prefix, as the matcher reports it in
        // its PDF name output, so that the six random letters cannot take part in the reading of
        // the name.
        const std::wstring real = CFontMatcher::GetRealFontName(c.pdfName);
        EXPECT_EQ(ClassifyFontName(real), c.nameClass);
        nsPDFData::CTextWord word;
        std::wstring name, family, ps, pdfName;
        bool bold = false, italic = false, cjk = false;
        matcher.GetMatchedFont(&word, c.pdfName, name, family, ps, pdfName, bold, italic, cjk, L"words", false,
                               c.monospaced, false);
        EXPECT_EQ(name, c.name);
        // The expected name serves for the family as well, since the four rows these cases reach
        // carry the same text in both columns.
        EXPECT_EQ(family, c.name);
        EXPECT_EQ(pdfName, real);
    }
    // A row of the table still comes first: Helvetica Neue is its own family, not a clone's style.
    nsPDFData::CTextWord word;
    std::wstring name, family, ps, pdfName;
    bool bold = false, italic = false, cjk = false;
    // The name contains Helvetica, so the clone rule would send it to Arial if it were asked
    // before the table. The table has a row for this light face, and that row must win.
    matcher.GetMatchedFont(&word, L"HelveticaNeue-Light", name, family, ps, pdfName, bold, italic, cjk, L"words",
                           false);
    EXPECT_EQ(name, L"Helvetica Neue Light");
    // CJK text in an unknown clone's name still goes to the page's CJK choice.
    matcher.GetMatchedFont(&word, L"Helvetica", name, family, ps, pdfName, bold, italic, cjk, L"\u65E5", false);
    EXPECT_TRUE(cjk);
}

TEST(FontMatcherTest, FontNameFieldServesAsInputAndOutput) {
    // The text conversion passes the word's font name field both as the PDF name and as the output.
    CFontMatcher matcher;
    nsPDFData::CTextWord word;
    word.m_wstrText = L"Hello";
    word.m_font.m_wstrName = L"ABCDEF+Arial-BoldMT";
    word.m_font.m_bBold = true;
    bool cjk = false;
    // Input and output are the same string object. The matcher must take what it needs from the
    // PDF name before it writes the matched name; otherwise the real name would be derived from
    // Arial and the field below would not hold Arial-BoldMT.
    matcher.GetMatchedFont(&word, word.m_font.m_wstrName, word.m_font.m_wstrName, word.m_font.m_wstrFamily,
                           word.m_font.m_wstrPSName, word.m_font.m_wstrPdfFontName, word.m_font.m_bBold,
                           word.m_font.m_bItalic, cjk, word.m_wstrText, true);
    EXPECT_EQ(word.m_font.m_wstrName, L"Arial");
    EXPECT_EQ(word.m_font.m_wstrPdfFontName, L"Arial-BoldMT");
    EXPECT_TRUE(word.m_font.m_bBold);

    // The PDF name output may be the input as well.
    std::wstring inout = L"ABCDEF+Verdana-Italic";
    std::wstring name, family, ps;
    bool bold = false, italic = true;
    // Here the input shares its string with the PDF name output instead, which forbids writing the
    // stripped name before the last use of the original one, unless the later steps work on the
    // stripped name.
    matcher.GetMatchedFont(&word, inout, name, family, ps, inout, bold, italic, cjk, L"x", true);
    EXPECT_EQ(inout, L"Verdana-Italic");
    EXPECT_EQ(name, L"Verdana");
    EXPECT_TRUE(italic);
}

TEST(FontMatcherTest, UnmatchedCjkWordKeepsItsNamesAndIsRecorded) {
    // For the two-character text below, these entries give 2 characters for Arial Unicode, 1 for
    // SimSun, 2 for JHenghei and 0 for Gothic. That is one partly covering font and one that
    // covers nothing beside two full ones, so full and partial coverage can be told apart.
    g_coverage = {{g_fontArialUnicode, -1}, {g_fontSimsun, 1}, {g_fontJHenghei, -1}, {g_fontGothic, 0}};
    CFontMatcher matcher;
    matcher.SetGetFontCanTakeString(StubCoverage);
    nsPDFData::CTextWord word;
    const std::wstring text = L"\u4E00\u4E8C";  // two characters
    std::wstring name = L"ABCDEF+SimSun", family = L"fam", ps = L"ps", real;
    bool bold = true, italic = false, cjk = false;

    // Without the add flag nothing is recorded.
    matcher.GetMatchedFont(&word, name, name, family, ps, real, bold, italic, cjk, text, false);
    // The CJK flag is set even though nothing is recorded: the add flag governs the record, not
    // the outcome of the match.
    EXPECT_TRUE(cjk);
    EXPECT_EQ(name, L"ABCDEF+SimSun");
    EXPECT_EQ(family, L"fam");
    EXPECT_EQ(ps, L"ps");
    EXPECT_EQ(real, L"SimSun");
    // Bold stays set because no row was chosen, so there is no list of faces to check the style
    // against.
    EXPECT_TRUE(bold);
    bool arial, song, hiragino, heiti;
    EXPECT_TRUE(matcher.getTextFontMap(arial, song, hiragino, heiti).empty());

    // The counters checked below are the sum of one call, 2 and not 4 for Arial Unicode, which
    // also proves that the earlier call without the add flag did not count anything.
    matcher.GetMatchedFont(&word, name, name, family, ps, real, bold, italic, cjk, text, true);
    EXPECT_TRUE(cjk);
    EXPECT_EQ(name, L"ABCDEF+SimSun");
    const auto& records = matcher.getTextFontMap(arial, song, hiragino, heiti);
    ASSERT_EQ(records.size(), 1u);
    const CFontMatcher::CTextCanTakeFonts& r = records.front();
    // The record holds the address of the word, not a copy, so the word has to stay alive and in
    // place as long as the record is used.
    EXPECT_EQ(r.m_pWord, &word);
    EXPECT_TRUE(r.m_bArialUnicode);
    // A font's flag needs the full text. SimSun covers 1 of 2 characters, so its flag is false,
    // yet that 1 is still added to its counter further down.
    EXPECT_FALSE(r.m_bSTSong);
    EXPECT_TRUE(r.m_bHeiti);
    EXPECT_FALSE(r.m_bHiragino);
    // With a single record the four overall flags must equal the flags of that record. They are
    // filled by reference in the order Arial Unicode, STSong, Hiragino, Heiti.
    EXPECT_TRUE(arial);
    EXPECT_FALSE(song);
    EXPECT_TRUE(heiti);
    EXPECT_FALSE(hiragino);
    EXPECT_EQ(matcher.m_nArialUnicodeCount, 2u);
    EXPECT_EQ(matcher.m_nSTSongCount, 1u);
    EXPECT_EQ(matcher.m_nHeitiCount, 2u);
    EXPECT_EQ(matcher.m_nHiraginoCount, 0u);
    // Heiti and Arial Unicode tie at 2: Heiti goes first.
    EXPECT_EQ(matcher.getMoreFontName(false), g_fontJHenghei);
}

TEST(FontMatcherTest, CjkThresholdAndMissingCallback) {
    CFontMatcher matcher;  // no coverage callback: nothing covers anything
    nsPDFData::CTextWord word;
    std::wstring name, family, ps, real;
    bool bold = false, italic = false, cjk = true;
    // U+2E7F lies one below the first character treated as CJK, so this word takes the ordinary
    // path and ends at Times New Roman. The flag starts as true and has to be cleared.
    matcher.GetMatchedFont(&word, L"Unknown", name, family, ps, real, bold, italic, cjk, L"a\u2E7F", true);
    EXPECT_FALSE(cjk);
    EXPECT_EQ(name, L"Times New Roman");

    // The call before wrote Times New Roman into this string, which is a name with a row. Without
    // the reset the next call would match that row and never reach the CJK path.
    name = L"Unknown";
    // U+2E80 is the lowest character that counts as CJK, and it stands after a Latin letter: one
    // such character anywhere but at the start is enough to make the word CJK.
    matcher.GetMatchedFont(&word, name, name, family, ps, real, bold, italic, cjk, L"a\u2E80", true);
    EXPECT_TRUE(cjk);
    EXPECT_EQ(name, L"Unknown");
    bool arial, song, hiragino, heiti;
    const auto& records = matcher.getTextFontMap(arial, song, hiragino, heiti);
    // One record, not two: the first call had the add flag set as well, but its text was not CJK.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records.front().m_bArialUnicode || records.front().m_bSTSong || records.front().m_bHeiti ||
                 records.front().m_bHiragino);
    EXPECT_FALSE(arial || song || hiragino || heiti);
    // With the four counters at 0 there is no best font, and the tie order yields SimSun as the
    // default.
    EXPECT_EQ(matcher.getMoreFontName(false), g_fontSimsun);

    // A matched row wins even for CJK text.
    matcher.GetMatchedFont(&word, L"ArialUnicodeMS", name, family, ps, real, bold, italic, cjk, L"\u4E00", true);
    EXPECT_FALSE(cjk);
    EXPECT_EQ(name, L"Arial Unicode MS");
}

// Ties are settled in the order SimSun, JHenghei, Gothic, Arial Unicode. With the counts 5, 4, 5,
// 4 SimSun and JHenghei fall behind, Arial Unicode and Gothic tie at 5, and Gothic wins. Arial
// Unicode needs strictly more than the other three.
TEST(FontMatcherTest, MostCoveringFontBreaksTiesInFixedOrder) {
    struct Counts {
        unsigned arial, song, hiragino, heiti;
        const wchar_t* expected;
    };
    // The last case guards the counter type: read as a signed 32-bit number, 0xFFFFFFFF would be
    // -1 and lose to 0x7FFFFFFF, so SimSun would be chosen.
    const Counts cases[] = {
        {0, 0, 0, 0, g_fontSimsun},
        {5, 5, 5, 5, g_fontSimsun},
        {5, 4, 5, 5, g_fontJHenghei},
        {5, 4, 5, 4, g_fontGothic},
        {5, 4, 4, 4, g_fontArialUnicode},
        {0, 0, 1, 0, g_fontGothic},
        {0xFFFFFFFFu, 0x7FFFFFFFu, 0, 0, g_fontArialUnicode},  // compared unsigned
    };
    for (const Counts& c : cases) {
        CFontMatcher matcher;
        // The counters are written directly, without records behind them, because the choice
        // depends on the counters alone.
        matcher.m_nArialUnicodeCount = c.arial;
        matcher.m_nSTSongCount = c.song;
        matcher.m_nHiraginoCount = c.hiragino;
        matcher.m_nHeitiCount = c.heiti;
        // The argument is true here and false in the tests above; the same tie order is expected
        // either way.
        EXPECT_EQ(matcher.getMoreFontName(true), c.expected)
            << c.arial << " " << c.song << " " << c.hiragino << " " << c.heiti;
    }
}

TEST(FontMatcherTest, RemoveTextWordAndReset) {
    g_coverage = {{g_fontSimsun, -1}};
    CFontMatcher matcher;
    matcher.SetGetFontCanTakeString(StubCoverage);
    nsPDFData::CTextWord w1, w2;
    // The three calls leave records for w1, w2 and w1 again, with texts of 1, 2 and 3 characters,
    // so one word may have several records at once.
    matcher.AddCJKFonts(&w1, L"\u4E00");
    matcher.AddCJKFonts(&w2, L"\u4E00\u4E01");
    matcher.AddCJKFonts(&w1, L"\u4E02\u4E03\u4E04");
    // Removes the first record of the word and stops there: the later record of w1 stays behind
    // w2, in its old order.
    matcher.RemoveTextWord(&w1);
    bool arial, song, hiragino, heiti;
    const auto& records = matcher.getTextFontMap(arial, song, hiragino, heiti);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().m_pWord, &w2);
    EXPECT_EQ(records.back().m_pWord, &w1);
    matcher.RemoveTextWord(&w2);
    matcher.RemoveTextWord(&w2);  // no record left: nothing happens
    EXPECT_EQ(matcher.getTextFontMap(arial, song, hiragino, heiti).size(), 1u);
    // Removal does not take back what was counted: 1 + 2 + 3 = 6 stands although two of the three
    // records are gone. The counters return to 0 only through the reset below.
    EXPECT_EQ(matcher.m_nSTSongCount, 6u);
    // Arial Unicode has no entry in the coverage map, so it covered none of the recorded words.
    EXPECT_FALSE(arial);

    matcher.ResetFontStatus();
    static_assert(std::is_same_v<decltype(matcher.m_nSTSongCount), unsigned int>);
    EXPECT_TRUE(matcher.getTextFontMap(arial, song, hiragino, heiti).empty());
    // With no records the four flags are true: no word has yet shown a font to fall short. A
    // caller must therefore check that the list is not empty before reading them as a sign of
    // coverage.
    EXPECT_TRUE(arial && song && hiragino && heiti);
    EXPECT_EQ(matcher.m_nArialUnicodeCount + matcher.m_nSTSongCount + matcher.m_nHiraginoCount +
                  matcher.m_nHeitiCount,
              0u);
}

// --- the table ---

const wchar_t* const kFirstPatterns[] = {
    L"AmericanTypewriterLight", L"AmericanTypewriterCondensed", L"AmericanTypewriter", L"AndaleMono",
    L"Arial-Black", L"ArialNarrow", L"ArialRoundedMT-Bold", L"ArialUnicodeMS", L"ArialMT", L"Athelas-Regular",
    L"Avenir-Book", L"AvenirLight", L"AvenirMedi", L"Avenir-Roman", L"Avenir-Black", L"AvenirHeav",
    L"AvenirNext-Medium", L"AvenirNext-UltraLight", L"AvenirNext-Heavy", L"AvenirNextCondensed-Medi",
    L"AvenirNextCondensed-Heav", L"AvenirNextCondensed-Regu", L"AvenirNext-DemiBold", L"AvenirNext-Regular",
    L"Baskerville-SemiBold", L"Baskerville", L"BigCaslon-Medium", L"BodoniSvtyTwoSCITCTT-Boo",
    L"BradleyHandITCTT-Bold", L"BrushScriptMT", L"ChalkboardSE-Light", L"ChalkboardSE", L"Chalkboard",
    L"Chalkduster", L"Charter-Roman", L"Charter-Italic", L"Charter-Black", L"Cochin", L"ComicSansMS",
    L"Copperplate-Light", L"Copperplate", L"CourierNewPSMT", L"Didot", L"DINAlternate-Bold", L"DINCondensed-Bold",
    L"Futura-Medium", L"Geneva", L"Georgia", L"GillSansLight", L"GillSans-SemiBold", L"GillSans-UltraBold",
    L"GillSans", L"HelveticaNeue-Light", L"Helvetica-Light", L"HelveticaNeue-Medium", L"HelveticaNeue-Thin",
    L"HelveticaNeue-UltraLight", L"HelveticaNeue", L"Herculanum", L"HoeflerText-Regular", L"Impact",
    L"IowanOldStyle-Roman", L"IowanOldStyle-Black", L"LucidaGrande", L"Luminari-Regular", L"Marion-Regular",
    L"MarkerFelt-Thin", L"Menlo", L"MicrosoftSansSerif", L"Monaco", L"Noteworthy-Light", L"Optima-ExtraBlack",
    L"Optima-Regular", L"Palatino", L"Papyrus-Condensed", L"Papyrus", L"Phosphate-Inline", L"Phosphate-Solid",
    L"PTMono-Regular", L"PTSerif-Caption", L"PTSerif", L"SavoyeLetPlain", L"Seravek-ExtraLight", L"Seravek-Light",
    L"Seravek-Medium", L"Seravek", L"ShreeDev0714", L"SignPainter-HouseScript", L"Skia", L"SnellRoundhand-Black",
    L"SnellRoundhand", L"STIXGeneral", L"Superclarendon-Light", L"Superclarendon-Black", L"Superclarendon",
    L"Tahoma", L"TimesNewRomanPSMT", L"Trattatello", L"TrebuchetMS", L"Verdana", L"Wingdings", L"Zapfino",
    L"Apple-Chancery", L"AppleSymbols",
};

TEST(FontTableTest, HasTheRowsInOrderWithTheGivenFullRows) {
    const auto& table = FontTable();
    // The size checks are fatal because the loop indexes both lists with the same counter; a
    // shorter pattern list would be read past its end.
    ASSERT_EQ(table.size(), 104u);
    ASSERT_EQ(std::size(kFirstPatterns), 104u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].m_wstrPattern1, kFirstPatterns[i]) << "row " << i + 1;
    }

    // Row numbers count from 1, as in the failure messages. The flags b, i and j tell whether the
    // row has a bold, an italic and a bold-italic face; the text of the face is not compared.
    struct FullRow {
        int row;
        const wchar_t *p1, *p2, *ps, *family, *name;
        bool b, i, j;
    };
    const FullRow rows[] = {
        {1, L"AmericanTypewriterLight", L"AmericanTypewriter-Light", L"AmericanTypewriter-Light",
         L"American Typewriter Light", L"American Typewriter Light", false, false, false},
        {8, L"ArialUnicodeMS", L"ArialUnicodeMS", L"ArialUnicodeMS", L"Arial Unicode MS", L"Arial Unicode MS", true,
         true, true},
        {9, L"ArialMT", L"Arial", L"ArialMT", L"Arial", L"Arial", true, true, true},
        {23, L"AvenirNext-DemiBold", L"AvenirNextDemiBold", L"AvenirNext-DemiBold", L"Avenir Next Demi", L"", true,
         false, false},
        {39, L"ComicSansMS", L"ComicSansMS", L"ComicSansMS", L"Comic Sans MS", L"Comic Sans MS", true, false, false},
        {62, L"IowanOldStyle-Roman", L"IowanOldStyleRoman", L"", L"Iowan Old Style Roman", L"Iowan Old Style Roman",
         false, false, false},
        {64, L"LucidaGrande", L"LucidaGrande-Bold", L"LucidaGrande", L"Lucida Grande", L"Lucida Grande", true, false,
         false},
        {97, L"TimesNewRomanPSMT", L"TimesNewRoman", L"TimesNewRomanPSMT", L"Times New Roman", L"Times New Roman",
         true, true, true},
        {101, L"Wingdings", L"Wingdings", L"Wingdings", L"Wingdings", L"Wingdings", false, false, false},
    };
    for (const FullRow& r : rows) {
        const CFontMatcher::CFontTableItem& item = table[static_cast<size_t>(r.row - 1)];
        SCOPED_TRACE(testing::Message() << "row " << r.row);
        EXPECT_EQ(item.m_wstrPattern1, r.p1);
        EXPECT_EQ(item.m_wstrPattern2, r.p2);
        EXPECT_EQ(item.m_wstrPSName, r.ps);
        EXPECT_EQ(item.m_wstrFamily, r.family);
        EXPECT_EQ(item.m_wstrFontName, r.name);
        EXPECT_EQ(!item.m_wstrBold.empty(), r.b);
        EXPECT_EQ(!item.m_wstrItalic.empty(), r.i);
        EXPECT_EQ(!item.m_wstrBoldItalic.empty(), r.j);
    }
}

TEST(FontTableTest, NarrowerRowsComeFirstAndCountsHold) {
    const auto& table = FontTable();
    int secondSame = 0, psSame = 0, nameIsFamily = 0, bold = 0, italic = 0, boldItalic = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        EXPECT_FALSE(row.m_wstrPattern1.empty());
        EXPECT_FALSE(row.m_wstrPattern2.empty());
        EXPECT_FALSE(row.m_wstrFamily.empty());
        // A row is compared with the rows before it, not with itself, because its own two patterns
        // may contain each other, as LucidaGrande and LucidaGrande-Bold do in row 64.
        for (size_t j = 0; j < i; ++j) {
            for (const std::wstring* later : {&row.m_wstrPattern1, &row.m_wstrPattern2}) {
                for (const std::wstring* earlier : {&table[j].m_wstrPattern1, &table[j].m_wstrPattern2}) {
                    // The first matching row wins, so a row whose pattern contains an earlier one
                    // could not be reached through that pattern. AmericanTypewriter-Light contains
                    // AmericanTypewriter, which is why the light row must stand first. Keep this
                    // in mind when inserting a row.
                    EXPECT_EQ(later->find(*earlier), std::wstring::npos)
                        << "row " << i + 1 << " contains row " << j + 1;
                }
            }
        }
        // Each comparison adds 1 when true and 0 when false.
        secondSame += row.m_wstrPattern2 == row.m_wstrPattern1;
        psSame += row.m_wstrPSName == row.m_wstrPattern1;
        nameIsFamily += row.m_wstrFontName == row.m_wstrFamily;
        bold += !row.m_wstrBold.empty();
        italic += !row.m_wstrItalic.empty();
        boldItalic += !row.m_wstrBoldItalic.empty();
    }
    // These totals pin the columns that the row checks do not compare one by one. Adding a row or
    // filling in a face changes them, and they must then be updated together with the table.
    EXPECT_EQ(secondSame, 35);
    EXPECT_EQ(psSame, 83);
    EXPECT_EQ(nameIsFamily, 92);
    EXPECT_EQ(bold, 29);
    EXPECT_EQ(italic, 44);
    EXPECT_EQ(boldItalic, 22);

    // Each matcher has its own copy, in table order.
    CFontMatcher matcher;
    ASSERT_EQ(matcher.m_vecFontTable.size(), table.size());
    // Different storage means that a change to one matcher's table reaches neither the shared
    // table nor another matcher.
    EXPECT_NE(matcher.m_vecFontTable.data(), table.data());
    // Index 96 is row 97, since the vector counts from 0.
    EXPECT_EQ(matcher.m_vecFontTable[96].m_wstrPattern1, L"TimesNewRomanPSMT");
}

TEST(FontTableTest, EveryRowMatchesItsOwnPatterns) {
    // No earlier row shadows a later one: each row's own first pattern leads back to it.
    CFontMatcher matcher;
    for (size_t i = 0; i < matcher.m_vecFontTable.size(); ++i) {
        // FindRow returns an index counted from 0, one less than the row number used in the
        // messages above.
        EXPECT_EQ(matcher.FindRow(matcher.m_vecFontTable[i].m_wstrPattern1), static_cast<int>(i));
        EXPECT_EQ(matcher.FindRow(matcher.m_vecFontTable[i].m_wstrPattern2), static_cast<int>(i));
    }
    // -1 means no row. Helvetica contains none of the patterns, so its way to Arial leads through
    // the name class and not through the table.
    EXPECT_EQ(matcher.FindRow(L"Helvetica"), -1);
}

}  // namespace
