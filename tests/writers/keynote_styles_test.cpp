// Style property builders and the character and paragraph styles of a slide.
#include <gtest/gtest.h>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "writers/keynote_kit.h"

namespace {

using keynote_kit::Count;
using keynote_kit::U8;
using nsKeynoteWriter::CKeynoteStyleSheetHelepr;

// The base word of these tests: opaque black, with no decoration. Two calls with the same
// arguments give words that compare as the same style, so a test changes just the property it is
// about.
nsPDFData::CTextWord Word(const std::wstring& font = L"Arial", float size = 12.0f)
{
    nsPDFData::CTextWord w;
    w.m_wstrText = L"w";
    w.m_font.m_wstrName = font;
    w.m_font.m_fSize = size;
    w.m_textColor = nsPDFData::CColor(0, 0, 0, 255);
    return w;
}

// Patterns and strokes each count from 225 on their own, so the first stroke still gets 225 after
// two patterns. The expected numbers depend on the order of the calls: another pattern call placed
// in between would shift the later ones.
TEST(KeynoteStyleProperties, PerSlideIdentifiers)
{
    CKeynoteStyleSheetHelepr styles(4);
    EXPECT_NE(U8(styles.CreatePatternStr(L"0", L"solid")).find("sfa:ID=\"sf:pattern-225-page-4\""), std::string::npos);
    EXPECT_NE(U8(styles.CreatePatternStr(L"0", L"pattern", L"")).find("sfa:ID=\"sf:pattern-226-page-4\""),
              std::string::npos);
    EXPECT_EQ(U8(styles.CreateStrokeStr(L"4", L"1", L"butt", L"miter")),
              "<sf:stroke sfa:ID=\"sf:strok-225-page-4\" sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" "
              "sf:join=\"miter\"></sf:stroke>");
    // The page in this id is the call's own argument, 3, not the 4 given to the constructor. Line
    // spacings count from 0.
    EXPECT_EQ(U8(styles.CreateLineSpacingStr(L"14.4", L"absolute", 3)),
              "<sf:lineSpacing><sf:linespacing sfa:ID=\"sf:linespacing-0-page-3\" sf:amt=\"14.4\" sf:mode=\"absolute\"/>"
              "</sf:lineSpacing>");
    EXPECT_NE(U8(styles.CreateLineSpacingStr(L"1", L"absolute", 3)).find("sf:linespacing-1-page-3"), std::string::npos);
    // Empty forms.
    EXPECT_EQ(U8(styles.CreatePropertyMapStr(L"")), "<sf:property-map/>");
    // An empty argument still yields the element, in its null or self-closed form, instead of
    // leaving it out.
    EXPECT_EQ(U8(styles.CreateStrikeColorStr(L"")), "<sf:strikethruColor><sf:null/></sf:strikethruColor>");
    EXPECT_EQ(U8(styles.CreateUnderLineWidthStr(L"")), "<sf:underlineWidth/>");
    EXPECT_EQ(U8(styles.CreatePatternStr(L"0", L"empty")),
              "<sf:pattern sfa:ID=\"sf:pattern-227-page-4\" sf:phase=\"0\" sf:type=\"empty\"><sf:pattern/></sf:pattern>");
    // The inline-wrap attribute is written as false although no argument is passed for it.
    EXPECT_NE(U8(styles.CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5"))
                  .find("sf:alpha-threshold=\"0.5\" sf:inline-wrap-enabled=\"false\"/>"),
              std::string::npos);
}

TEST(KeynoteStyleProperties, FontNamesAreEscaped)
{
    CKeynoteStyleSheetHelepr styles;
    // A raw quote would end the attribute early, and a raw & or < would break the XML, so the font
    // name has to be escaped before it is put in.
    EXPECT_EQ(U8(styles.CreateFontName(L"A&B<C>\"D")),
              "<sf:fontName><sf:string sfa:string=\"A&amp;B&lt;C&gt;&quot;D\"/></sf:fontName>");
}

// The helper returns a style's name and fills xml only when the style is new. An empty xml tells
// the caller that the definition has already been handed out. The words a and b are separate
// objects, so they are matched by their properties and not by address.
TEST(KeynoteCharacterStyles, SharingAndKeys)
{
    CKeynoteStyleSheetHelepr styles;
    std::wstring xml;
    nsPDFData::CTextWord a = Word(), b = Word();
    EXPECT_EQ(styles.GetCurWordCharacterInfoName(&a, xml, 0), L"character-new-style-33-page-0");
    EXPECT_FALSE(xml.empty());
    EXPECT_EQ(styles.GetCurWordCharacterInfoName(&b, xml, 0), L"character-new-style-33-page-0");
    EXPECT_TRUE(xml.empty());

    const struct {
        const char* what;
        void (*change)(nsPDFData::CTextWord&);
    } differences[] = {
        {"size 11.5", [](nsPDFData::CTextWord& w) { w.m_font.m_fSize = 11.5f; }},
        {"highlight flag", [](nsPDFData::CTextWord& w) { w.m_bHighlighted = true; }},
        {"bold", [](nsPDFData::CTextWord& w) { w.m_font.m_bBold = true; }},
        {"underline colour", [](nsPDFData::CTextWord& w) { w.m_font.m_underLineColor = nsPDFData::CColor(1, 0, 0, 255); }},
    };
    // Each variation differs from the base word in one property and has to take the next number,
    // 34 to 37. A property missing from the comparison would return an earlier name and leave xml
    // empty.
    int expected = 34;
    for (const auto& d : differences) {
        nsPDFData::CTextWord w = Word();
        d.change(w);
        EXPECT_EQ(styles.GetCurWordCharacterInfoName(&w, xml, 0), L"character-new-style-" + std::to_wstring(expected++) +
                                                                      L"-page-0")
            << d.what;
        EXPECT_FALSE(xml.empty()) << d.what;
    }
    // Sizes are written truncated, but compared exactly.
    nsPDFData::CTextWord big = Word(L"Arial", 11.9f), small = Word(L"Arial", 11.5f);
    CKeynoteStyleSheetHelepr fresh;
    std::wstring x1, x2;
    // The order in which the two calls run is not fixed, but each fills its own string and only
    // the difference between the names is checked. Both 11.9 and 11.5 are written as 11.
    EXPECT_NE(fresh.GetCurWordCharacterInfoName(&big, x1, 2), fresh.GetCurWordCharacterInfoName(&small, x2, 2));
    for (const std::wstring& x : {x1, x2})
        EXPECT_NE(U8(x).find("<sf:fontSize><sf:number sfa:number=\"11\" sfa:type=\"f\"/></sf:fontSize>"), std::string::npos);
}

TEST(KeynoteCharacterStyles, FontNamesWritten)
{
    const struct {
        const wchar_t* font;
        const char* written;
    } cases[] = {{L"Times New Roman", "TimesNewRomanPSMT"},
                 {L"Times New Roman Bold", "Times New Roman Bold"},
                 {L"Arial Unicode MS", "ArialUnicodeMS"},
                 {L"Arial", "Arial"}};
    // Replacement works on the whole font name: "Times New Roman" becomes its PostScript name,
    // while the same name with "Bold" after it passes through unchanged.
    for (const auto& c : cases) {
        CKeynoteStyleSheetHelepr styles;
        nsPDFData::CTextWord w = Word(c.font);
        const std::string xml = U8(styles.GetCharacterStyleStr(&w, L"s", false, false, false, false));
        EXPECT_NE(xml.find(std::string("<sf:string sfa:string=\"") + c.written + "\"/>"), std::string::npos) << c.written;
    }
}

TEST(KeynoteCharacterStyles, Colours)
{
    const struct {
        nsPDFData::CColor color;
        const char* rgba;
    } cases[] = {
        {{254.0 / 255.0, 0, 0, 255}, "sfa:r=\"0.996078\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""},
        {{1, 0, 0, 255}, "sfa:r=\"1\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""},
        {{0, 0, 0, 1}, "sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""},
        {{0, 0.5, 0.25, 128}, "sfa:r=\"0\" sfa:g=\"0.5\" sfa:b=\"0.25\" sfa:a=\"0\""},
    };
    // Text colour channels run from 0 to 1 and are written without scaling, so 1 is full red and
    // 254 / 255 gives 0.996078. Alpha is not written as a fraction: 255 and 1 both give 1, and 128
    // gives 0.
    for (const auto& c : cases) {
        CKeynoteStyleSheetHelepr styles;
        nsPDFData::CTextWord w = Word();
        w.m_textColor = c.color;
        const std::string xml = U8(styles.GetCharacterStyleStr(&w, L"s", false, false, false, false));
        EXPECT_NE(xml.find(std::string("<sf:fontColor><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" ") + c.rgba +
                           "/></sf:fontColor>"),
                  std::string::npos)
            << c.rgba << "\n"
            << xml;
    }
}

TEST(KeynoteCharacterStyles, HighlightAndDecorations)
{
    nsPDFData::CTextWord w = Word();
    w.m_bHighlighted = true;
    // Highlight channels run from 0 to 255, unlike the text colour's, and are scaled down when
    // written: 255, 255, 0 comes out as 1, 1, 0.
    w.m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);
    w.m_font.m_bUnderLine = true;
    w.m_font.m_bStrike = true;
    CKeynoteStyleSheetHelepr styles;
    const std::string full = U8(styles.GetCharacterStyleStr(&w, L"s", false, false, false, false));
    EXPECT_NE(full.find("<sf:textBackground><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"1\" sfa:g=\"1\" "
                        "sfa:b=\"0\" sfa:a=\"1\"/></sf:textBackground>"),
              std::string::npos);
    EXPECT_NE(full.find("<sf:underline><sf:number sfa:number=\"1\" sfa:type=\"c\"/></sf:underline>"), std::string::npos);
    EXPECT_NE(full.find("<sf:strikethru><sf:number sfa:number=\"1\" sfa:type=\"c\"/></sf:strikethru>"), std::string::npos);
    // The first flag overrides the word itself: highlight, underline and strike are all set on it,
    // yet none is written. Their colour and width elements stay, in the null or empty form.
    const std::string plain = U8(styles.GetCharacterStyleStr(&w, L"s", true, false, false, false));
    // The closing bracket in the needles matters, because sf:strikethruColor and sf:underlineWidth
    // are expected to remain.
    for (const char* gone : {"sf:strikethru>", "<sf:underline>", "sf:textBackground"})
        EXPECT_EQ(plain.find(gone), std::string::npos) << gone;
    for (const char* kept : {"<sf:strikethruColor><sf:null/></sf:strikethruColor>", "<sf:strikethruWidth/>",
                             "<sf:underlineColor><sf:null/></sf:underlineColor>", "<sf:underlineWidth/>"})
        EXPECT_NE(plain.find(kept), std::string::npos) << kept;
    // With the second and third flags set, the background disappears, but the underline is written
    // as an explicit 0 and not left out.
    const std::string noHighlight = U8(styles.GetCharacterStyleStr(&w, L"s", false, true, true, false));
    EXPECT_EQ(noHighlight.find("sf:textBackground"), std::string::npos);
    EXPECT_NE(noHighlight.find("<sf:underline><sf:number sfa:number=\"0\""), std::string::npos);
    keynote_kit::ScratchDir dir;
    keynote_kit::ExpectFragmentParses(styles.GetCharacterStyleStr(&w, L"s", false, false, false, false), dir);
}

// A paragraph style is shared only when spacing, tab stops and parent all agree. The spacing stays
// at 14.4 throughout, so each new number comes from the tabs or the parent alone.
TEST(KeynoteParagraphStyles, KeyedOnSpacingTabsAndParent)
{
    CKeynoteStyleSheetHelepr styles;
    // Passed by reference as the number for the next tab set. Calls without tabs leave it at 1, so
    // the first set is named sf:tabs-1, and writing that set moves it on to 2.
    int tabSets = 1;
    std::wstring xml;
    EXPECT_EQ(styles.GetCurLineStyleNameStr(14.4f, xml, {}, tabSets, true, 0), L"paragraph-new-style-33-page-0");
    EXPECT_FALSE(xml.empty());
    EXPECT_NE(U8(xml).find("sf:parent-ident=\"textboxParagraphStyleID\""), std::string::npos);
    // Asking twice more shows that a repeat neither uses up a number nor hands the definition out
    // again.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(styles.GetCurLineStyleNameStr(14.4f, xml, {}, tabSets, true, 0), L"paragraph-new-style-33-page-0");
        EXPECT_TRUE(xml.empty());
    }
    EXPECT_EQ(styles.GetCurLineStyleNameStr(14.4f, xml, {36.0f, 72.5f}, tabSets, true, 0), L"paragraph-new-style-34-page-0");
    EXPECT_EQ(tabSets, 2);
    const std::string tabbed = U8(xml);
    EXPECT_NE(tabbed.find("<sf:tabs><sf:tabs sfa:ID=\"sf:tabs-1\"><sf:tabstop sf:pos=\"36\" sf:align=\"left\"/>"
                          "<sf:tabstop sf:pos=\"72.5\" sf:align=\"left\"/></sf:tabs></sf:tabs><sf:defaultTabStops>"
                          "<sf:number sfa:number=\"36\" sfa:type=\"f\"/></sf:defaultTabStops><sf:alignment/>"),
              std::string::npos)
        << tabbed;
    // Only the flag differs from the first call, yet the style is new, because false switches the
    // parent from the text box style to the table cell style.
    EXPECT_EQ(styles.GetCurLineStyleNameStr(14.4f, xml, {}, tabSets, false, 0), L"paragraph-new-style-35-page-0");
    EXPECT_NE(U8(xml).find("sf:parent-ident=\"tabular-default-body-cell-paragraph-style-id\""), std::string::npos);
    keynote_kit::ScratchDir dir;
    keynote_kit::ExpectFragmentParses(L"<a>" + xml + L"</a>", dir);
}

TEST(KeynoteParagraphStyles, EmptyLineStyles)
{
    CKeynoteStyleSheetHelepr styles;
    // This call takes the style name from the caller and writes the height as the line spacing
    // amount. The named variant below chooses the name itself.
    const std::string ten = U8(styles.GetEmptyLineStyleStr(10.0f, L"paragraph-style-emptyspace-page-5", 5));
    EXPECT_NE(ten.find("sf:linespacing-0-page-5\" sf:amt=\"10\""), std::string::npos);
    std::wstring xml;
    // Empty-line styles count from 1 and are shared by height: 3.5 gives number 1, asking again
    // returns the same name with xml cleared, and 7.0 gets number 2.
    EXPECT_EQ(styles.GetEmptyLineStyleNameStr(3.5f, xml, 5), L"paragraph-empty-new-style-1-page-5");
    EXPECT_NE(U8(xml).find("sf:amt=\"3.5\""), std::string::npos);
    EXPECT_EQ(styles.GetEmptyLineStyleNameStr(3.5f, xml, 5), L"paragraph-empty-new-style-1-page-5");
    EXPECT_TRUE(xml.empty());
    EXPECT_EQ(styles.GetEmptyLineStyleNameStr(7.0f, xml, 5), L"paragraph-empty-new-style-2-page-5");
}

}  // namespace
