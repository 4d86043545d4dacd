// Generated Pages styles: character styles per word, paragraph styles (recorded and built at the
// end), empty-line styles per height, column entries and the text-box styles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "PagesLib/PageStyleSheetHelepr.h"

namespace {

// Colours and widths of the two line decorations, written empty in every character style checked
// here, even when the decorations themselves are left out.
const std::wstring kNullsAndEmpties =
    L"<sf:strikethruColor><sf:null/></sf:strikethruColor><sf:strikethruWidth/>"
    L"<sf:underlineColor><sf:null/></sf:underlineColor><sf:underlineWidth/>";

// Builds one on/off property. The value is passed as text, "1" or "0", and goes into the element
// unchanged.
std::wstring Flag(const wchar_t* name, const wchar_t* value)
{
    return std::wstring(L"<sf:") + name + L"><sf:number sfa:number=\"" + value + L"\" sfa:type=\"c\"/></sf:" + name + L">";
}

// A black Helvetica-Bold word with no decoration. The bold flag is not set here, so a test that
// wants bold must set it itself.
nsPDFData::CTextWord Word(float size = 12.0f)
{
    nsPDFData::CTextWord w;
    w.m_wstrText = L"w";
    w.m_font.m_wstrPSName = L"Helvetica-Bold";
    w.m_font.m_fSize = size;
    w.m_textColor = nsPDFData::CColor(0, 0, 0, 1);
    return w;
}

// The search resumes one character after each hit, so overlapping occurrences count as well.
size_t Count(const std::wstring& text, const std::wstring& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Compares the whole element, which pins the order of the properties as well as their values. The
// flags come first, then the empty decoration entries, the font, the colour and the tracking.
TEST(PagesCharacterStyles, PlainBoldWordReadsAsDocumented)
{
    CPageStyleSheetHelepr s;
    nsPDFData::CTextWord w = Word();
    // The bold property follows this flag; the font name ending in Bold is only copied into the
    // font name property.
    w.m_font.m_bBold = true;
    std::wstring style;
    float unused = 0;
    // The call returns the new style's id and puts its definition into the string argument. The
    // float is also an output, and these tests ignore its value.
    EXPECT_EQ(s.GetCurWordCharacterInfoName(&w, style, unused, false), L"character-new-style-33");
    EXPECT_EQ(style,
              L"<sf:characterstyle sf:parent-ident=\"character-style-null\" sfa:ID=\"character-new-style-33\">"
              L"<sf:property-map>" +
                  Flag(L"bold", L"1") + Flag(L"italic", L"0") + Flag(L"strikethru", L"0") + Flag(L"underline", L"0") +
                  kNullsAndEmpties +
                  L"<sf:fontName><sf:string sfa:string=\"Helvetica-Bold\"/></sf:fontName>"
                  L"<sf:fontSize><sf:number sfa:number=\"12\" sfa:type=\"f\"/></sf:fontSize>"
                  L"<sf:fontColor><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" "
                  L"sfa:b=\"0\" sfa:a=\"1\"/></sf:fontColor>"
                  L"<sf:tracking><sf:number sfa:number=\"0\"></sf:number></sf:tracking>"
                  L"</sf:property-map></sf:characterstyle>");
}

// Equal words are not merged: each call adds a record and takes the next number. Numbering starts
// at 33, so call i, counted from 0, gets 33 + i and the 101st gets 133.
TEST(PagesCharacterStyles, EveryWordGetsItsOwnRecordAndNumber)
{
    CPageStyleSheetHelepr s;
    const nsPDFData::CTextWord w = Word();
    std::wstring style;
    float unused = 0;
    std::vector<std::wstring> ids;
    for (int i = 0; i < 101; ++i) ids.push_back(s.GetCurWordCharacterInfoName(&w, style, unused, false));
    EXPECT_EQ(ids[0], L"character-new-style-33");
    EXPECT_EQ(ids[1], L"character-new-style-34");
    EXPECT_EQ(ids[100], L"character-new-style-133");
    EXPECT_EQ(s.m_vecCharacterInfo.size(), 101u);
    // The record keeps the word's font name, so it can be read back later through the style sheet
    // object.
    EXPECT_EQ(s.m_vecCharacterInfo[0]->m_wstrPSName, L"Helvetica-Bold");

    // The counter belongs to the object, so documents written one after another do not influence
    // each other's ids.
    CPageStyleSheetHelepr next;  // a new document starts again
    EXPECT_EQ(next.GetCurWordCharacterInfoName(&w, style, unused, false), L"character-new-style-33");
}

struct DecorationCase {
    const char* what;
    // These four are passed to GetCharacterStyleStr in this order. The first drops both
    // decorations and the background, the second drops only the background, and the last two keep
    // their property but write it as 0.
    bool noDecoration, noBackground, underlineOff, strikeOff;
    const wchar_t* strike;     // expected sf:strikethru value, nullptr when absent
    const wchar_t* underline;  // expected sf:underline value, nullptr when absent
    bool background;
};

// Leaving a property out and writing it as 0 are different results, so the table tells them apart:
// a null expectation means that the element must be missing.
TEST(PagesCharacterStyles, DecorationArgumentsSuppressOrForceOff)
{
    const DecorationCase cases[] = {
        {"as the font says", false, false, false, false, L"1", L"1", true},
        {"underline forced off", false, false, true, false, L"1", L"0", true},
        {"strike forced off", false, false, false, true, L"0", L"1", true},
        {"no background", false, true, false, false, L"1", L"1", false},
        {"no decoration at all", true, false, false, false, nullptr, nullptr, false},
    };
    CPageStyleSheetHelepr s;
    // Underline, strike and highlight are all switched on, so anything that is missing or 0 in the
    // result was caused by the arguments and not by the word.
    nsPDFData::CTextWord w = Word();
    w.m_font.m_bUnderLine = true;
    w.m_font.m_bStrike = true;
    w.m_bHighlighted = true;
    w.m_highlightColor = nsPDFData::CColor(255, 0, 51, 255);
    for (const DecorationCase& c : cases) {
        float unused = 0;
        const std::wstring style =
            s.GetCharacterStyleStr(&w, L"x", c.noDecoration, c.noBackground, c.underlineOff, c.strikeOff, 1, unused, false);
        // The closing bracket in the searched tag keeps the strike colour and width elements out
        // of the count.
        EXPECT_EQ(Count(style, L"<sf:strikethru>"), c.strike ? 1u : 0u) << c.what;
        EXPECT_EQ(Count(style, L"<sf:underline>"), c.underline ? 1u : 0u) << c.what;
        if (c.strike) {
            EXPECT_NE(style.find(Flag(L"strikethru", c.strike)), std::wstring::npos) << c.what;
        }
        if (c.underline) {
            EXPECT_NE(style.find(Flag(L"underline", c.underline)), std::wstring::npos) << c.what;
        }
        EXPECT_NE(style.find(kNullsAndEmpties), std::wstring::npos) << c.what;
        // The expected text runs on to the end of the property map, so the background also has to
        // be the last property. The colour is scaled from 0-255 to 0-1, which turns 51 into 51 /
        // 255 = 0.2.
        const std::wstring background =
            L"<sf:textBackground><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"1\" sfa:g=\"0\" "
            L"sfa:b=\"0.2\" sfa:a=\"1\"/></sf:textBackground></sf:property-map>";
        EXPECT_EQ(style.find(background) != std::wstring::npos, c.background) << c.what;
    }
    // With the highlight off there is no background, even though the arguments would allow one.
    w.m_bHighlighted = false;
    float unused = 0;
    EXPECT_EQ(Count(s.GetCharacterStyleStr(&w, L"x", false, false, false, false, 1, unused, false), L"textBackground"), 0u);
}

// The spacing kind selects the spacing that counts: 2 takes the one for spaces, while 1 and 3 take
// the one for text. With 1.2 and 2.4 at size 12, that gives 0.1 for kind 3 and 0.2 for kind 2.
struct TrackingCase {
    float size;
    float textSpacing;
    float spaceSpacing;
    int spacingKind;
    const wchar_t* fontSize;
    const wchar_t* tracking;
};

TEST(PagesCharacterStyles, WholePointSizesAndTrackingOverTheTrueSize)
{
    const TrackingCase cases[] = {
        {12.0f, 1.2f, 0.0f, 1, L"12", L"0.1"},
        {10.9f, 1.09f, 0.0f, 1, L"10", L"0.1"},
        {12.5f, 0.0f, 0.0f, 1, L"12", L"0"},
        {12.0f, 1.2f, 2.4f, 2, L"12", L"0.2"},
        {12.0f, 1.2f, 2.4f, 3, L"12", L"0.1"},
        {0.0f, 1.0f, 1.0f, 1, L"0", L"0"},
        {8.0f, -0.4f, 0.0f, 1, L"8", L"-0.05"},
    };
    CPageStyleSheetHelepr s;
    for (const TrackingCase& c : cases) {
        nsPDFData::CTextWord w = Word(c.size);
        w.m_fCharSpacing = c.textSpacing;
        w.m_fSpaceCharSpacing = c.spaceSpacing;
        float unused = 0;
        const std::wstring style = s.GetCharacterStyleStr(&w, L"x", false, false, false, false, c.spacingKind, unused, false);
        EXPECT_NE(style.find(std::wstring(L"<sf:fontSize><sf:number sfa:number=\"") + c.fontSize + L"\" sfa:type=\"f\"/>"),
                  std::wstring::npos)
            << c.size;
        // The closing quote is part of the searched text, so a longer number that merely begins
        // with the expected digits does not pass.
        EXPECT_NE(style.find(std::wstring(L"<sf:tracking><sf:number sfa:number=\"") + c.tracking + L"\"></sf:number>"),
                  std::wstring::npos)
            << c.size << " " << c.spacingKind;
    }
}

TEST(PagesCharacterStyles, RedTextAndEscapedOrEmptyFontNames)
{
    CPageStyleSheetHelepr s;
    nsPDFData::CTextWord w = Word();
    // Red is given as 1 and alpha as 255, and both have to come out as 1.
    w.m_textColor = nsPDFData::CColor(1, 0, 0, 255);
    w.m_font.m_wstrPSName = L"A&B";
    float unused = 0;
    std::wstring style = s.GetCharacterStyleStr(&w, L"x", false, false, false, false, 1, unused, false);
    EXPECT_NE(style.find(L"sfa:r=\"1\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\"/></sf:fontColor>"), std::wstring::npos);
    EXPECT_NE(style.find(L"<sf:string sfa:string=\"A&amp;B\"/>"), std::wstring::npos);
    // An empty font name still produces the font name element, with an empty string in it.
    w.m_font.m_wstrPSName.clear();
    style = s.GetCharacterStyleStr(&w, L"x", false, false, false, false, 1, unused, false);
    EXPECT_NE(style.find(L"<sf:fontName><sf:string sfa:string=\"\"/></sf:fontName>"), std::wstring::npos);
}

// The paragraph properties for an absolute line height of 14 with no indents or spacing. Zeros are
// written out in full, so a style never leaves these values to its parent.
const std::wstring kPlainParagraphMap =
    L"<sf:lineSpacing><sf:linespacing sf:amt=\"14\" sf:mode=\"absolute\"/></sf:lineSpacing>"
    L"<sf:leftIndent><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:leftIndent>"
    L"<sf:rightIndent><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:rightIndent>"
    L"<sf:firstLineIndent><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:firstLineIndent>"
    L"<sf:spaceBefore><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:spaceBefore>"
    L"<sf:spaceAfter><sf:number sfa:number=\"0\" sfa:type=\"f\"/></sf:spaceAfter>";

// The last argument selects the line spacing mode: 2 is absolute, 1 and 3 are relative.
TEST(PagesParagraphStyles, AllIndentsAlwaysWrittenAndTabsOnlyWhenGiven)
{
    CPageStyleSheetHelepr s;
    EXPECT_EQ(s.GetCurLineStyleStr(14, L"paragraph-new-style-33", {}, 0, 0, 0, 0, 0, 2),
              L"<sf:paragraphstyle sf:parent-ident=\"paragraph-style-32\" sfa:ID=\"paragraph-new-style-33\">"
              L"<sf:property-map>" + kPlainParagraphMap + L"</sf:property-map></sf:paragraphstyle>");
    // A tab list adds two things at the end of the map: the stops themselves, aligned left, and a
    // default stop distance of 36. Without tabs neither is written.
    EXPECT_EQ(s.GetCurLineStyleStr(14, L"p", {72.0f}, 0, 0, 0, 0, 0, 2),
              L"<sf:paragraphstyle sf:parent-ident=\"paragraph-style-32\" sfa:ID=\"p\"><sf:property-map>" +
                  kPlainParagraphMap +
                  L"<sf:tabs><sf:tabs><sf:tabstop sf:pos=\"72\" sf:align=\"left\"/></sf:tabs></sf:tabs>"
                  L"<sf:defaultTabStops><sf:number sfa:number=\"36\" sfa:type=\"f\"/></sf:defaultTabStops>"
                  L"</sf:property-map></sf:paragraphstyle>");
    const std::wstring modes[] = {s.GetCurLineStyleStr(1, L"p", {}, 0, 0, 0, 0, 0, 1),
                                  s.GetCurLineStyleStr(1, L"p", {}, 0, 0, 0, 0, 0, 3)};
    for (const std::wstring& m : modes) EXPECT_NE(m.find(L"sf:mode=\"relative\""), std::wstring::npos);
    // Different values show which argument lands where: 3 is the space before, 4.5 the right
    // indent and -18 the first-line indent. A negative first-line indent has to survive, since it
    // makes a hanging paragraph.
    const std::wstring hanging = s.GetCurLineStyleStr(12, L"p", {}, 3, 6, 36, 4.5f, -18, 2);
    EXPECT_NE(hanging.find(L"<sf:firstLineIndent><sf:number sfa:number=\"-18\""), std::wstring::npos);
    EXPECT_NE(hanging.find(L"<sf:rightIndent><sf:number sfa:number=\"4.5\""), std::wstring::npos);
    EXPECT_NE(hanging.find(L"<sf:spaceBefore><sf:number sfa:number=\"3\""), std::wstring::npos);
}

// Styles are made in two steps. Each paragraph first gets an id and a record with its page width,
// and the definitions are built later, when the widest page is known. A narrower page then has the
// difference added to its right indent, so its lines keep their width on the wider page.
TEST(PagesParagraphStyles, RecordsAreNumberedFrom33AndBuiltInOrderWithTheWidthAdjustment)
{
    CPageStyleSheetHelepr s;
    // Without any records the result is an empty string.
    EXPECT_EQ(s.GetAllSectionsStyleStr(792, true), L"");
    // Two identical paragraphs still get two styles.
    EXPECT_EQ(s.GetCurLineStyleNameStr(14, {}, 0, 0, 0, 10, 0, 2, 612), L"paragraph-new-style-33");
    EXPECT_EQ(s.GetCurLineStyleNameStr(14, {}, 0, 0, 0, 10, 0, 2, 612), L"paragraph-new-style-34");
    EXPECT_EQ(s.GetCurLineStyleNameStr(14, {}, 0, 0, 0, 10, 0, 2, 792), L"paragraph-new-style-35");
    // A width of -1 means that no page width is known, and such a record keeps its right indent as
    // given.
    EXPECT_EQ(s.GetCurLineStyleNameStr(14, {}, 0, 0, 0, 10, 0, 2, -1), L"paragraph-new-style-36");

    const std::wstring adjusted = s.GetAllSectionsStyleStr(792, true);
    EXPECT_EQ(Count(adjusted, L"<sf:paragraphstyle "), 4u);
    EXPECT_LT(adjusted.find(L"paragraph-new-style-33"), adjusted.find(L"paragraph-new-style-34"));
    // The two records from the 612-point page get 10 + (792 - 612) = 190.
    EXPECT_EQ(Count(adjusted, L"<sf:rightIndent><sf:number sfa:number=\"190\""), 2u);
    EXPECT_EQ(Count(adjusted, L"<sf:rightIndent><sf:number sfa:number=\"10\""), 2u);  // widest page, no width
    // Building again without the adjustment gives the original 10 everywhere, so the first build
    // did not change the records.
    const std::wstring kept = s.GetAllSectionsStyleStr(792, false);
    EXPECT_EQ(Count(kept, L"<sf:rightIndent><sf:number sfa:number=\"10\""), 4u);
    // A single record is built by the same rules: it equals a directly built style with the
    // adjusted indent of 190 passed in.
    EXPECT_EQ(s.GetSectionStyleStr(792, s.m_vecSectionInfo[0].get(), true),
              s.GetCurLineStyleStr(14, L"paragraph-new-style-33", {}, 0, 0, 0, 190, 0, 2));
}

// Unlike paragraph styles, empty-line styles are shared: a height seen before returns its old id
// and no new definition. Heights are compared exactly, so 12.0001 gets a style apart from 12.
TEST(PagesParagraphStyles, EmptyLineStylesOnePerExactHeight)
{
    CPageStyleSheetHelepr s;
    // The last row asks for height 10 after a style of that height was built directly. It still
    // counts as new and takes number 4, because the direct call registers nothing.
    const struct {
        float height;
        const wchar_t* id;
        bool made;
    } steps[] = {
        {12.0f, L"paragraph-empty-new-style-1", true},  {8.0f, L"paragraph-empty-new-style-2", true},
        {12.0f, L"paragraph-empty-new-style-1", false}, {12.0001f, L"paragraph-empty-new-style-3", true},
        {10.0f, L"paragraph-empty-new-style-4", true},
    };
    // The fixed 10-point style is built outside the registry.
    EXPECT_EQ(s.GetEmptyLineStyleStr(10, L"paragraph-style-emptyspace"),
              L"<sf:paragraphstyle sf:parent-ident=\"paragraph-style-default\" sfa:ID=\"paragraph-style-emptyspace\">"
              L"<sf:property-map><sf:lineSpacing><sf:linespacing sf:amt=\"10\" sf:mode=\"absolute\"/></sf:lineSpacing>"
              L"</sf:property-map></sf:paragraphstyle>");
    for (const auto& step : steps) {
        // The string starts with old content to prove that a repeated height clears it. A caller
        // that appends the result after every call would otherwise add a definition twice.
        std::wstring style = L"stale";
        EXPECT_EQ(s.GetEmptyLineStyleNameStr(step.height, style), step.id);
        EXPECT_EQ(style.empty(), !step.made) << step.height;
        if (step.made) {
            // The registered style has the same form as one built directly from its height and id.
            EXPECT_EQ(style, s.GetEmptyLineStyleStr(step.height, step.id));
        }
    }
}

// Columns are built one at a time, joined by the caller and then placed unchanged into the layout
// style.
TEST(PagesColumnsAndTextBoxStyles, ColumnEntriesAndLayoutStyle)
{
    CPageStyleSheetHelepr s;
    EXPECT_EQ(s.GetColumnStr(1, 0.05f, 0.45f, true), L"<sf:column sf:index=\"1\" sf:spacing=\"0.05\" sf:width=\"0.45\"/>");
    // With the last argument false the spacing attribute is left out, whatever spacing value is
    // passed.
    EXPECT_EQ(s.GetColumnStr(1, 0.05f, 0.45f, false), L"<sf:column sf:index=\"1\" sf:width=\"0.45\"/>");
    EXPECT_EQ(s.GetTextBoxLayoutStyleStr(L"SFWPLayoutStyle-24", L""),
              L"<sf:layoutstyle sf:parent-ident=\"graphic-textbox-layout-style-default\" sfa:ID=\"SFWPLayoutStyle-24\">"
              L"<sf:property-map><sf:columns><sf:columns></sf:columns></sf:columns></sf:property-map></sf:layoutstyle>");
    // The last column has no neighbour to its right, so it is built without spacing.
    const std::wstring columns = s.GetColumnStr(0, 12, 200, true) + s.GetColumnStr(1, 0, 200, false);
    EXPECT_NE(s.GetTextBoxLayoutStyleStr(L"any id", columns).find(L"sfa:ID=\"any id\"><sf:property-map><sf:columns><sf:columns>" + columns),
              std::wstring::npos);
}

// The box itself must not show: its stroke has width 0 and an empty pattern, and stroke and fill
// both have alpha 0. Opacity stays at 1, since the text inside has to remain visible.
TEST(PagesColumnsAndTextBoxStyles, SharedTextBoxStyle)
{
    CPageStyleSheetHelepr s;
    const std::wstring style = s.GetTextBoxStyleStr();
    EXPECT_EQ(style,
              L"<sf:graphic-style sf:parent-ident=\"graphic-textbox-style-default\" sfa:ID=\"textbox-style-1\">"
              L"<sf:property-map><sf:stroke><sf:stroke sf:miter-limit=\"4\" sf:width=\"0\" sf:cap=\"butt\" "
              L"sf:join=\"miter\"><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" "
              L"sfa:b=\"0\" sfa:a=\"0\"/><sf:pattern sf:phase=\"0\" sf:type=\"empty\"><sf:pattern/></sf:pattern>"
              L"</sf:stroke></sf:stroke><sf:opacity><sf:number sfa:number=\"1\" sfa:type=\"f\"/></sf:opacity>"
              L"<sf:externalTextWrap><sf:external-text-wrap sf:wrap-style=\"tight\" sf:floating-wrap-enabled=\"false\" "
              L"sf:direction=\"both\" sf:attachment-wrap-type=\"aligned\" sf:floating-wrap-type=\"directional\" "
              L"sf:margin=\"12\" sf:alpha-threshold=\"0.5\"/></sf:externalTextWrap><sf:fill><sf:color "
              L"xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"0\"/></sf:fill>"
              L"</sf:property-map></sf:graphic-style>");
    // A second call returns the same text with the same id. No counter is involved, so all text
    // boxes can refer to this one style and it needs to be written only once.
    EXPECT_EQ(s.GetTextBoxStyleStr(), style);
}

}  // namespace
