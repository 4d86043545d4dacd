// Slide text: gaps as spaces or tabs, empty paragraphs, text box markup, links, space styles,
// escaping, failed measurements, and what LibreOffice shows of it.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "writers/keynote_kit.h"

namespace {

using keynote_kit::Count;
using keynote_kit::U8;
using nsKeynoteWriter::CKeynoteTextHelper;

// GetSpaceStr turns the gap before a word into text and sets the gap to the width that this text
// takes up. The caller gets back 4 for a gap of 7.6, because one space of 4 points was written.
TEST(KeynoteText, GapsBecomeSpacesOrATab)
{
    const CKeynoteTextHelper text(&pb::FakeMeasure::Measure);
    // With a space of 4 points the limit for a tab is four spaces: 16 gives a tab that keeps the
    // whole gap, and 15.96 still gives two spaces worth 8. A negative gap gives nothing and
    // becomes 0. When the space has no width there is nothing to count with, so even a gap of 0
    // becomes a tab.
    const struct {
        float space, gap;
        const char* out;
        float after;
        bool tab;
    } cases[] = {
        {4, -1, "", 0, false},    {4, 7.6f, " ", 4, false},           {4, 8, "  ", 8, false},
        {4, 15.96f, "  ", 8, false}, {4, 16, "<sf:tab />", 16, true}, {0, 0, "<sf:tab />", 0, true},
        {0, 3, "<sf:tab />", 3, true},
    };
    for (const auto& c : cases) {
        std::vector<float> stops;
        // The gap is passed by reference and changed by the call, so each case works on a copy.
        float gap = c.gap;
        EXPECT_EQ(U8(text.GetSpaceStr(50.0f, gap, c.space, stops)), c.out) << c.gap << " / " << c.space;
        EXPECT_FLOAT_EQ(gap, c.after) << c.gap;
        // A tab needs a stop to say where it ends, so exactly one stop is added with a tab and
        // none with spaces.
        EXPECT_EQ(stops.size(), c.tab ? 1u : 0u) << c.gap;
    }
}

// The same gap of 16 points is given to a word in Wingdings3 and to one in Arial. By the limit
// above it would be a tab, but the symbol font must get spaces in its place.
TEST(KeynoteText, SymbolFontsGetSpacesAndNoTabStop)
{
    const CKeynoteTextHelper text(&pb::FakeMeasure::Measure);
    // A space of a 16-point font measures 4 points.
    nsPDFData::CTextWord* w = pb::Word(L"x", {116, 0, 8, 16}, 0, pb::Font(L"Wingdings3", 16));
    std::vector<float> stops;
    float gap = 16.0f;
    const std::string out = U8(text.GetTextWordsStr(w, w, L"W", L"", gap, stops, true, 100.0f));
    // Five spaces are expected, one more than the 16 / 4 = 4 that fit the gap, and they stand in
    // the same span as the word.
    EXPECT_EQ(out, "<sf:span sf:style=\"W\">     x</sf:span>");
    EXPECT_TRUE(stops.empty());
    nsPDFData::CTextWord* plain = pb::Word(L"y", {116, 0, 8, 16}, 0, pb::Font(L"Arial", 16));
    // The first call may have changed the gap, so it is set again before the second.
    gap = 16.0f;
    // Here the tab gets a span of its own in the space style S, ahead of the word's span in style
    // W.
    EXPECT_EQ(U8(text.GetTextWordsStr(plain, plain, L"W", L"S", gap, stops, true, 100.0f)),
              "<sf:span sf:style=\"S\"><sf:tab /></sf:span><sf:span sf:style=\"W\">y</sf:span>");
    EXPECT_EQ(stops, std::vector<float>{16.0f});  // the word's x minus the box's left
    // The words are only read by the helper and stay with the test, which has to delete them.
    delete w;
    delete plain;
}

// What Recording keeps of a measurement: the font name and traits as the helper passed them on,
// which may differ from those of the word.
struct MeasureCall {
    std::wstring font;
    bool bold, italic;
};
// The measuring function has no parameter for state of its own, so its record has to be global.
// The test clears it before each case, otherwise the count of one call would not hold.
std::vector<MeasureCall> g_measured;

bool Recording(const std::wstring& text, const std::wstring& font, float size, bool bold, bool italic, float& width,
               float& height)
{
    // After noting the call it passes it on to the fake measurement, so widths are the same as in
    // the other tests.
    g_measured.push_back({font, bold, italic});
    return pb::FakeMeasure::Measure(text, font, size, bold, italic, width, height);
}

// The presentation's own font names are measured, and the faces without bold or italic (Futura
// among them here) are measured plain; touching words still get a space.
TEST(KeynoteText, MeasuredNamesTraitsAndTouchingWords)
{
    const CKeynoteTextHelper text(&Recording);
    // `measured` is the name the measuring function must be given, and `traits` says whether bold
    // and italic must reach it. Times New Roman is the case where the name changes.
    const struct {
        const wchar_t* font;
        const wchar_t* measured;
        bool traits;
    } cases[] = {{L"Futura", L"Futura", false},
                 {L"Futura-Medium", L"Futura-Medium", false},
                 {L"Tahoma", L"Tahoma", false},
                 {L"Times New Roman", L"TimesNewRomanPSMT", true},
                 {L"Helvetica", L"Helvetica", true}};
    for (const auto& c : cases) {
        g_measured.clear();
        // Each word is both bold and italic, so a trait that arrives as false was dropped by the
        // helper.
        nsPDFData::CTextWord* w = pb::Word(L"x", {100, 0, 8, 16}, 0, pb::Font(c.font, 16, true, true));
        // A gap of 0 means the words touch. One space is still written, and the gap becomes its
        // width, 4 points for a 16-point font.
        float gap = 0.0f;
        std::vector<float> stops;
        EXPECT_EQ(U8(text.GetTextWordsStr(w, w, L"W", L"", gap, stops, false, 0.0f)), "<sf:span sf:style=\"W\"> x</sf:span>");
        EXPECT_FLOAT_EQ(gap, 4.0f);
        // The stop on a wrong count protects the access to g_measured[0] below.
        ASSERT_EQ(g_measured.size(), 1u);
        EXPECT_EQ(g_measured[0].font, c.measured);
        EXPECT_EQ(g_measured[0].bold, c.traits) << U8(c.font);
        EXPECT_EQ(g_measured[0].italic, c.traits) << U8(c.font);
        delete w;
    }
}

// A gap is filled with 10-point empty paragraphs and one more for what is left: 25 gives two of
// them and one of 5 points, 10 gives one and no rest, 4 gives only the rest. Zero and negative
// gaps give nothing.
TEST(KeynoteText, EmptyParagraphsFillGaps)
{
    nsKeynoteWriter::CKeynoteWriter writer;
    writer.m_nPageNum = 3;
    const struct {
        float gap;
        size_t tens;
        const char* rest;
    } cases[] = {{25, 2, "sf:amt=\"5\""}, {10, 1, nullptr}, {4, 0, "sf:amt=\"4\""}, {0, 0, nullptr}, {-2, 0, nullptr}};
    for (const auto& c : cases) {
        // New helpers and cleared styles for each case make sure that a height found in the styles
        // was written by this case and not by an earlier one.
        writer.m_pTextHelper = std::make_unique<CKeynoteTextHelper>(&pb::FakeMeasure::Measure);
        writer.m_pStyleSheetHelper = std::make_unique<nsKeynoteWriter::CKeynoteStyleSheetHelepr>(2);
        writer.m_strEmptyLineStyles.clear();
        const std::string out = U8(writer.GetEmptyParagraphElements(c.gap, 2));
        // All 10-point paragraphs of a slide share one style, so they can be counted by its name.
        // The paragraph for the rest has a different style, whose height is looked up in
        // m_strEmptyLineStyles.
        EXPECT_EQ(Count(out, "<sf:p sf:style=\"paragraph-style-emptyspace-page-2\"><sf:br/></sf:p>"), c.tens) << c.gap;
        EXPECT_EQ(Count(out, "<sf:p "), c.tens + (c.rest != nullptr ? 1 : 0)) << c.gap;
        if (c.rest != nullptr) {
            EXPECT_NE(U8(writer.m_strEmptyLineStyles).find(c.rest), std::string::npos) << c.gap;
        }
    }
}

TEST(KeynoteText, TextBoxMarkup)
{
    const CKeynoteTextHelper text(&pb::FakeMeasure::Measure);
    const std::string box = U8(text.GetTextBoxElements(10, 20, 80.5f, 30.5f, 120, 30.5f, L"<T/>", false, L"", L"", 4,
                                                       -1.0f, 27, 2));
    // The natural size is cut to whole points, 80.5 to 80 and 30.5 to 30, while sf:size keeps the
    // fractions. The path below is drawn with the other pair of sizes, 120 by 30.5.
    EXPECT_NE(box.find("<sf:naturalSize sfa:w=\"80\" sfa:h=\"30\"/><sf:size sfa:w=\"80.5\" sfa:h=\"30.5\"/>"),
              std::string::npos);
    EXPECT_NE(box.find("sfa:path=\"M 0 30.5 L 120 30.5 L 120 0 L 0 0 Z M 0 30.5\""), std::string::npos);
    EXPECT_NE(box.find("<sf:graphic-style-ref sfa:IDREF=\"SFDGraphicStyle-2-57\"/>"), std::string::npos);
    // The shape and the geometry are numbered separately: 4 and 27 are passed in and go into their
    // IDs unchanged.
    EXPECT_NE(box.find("<sf:shape can-autosize-h=\"true\" can-autosize-v=\"true\" sfa:sfclass=\"shape\" sfa:ID=\"sf:shape-4\">"
                       "<sf:geometry sfa:ID=\"sf:geometry-27\">"),
              std::string::npos);
    EXPECT_EQ(box.find("sf:angle"), std::string::npos);
    // Both 0 and -1 mean that the box is not turned, and the attribute is left out. Other negative
    // angles are real ones, as -90 shows, so a test for "below zero" would not do.
    const struct {
        float angle;
        const char* attr;
    } angles[] = {{90, " sf:angle=\"90\""}, {-90, " sf:angle=\"-90\""}, {0, nullptr}, {-1, nullptr}};
    for (const auto& a : angles) {
        const std::string s = U8(text.GetTextBoxElements(0, 0, 1, 1, 1, 1, L"", false, L"", L"", 0, a.angle, 21, 0));
        if (a.attr != nullptr) {
            EXPECT_NE(s.find(std::string("sfa:ID=\"sf:geometry-21\"") + a.attr), std::string::npos) << a.angle;
        } else {
            EXPECT_EQ(s.find("sf:angle"), std::string::npos) << a.angle;
        }
    }
    EXPECT_EQ(U8(text.GetTextStorageElement(L"<P/>", true, 27, L"SFSStylesheet-15")),
              "<sf:text-storage sf:excl=\"G\" sf:kind=\"textbox\" sfa:ID=\"sf:text-storage-27\"><sf:stylesheet-ref "
              "sfa:IDREF=\"SFSStylesheet-15\"/><sf:text-body><P/></sf:text-body></sf:text-storage>");
}

TEST(KeynoteText, LinkTargets)
{
    // There is no measuring function here, so building a link must work without one.
    const CKeynoteTextHelper text(nullptr);
    const struct {
        int kind;
        const wchar_t* address;
        const char* href;  // null: plain text
    } cases[] = {
        {2, L"a@b.c", "mailto:a@b.c?subject=email%20subject"},
        {1, L"www.x.org", "http://www.x.org"},
        {1, L"https://x.org", "https://x.org"},
        {1, L"http://x.org/a", "http://x.org/a"},
        {1, L"ftp://x.org", "ftp://x.org"},
        {1, L"javascript:alert(1)", nullptr},
        {1, L"file:///etc/passwd", nullptr},
        {1, L"https://x.org/?q=\"a\"&b", "https://x.org/?q=&quot;a&quot;&amp;b"},
    };
    for (const auto& c : cases) {
        const std::string out = U8(text.GetHyperLineElements(c.kind, c.address, L"<S/>"));
        if (c.href == nullptr) {
            EXPECT_EQ(out, "<S/>") << U8(c.address);
        } else {
            EXPECT_EQ(out, std::string("<sf:link href=\"") + c.href + "\"><S/></sf:link>") << U8(c.address);
        }
    }
}

nsPDFData::CTextWord* Linked(const std::wstring& t, float x, float y, int kind, const std::wstring& address)
{
    // Words are 20 wide, so the x values 10, 32 and 54 in the next test leave gaps of 2 points
    // within a line.
    nsPDFData::CTextWord* w = pb::Word(t, {x, y, 20, 12});
    w->m_link.m_iKind = kind;
    w->m_link.m_wstrAddress = address;
    return w;
}

// Neighbouring words with the same target share one link element. A run ends when the target
// changes, as between d and e, and at the end of a line, even if the next line goes on with the
// same target, as g and h do.
TEST(KeynoteText, LinkRunsOnASlide)
{
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    pages.push_back(keynote_kit::PageWith({pb::Flow({pb::Block({
        pb::Line({Linked(L"a", 10, 10, 1, L"x.org"), Linked(L"b", 32, 10, 1, L"x.org"), Linked(L"c", 54, 10, 1, L"x.org")}),
        pb::Line({Linked(L"d", 10, 30, 1, L"x.org"), Linked(L"e", 32, 30, 1, L"y.org"), Linked(L"f", 54, 30, 3, L"2")}),
        pb::Line({Linked(L"g", 10, 50, 1, L"z.org")}),
        pb::Line({Linked(L"h", 10, 70, 1, L"z.org")}),
    })})}));
    const keynote_kit::Written w = keynote_kit::WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(Count(w.index, "<sf:link href=\"http://x.org\">"), 2u);  // a-b-c, then d on the next line
    EXPECT_EQ(Count(w.index, "<sf:link href=\"http://y.org\">"), 1u);
    EXPECT_EQ(Count(w.index, "<sf:link href=\"http://z.org\">"), 2u);  // a run never crosses a line end
    EXPECT_EQ(Count(w.index, "<sf:link "), 5u);                         // the page link is plain text
    // Each of the three words accounts for two spans, one for the space and one for the text, so a
    // single link around all of a, b and c holds six.
    const std::regex abc("<sf:link href=\"http://x.org\">(<sf:span[^>]*>[^<]*</sf:span>){6}</sf:link>");
    EXPECT_TRUE(std::regex_search(w.index, abc));
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

TEST(KeynoteText, SpaceStylesAndTheirNumbers)
{
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    pages.push_back(keynote_kit::PageWith({pb::CapturedFlow({pb::Word(L"a", {10, 10, 6, 12}), pb::Word(L"b", {20, 10, 6, 12})})}));
    pages.push_back(keynote_kit::PageWith({pb::CapturedFlow({pb::Word(L"c", {10, 10, 6, 12})})}));
    const keynote_kit::Written w = keynote_kit::WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    // The first number counts the spaces of the whole document and the second is the slide index:
    // the two words of slide 0 use 0 and 1, and the word on slide 1 goes on with 2. The names
    // differ in the hyphen before the number, so they are compared in full.
    EXPECT_NE(w.index.find("<sf:span sf:style=\"character-style-for-space-0-page-0\">"), std::string::npos);
    EXPECT_NE(w.index.find("<sf:span sf:style=\"character-style-for-space1-page-0\">"), std::string::npos);
    EXPECT_NE(w.index.find("<sf:span sf:style=\"character-style-for-space-2-page-1\">"), std::string::npos);
    // Three words give three definitions, each written once. This also shows that the counter
    // creates no style that is not used.
    EXPECT_EQ(Count(w.index, "sfa:ID=\"character-style-for-space"), 3u);
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

// Markup characters have to be escaped. The character with code 3 has to be dropped altogether,
// since XML 1.0 does not allow it even as a character reference.
TEST(KeynoteText, TextIsEscapedAndForbiddenCharactersDropped)
{
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    pages.push_back(keynote_kit::PageWith({pb::CapturedFlow({pb::Word(L"a&b<c>", {10, 10, 30, 12}),
                                                             pb::Word(std::wstring(L"x") + wchar_t(3) + L"y", {50, 10, 20, 12})})}));
    // This slide comes after the difficult text. Finding "Later" in the output of key2text shows
    // that a reader gets past the first slide.
    pages.push_back(keynote_kit::PageWith({pb::CapturedFlow({pb::Word(L"Later", {10, 10, 30, 12})})}));
    const keynote_kit::Written w = keynote_kit::WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_NE(w.index.find("a&amp;b&lt;c&gt;</sf:span>"), std::string::npos);
    EXPECT_NE(w.index.find("xy</sf:span>"), std::string::npos);
    EXPECT_EQ(w.index.find(wchar_t(3)), std::string::npos);
    keynote_kit::ExpectWellFormed(w.index, dir);
    keynote_kit::ExpectPackageChecks(w.path, dir);
    // The tool is optional. Without it only this last part is left out and the test still counts,
    // as the checks above have already run.
    if (package_kit::HaveProgram("key2text")) {
        const package_kit::ToolResult r = keynote_kit::KeyText(dir, w.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.output.find("Later"), std::string::npos) << r.output;
    }
}

TEST(KeynoteText, FailedMeasurementKeepsTheLineHeight)
{
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    // The two words are 14 high in a 12-point font, so the expected line height of 14 can only
    // come from the words' own boxes and not from the font size.
    pages.push_back(keynote_kit::PageWith({pb::CapturedFlow({pb::Word(L"Hidden", {72, 100, 60, 14}, 0, pb::Font(L"Missing", 12)),
                                                             pb::Word(L"nowhere", {140, 100, 60, 14}, 0, pb::Font(L"Missing", 12))})}));
    const keynote_kit::Written w = keynote_kit::WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(Count(w.index, "sf:amt=\"0\""), 0u);
    EXPECT_NE(w.index.find("sf:amt=\"14\""), std::string::npos);
    // The skip comes after the checks of the index, so those run even where the programs are not
    // installed.
    if (!keynote_kit::HaveLibreOfficeAndPoppler()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    const std::string pdf = keynote_kit::ExportPdf(dir, w.path);
    ASSERT_FALSE(pdf.empty());
    const std::string shown = keynote_kit::PdfText(dir, pdf);
    EXPECT_NE(shown.find("Hidden"), std::string::npos) << shown;
    EXPECT_NE(shown.find("nowhere"), std::string::npos) << shown;
}

TEST(KeynoteTextEndToEnd, TwoBlocksInReadingOrderAtTheirPlace)
{
    if (!keynote_kit::HaveLibreOfficeAndPoppler()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    pages.push_back(keynote_kit::PageWith(
        {pb::Flow({pb::Block({pb::Line({pb::Word(L"Alpha", {72, 100, 30, 14}), pb::Word(L"beta", {106, 100, 24, 14})})}),
                   pb::Block({pb::Line({pb::Word(L"Gamma", {72, 300, 36, 14}), pb::Word(L"delta", {112, 300, 30, 14})})})})}));
    const std::string pdf = keynote_kit::WriteCheckAndExport(dir, pages);
    ASSERT_FALSE(pdf.empty());
    const std::string shown = keynote_kit::PdfText(dir, pdf);
    const size_t a = shown.find("Alpha"), b = shown.find("beta"), g = shown.find("Gamma"), d = shown.find("delta");
    // Checking a and d is enough. The comparisons below put b and g before d, so with d found
    // neither of them can be npos.
    ASSERT_NE(a, std::string::npos) << shown;
    ASSERT_NE(d, std::string::npos) << shown;
    EXPECT_LT(a, b);
    EXPECT_LT(b, g);
    EXPECT_LT(g, d);
    // The second reading asks for the words with their boxes instead of plain text, because the
    // place on the page is needed now.
    const std::string boxes = keynote_kit::PdfText(dir, pdf, true);
    const std::regex alpha("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Alpha</word>");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(boxes, m, alpha)) << boxes;
    // Slide and PDF use the same points, so "Alpha" is expected at its source position (72, 100),
    // give or take 3 points for the layout.
    EXPECT_NEAR(std::stof(m[1].str()), 72.0f, 3.0f);
    EXPECT_NEAR(std::stof(m[2].str()), 100.0f, 3.0f);
}

}  // namespace
