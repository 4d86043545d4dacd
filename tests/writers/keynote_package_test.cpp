// The Keynote writer end to end on hand-built pages: the package's entries, the presentation's
// head and order, the document counters, slide naming, cancel, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "KeynoteLib/XmlHelper.h"
#include "writers/keynote_kit.h"

namespace {

using keynote_kit::Count;
using keynote_kit::Pages;
using keynote_kit::ScratchDir;
using keynote_kit::WriteKey;

// An image whose "JPEG" file holds the given bytes (the writer copies them unchanged).
nsPDFData::CImage* Image(const ScratchDir& dir, const std::string& file, const std::string& bytes, int paintId,
                         float x = 10.0f)
{
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything copies it. Binary mode keeps bytes such as 0xFF and 0x01 exactly as given.
    std::ofstream(dir.at(file), std::ios::binary) << bytes;
    auto* image = new nsPDFData::CImage();
    image->m_layout = nsPDFData::CLayout(x, 20.0f, 100.0f, 50.0f);
    // The pixel size differs from the 100 by 50 layout, so the two cannot stand in for each other
    // in the output.
    image->m_fPixelWidth = 640.5f;
    image->m_fPixelHeight = 320.0f;
    image->m_iCommandSeq = paintId;
    image->m_strJpegPath = dir.at(file);
    return image;
}

// A stroked straight graphic.
nsPDFData::CGraphicsLine* Stroked(float x, int paintId)
{
    // The box is x, y, width and height, so the line runs from its top left corner to the opposite
    // one: x = 40 gives (40, 10) to (60, 30).
    nsPDFData::CGraphicsLine* g = pb::Graphic({x, 10, 20, 20}, {{{x, 10}, {x + 20, 30}}}, paintId);
    // With the fill off and transparent, the opaque stroke alone is what gets this graphic
    // accepted as a shape.
    g->m_bFilled = false;
    g->m_fillColor = nsPDFData::CColor(0, 0, 0, 0);
    g->m_vecSegments[0]->m_strokeColor = nsPDFData::CColor(0, 0, 0, 255);
    g->m_vecSegments[0]->m_fWidth = 1.0f;
    return g;
}

// Finds text that the order checks rely on. A missing needle gives npos, the largest size_t, which
// would satisfy a "comes later" comparison, so the failure is recorded here. The check does not
// stop the test.
size_t At(const std::string& text, const std::string& needle)
{
    const size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return at;
}

// Three pages hold two, one and no pictures, which shows that picture numbers carry on across
// pages and that an empty page adds neither an entry nor an image style.
TEST(KeynotePackage, EntriesPicturesAndWorkingFolder)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(pb::MakePage());
    // The literal is split before "a" because a hex escape takes every hex digit that follows, so
    // \x01a would be read as one escape. The length 5 covers the four escaped bytes and the
    // letter.
    pages.back()->m_lstImages.push_back(Image(dir, "a.jpg", std::string("\xFF\xD8\xFF\x01" "a", 5), 1));
    pages.back()->m_lstImages.push_back(Image(dir, "b.jpg", "bbbb", 2));
    pages.push_back(pb::MakePage());
    pages.back()->m_lstImages.push_back(Image(dir, "c.jpg", "cc", 1));
    pages.push_back(pb::MakePage());
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    // The whole list is compared, so a stray extra entry fails the test as surely as a missing
    // one.
    EXPECT_EQ(w.names, (std::vector<std::string>{"index.apxl", "picture-0.jpeg", "picture-1.jpeg", "picture-2.jpeg"}));
    const keynote_kit::ZipArchive zip(w.path);
    EXPECT_EQ(zip.Text("picture-0.jpeg"), std::string("\xFF\xD8\xFF\x01" "a", 5));
    EXPECT_EQ(zip.Text("picture-2.jpeg"), "cc");
    EXPECT_FALSE(std::filesystem::exists(dir.at("tmp/TempCreateDir")));
    // Picture numbers run over the document: slide 1 (index 1) holds the third picture.
    const size_t slide1 = At(w.index, "sfa:ID=\"BGSlide-1\"");
    EXPECT_GT(w.index.find("sfa:ID=\"sf:media-2\""), slide1);
    // One image style on each slide with images, none on the slide without.
    EXPECT_EQ(Count(w.index, "sfa:ID=\"SFDGraphicStyle-0-image\""), 1u);
    EXPECT_EQ(Count(w.index, "sfa:ID=\"SFDGraphicStyle-1-image\""), 1u);
    // The needle has no sfa:ID prefix, so a reference to such a style would be caught as well as
    // its definition.
    EXPECT_EQ(Count(w.index, "SFDGraphicStyle-2-image"), 0u);
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

// A picture whose file is gone must not fail the document: the write succeeds, and the picture
// gets neither an entry nor a number.
TEST(KeynotePackage, PictureThatCannotBeCopiedIsLeftOffTheSlide)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(pb::MakePage());
    // Image() writes the file and the next statement deletes it, leaving an image object whose
    // path leads nowhere.
    nsPDFData::CImage* lost = Image(dir, "lost.jpg", "x", 1);
    std::filesystem::remove(dir.at("lost.jpg"));
    // The lost picture goes first, in both list order and paint id. If it used up a number, the
    // kept one would become picture-1.jpeg.
    pages.back()->m_lstImages.push_back(lost);
    pages.back()->m_lstImages.push_back(Image(dir, "kept.jpg", "kk", 2));
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    // The kept picture takes the first number; nothing names the lost one.
    EXPECT_EQ(w.names, (std::vector<std::string>{"index.apxl", "picture-0.jpeg"}));
    EXPECT_EQ(keynote_kit::ZipArchive(w.path).Text("picture-0.jpeg"), "kk");
    EXPECT_EQ(Count(w.index, "picture-1.jpeg"), 0u);
    // The closing quote ends the number, so an id such as sf:media-10 would not match.
    EXPECT_EQ(Count(w.index, "sf:media-1\""), 0u);
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

TEST(KeynotePackage, HeadOrderAndSingleLine)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(pb::MakePage());
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    // Compared as an exact prefix, so the order of the attributes and the single spaces between
    // them are fixed too.
    const std::string head =
        "<?xml version=\"1.0\"?><key:presentation key:kiosk-build-delay=\"2\" key:kiosk-slide-delay=\"5\" "
        "key:mode=\"once\" key:play-mode=\"interactive\" key:version=\"92008102400\" sfa:ID=\"BGShow-0\" "
        "xmlns:key=\"http://developer.apple.com/namespaces/keynote2\" xmlns:sf=\"http://developer.apple.com/namespaces/sf\" "
        "xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    EXPECT_EQ(w.index.substr(0, head.size()), head);
    EXPECT_EQ(w.index.find('\n'), std::string::npos);
    const std::string tail = "</key:presentation>";
    // Stops the test if the text is shorter than the tail. Otherwise the unsigned subtraction
    // below would wrap round and substr would throw.
    ASSERT_GE(w.index.size(), tail.size());
    EXPECT_EQ(w.index.substr(w.index.size() - tail.size()), tail);
    // The size element occurs twice, once for the presentation and once inside the theme. At()
    // returns the first, which has to stand before the theme list.
    const size_t size = At(w.index, "<key:size ");
    const size_t theme = At(w.index, "<key:theme-list ");
    const size_t order = At(w.index, "<key:master-order ");
    const size_t slides = At(w.index, "<key:slide-list sfa:ID=\"BGSlideTree-0\">");
    const size_t ui = At(w.index, "<key:ui-state>");
    EXPECT_LT(size, theme);
    EXPECT_LT(theme, order);
    EXPECT_LT(order, slides);
    EXPECT_LT(slides, ui);
    keynote_kit::ExpectWellFormed(w.index, dir);
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

// Geometry numbers start at 21 on this slide and go only to elements that are written: one image,
// one graphic and one text box take 21, 22 and 23. Counting the two refused graphics would push
// the last number to 25.
TEST(KeynotePackage, ElementIdsCountImagesShapesAndBoxesButNotRefusedGraphics)
{
    ScratchDir dir;
    Pages pages;
    auto page = keynote_kit::PageWith({pb::CapturedFlow({pb::Word(L"Hi", {100, 100, 10, 12})})});
    page->m_lstImages.push_back(Image(dir, "a.jpg", "x", 1));
    nsPDFData::CGraphicsLine* white = pb::Graphic({0, 0, 50, 50}, {{{0, 0}, {50, 0}}}, 2);
    white->m_fillColor = nsPDFData::CColor(255, 255, 255, 255);
    white->m_vecSegments[0]->m_strokeColor = nsPDFData::CColor(0, 0, 0, 0);
    page->m_vecGraphics.push_back(white);                                 // refused: white fill, no stroke
    page->m_vecGraphics.push_back(pb::Graphic({0, 0, 5, 5}, {}, 3));      // refused: no segments
    page->m_vecGraphics.push_back(Stroked(40, 4));
    pages.push_back(std::move(page));
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(Count(w.index, "sfa:ID=\"sf:geometry-21\""), 1u);  // the image
    EXPECT_NE(w.index.find("<sf:media sfa:ID=\"sf:media-0\"><sf:geometry sfa:ID=\"sf:geometry-21\""), std::string::npos);
    // The accepted graphic and the text box share the sf:shape- counter, while the image has its
    // own sf:media- counter. All three draw on the one geometry counter.
    EXPECT_NE(w.index.find("sfa:ID=\"sf:shape-0\"><sf:geometry sfa:ID=\"sf:geometry-22\""), std::string::npos);
    EXPECT_NE(w.index.find("sfa:ID=\"sf:shape-1\"><sf:geometry sfa:ID=\"sf:geometry-23\""), std::string::npos);
    EXPECT_EQ(Count(w.index, "sf:geometry-24"), 0u);
    EXPECT_EQ(Count(w.index, "shape-style-"), 2u);  // the one accepted graphic: its style and its reference
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

// Width and height are maximised separately: 842 comes from the second page and 792 from the
// first, a size that neither page has.
TEST(KeynotePackage, SlideSizeIsTheLargestWidthAndHeight)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(pb::MakePage(612, 792));
    pages.push_back(pb::MakePage(842, 595));
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(Count(w.index, "<key:size sfa:w=\"842\" sfa:h=\"792\"/>"), 2u);  // the presentation's and the theme's
}

// The style sheet number is the slide's index plus 15, so slides 0 and 1 get 15 and 16.
TEST(KeynotePackage, SlidesAreNamedByPositionAndStyleSheetsCountFrom15)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(pb::MakePage());
    pages.back()->m_iPageNum = 7;  // the PDF page number plays no part
    pages.push_back(pb::MakePage());
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_NE(w.index.find("<key:slide key:depth=\"0\" sfa:ID=\"BGSlide-0\"><key:stylesheet sfa:ID=\"SFSStylesheet-15\">"),
              std::string::npos);
    EXPECT_NE(w.index.find("<key:slide key:depth=\"0\" sfa:ID=\"BGSlide-1\"><key:stylesheet sfa:ID=\"SFSStylesheet-16\">"),
              std::string::npos);
    // The space after the name keeps the slide-list element out of the count.
    EXPECT_EQ(Count(w.index, "<key:slide "), 2u);
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

// One writer object serves two documents. Close() without WriteKeynoteFile() has to drop the pages
// already written, and the next InitKeynoteConvert() has to start again from the first slide.
TEST(KeynotePackage, CancelledDocumentLeavesNothingToTheNext)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.at("tmp"));
    nsKeynoteWriter::CKeynoteWriter writer;
    auto page = pb::MakePage();
    // The first argument matches the number of pages written afterwards, and WritePage() numbers
    // them from 1.
    writer.InitKeynoteConvert(2, dir.wat("first.key"), L"", dir.wat("tmp"), &pb::FakeMeasure::Measure);
    writer.WritePage(*page, 1);
    writer.WritePage(*page, 2);
    writer.Close();  // cancelled: no final write
    writer.InitKeynoteConvert(1, dir.wat("second.key"), L"", dir.wat("tmp"), &pb::FakeMeasure::Measure);
    writer.WritePage(*page, 1);
    ASSERT_TRUE(writer.WriteKeynoteFile(dir.wat("")));
    writer.Close();
    EXPECT_FALSE(std::filesystem::exists(dir.at("first.key")));
    const std::string index = keynote_kit::ZipArchive(dir.at("second.key")).Text("index.apxl");
    // A slide kept from the cancelled run would raise this count, and that run's second slide
    // would bring in SFSStylesheet-16.
    EXPECT_EQ(Count(index, "<key:slide "), 1u);
    EXPECT_EQ(Count(index, "SFSStylesheet-16"), 0u);
}

// With no page to measure, the largest width and height stay 0. The write still succeeds and gives
// a slide list with nothing between its tags.
TEST(KeynotePackage, NoPagesGiveAnEmptySlideList)
{
    ScratchDir dir;
    const keynote_kit::Written w = WriteKey(dir, Pages());
    ASSERT_TRUE(w.ok);
    EXPECT_NE(w.index.find("<key:size sfa:w=\"0\" sfa:h=\"0\"/>"), std::string::npos);
    EXPECT_NE(w.index.find("<key:slide-list sfa:ID=\"BGSlideTree-0\"></key:slide-list>"), std::string::npos);
}

// Ids follow the order of the page's lists, while the output follows the paint ids. Image a (5)
// and b (3) are media 0 and 1, and the strokes (3 and 1) are shapes 0 and 1, so the elements come
// out as shape 1, media 1, shape 0, media 0. At the tie on 3 the image precedes the graphic.
TEST(KeynotePackage, EqualPaintIdsKeepPageOrder)
{
    ScratchDir dir;
    Pages pages;
    auto page = pb::MakePage();
    page->m_lstImages.push_back(Image(dir, "a.jpg", "a", 5, 10));
    page->m_lstImages.push_back(Image(dir, "b.jpg", "b", 3, 20));
    page->m_vecGraphics.push_back(Stroked(30, 3));
    page->m_vecGraphics.push_back(Stroked(40, 1));
    pages.push_back(std::move(page));
    const keynote_kit::Written w = WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    const size_t shape1 = At(w.index, "sfa:ID=\"sf:shape-1\"");  // paint 1
    const size_t media1 = At(w.index, "sfa:ID=\"sf:media-1\"");  // paint 3, queued first
    const size_t shape0 = At(w.index, "sfa:ID=\"sf:shape-0\"");  // paint 3
    const size_t media0 = At(w.index, "sfa:ID=\"sf:media-0\"");  // paint 5
    EXPECT_LT(shape1, media1);
    EXPECT_LT(media1, shape0);
    EXPECT_LT(shape0, media0);
}

TEST(KeynotePackage, FailuresAreReported)
{
    {
        // Each case has its own block, so its trace text and scratch folder end with it.
        SCOPED_TRACE("destination folder missing");
        ScratchDir dir;
        Pages pages;
        pages.push_back(pb::MakePage());
        const keynote_kit::Written w = WriteKey(dir, pages, &pb::FakeMeasure::Measure, "missing/out.key");
        EXPECT_FALSE(w.ok);
        // The working folder has to go after a failed write too, not only after a good one.
        EXPECT_FALSE(std::filesystem::exists(dir.at("tmp/TempCreateDir")));
    }
    {
        SCOPED_TRACE("slide file unreadable");
        ScratchDir dir;
        std::filesystem::create_directories(dir.at("tmp"));
        nsKeynoteWriter::CKeynoteWriter writer;
        auto page = pb::MakePage();
        writer.InitKeynoteConvert(1, dir.wat("out.key"), L"", dir.wat("tmp"), &pb::FakeMeasure::Measure);
        writer.WritePage(*page, 1);
        // WritePage() leaves each slide in a file of its own, numbered from 0, which
        // WriteKeynoteFile() reads back. That gap between the two calls lets the test spoil a
        // slide.
        const std::string slide = dir.at("tmp/TempCreateDir/tempStyle/slide-0.xml");
        ASSERT_TRUE(std::filesystem::exists(slide));
        std::filesystem::remove(slide);
        std::filesystem::create_directory(slide);  // opens, but cannot be read as a file
        EXPECT_FALSE(writer.WriteKeynoteFile(dir.wat("")));
        writer.Close();
        EXPECT_FALSE(std::filesystem::exists(dir.at("out.key")));
    }
}

TEST(KeynoteXmlHelper, HeadFloatsAndTableIdentifiers)
{
    nsKeynoteWriter::CXmlHelper xml;
    EXPECT_EQ(xml.GetXmlHeadInfoWStr(), L"<?xml version=\"1.0\"?>");
    const struct {
        // Values have six significant digits and the stream's default notation: 595.2756 rounds to
        // 595.276, 1234567 goes to exponent form, and so does anything below 0.0001. NaN is
        // written as 0, so no "nan" reaches the XML.
        float value;
        const wchar_t* text;
    } cases[] = {{612.0f, L"612"},       {595.2756f, L"595.276"}, {1234567.0f, L"1.23457e+06"}, {0.0001f, L"0.0001"},
                 {0.00001f, L"1e-05"},   {-2.5f, L"-2.5"},        {std::numeric_limits<float>::quiet_NaN(), L"0"}};
    for (const auto& c : cases) EXPECT_EQ(xml.ConvertValueToWStrByWStream(c.value), c.text) << c.value;
    std::set<std::wstring> seen;
    // Each identifier is 32 upper-case hex digits. The set drops duplicates, so a final size of
    // 1000 means that no draw repeated.
    for (int k = 0; k < 1000; ++k) {
        const std::wstring id = xml.GetRandNumWString();
        ASSERT_EQ(id.size(), 32u);
        ASSERT_EQ(id.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos) << keynote_kit::U8(id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
