// The Numbers writer's generated styles: counters, the character and paragraph style registries,
// font names, colours, and the drawable, table, cell and border styles.

#include <gtest/gtest.h>

#include <memory>

#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "writers/numbers_kit.h"

namespace {

using nsNumbersWriter::CNumbersStyleSheetHelepr;
using numbers_kit::Count;
using numbers_kit::Has;
using numbers_kit::U8;

// The returned pointer owns the word that pb::Word hands back raw. The text and box are fixed, so
// two calls with default arguments give separate words that are formatted alike, which the
// registry tests rely on.
std::unique_ptr<nsPDFData::CTextWord> Word(const std::wstring& font = L"Arial", float size = 12.0f)
{
    return std::unique_ptr<nsPDFData::CTextWord>(pb::Word(L"w", {0, 0, 6, 14}, 0, pb::Font(font, size)));
}

// The ids come from counters held in the helper object, so each test builds its own helper to get
// predictable numbers. Adding a pattern, stroke or line spacing to a builder shifts the expected
// ids.
TEST(NumbersStyleCounters, PatternStrokeAndLineSpacingNumberIndependently)
{
    CNumbersStyleSheetHelepr s;
    // Patterns are numbered per call and not shared by content: the same phase and type give 225
    // here and 226 on the next line.
    EXPECT_TRUE(Has(s.CreatePatternStr(L"0", L"solid"), L"sfa:ID=\"sf:pattern-225\""));
    EXPECT_TRUE(Has(s.CreatePatternStr(L"0", L"solid"), L"sfa:ID=\"sf:pattern-226\""));
    // A stroke takes its own counter, however many patterns came before.
    EXPECT_EQ(s.CreateStrokeStr(L"4", L"1", L"butt", L"miter"),
              L"<sf:stroke sfa:ID=\"sf:strok-225\" sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" "
              L"sf:join=\"miter\"></sf:stroke>");

    // A second helper is needed because the line spacing ids checked below must start from 0.
    CNumbersStyleSheetHelepr t;
    // The style name is passed in and the definition is returned directly. This call uses up
    // linespacing-0, so the next style that needs a spacing gets 1.
    const std::wstring emptySpace = t.GetEmptyLineStyleStr(10.0f, L"paragraph-style-emptyspace");
    EXPECT_TRUE(Has(emptySpace, L"<sf:linespacing sfa:ID=\"sf:linespacing-0\" sf:amt=\"10\" sf:mode=\"absolute\"/>"));
    std::wstring xml;
    // The tab counter belongs to the caller and is passed as a named variable because the helper
    // advances it when a style has tab stops.
    int tabs = 1;
    // The empty brace list means a line without tab stops. Its spacing comes from the same counter
    // as the empty-line style above, hence linespacing-1 below.
    t.GetCurLineStyleNameStr(12.0f, xml, {}, tabs);
    EXPECT_TRUE(Has(xml, L"sf:linespacing-1"));
    // The fixed empty-space style is not registered: a 10 pt empty line gets a style of its own.
    EXPECT_EQ(t.GetEmptyLineStyleNameStr(10.0f, xml), L"paragraph-empty-new-style-1");
    // A non-empty string means the call defined a new style. Had the fixed 10 pt style been found
    // in the registry, the string would have come back empty.
    EXPECT_FALSE(xml.empty());
}

// Empty content must still give well-formed elements. The form differs by builder: a self-closed
// element for the map and the width, and an explicit null child for the strikethrough colour.
TEST(NumbersStyleCounters, PropertyBuildersWithEmptyContent)
{
    CNumbersStyleSheetHelepr s;
    EXPECT_EQ(s.CreatePropertyMapStr(L""), L"<sf:property-map/>");
    EXPECT_EQ(s.CreateStrikeColorStr(L""), L"<sf:strikethruColor><sf:null/></sf:strikethruColor>");
    EXPECT_EQ(s.CreateUnderLineWidthStr(L""), L"<sf:underlineWidth/>");
    // Seven different letters go in, so two swapped arguments would show up in the exact
    // comparison. The inline-wrap-enabled attribute has no argument and is always written as
    // false.
    EXPECT_EQ(s.CreateExternalTextWrapStr(L"a", L"b", L"c", L"d", L"e", L"f", L"g"),
              L"<sf:externalTextWrap><sf:external-text-wrap sf:wrap-style=\"a\" sf:floating-wrap-enabled=\"b\" "
              L"sf:direction=\"c\" sf:attachment-wrap-type=\"d\" sf:floating-wrap-type=\"e\" sf:margin=\"f\" "
              L"sf:alpha-threshold=\"g\" sf:inline-wrap-enabled=\"false\"/></sf:externalTextWrap>");
}

// The lookup returns the style's name in either case and reports through the string argument
// whether a definition still has to be written: the full definition for a new style, nothing for a
// known one.
TEST(NumbersCharacterStyles, RegistryNamesEachDistinctWordStyleOnce)
{
    CNumbersStyleSheetHelepr s;
    auto a = Word();
    // A second object with equal formatting, so a match has to come from comparing the formatting
    // and not the pointers.
    auto same = Word();
    std::wstring xml;
    EXPECT_EQ(s.GetCurWordCharacterInfoName(a.get(), xml), L"character-new-style-33");
    EXPECT_TRUE(Has(xml, L"<sf:characterstyle sfa:ID=\"character-new-style-33\">"));
    EXPECT_EQ(s.GetCurWordCharacterInfoName(same.get(), xml), L"character-new-style-33");
    // The same string held the definition from the first call, so a hit has to clear it. A caller
    // that appends the string after every lookup would otherwise write the style twice.
    EXPECT_TRUE(xml.empty());

    // Sizes differ as floats but are written as whole points.
    auto small = Word(L"Arial", 10.2f);
    // With 10.2 and 10.7 both written as 10, the fraction is cut off; rounding would turn 10.7
    // into 11. The registry compares the unrounded sizes, so the two words still take the ids 34
    // and 35.
    auto large = Word(L"Arial", 10.7f);
    std::wstring xs, xl;
    EXPECT_EQ(s.GetCurWordCharacterInfoName(small.get(), xs), L"character-new-style-34");
    EXPECT_EQ(s.GetCurWordCharacterInfoName(large.get(), xl), L"character-new-style-35");
    EXPECT_TRUE(Has(xs, L"<sf:fontSize><sf:number sfa:number=\"10\" sfa:type=\"f\"/></sf:fontSize>"));
    EXPECT_TRUE(Has(xl, L"<sf:fontSize><sf:number sfa:number=\"10\" sfa:type=\"f\"/></sf:fontSize>"));

    // The underline colour tells styles apart but is not written.
    auto u1 = Word(L"Courier");
    auto u2 = Word(L"Courier");
    // This is the only difference between the two words, so a second definition can only come from
    // the underline colour.
    u2->m_font.m_underLineColor = nsPDFData::CColor(255, 0, 0, 255);
    std::wstring x1, x2;
    s.GetCurWordCharacterInfoName(u1.get(), x1);
    s.GetCurWordCharacterInfoName(u2.get(), x2);
    // This has to stop the test: on an empty string find returns npos, and substr would then throw
    // out_of_range.
    ASSERT_FALSE(x2.empty());
    // The comparison starts at the first closing bracket because the opening tag holds the style
    // id, which differs between the two. Everything after it must be identical.
    EXPECT_EQ(x1.substr(x1.find(L'>')), x2.substr(x2.find(L'>')));
}

// Some family names are replaced by the name the document format expects, others pass through. In
// the last row the space survives, so blanks are not stripped from names in general, and the
// ampersand and quotes are escaped because the name lands inside an attribute.
TEST(NumbersCharacterStyles, FontNamesAndEscaping)
{
    const struct {
        const wchar_t* font;
        const wchar_t* written;
    } cases[] = {
        {L"Times New Roman", L"sfa:string=\"TimesNewRomanPSMT\""},
        {L"Arial Unicode MS", L"sfa:string=\"ArialUnicodeMS\""},
        {L"Helvetica", L"sfa:string=\"Helvetica\""},
        {L"A&B \"Q\"", L"sfa:string=\"A&amp;B &quot;Q&quot;\""},
    };
    for (const auto& c : cases) {
        CNumbersStyleSheetHelepr s;
        auto w = Word(c.font);
        // With all four switches false the word's own formatting is written. The id is passed in,
        // so this call does not depend on the registry's numbering.
        EXPECT_TRUE(Has(s.GetCharacterStyleStr(w.get(), L"id", false, false, false, false), c.written)) << U8(c.font);
    }
}

// Red, green and blue are copied as they are: 254/255 is written as 0.996078, with no second
// division by 255. Alpha is all or nothing: 255 and 1 both give 1, while 0.5, 254 and 0 give 0.
TEST(NumbersCharacterStyles, TextColoursAreWrittenOnTheirOwnScale)
{
    const struct {
        nsPDFData::CColor color;
        const wchar_t* written;
    } cases[] = {
        // A captured red word: components already 0..1.
        {{254.0 / 255.0, 0, 0, 255}, L"sfa:r=\"0.996078\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""},
        // A reset word.
        {{0, 0, 0, 1}, L"sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""},
        {{0, 0, 0, 0.5}, L"sfa:a=\"0\""},
        {{0, 0, 0, 254}, L"sfa:a=\"0\""},
        {{0, 0, 0, 0}, L"sfa:a=\"0\""},
    };
    for (const auto& c : cases) {
        CNumbersStyleSheetHelepr s;
        auto w = Word();
        w->m_textColor = c.color;
        const std::wstring xml = s.GetCharacterStyleStr(w.get(), L"id", false, false, false, false);
        // For alpha 255 or 1 the appended text also requires the red component straight after the
        // type attribute. For the other rows nothing is appended, so only the colour type is
        // checked here and the alpha by the next check.
        EXPECT_TRUE(Has(xml, std::wstring(L"<sf:fontColor><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" ") +
                                 (c.color.a == 255 || c.color.a == 1 ? L"sfa:r" : L"")))
            << U8(xml);
        EXPECT_TRUE(Has(xml, c.written)) << U8(xml);
    }
}

// The word has highlight, strikethrough and underline all set, so each later call shows what its
// switches remove. The word itself is the same in all three calls.
TEST(NumbersCharacterStyles, HighlightAndPlainStyles)
{
    CNumbersStyleSheetHelepr s;
    auto w = Word();
    w->m_bHighlighted = true;
    // Highlight components are on the 0 to 255 scale and are divided when written, so 255 becomes
    // 1. Text colours in the test above use 0 to 1 instead, and mixing the scales would give wrong
    // shades.
    w->m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);
    w->m_font.m_bStrike = true;
    w->m_font.m_bUnderLine = true;
    const std::wstring full = s.GetCharacterStyleStr(w.get(), L"id", false, false, false, false);
    EXPECT_TRUE(Has(full, L"<sf:textBackground><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"1\" "
                          L"sfa:g=\"1\" sfa:b=\"0\" sfa:a=\"1\"/></sf:textBackground>"));
    EXPECT_TRUE(Has(full, L"<sf:strikethru><sf:number sfa:number=\"1\""));

    // The first switch asks for a plain style, which leaves the three elements out altogether. The
    // closing bracket in the searched text keeps strikethru from matching strikethruColor or
    // strikethruWidth.
    const std::wstring plain = s.GetCharacterStyleStr(w.get(), L"id", true, false, false, false);
    EXPECT_FALSE(Has(plain, L"sf:textBackground"));
    EXPECT_FALSE(Has(plain, L"<sf:strikethru>"));
    EXPECT_FALSE(Has(plain, L"<sf:underline>"));

    // The last three switches clear the decorations one by one. Unlike the plain style,
    // strikethrough and underline are still written, with an explicit 0, and only the highlight
    // element disappears.
    const std::wstring cleared = s.GetCharacterStyleStr(w.get(), L"id", false, true, true, true);
    EXPECT_FALSE(Has(cleared, L"sf:textBackground"));
    EXPECT_TRUE(Has(cleared, L"<sf:strikethru><sf:number sfa:number=\"0\""));
    EXPECT_TRUE(Has(cleared, L"<sf:underline><sf:number sfa:number=\"0\""));
}

// Line styles are looked up by spacing and tab stops together, and empty-line styles by height in
// a registry with its own numbering. In both, a repeated request returns the old name and empties
// the string.
TEST(NumbersParagraphStyles, LineStylesReuseSpacingAndGiveTabsTheirOwn)
{
    CNumbersStyleSheetHelepr s;
    int tabs = 1;
    std::wstring xml;
    EXPECT_EQ(s.GetCurLineStyleNameStr(12.0f, xml, {}, tabs), L"paragraph-new-style-33");
    EXPECT_TRUE(Has(xml, L"sf:parent-ident=\"graphic-textbox-paragraph-style-default\""));
    EXPECT_EQ(s.GetCurLineStyleNameStr(12.0f, xml, {}, tabs), L"paragraph-new-style-33");
    EXPECT_TRUE(xml.empty());
    // The spacing is again 12, but the tab stops make it a different style, so the next number,
    // 34, is used. The stops are written in the order given and keep their fraction, as 72.5
    // shows.
    EXPECT_EQ(s.GetCurLineStyleNameStr(12.0f, xml, {30.0f, 72.5f}, tabs), L"paragraph-new-style-34");
    // The tabs element took the value from before the increment, tabs-1, and the counter now
    // stands at 2. The two calls without tab stops left it alone.
    EXPECT_EQ(tabs, 2);
    EXPECT_TRUE(Has(xml, L"<sf:tabs><sf:tabs sfa:ID=\"sf:tabs-1\"><sf:tabstop sf:pos=\"30\" sf:align=\"left\"/>"
                         L"<sf:tabstop sf:pos=\"72.5\" sf:align=\"left\"/></sf:tabs></sf:tabs>"
                         L"<sf:defaultTabStops><sf:number sfa:number=\"36\" sfa:type=\"f\"/></sf:defaultTabStops>"));
    EXPECT_EQ(s.GetEmptyLineStyleNameStr(8.0f, xml), L"paragraph-empty-new-style-1");
    EXPECT_EQ(s.GetEmptyLineStyleNameStr(5.0f, xml), L"paragraph-empty-new-style-2");
    // Asking for 8 again after 5 shows that the search covers older entries and not just the
    // latest one.
    EXPECT_EQ(s.GetEmptyLineStyleNameStr(8.0f, xml), L"paragraph-empty-new-style-1");
    EXPECT_TRUE(xml.empty());
}

// The last argument chooses between the word's own formatting and a neutral one: true keeps it,
// false gives 10 pt black text without bold or italic.
TEST(NumbersParagraphStyles, NumberCellStyleFromAResetCopy)
{
    CNumbersStyleSheetHelepr s;
    auto w = Word(L"Arial", 14.0f);
    w->m_font.m_bBold = true;
    w->m_font.m_bItalic = true;
    // The red uses the 0 to 1 scale of text colours with alpha 255, so the black found in the
    // reset style below can only come from the reset.
    w->m_textColor = nsPDFData::CColor(1, 0, 0, 255);
    // The caller supplies the id and the helper keeps no record of it here: the next call uses the
    // same id and still gets a full definition.
    const std::wstring kept = s.GetTxtFormatToNumStyleStr(w.get(), L"sf:paragraphstyle-for-txt-to-number-0-3", true);
    EXPECT_TRUE(Has(kept, L"<sf:bold><sf:number sfa:number=\"1\""));
    const std::wstring reset = s.GetTxtFormatToNumStyleStr(w.get(), L"sf:paragraphstyle-for-txt-to-number-0-3", false);
    EXPECT_TRUE(Has(reset, L"<sf:paragraphstyle sf:parent-ident=\"graphic-textbox-paragraph-style-default\" "
                           L"sfa:ID=\"sf:paragraphstyle-for-txt-to-number-0-3\">"));
    EXPECT_TRUE(Has(reset, L"<sf:bold><sf:number sfa:number=\"0\""));
    EXPECT_TRUE(Has(reset, L"<sf:italic><sf:number sfa:number=\"0\""));
    EXPECT_TRUE(Has(reset, L"<sf:fontSize><sf:number sfa:number=\"10\""));
    EXPECT_TRUE(Has(reset, L"sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""));
    // Twelve properties, strikethru and underline included.
    const std::wstring map = reset.substr(reset.find(L"<sf:property-map>"));
    // The search strings include the end of each tag, so the count for strikethru does not also
    // pick up its colour and width elements. A property written twice fails as well as a missing
    // one.
    for (const wchar_t* p : {L"<sf:bold>", L"<sf:italic>", L"<sf:strikethru>", L"<sf:underline>", L"<sf:strikethruColor>",
                             L"<sf:strikethruWidth/>", L"<sf:underlineColor>", L"<sf:underlineWidth/>",
                             L"<sf:fontName>", L"<sf:fontSize>", L"<sf:fontColor>"})
        EXPECT_EQ(Count(map, p), 1u) << U8(p);
    // The page's word keeps its formatting.
    EXPECT_TRUE(w->m_font.m_bBold);
    // Had the reset been done on the word itself, this would read 10, and later uses of the word
    // would lose its formatting.
    EXPECT_EQ(w->m_font.m_fSize, 14.0f);
}

// Both styles have a fixed name ending in 1 and take no arguments. They still draw stroke and
// pattern ids from the helper's counters, so a second call would not return the same text.
TEST(NumbersDrawableStyles, FixedTextBoxAndPictureStyles)
{
    CNumbersStyleSheetHelepr s;
    const std::wstring box = s.GetTextBoxStyleStr();
    // With start position 0, rfind can match only at the beginning, so a result of 0 means the
    // text starts with this prefix. Stroke and pattern both show 225 because each counter starts
    // there.
    EXPECT_EQ(box.rfind(L"<sf:graphic-style sf:parent-ident=\"graphic-textbox-style-default\" sfa:ID=\"textbox-style-1\">"
                        L"<sf:property-map><sf:stroke><sf:stroke sfa:ID=\"sf:strok-225\" sf:miter-limit=\"4\" "
                        L"sf:width=\"0\" sf:cap=\"butt\" sf:join=\"miter\"><sf:pattern sfa:ID=\"sf:pattern-225\" "
                        L"sf:phase=\"0\" sf:type=\"empty\"><sf:pattern/></sf:pattern>",
                        0),
              0u);
    // The box is invisible: a zero-width stroke with an empty pattern, no padding, and a fill with
    // alpha 0.
    EXPECT_TRUE(Has(box, L"<sf:padding><sf:padding sf:bottom=\"0\" sf:left=\"0\" sf:right=\"0\" sf:top=\"0\"/>"
                         L"</sf:padding><sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" "
                         L"sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"0\"/></sf:fill></sf:property-map></sf:graphic-style>"));
    const std::wstring image = s.GetImageStyle();
    // These are 106/255, 169/255 and 100/255 with all their double digits, whereas colours
    // computed from a word or shape are written with six. Keep the long form if this literal is
    // edited.
    EXPECT_TRUE(Has(image, L"sfa:r=\"0.41568627450980394\" sfa:g=\"0.66274509803921566\" "
                           L"sfa:b=\"0.39215686274509803\" sfa:a=\"1\""));
    EXPECT_TRUE(Has(image, L"sfa:ID=\"image-style-1\"><sf:property-map><sf:stroke>"));
}

// Near-white fills are dropped when all three components are at least 250: 250, 250, 250 gives a
// null fill, while a single 249 keeps the colour, written as 249/255 = 0.976471.
TEST(NumbersDrawableStyles, GraphicFillAndStroke)
{
    const struct {
        float fill[3];
        bool filled;
        // A stroke counts as light only if every component is high: 200, 200, 200 disappears even
        // with dash style 1, while 200, 200, 179 stays solid with blue 179/255 = 0.701961.
        float stroke[3];
        bool stroked;
        // Dash style 1 gives equal dashes and gaps of 2, and 2 gives round dots made of near-zero
        // dashes with gaps of 2. The values 0, 3 and 4 are drawn solid.
        int dash;
        std::vector<const wchar_t*> expected;
    } cases[] = {
        {{255, 255, 255}, true, {0, 0, 0}, true, 0, {L"<sf:fill><sf:null/></sf:fill>", L"sf:type=\"solid\""}},
        {{250, 250, 250}, true, {0, 0, 0}, true, 0, {L"<sf:fill><sf:null/></sf:fill>"}},
        {{249, 255, 255}, true, {0, 0, 0}, true, 0, {L"sfa:r=\"0.976471\" sfa:g=\"1\" sfa:b=\"1\" sfa:a=\"1\""}},
        {{10, 10, 10}, false, {0, 0, 0}, true, 0, {L"<sf:fill><sf:null/></sf:fill>"}},
        // Light strokes become an invisible grey-scale black.
        {{0, 0, 0}, false, {200, 200, 200}, true, 1,
         {L"sf:type=\"empty\"", L"xsi:type=\"sfa:calibrated-white-color-type\" sfa:w=\"0\" sfa:a=\"1\""}},
        {{0, 0, 0}, false, {200, 200, 179}, true, 0, {L"sf:type=\"solid\"", L"sfa:b=\"0.701961\""}},
        {{0, 0, 0}, false, {0, 0, 0}, false, 0, {L"sf:type=\"empty\"", L"sfa:calibrated-white-color-type"}},
        {{0, 0, 0}, false, {0, 0, 0}, true, 1,
         {L"sf:type=\"pattern\"><sf:pattern><sf:element sf:val=\"2\"/><sf:element sf:val=\"2\"/></sf:pattern>"}},
        {{0, 0, 0}, false, {0, 0, 0}, true, 2,
         {L"sf:cap=\"round\"", L"<sf:element sf:val=\"0.0010000000474974513\"/><sf:element sf:val=\"2\"/>"}},
        // The cap follows the dash style even for a stroke that is not drawn.
        {{0, 0, 0}, false, {0, 0, 0}, false, 2, {L"sf:cap=\"round\"", L"sf:type=\"empty\""}},
        {{0, 0, 0}, false, {0, 0, 0}, true, 3, {L"sf:cap=\"butt\"", L"sf:type=\"solid\""}},
        {{0, 0, 0}, false, {0, 0, 0}, true, 4, {L"sf:type=\"solid\""}},
    };
    for (const auto& c : cases) {
        CNumbersStyleSheetHelepr s;
        std::wstring id;
        // The call takes the stroke colour before the fill colour, the reverse of the table above.
        // The id is an output built from the index argument, so index 0 yields shape-style-0.
        const std::wstring xml = s.GetGraphicsStyle(1.0f, c.stroke[0], c.stroke[1], c.stroke[2], c.fill[0], c.fill[1],
                                                    c.fill[2], c.dash, id, 0, c.filled, c.stroked);
        EXPECT_EQ(id, L"shape-style-0");
        for (const wchar_t* e : c.expected) EXPECT_TRUE(Has(xml, e)) << U8(e) << "\n" << U8(xml);
        // Pattern before colour inside the stroke.
        EXPECT_LT(xml.find(L"<sf:pattern "), xml.find(L"<sf:color", xml.find(L"<sf:stroke ")));
    }
}

// The block must come out in a fixed order, and each id it refers to needs a definition elsewhere,
// since a reference alone defines nothing.
TEST(NumbersTableStyles, TableStyleBlockNamesDefinedStylesOnly)
{
    CNumbersStyleSheetHelepr s;
    const std::wstring block = s.GetXmlTableStyleStr();
    EXPECT_EQ(block.rfind(L"<sf:layoutstyle sfa:ID=\"sf:layoutstyle-new-23\" "
                          L"sf:parent-ident=\"tabular-default-table-name-layout-style-id\">",
                          0),
              0u);
    EXPECT_TRUE(Has(block, L"<sf:tabular-style sfa:ID=\"sf:tabular-style-new-1\" "
                           L"sf:parent-ident=\"tabular-default-style-id\">"));
    EXPECT_TRUE(Has(block, L"sfa:ID=\"sf:external-text-wrap-6\""));
    EXPECT_EQ(Count(block, L"<sf:cell-style-ref "), 9u);
    EXPECT_EQ(Count(block, L"<sf:vector-style-ref "), 13u);
    EXPECT_EQ(Count(block, L"<sf:paragraphstyle-ref sfa:IDREF=\"sf:paragraphstyle-36\"/>"), 2u);
    EXPECT_LT(block.find(L"sf:cell-style-2"), block.find(L"sf:cell-style-0"));
    // The quotes belong to the search: without them vector-style-1 would also match
    // vector-style-11 and vector-style-12, and the order check could pass or fail by accident.
    EXPECT_LT(block.find(L"\"sf:vector-style-1\""), block.find(L"\"sf:vector-style-0\""));
    EXPECT_LT(block.find(L"\"sf:vector-style-11\""), block.find(L"\"sf:vector-style-12\""));
    // Every referenced style is defined by the default style sheet.
    const std::wstring sheet = s.GetDefaultStyleStr();
    // One id of each kind is sampled. The quotes around the id make the match exact, so a longer
    // id with the same beginning does not count.
    for (const wchar_t* id : {L"sf:paragraphstyle-36", L"sf:cell-style-8", L"sf:vector-style-12", L"sf:layoutstyle-4"})
        EXPECT_TRUE(Has(sheet, std::wstring(L"sfa:ID=\"") + id + L"\"")) << U8(id);
}

// Black is written on the white-level scale as 0, and other colours as red, green and blue divided
// by 255, so 200 becomes 0.784314. Alpha 0 also switches the pattern to empty. Unlike a shape's
// stroke, a light border stays visible.
TEST(NumbersTableStyles, BorderStyles)
{
    const struct {
        float rgba[4];
        int dash;
        std::vector<const wchar_t*> expected;
    } cases[] = {
        {{0, 0, 0, 255}, 0,
         {L"sf:width=\"1\" sf:cap=\"butt\"",
          L"<sf:color xsi:type=\"sfa:calibrated-white-color-type\" sfa:w=\"0\" sfa:a=\"1\"/><sf:pattern "
          L"sfa:ID=\"sf:pattern-225\" sf:phase=\"0\" sf:type=\"solid\">"}},
        {{0, 0, 0, 0}, 0, {L"sfa:w=\"0\" sfa:a=\"0\"", L"sf:type=\"empty\""}},
        // Light grey and white borders keep their own colour instead of white level 0 (black).
        {{200, 200, 200, 255}, 0,
         {L"sfa:r=\"0.784314\" sfa:g=\"0.784314\" sfa:b=\"0.784314\" sfa:a=\"1\"", L"sf:type=\"solid\""}},
        {{255, 255, 255, 255}, 0, {L"calibrated-rgb-color-type\" sfa:r=\"1\" sfa:g=\"1\" sfa:b=\"1\" sfa:a=\"1\""}},
        {{200, 200, 100, 255}, 0, {L"sfa:r=\"0.784314\" sfa:g=\"0.784314\" sfa:b=\"0.392157\" sfa:a=\"1\""}},
        {{10, 10, 10, 255}, 2, {L"sf:cap=\"round\"", L"<sf:element sf:val=\"0.0010000000474974513\"/>"}},
    };
    for (const auto& c : cases) {
        CNumbersStyleSheetHelepr s;
        // The id is supplied by the caller and encodes the edge and position, so the helper does
        // not number border styles itself. Only the stroke and pattern inside use its counters.
        const std::wstring xml =
            s.GetTableBorderStyle(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3], 1.0f, c.dash, L"table-border-ver-left-0-0");
        EXPECT_TRUE(Has(xml, L"<sf:vector-style sf:parent-ident=\"tabular-default-border-vector-style-id\" "
                             L"sfa:ID=\"table-border-ver-left-0-0\"><sf:property-map><sf:SFTStrokeProperty>"));
        for (const wchar_t* e : c.expected) EXPECT_TRUE(Has(xml, e)) << U8(e) << "\n" << U8(xml);
        // Colour before pattern in a border stroke.
        EXPECT_LT(xml.find(L"<sf:color"), xml.find(L"<sf:pattern"));
    }
}

// The near-white limit is one step higher than for shapes: 251 in all three components drops the
// fill, while 250, 255, 255 is still written, with 250/255 = 0.980392.
TEST(NumbersTableStyles, CellStyles)
{
    CNumbersStyleSheetHelepr s;
    EXPECT_TRUE(Has(s.GetTableCellStyle(L"c", true, 251, 251, 251, 255, false, 0, 0, L""),
                    L"<sf:fill><sf:null/></sf:fill>"));
    EXPECT_TRUE(Has(s.GetTableCellStyle(L"c", true, 250, 255, 255, 255, false, 0, 0, L""),
                    L"sfa:r=\"0.980392\" sfa:g=\"1\" sfa:b=\"1\" sfa:a=\"1\""));
    // With the fill flag off the colour is ignored, so a mid-grey that would otherwise be written
    // gives a null fill.
    EXPECT_TRUE(Has(s.GetTableCellStyle(L"c", false, 100, 100, 100, 255, false, 0, 0, L""),
                    L"<sf:fill><sf:null/></sf:fill>"));

    // The whole text is compared to show that a text cell carries neither a number format nor a
    // paragraph style, just the fill and a reference to sf:layoutstyle-4, which the default style
    // sheet defines.
    const std::wstring text = s.GetTableCellStyle(L"table-cell-style-0-1", false, 0, 0, 0, 0, false, 0, 1, L"");
    EXPECT_EQ(text, L"<sf:cell-style sf:parent-ident=\"tabular-default-body-cell-style-id\" sfa:ID=\"table-cell-style-0-1\">"
                    L"<sf:property-map><sf:fill><sf:null/></sf:fill><sf:SFTCellStylePropertyLayoutStyle>"
                    L"<sf:layoutstyle-ref sfa:IDREF=\"sf:layoutstyle-4\"/></sf:SFTCellStylePropertyLayoutStyle>"
                    L"</sf:property-map></sf:cell-style>");
    // Row 2 and column 5 name the number format, number-format-2-5. The paragraph style id is
    // written as passed, so it must equal the id given to GetTxtFormatToNumStyleStr or the
    // reference points at nothing.
    const std::wstring number = s.GetTableCellStyle(L"table-cell-style-2-5", false, 0, 0, 0, 0, true, 2, 5,
                                                    L"sf:paragraphstyle-for-txt-to-number-2-5");
    EXPECT_TRUE(Has(number, L"<sf:SFTCellStylePropertyNumberFormat><sf:number-format sf:custom=\"true\" "
                            L"sf:format-currency-code=\"USD\" sf:format-decimal-places=\"0\" "
                            L"sf:format-fraction-accuracy=\"-3\" sf:format-name=\"Custom Format\" "
                            L"sf:format-negative-style=\"0\" sf:format-show-thousands-separator=\"true\" "
                            L"sf:format-string=\"#,###.##\" sf:format-type=\"0\" "
                            L"sf:format-use-accounting-style=\"false\" sf:last-digit-index=\"3\" "
                            L"sfa:ID=\"sf:number-format-2-5\"/></sf:SFTCellStylePropertyNumberFormat>"));
    EXPECT_TRUE(Has(number, L"<sf:SFTCellStylePropertyParagraphStyle><sf:paragraphstyle-ref "
                            L"sfa:IDREF=\"sf:paragraphstyle-for-txt-to-number-2-5\"/>"));
}

}  // namespace
