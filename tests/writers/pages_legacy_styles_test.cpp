// The legacy Pages style sheet and text runs: shared character and paragraph styles, cell styles,
// the style-sheet wrappers, measured white space in front of words, and the document root.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "PagesLib/PaegsTextHelperOld.h"
#include "PagesLib/PageInfoHelper.h"
#include "PagesLib/PageStyleSheetHeleprOld.h"
#include "analysis/page_builder.h"

namespace {

// The common starting point for the style tests: black opaque text with no decoration. Tests
// change one field of it, so that a new style can be put down to that field.
nsPDFData::CTextWord Word(const std::wstring& font = L"Helvetica", float size = 12.0f)
{
    nsPDFData::CTextWord w;
    w.m_wstrText = L"w";
    w.m_font.m_wstrName = font;
    w.m_font.m_fSize = size;
    w.m_textColor = nsPDFData::CColor(0, 0, 0, 255);
    return w;
}

// Removes each occurrence of part. The part must not be empty, because an empty string is found at
// 0 again and again and the loop would not end.
std::wstring Without(std::wstring text, const std::wstring& part)
{
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part)) text.erase(at, part.size());
    return text;
}

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Styles are looked up by the look of a word. A new look returns a new name and fills text with
// its definition; a known look returns the earlier name and empties text.
TEST(PagesLegacyCharacterStyles, LookAlikeWordsShareAStyleAndDifferencesMakeNewOnes)
{
    CPageStyleSheetHeleprOld s;
    nsPDFData::CTextWord first = Word();
    std::wstring text;
    // Numbering starts at 33, so the names that follow run from 34.
    EXPECT_EQ(s.GetCurWordCharacterInfoName(&first, text), L"character-new-style-33");
    EXPECT_EQ(text,
              L"<sf:characterstyle sf:parent-ident=\"character-style-null\" sfa:ID=\"character-new-style-33\">"
              L"<sf:property-map>"
              L"<sf:bold><sf:number sfa:number=\"0\" sfa:type=\"c\"/></sf:bold>"
              L"<sf:italic><sf:number sfa:number=\"0\" sfa:type=\"c\"/></sf:italic>"
              L"<sf:strikethru><sf:number sfa:number=\"0\" sfa:type=\"c\"/></sf:strikethru>"
              L"<sf:underline><sf:number sfa:number=\"0\" sfa:type=\"c\"/></sf:underline>"
              L"<sf:strikethruColor><sf:null/></sf:strikethruColor><sf:strikethruWidth/>"
              L"<sf:underlineColor><sf:null/></sf:underlineColor><sf:underlineWidth/>"
              L"<sf:fontName><sf:string sfa:string=\"Helvetica\"/></sf:fontName>"
              L"<sf:fontSize><sf:number sfa:number=\"12\" sfa:type=\"f\"/></sf:fontSize>"
              L"<sf:fontColor><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" "
              L"sfa:b=\"0\" sfa:a=\"1\"/></sf:fontColor>"
              L"</sf:property-map></sf:characterstyle>");
    // Kept as a copy because the next call overwrites text.
    const std::wstring firstText = text;

    nsPDFData::CTextWord same = Word();
    same.m_wstrText = L"other text";
    EXPECT_EQ(s.GetCurWordCharacterInfoName(&same, text), L"character-new-style-33");
    // The old definition must be cleared, not left standing: a caller that appends text after each
    // call would otherwise write the same style twice.
    EXPECT_EQ(text, L"");

    // Values the style does not write still tell styles apart; the texts then differ only in the name.
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(nsPDFData::CTextWord&);
    };
    const Case cases[] = {
        {"underline colour", [](nsPDFData::CTextWord& w) { w.m_font.m_underLineColor = nsPDFData::CColor(255, 0, 0, 255); }},
        {"underline kind", [](nsPDFData::CTextWord& w) { w.m_font.m_iUnderLineType = 2; }},
        {"strike-through kind", [](nsPDFData::CTextWord& w) { w.m_font.m_iStrikeType = 2; }},
    };
    // The three cases take 34, 35 and 36, which is why the highlighted word further down is 37.
    int next = 34;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nsPDFData::CTextWord w = Word();
        c.change(w);
        const std::wstring name = L"character-new-style-" + std::to_wstring(next++);
        EXPECT_EQ(s.GetCurWordCharacterInfoName(&w, text), name);
        // With the names taken out the two definitions must be equal, which shows that the changed
        // value is compared but not written.
        EXPECT_EQ(Without(text, name), Without(firstText, L"character-new-style-33"));
    }

    // The highlight flag alone makes a style of its own, so a plain word never gets a background.
    nsPDFData::CTextWord lit = Word();
    lit.m_bHighlighted = true;
    EXPECT_EQ(s.GetCurWordCharacterInfoName(&lit, text), L"character-new-style-37");
    EXPECT_TRUE(Has(text, L"<sf:textBackground>"));
    nsPDFData::CTextWord plain = Word();
    // Returning to 33 after four newer styles shows that the search covers the earlier styles and
    // not just the latest one.
    EXPECT_EQ(s.GetCurWordCharacterInfoName(&plain, text), L"character-new-style-33");
}

// Covers how single values are written: the font name is mapped to the name the document uses and
// escaped, the size loses its fraction, and alpha comes out as 0 or 1.
TEST(PagesLegacyCharacterStyles, FontNamesSizesAndAlpha)
{
    struct Case {
        std::wstring font;
        float size;
        double alpha;
        std::wstring name, number, a;
    };
    // Sizes are cut, not rounded: 11.7 gives 11 and 9.99 gives 9. An alpha of 1 or 255 is written
    // as 1, while 0.5 becomes 0.
    const Case cases[] = {
        {L"Times New Roman", 11.7f, 255, L"TimesNewRomanPSMT", L"11", L"1"},
        {L"Arial Unicode MS", 12.0f, 1, L"ArialUnicodeMS", L"12", L"1"},
        {L"Helvetica", 9.99f, 0.5, L"Helvetica", L"9", L"0"},
        {L"A\"B&C", 10.0f, 255, L"A&quot;B&amp;C", L"10", L"1"},
    };
    for (const Case& c : cases) {
        CPageStyleSheetHeleprOld s;
        nsPDFData::CTextWord w = Word(c.font, c.size);
        w.m_textColor.a = c.alpha;
        // With all four switches false nothing is left out of the style; the next test turns them
        // on one at a time.
        const std::wstring style = s.GetCharacterStyleStr(&w, L"x", false, false, false, false);
        EXPECT_TRUE(Has(style, L"<sf:string sfa:string=\"" + c.name + L"\"/>")) << style;
        EXPECT_TRUE(Has(style, L"<sf:fontSize><sf:number sfa:number=\"" + c.number + L"\" sfa:type=\"f\"/>")) << style;
        EXPECT_TRUE(Has(style, L"sfa:a=\"" + c.a + L"\"/></sf:fontColor>")) << style;
    }
}

TEST(PagesLegacyCharacterStyles, DecorationFlags)
{
    CPageStyleSheetHeleprOld s;
    nsPDFData::CTextWord w = Word();
    // Sets underline, strike-through and highlight together, so each switch can be seen to affect
    // only its own part.
    w.m_font.m_bUnderLine = w.m_font.m_bStrike = w.m_bHighlighted = true;
    w.m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);

    const std::wstring all = s.GetCharacterStyleStr(&w, L"x", false, false, false, false);
    EXPECT_TRUE(Has(all, L"<sf:underline><sf:number sfa:number=\"1\""));
    EXPECT_TRUE(Has(all, L"<sf:strikethru><sf:number sfa:number=\"1\""));
    // Colour channels go from 0..255 to 0..1, so yellow (255, 255, 0) is written as 1, 1, 0.
    EXPECT_TRUE(Has(all, L"<sf:textBackground><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"1\" "
                         L"sfa:g=\"1\" sfa:b=\"0\" sfa:a=\"1\"/></sf:textBackground>"))
        << all;

    // The first switch drops the decoration elements altogether, rather than writing them with a
    // 0.
    const std::wstring none = s.GetCharacterStyleStr(&w, L"x", true, false, false, false);
    for (const wchar_t* gone : {L"<sf:strikethru>", L"<sf:underline>", L"<sf:textBackground>"})
        EXPECT_FALSE(Has(none, gone)) << gone;

    // The third switch works differently: the underline element stays but says 0, and the
    // strike-through keeps its 1.
    const std::wstring underlineOff = s.GetCharacterStyleStr(&w, L"x", false, false, true, false);
    EXPECT_TRUE(Has(underlineOff, L"<sf:underline><sf:number sfa:number=\"0\""));
    EXPECT_TRUE(Has(underlineOff, L"<sf:strikethru><sf:number sfa:number=\"1\""));
    // The second switch removes only the background.
    EXPECT_FALSE(Has(s.GetCharacterStyleStr(&w, L"x", false, true, false, false), L"<sf:textBackground>"));
}

// The parent style's space after a paragraph is cancelled: a line takes its own height only.
const std::wstring kNoSpaceAround = L"<sf:spaceBefore><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:spaceBefore>"
                                    L"<sf:spaceAfter><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:spaceAfter>";

// Line styles are shared by height, but only when the new line has no tabs. Tab positions are not
// compared, so a line with tabs gets a new number on each call here.
TEST(PagesLegacyParagraphStyles, UntabbedLinesShareTabbedLinesNever)
{
    CPageStyleSheetHeleprOld s;
    std::wstring text;
    EXPECT_EQ(s.GetCurLineStyleNameStr(14.4f, text, {}), L"paragraph-new-style-33");
    EXPECT_EQ(text, L"<sf:paragraphstyle sf:parent-ident=\"paragraph-style-32\" sfa:ID=\"paragraph-new-style-33\">"
                    L"<sf:property-map><sf:lineSpacing><sf:linespacing sf:amt=\"14.4\" sf:mode=\"absolute\"/>"
                    L"</sf:lineSpacing>" + kNoSpaceAround + L"</sf:property-map></sf:paragraphstyle>");
    // Same height and no tabs: the first style is reused and text is emptied, as for the character
    // styles.
    EXPECT_EQ(s.GetCurLineStyleNameStr(14.4f, text, {}), L"paragraph-new-style-33");
    EXPECT_EQ(text, L"");

    // Tabbed lines always get a style of their own, even at a height seen before.
    EXPECT_EQ(s.GetCurLineStyleNameStr(14.4f, text, {100.0f}), L"paragraph-new-style-34");
    EXPECT_EQ(text, L"<sf:paragraphstyle sf:parent-ident=\"paragraph-style-32\" sfa:ID=\"paragraph-new-style-34\">"
                    L"<sf:property-map><sf:lineSpacing><sf:linespacing sf:amt=\"14.4\" sf:mode=\"absolute\"/>"
                    L"</sf:lineSpacing>" + kNoSpaceAround + L"<sf:tabs><sf:tabs><sf:tabstop sf:pos=\"100\" sf:align=\"left\"/></sf:tabs>"
                    L"</sf:tabs><sf:defaultTabStops><sf:number sfa:number=\"36\" sfa:type=\"f\"/>"
                    L"</sf:defaultTabStops></sf:property-map></sf:paragraphstyle>");
    // The first style of height 12 has tabs. This matters further down, where an untabbed line of
    // that height is given this very style.
    EXPECT_EQ(s.GetCurLineStyleNameStr(12.0f, text, {50.0f, 80.5f}), L"paragraph-new-style-35");
    EXPECT_TRUE(Has(text, L"sf:pos=\"50\"") && Has(text, L"sf:pos=\"80.5\""));
    // Height 12 and the stop at 50 have both been seen, yet the line still gets number 36.
    EXPECT_EQ(s.GetCurLineStyleNameStr(12.0f, text, {50.0f}), L"paragraph-new-style-36");
    // A later untabbed line reuses the first style of its height, tabbed or not.
    EXPECT_EQ(s.GetCurLineStyleNameStr(12.0f, text, {}), L"paragraph-new-style-35");
    EXPECT_EQ(text, L"");

    // A height that is not a number never matches and is written as 0.
    EXPECT_EQ(s.GetCurLineStyleNameStr(NAN, text, {}), L"paragraph-new-style-37");
    EXPECT_TRUE(Has(text, L"sf:amt=\"0\"")) << text;
    // NaN compares unequal even to itself, so the style just made for it is not found and the
    // number rises from 37 to 38.
    EXPECT_EQ(s.GetCurLineStyleNameStr(NAN, text, {}), L"paragraph-new-style-38");
}

TEST(PagesLegacyStyleSheet, CellStylesWrappersAndEmptyLineNumbering)
{
    CPageStyleSheetHeleprOld s;
    // Without a fill the element is still written, holding a null, and the four colour values play
    // no part.
    EXPECT_EQ(s.GetTableCellStyle(L"c", false, 0, 0, 0, 0),
              L"<sf:cell-style sf:parent-ident=\"tabular-default-body-cell-style-id\" sfa:ID=\"c\"><sf:property-map>"
              L"<sf:fill><sf:null/></sf:fill></sf:property-map></sf:cell-style>");
    EXPECT_EQ(s.GetTableCellStyle(L"c", true, 255, 255, 255, 255),
              L"<sf:cell-style sf:parent-ident=\"tabular-default-body-cell-style-id\" sfa:ID=\"c\"><sf:property-map>"
              L"<sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"1\" sfa:g=\"1\" sfa:b=\"1\" "
              L"sfa:a=\"1\"/></sf:fill></sf:property-map></sf:cell-style>");
    // An empty list still gets its wrapper element, unlike the drawables wrapper tested further
    // down, which vanishes.
    EXPECT_EQ(s.GetAnnonStyle(L""), L"<sf:anon-styles></sf:anon-styles>");
    EXPECT_EQ(s.GetStyleRefStr(L"<a/>"), L"<sl:stylesheet sfa:ID=\"SFSStylesheet-2\"><a/></sl:stylesheet>");

    std::wstring text;
    // Empty lines have a counter of their own, starting at 1.
    EXPECT_EQ(s.GetEmptyLineStyleNameStr(5.0f, text), L"paragraph-empty-new-style-1");
    EXPECT_EQ(s.GetEmptyLineStyleNameStr(7.0f, text), L"paragraph-empty-new-style-2");
    // The counters belong to the helper object: a second one starts again at 1, untouched by the
    // first.
    CPageStyleSheetHeleprOld next;
    EXPECT_EQ(next.GetEmptyLineStyleNameStr(7.0f, text), L"paragraph-empty-new-style-1");
    std::wstring tabText;
    // The empty line just numbered did not advance the ordinary paragraph styles, which still
    // begin at 33.
    EXPECT_EQ(next.GetCurLineStyleNameStr(3.0f, tabText, {}), L"paragraph-new-style-33");
}

// ---- Text runs.

TEST(PagesLegacyRuns, GapsBecomeSpacesOrATab)
{
    const CPaegsTextHelperOld t(&pb::FakeMeasure::Measure);
    struct Case {
        float gap;
        const wchar_t* white;
        float gapAfter;
        size_t stops;
    };
    // With spaces 5 wide, a gap below 10 gives one space and one from 10 to below 20 gives two;
    // 19.99 is not raised to three. From 20, four space widths, it becomes a tab. Zero and
    // negative gaps give nothing and are set to 0.
    const Case cases[] = {
        {1.0f, L" ", 5.0f, 0},      {9.99f, L" ", 5.0f, 0},      {10.0f, L"  ", 10.0f, 0},
        {19.99f, L"  ", 10.0f, 0},  {20.0f, L"<sf:tab />", 20.0f, 1}, {-3.0f, L"", 0.0f, 0},
        {0.0f, L"", 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // A copy, because the call writes the new gap back into its argument.
        float gap = c.gap;
        std::vector<float> stops;
        EXPECT_EQ(t.GetSpaceStr(300.0f, gap, 5.0f, stops), c.white);
        EXPECT_FLOAT_EQ(gap, c.gapAfter);
        ASSERT_EQ(stops.size(), c.stops);
        if (c.stops == 1) {
            // The tab stop is the x position passed in, the place where the word begins, and not
            // the width of the gap.
            EXPECT_FLOAT_EQ(stops[0], 300.0f);
        }
    }
    // Without a space width every positive gap is a tab.
    float gap = 0.5f;
    // A fresh list for the call below, which adds a stop of its own. At a space width of 5 the
    // same gap of 0.5 would be a single space.
    std::vector<float> stops;
    EXPECT_EQ(t.GetSpaceStr(7.0f, gap, 0.0f, stops), L"<sf:tab />");
}

// Where other fonts switch to a tab, a symbol font goes on with spaces, so the run holds no tab
// and no stop is recorded.
TEST(PagesLegacyRuns, SymbolFontsGetSpacesOnly)
{
    const CPaegsTextHelperOld t(&pb::FakeMeasure::Measure);
    // FakeMeasure: one space of a 20-point font is 5 points wide.
    struct Case {
        float gap;
        size_t spaces;
        float gapAfter;
    };
    // Below 20 the results match the ordinary fonts. From there the gap is divided by the space
    // width and rounded: 20 / 5 gives 4, and 27.5 / 5 = 5.5 gives 6 spaces, making the gap 30. A
    // negative gap gives no space and is left at -2, not set to 0.
    const Case cases[] = {{1.0f, 1, 5.0f},   {9.99f, 1, 5.0f},  {10.0f, 2, 10.0f}, {19.99f, 2, 10.0f},
                          {20.0f, 4, 20.0f}, {27.5f, 6, 30.0f}, {-2.0f, 0, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        nsPDFData::CTextWord w = Word(L"Wingdings3", 20.0f);
        w.m_layout = nsPDFData::CLayout(300, 0, 10, 10);
        float gap = c.gap;
        std::vector<float> stops;
        // With an empty space-style name no separate run is opened, and the spaces stand in the
        // word's own run.
        const std::wstring run = t.GetTextWordsStr(&w, &w, L"c", L"", gap, stops, false, 0.0f);
        EXPECT_EQ(run, L"<sf:span sf:style=\"c\">" + std::wstring(c.spaces, L' ') + L"w</sf:span>");
        EXPECT_FLOAT_EQ(gap, c.gapAfter);
        EXPECT_TRUE(stops.empty());
    }
}

TEST(PagesLegacyRuns, TabStopsAreRelativeToTheLineStartOnRequest)
{
    const CPaegsTextHelperOld t(&pb::FakeMeasure::Measure);
    nsPDFData::CTextWord w = Word(L"Helvetica", 20.0f);
    w.m_layout = nsPDFData::CLayout(300, 0, 10, 10);
    std::vector<float> stops;
    for (const bool relative : {true, false}) {
        // Set anew for each pass, since the call may change it. At 20 points a space is 5 wide, so
        // 40 is well past the 20 where a tab begins.
        float gap = 40.0f;
        // The tab goes into the run with the space style, ahead of the word's run.
        EXPECT_EQ(t.GetTextWordsStr(&w, &w, L"c", L"s", gap, stops, relative, 72.0f),
                  L"<sf:span sf:style=\"s\"><sf:tab /></sf:span><sf:span sf:style=\"c\">w</sf:span>");
    }
    // Relative to the line start at 72 the stop is 300 - 72 = 228; otherwise it is the word's x,
    // 300. Both are there because calls append to the list and do not clear it.
    EXPECT_EQ(stops, (std::vector<float>{228.0f, 300.0f}));
}

TEST(PagesLegacyRuns, SpaceRunsAndEscapes)
{
    const CPaegsTextHelperOld t(&pb::FakeMeasure::Measure);
    nsPDFData::CTextWord w = Word(L"Helvetica", 20.0f);
    // Covers the four escaped characters and the bullet U+2022, which is written as the character
    // reference 183.
    w.m_wstrText = L"a&b<c>\"\x2022";
    std::vector<float> stops;
    float gap = 0.0f;
    // A space style still opens the run at gap 0; quotes are escaped for attributes' sake.
    EXPECT_EQ(t.GetTextWordsStr(&w, &w, L"c", L"s", gap, stops, false, 0.0f),
              L"<sf:span sf:style=\"s\"></sf:span><sf:span sf:style=\"c\">a&amp;b&lt;c&gt;&quot;&#183;</sf:span>");
    // Spaces stay in the word's run: readers drop runs of nothing but blanks.
    gap = 6.0f;
    // A gap of 6 gives one space at a width of 5. The run with the space style stays empty, in
    // contrast to a tab, which is placed inside it.
    EXPECT_EQ(t.GetTextWordsStr(&w, &w, L"c", L"s", gap, stops, false, 0.0f),
              L"<sf:span sf:style=\"s\"></sf:span><sf:span sf:style=\"c\"> a&amp;b&lt;c&gt;&quot;&#183;</sf:span>");
    // No drawables means no element at all, not an empty one.
    EXPECT_EQ(t.GetDrawablesElements(L""), L"");
    EXPECT_EQ(t.GetDrawablesElements(L"<x/>"), L"<sl:drawables><x/></sl:drawables>");
}

// What one measuring call was asked for. The size is left out because no test looks at it.
struct Call {
    std::wstring text, font;
    bool bold, italic;
};
// Shared by the two recording functions below, which have no other place to keep their calls. A
// test has to clear it before it counts entries.
std::vector<Call> g_calls;

// Notes the request and passes it on to FakeMeasure, so results are the usual ones and only the
// arguments are observed.
bool Recording(const std::wstring& text, const std::wstring& font, float size, bool bold, bool italic, float& width,
               float& height)
{
    g_calls.push_back({text, font, bold, italic});
    return pb::FakeMeasure::Measure(text, font, size, bold, italic, width, height);
}

// The name and traits handed to the measuring function are not simply the word's own: the name may
// be the mapped one, and bold and italic are held back for some fonts.
TEST(PagesLegacyRuns, MeasuringNamesAndTraits)
{
    const CPaegsTextHelperOld t(&Recording);
    struct Case {
        std::wstring font, measured;
        bool traits;
    };
    // The word is bold and italic in each case, but Tahoma and AppleSymbols are measured without
    // either trait. Times New Roman is measured under its mapped name and keeps both.
    const Case cases[] = {{L"Tahoma", L"Tahoma", false},
                          {L"AppleSymbols", L"AppleSymbols", false},
                          {L"Times New Roman", L"TimesNewRomanPSMT", true},
                          {L"Helvetica", L"Helvetica", true}};
    for (const Case& c : cases) {
        g_calls.clear();
        nsPDFData::CTextWord w = Word(c.font, 10.0f);
        w.m_font.m_bBold = w.m_font.m_bItalic = true;
        float width = 0, height = 0;
        EXPECT_TRUE(t.GetWordWidAndHei(&w, width, height, false));
        // FakeMeasure makes a space a quarter of the font size, so 10 points give 2.5.
        EXPECT_FLOAT_EQ(t.GetOneSpaceWidth(&w), 2.5f);
        // One call for the word and one for the space: a measurement that succeeds is not repeated
        // under another name.
        ASSERT_EQ(g_calls.size(), 2u);
        EXPECT_EQ(g_calls[0].text, L"w");
        EXPECT_EQ(g_calls[1].text, L" ");
        for (const Call& call : g_calls) {
            EXPECT_EQ(call.font, c.measured);
            EXPECT_EQ(call.bold, c.traits) << c.font;
            EXPECT_EQ(call.italic, c.traits) << c.font;
        }
    }
    // A failed measurement gives no space width.
    nsPDFData::CTextWord missing = Word(L"Missing", 10.0f);
    EXPECT_EQ(t.GetOneSpaceWidth(&missing), 0.0f);
}

// Stands for a system that does not know the mapped name: that name alone fails, with both sizes
// set to 0. The failed attempt is recorded as well, so the order of attempts can be checked.
bool WithoutWrittenNames(const std::wstring& text, const std::wstring& font, float size, bool bold, bool italic,
                         float& width, float& height)
{
    g_calls.push_back({text, font, bold, italic});
    if (font == L"TimesNewRomanPSMT") {
        width = height = 0.0f;
        return false;
    }
    return pb::FakeMeasure::Measure(text, font, size, bold, italic, width, height);
}

// Where no font answers to the written name, the matched font measures: without it every gap of a
// recognised page (whose words are set in Times New Roman) would become a tab.
TEST(PagesLegacyRuns, MatchedFontMeasuresWhenTheWrittenNameIsUnknown)
{
    const CPaegsTextHelperOld t(&WithoutWrittenNames);
    g_calls.clear();
    nsPDFData::CTextWord w = Word(L"Times New Roman", 20.0f);
    EXPECT_FLOAT_EQ(t.GetOneSpaceWidth(&w), 5.0f);
    // The mapped name is tried first and fails; the second call uses the name set on the word and
    // supplies the width of 5.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].font, L"Times New Roman");
    w.m_layout = nsPDFData::CLayout(100, 0, 10, 10);
    float gap = 6.0f;
    std::vector<float> stops;
    // With that width a gap of 6 is one space. At a width of 0 it would have been a tab.
    EXPECT_EQ(t.GetTextWordsStr(&w, &w, L"c", L"", gap, stops, false, 0.0f), L"<sf:span sf:style=\"c\"> w</sf:span>");
}

// The body is put between the root tags as it is, without escaping, so it has to be finished XML
// when it is passed in.
TEST(PagesLegacyDocument, RootAroundTheBody)
{
    const CPageInfoHelper info;
    EXPECT_EQ(info.GetDocumentStr(L"<b/>"),
              L"<?xml version=\"1.0\" ?><sl:document xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\" "
              L"xmlns:sf=\"http://developer.apple.com/namespaces/sf\" "
              L"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              L"xmlns:sl=\"http://developer.apple.com/namespaces/sl\" sl:version=\"92008102400\" "
              L"sl:generator=\"slingshot\"><b/></sl:document>");
}

}  // namespace
