// The fixed theme, the slide frame and the slide's style sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "KeynoteLib/KeynoteHelper.h"
#include "KeynoteLib/KeynoteSlideHelper.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "writers/keynote_kit.h"

namespace {

using keynote_kit::Count;
using keynote_kit::U8;

// Returns the first capture group of each match, left to right, so the results keep document order
// and callers may index them by position. Repeats are kept. The pattern needs a capture group:
// without one, each entry would be an empty string.
std::vector<std::string> All(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> out;
    const std::regex re(pattern);
    // A default-constructed iterator marks the end. The iterator only points at the expression, so
    // re has to be a named object that outlives the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

// The text of the element that starts at the first occurrence of start (no nesting of the same name).
std::string ElementText(const std::string& text, const std::string& start, const std::string& end)
{
    // If start is not found, a is npos; searching for end from npos also gives npos, so the second
    // call needs no guard of its own.
    const size_t a = text.find(start);
    const size_t b = text.find(end, a);
    // The result includes both the opening and the closing text. An empty string means that one of
    // the two was not found, which callers must check before they search in it.
    return a == std::string::npos || b == std::string::npos ? std::string() : text.substr(a, b + end.size() - a);
}

// Style names that must each stand once in the root style sheet and once in a master's sheet. The
// spelling is compared exactly, including the mixed -col- and -column- forms.
const char* const kIdents[] = {
    "paragraph-style-default", "character-style-null", "layout-style-default", "list-style-default", "slideStyleID",
    "slideNotesParagraphStyleID", "titlePlaceholderStyleID", "titlePlaceholderLayoutStyleID",
    "titleHeadlineParagraphStyleID", "bodyPlaceholderStyleID", "bodyPlaceholderLayoutStyleID",
    "level1HeadlineParagraphStyleID", "objectPlaceholderStyleID", "kBGObjectPlaceholderLayoutStyleID",
    "kBGObjectPlaceholderParagraphStyleID", "slideNumberPlaceholderStyleID", "kBGSlideNumberPlaceholderLayoutStyleID",
    "kBGSlideNumberPlaceholderParagraphStyleID", "textboxStyleID", "textboxLayoutStyleID", "textboxParagraphStyleID",
    "imageStyleID", "tabular-default-style-id", "tabular-default-body-vector-style-id",
    "tabular-default-border-vector-style-id", "tabular-default-footer-body-vector-style-id",
    "tabular-default-footer-border-vector-style-id", "tabular-default-footer-separator-vector-style-id",
    "tabular-default-header-body-vector-style-id", "tabular-default-header-border-vector-style-id",
    "tabular-default-header-separator-vector-style-id", "tabular-default-grl-0-vector-style-id",
    "tabular-default-grl-1-vector-style-id", "tabular-default-grl-2-vector-style-id",
    "tabular-default-grl-3-vector-style-id", "tabular-default-grl-4-vector-style-id",
    "tabular-default-body-cell-style-id", "tabular-default-footer-row-cell-style-id",
    "tabular-default-header-column-cell-style-id", "tabular-default-header-row-cell-style-id",
    "tabular-default-grl-0-cell-style-id", "tabular-default-grl-1-cell-style-id", "tabular-default-grl-2-cell-style-id",
    "tabular-default-grl-3-cell-style-id", "tabular-default-grl-4-cell-style-id",
    "tabular-default-body-cell-layout-style-id", "tabular-default-footer-cell-layout-style-id",
    "tabular-default-header-col-cell-layout-style-id", "tabular-default-header-row-cell-layout-style-id",
    "tabular-default-grl-0-cell-layout-style-id", "tabular-default-grl-1-cell-layout-style-id",
    "tabular-default-grl-2-cell-layout-style-id", "tabular-default-grl-3-cell-layout-style-id",
    "tabular-default-grl-4-cell-layout-style-id", "tabular-default-body-cell-paragraph-style-id",
    "tabular-default-footer-cell-paragraph-style-id", "tabular-default-header-col-cell-paragraph-style-id",
    "tabular-default-header-row-cell-paragraph-style-id", "tabular-default-grl-0-cell-paragraph-style-id",
    "tabular-default-grl-1-cell-paragraph-style-id", "tabular-default-grl-2-cell-paragraph-style-id",
    "tabular-default-grl-3-cell-paragraph-style-id", "tabular-default-grl-4-cell-paragraph-style-id",
};

TEST(KeynoteTheme, HeadMastersAndOrder)
{
    // The page size goes in as width, then height, and comes back in key:size, so the 612 and 792
    // in the expected head depend on these arguments.
    const std::string theme = U8(nsKeynoteWriter::CKeynoeteHelper().GetThemeDefaultStr(612, 792));
    const std::string head =
        "<key:theme-list sfa:ID=\"NSMutableArray-0\"><key:theme sfa:ID=\"BGTheme-0\" key:name=\"Theme\" "
        "key:group-uuid=\"2633E368-B891-452E-BDE3-9B68008B2C68\" key:decimal-tab=\".\"><key:size sfa:w=\"612\" "
        "sfa:h=\"792\"/><key:stylesheet sfa:ID=\"SFSStylesheet-0\">";
    // Comparing a prefix of equal length, instead of searching, pins the text to offset 0 and
    // prints both texts on a mismatch.
    EXPECT_EQ(theme.substr(0, head.size()), head);
    const std::string end = "</key:master-order>";
    // The theme has to be at least as long as the closing tag; otherwise the unsigned subtraction
    // wraps and substr throws.
    EXPECT_EQ(theme.substr(theme.size() - end.size()), end);

    const std::vector<std::string> masters = All(theme, "<key:master-slide sfa:ID=\"([^\"]+)\"");
    const std::vector<std::string> names = All(theme, "<key:master-slide sfa:ID=\"[^\"]+\" key:name=\"([^\"]+)\"");
    // This pattern wants the style sheet directly after a name that ends its tag. The root sheet
    // follows key:size instead, so it is not matched and the list holds the masters' sheets only.
    const std::vector<std::string> sheets = All(theme, "key:name=\"[^\"]+\"><key:stylesheet sfa:ID=\"([^\"]+)\"");
    // The loop below indexes both lists up to 13, so a wrong count has to stop the test here.
    ASSERT_EQ(masters.size(), 14u);
    ASSERT_EQ(sheets.size(), 14u);
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(masters[k], "BGMasterSlide-" + std::to_string(k));
        // Sheet 0 belongs to the theme itself, so numbering is shifted by one: master 0 has sheet
        // 1, and master 3 has sheet 4.
        EXPECT_EQ(sheets[k], "SFSStylesheet-" + std::to_string(k + 1));
    }
    // The text is matched raw and not parsed as XML, so the ampersand is expected in its escaped
    // form.
    EXPECT_EQ(names[3], "Title &amp; Subtitle");
    EXPECT_EQ(names[13], "Title, Bullets &amp; Photo");
    const std::vector<std::string> order = All(theme, "<key:master-slide-ref sfa:IDREF=\"BGMasterSlide-([0-9]+)\"");
    // The order list names each of the masters 0 to 13 once, but not in the sequence in which they
    // are defined. The search covers the whole theme, so a master-slide-ref anywhere else would
    // also break this comparison.
    EXPECT_EQ(order, (std::vector<std::string>{"3", "1", "11", "0", "9", "8", "2", "4", "5", "6", "7", "13", "10", "12"}));
    EXPECT_NE(theme.find("<key:master-slides sfa:ID=\"NSMutableArray-42\">"), std::string::npos);
    EXPECT_NE(theme.find("<key:master-order sfa:ID=\"NSMutableArray-199\">"), std::string::npos);
}

TEST(KeynoteTheme, IdentsAndIdentifiers)
{
    // A zero size must still give the complete theme; none of the checks below depends on the
    // size.
    const std::string theme = U8(nsKeynoteWriter::CKeynoeteHelper().GetThemeDefaultStr(0, 0));
    const std::string root = ElementText(theme, "<key:stylesheet sfa:ID=\"SFSStylesheet-0\">", "</key:stylesheet>");
    // Sheet 4 is the one of master 3, which slides use as their master and whose sheet a slide's
    // own sheet names as parent.
    const std::string master = ElementText(theme, "<key:stylesheet sfa:ID=\"SFSStylesheet-4\">", "</key:stylesheet>");
    // An empty text would make each of the idents below fail on its own, so stop at the real cause
    // first.
    ASSERT_FALSE(root.empty());
    ASSERT_FALSE(master.empty());
    for (const char* ident : kIdents) {
        // The quotes on both sides make this a whole-value match; a longer ident that merely
        // contains this one is not counted.
        const std::string attr = std::string("sf:ident=\"") + ident + "\"";
        EXPECT_EQ(Count(root, attr), 1u) << ident;
        EXPECT_EQ(Count(master, attr), 1u) << ident;
    }
    std::map<std::string, int> ids;
    // IDREF attributes do not match here, because the equals sign must follow ID directly. The map
    // therefore counts definitions, and a count above 1 means a duplicate.
    for (const std::string& id : All(theme, "sfa:ID=\"([^\"]+)\"")) ++ids[id];
    for (const auto& [id, n] : ids) EXPECT_EQ(n, 1) << id;
    // Six of these ids, such as NSMutableArray-322 and NSArray-131, are defined by the closing
    // block that the ClosingBlock test spells out. A theme that used one too would define it twice
    // in the same presentation.
    for (const char* reserved : {"BGShow-0", "BGSlideTree-0", "NSMutableArray-208", "NSMutableArray-209",
                                 "NSMutableArray-322", "NSArray-131", "SFUPointerKeyDictionary-1",
                                 "SFTCalculationEngine-0", "SFEData-34"})
        EXPECT_EQ(ids.count(reserved), 0u) << reserved;
    // Every reference inside the theme names one of its objects.
    for (const std::string& ref : All(theme, "sfa:IDREF=\"([^\"]+)\"")) EXPECT_EQ(ids.count(ref), 1u) << ref;
    // The theme names no file: the only outside path a presentation carries is the slide thumbnail's.
    EXPECT_EQ(Count(theme, "sf:path="), 0u);
}

TEST(KeynoteSlideStyleSheet, ExactSizesAndPlaces)
{
    nsKeynoteWriter::CKeynoteStyleSheetHelepr styles;
    // The theme occupies style sheets 0 to 14, so 15 is the first number free for a slide. The
    // last argument is the slide index that appears inside the ids.
    const std::wstring sheet = styles.GetSlideStyleSheetAndStyleRef(L"", 15, 0);
    // Lengths are in wide characters and exact, so a change of one character fails. The two
    // default runs below take 7356 + 966 = 8322 of the 8504, which leaves 182 for the wrapping.
    EXPECT_EQ(sheet.size(), 8504u);
    EXPECT_EQ(styles.GetSlideDefaultStyle(0).size(), 7356u);
    EXPECT_EQ(styles.GetSlideDefaultAnonStyle(0).size(), 966u);
    // Only the slide index changes, from one digit to two, and the sheet grows by 8551 - 8504 = 47
    // characters, one for each place where the index is written.
    EXPECT_EQ(styles.GetSlideStyleSheetAndStyleRef(L"", 15, 10).size(), 8551u);
    const std::wstring tail =
        L"</sf:anon-styles><sf:parent-ref sfa:IDREF=\"SFSStylesheet-4\"/></key:stylesheet>"
        L"<key:style-ref sfa:IDREF=\"BGSlideStyle-0-14\"/>";
    EXPECT_EQ(sheet.substr(sheet.size() - tail.size()), tail);
    // The page's styles stand after the seven defaults, inside the anonymous styles.
    const std::wstring withPage = styles.GetSlideStyleSheetAndStyleRef(L"<X/>", 15, 0);
    // One literal spans the end of the last default, the page's own style and the closing tag, so
    // both the place and the adjacency are checked at once.
    EXPECT_NE(withPage.find(L"sfa:ID=\"SFDGraphicStyle-0-57\"><sf:property-map/></sf:graphic-style><X/></sf:anon-styles>"),
              std::wstring::npos);
    keynote_kit::ScratchDir dir;
    keynote_kit::ExpectFragmentParses(sheet, dir);
}

TEST(KeynoteSlideFrame, EmptySlide)
{
    nsKeynoteWriter::CKeynotSlideHelper slides;
    // The short marker stands in for the style sheet text, which has to land directly behind the
    // slide's opening tag.
    const std::string slide = U8(slides.GetSlideStr(0, L"", L"<S/>", 15));
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(slide.rfind("<key:slide key:depth=\"0\" sfa:ID=\"BGSlide-0\"><S/><key:title-placeholder", 0), 0u);
    EXPECT_NE(slide.find("<sf:drawables sfa:ID=\"NSMutableArray-0-317\"/>"), std::string::npos);
    EXPECT_NE(slide.find("<key:title-placeholder sfa:ID=\"BGTitlePlaceholderInfo-0-15\"><sf:geometry sf:sizesLocked=\"true\" "
                         "sfa:ID=\"SFDAffineGeometry-0-87\">"),
              std::string::npos);
    // Each text runs from the placeholder's id to its geometry's id, so a geometry attached to the
    // wrong placeholder fails even if both ids exist.
    for (const char* id : {"BGBodyPlaceholderInfo-0-15\"><sf:geometry sf:sizesLocked=\"true\" sfa:ID=\"SFDAffineGeometry-0-88\"",
                           "BGObjectPlaceholderInfo-0-14\"><sf:geometry sf:sizesLocked=\"true\" sfa:ID=\"SFDAffineGeometry-0-83\"",
                           "BGSlideNumberPlaceholderInfo-0-14\"><sf:geometry sf:sizesLocked=\"true\" sfa:ID=\"SFDAffineGeometry-0-84\""})
        EXPECT_NE(slide.find(id), std::string::npos) << id;
    EXPECT_EQ(Count(slide, "<sf:stylesheet-ref sfa:IDREF=\"SFSStylesheet-15\"/>"), 3u);  // title, body, notes
    // Master 3 is the one named Title & Subtitle and comes first in the theme's master order.
    EXPECT_NE(slide.find("<key:master-ref sfa:IDREF=\"BGMasterSlide-3\"/>"), std::string::npos);
    EXPECT_NE(slide.find("<sf:data sf:delay-archiving=\"true\" sf:displayname=\"thumbs/st0.jpg\" sf:hfs-type=\"1246774599\" "
                         "sf:path=\"thumbs/st0.jpg\" sf:sharable=\"false\" sf:size=\"4597\" sfa:ID=\"SFEData-0-34\"/>"),
              std::string::npos);
    // The slide index forms the middle part of the id. That keeps ids with the same last number,
    // here 34, distinct between slides.
    EXPECT_NE(U8(slides.GetSlideStr(3, L"", L"", 18)).find("sfa:ID=\"SFEData-3-34\""), std::string::npos);
    // Drawables go into the foreground layer, never the background.
    const std::string drawn = U8(slides.GetSlideStr(2, L"<D/>", L"", 17));
    EXPECT_NE(drawn.find("<sf:drawables sfa:ID=\"NSMutableArray-2-317\"><D/></sf:drawables>"), std::string::npos);
    // The background list stays self-closed although a drawable was passed in, so the drawable was
    // not written to both layers.
    EXPECT_NE(drawn.find("<sf:drawables sfa:ID=\"NSMutableArray-2-310\"/>"), std::string::npos);
}

TEST(KeynoteSlideFrame, ClosingBlock)
{
    // The whole block is compared, so order counts as well. The selected and the active slide both
    // refer to BGSlide-0, the id of the slide written with index 0.
    EXPECT_EQ(U8(nsKeynoteWriter::CKeynotSlideHelper().GetKeynoteUIState()),
              "<key:ui-state><key:BGShowUIStateSelectedSlides><key:mutable-array sfa:ID=\"NSMutableArray-322\">"
              "<key:slide-ref sfa:IDREF=\"BGSlide-0\"/></key:mutable-array></key:BGShowUIStateSelectedSlides>"
              "<key:BGShowUIStateNotesVisible><key:number sfa:number=\"0\" sfa:type=\"c\"/></key:BGShowUIStateNotesVisible>"
              "<key:BGShowUIStateCanvasOrigin><key:string sfa:string=\"{0, 4}\"/></key:BGShowUIStateCanvasOrigin>"
              "<key:BGShowUIStateSelectedDrawables><key:array sfa:ID=\"NSArray-131\"/></key:BGShowUIStateSelectedDrawables>"
              "<key:BGShowUIStateMotionPathSelection><key:pk-dict sfa:ID=\"SFUPointerKeyDictionary-1\"/>"
              "</key:BGShowUIStateMotionPathSelection><key:BGShowUIStateActiveSlide><key:slide-ref "
              "sfa:IDREF=\"BGSlide-0\"/></key:BGShowUIStateActiveSlide></key:ui-state><key:metadata/>"
              "<key:soundtrack-list key:mode=\"once\" sfa:ID=\"NSMutableArray-208\"/><sf:calc-engine "
              "sfa:ID=\"SFTCalculationEngine-0\"/><key:version-history sfa:ID=\"NSMutableArray-209\"><key:number "
              "sfa:number=\"92008102400\" sfa:type=\"q\"/></key:version-history>");
}

TEST(KeynoteThemeEndToEnd, BlankPagesOpenAtTheLargestSize)
{
    if (!keynote_kit::HaveLibreOfficeAndPoppler() || !package_kit::HaveProgram("key2text"))
        GTEST_SKIP() << "LibreOffice, poppler-utils or libetonyek's tools are not installed";
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    // The widest and the tallest page are different ones: 842 comes from the second and 792 from
    // the first. The expected size, 842 by 792, is the maximum of each axis and matches none of
    // the three pages.
    pages.push_back(pb::MakePage(612, 792));
    pages.push_back(pb::MakePage(842, 595));
    pages.push_back(pb::MakePage(300, 300));
    const keynote_kit::Written w = keynote_kit::WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    keynote_kit::ExpectPackageChecks(w.path, dir);
    EXPECT_EQ(keynote_kit::KeyText(dir, w.path).status, 0);
    const std::string pdf = keynote_kit::ExportPdf(dir, w.path);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(keynote_kit::PdfPages(dir, pdf), 3);
    // Called without a page range, pdfinfo reports the size of the first page. That page went in
    // as 612 wide, so a width of 842 shows that the common size was applied.
    const package_kit::ToolResult info = package_kit::RunTool({"pdfinfo", pdf}, dir.at("size.out"));
    float width = 0, height = 0;
    const size_t at = info.output.find("Page size:");
    // The position is added to a raw pointer below, so npos must not get through.
    ASSERT_NE(at, std::string::npos) << info.output;
    // A space in the format accepts a run of blanks of any length, so the column padding in the
    // tool's output does not matter. Both numbers have to be read.
    ASSERT_EQ(std::sscanf(info.output.c_str() + at, "Page size: %f x %f", &width, &height), 2) << info.output;
    // Half a point of tolerance absorbs rounding during the export.
    EXPECT_NEAR(width, 842.0f, 0.5f);
    EXPECT_NEAR(height, 792.0f, 0.5f);
}

}  // namespace
