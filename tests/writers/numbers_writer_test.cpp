// The Numbers writer end to end on hand-built pages: the package and its assembly, the sheet modes,
// picture and graphic numbering and z-order, a new document after a cancel, failures, and page text
// as text boxes. Every package written here goes through the shared iWork check, the lint and
// xmllint.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Writers/IWork/TextBoxLines.h"
#include "writers/numbers_kit.h"

namespace {

using namespace numbers_kit;

// Only the opening bytes resemble a JPEG, so the file is fit for copying but not for decoding. The
// temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned.
std::string MakeJpeg(const ScratchDir& dir, const std::string& name)
{
    const std::string path = dir.at(name);
    std::ofstream(path, std::ios::binary) << std::string("\xff\xd8\xff\xe0", 4) << "picture bytes";
    return path;
}

// The path is stored without a check, which lets a test pass one that does not exist. The 400 x
// 200 pixels have the same 2:1 shape as the 100 x 50 layout. The page that takes the pointer is
// expected to release it.
nsPDFData::CImage* Picture(const std::string& path, float x, float y, int paintOrder = 0)
{
    auto* image = new nsPDFData::CImage();
    image->m_strJpegPath = path;
    image->m_layout = {x, y, 100, 50};
    image->m_fPixelWidth = 400;
    image->m_fPixelHeight = 200;
    image->m_iCommandSeq = paintOrder;
    return image;
}

// The path runs along the top edge and down the right edge of a 40 x 40 box, so a shape at y 660
// has its bottom at 700. The sheet offset test depends on that size.
nsPDFData::CGraphicsLine* Shape(float x, float y, int paintOrder = 0)
{
    nsPDFData::CGraphicsLine* g = pb::Graphic({x, y, 40, 40}, {{{x, y}, {x + 40, y}}, {{x + 40, y}, {x + 40, y + 40}}},
                                              paintOrder);
    g->m_fillColor = nsPDFData::CColor(40, 80, 120, 255);
    g->m_bFilled = true;
    return g;
}

// A page with a block of text, a table, a picture and a shape.
std::unique_ptr<nsPDFData::CTextPage> FullPage(const ScratchDir& dir, float y = 100)
{
    auto page = PageWith({pb::CapturedFlow({W(L"Hello", 72, y), W(L"world", 108, y)})});
    nsPDFData::CLogicTable* table = GridTable(72, y + 40, 2, 2);
    // Three cells fill the 2 x 2 grid: the first spans both columns of row 1, and the other two
    // take one column each in row 2. The table therefore includes a merged cell.
    table->m_vecCells = {Cell(1, 1, 1, 2, CellText({W(L"Head", 74, y + 42)})), Cell(2, 1, 2, 1, CellText({W(L"12", 74, y + 62)})),
                         Cell(2, 2, 2, 2, CellText({W(L"x", 124, y + 62)}))};
    page->m_lstTexts.push_back(FlowWithTable(table));
    page->m_lstImages.push_back(Picture(MakeJpeg(dir, "p.jpg"), 300, y));
    page->m_vecGraphics.push_back(Shape(300, y + 100));
    return page;
}

// Collects the names in document order and keeps duplicates, so the result also shows how many
// named sheets there are and whether they are in sequence.
std::vector<std::string> SheetNames(const std::string& index)
{
    std::vector<std::string> names;
    const std::regex name("ls:workspace-name=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(index.begin(), index.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// Covers six combinations. Both pages carry one of each kind of content, so every expected count
// is a multiple of two, apart from the package names, which include index.xml.
TEST(NumbersWriter, EveryTableOptionInBothSheetModes)
{
    for (int tableOption : {0, 1, 2}) {
        for (bool perPage : {false, true}) {
            // A new folder for each combination keeps output and pictures of the previous one out
            // of the package checks.
            ScratchDir dir;
            Pages pages;
            pages.push_back(FullPage(dir));
            pages.push_back(FullPage(dir, 200));
            const Written w = WriteNumbers(dir, pages, Option(tableOption, perPage, true));
            SCOPED_TRACE("table option " + std::to_string(tableOption) + (perPage ? ", sheet per page" : ", one sheet"));
            ASSERT_TRUE(w.ok);
            ExpectPackageChecks(w.path, dir);
            EXPECT_EQ(Count(w.index, "<sf:tabular-info "), 2u);
            // Pictures appear only with table option 1, and the picture style must appear and
            // vanish with them.
            EXPECT_EQ(Count(w.index, "<sf:media "), tableOption == 1 ? 2u : 0u);
            EXPECT_EQ(Has(w.index, "image-style-1"), tableOption == 1);
            // Text boxes and graphics are both shapes. Option 1 writes both for two pages, giving
            // 4; option 2 leaves one per page, giving 2; option 0 writes tables only.
            EXPECT_EQ(Count(w.index, "sfa:sfclass=\"shape\""), tableOption == 0 ? 0u : tableOption == 1 ? 4u : 2u);
            EXPECT_EQ(SheetNames(w.index), perPage ? (std::vector<std::string>{"Sheet 1", "Sheet 2"})
                                                   : std::vector<std::string>{"Sheet 1"});
            // With option 1 the package holds index.xml and one copied picture per page, although
            // both pages use the same source file.
            EXPECT_EQ(w.names.size(), tableOption == 1 ? 3u : 1u);
        }
    }
}

TEST(NumbersWriter, PackageAndAssembly)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(FullPage(dir));
    const Written w = WriteNumbers(dir, pages, Option(1, false));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.names, (std::vector<std::string>{"index.xml", "picture-0.jpeg"}));
    // Searching backwards from position 0 can only match at the very start, so this compares the
    // prefix: the declaration, the root with its namespaces, and the opening of the style sheet.
    EXPECT_EQ(w.index.rfind("<?xml version=\"1.0\" ?><ls:document ls:version=\"92008102400\" "
                            "xmlns:ls=\"http://developer.apple.com/namespaces/ls\" "
                            "xmlns:sf=\"http://developer.apple.com/namespaces/sf\" "
                            "xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                            "<ls:stylesheet sfa:ID=\"SFSStylesheet-2\"><sf:styles",
                            0),
              0u);
    // Default block, workspace style, picture style, character styles, document styles, empty-line
    // styles, the text-box style, then the sheets and the prototypes.
    const size_t anon = At(w.index, "<sf:anon-styles><ls:workspace-style sfa:ID=\"ls:workspace-style-1\" "
                                    "sf:parent-ident=\"workspace-style\"><sf:property-map/></ls:workspace-style>");
    // The later order checks use this position as an upper and a lower bound. Were the text
    // missing, npos as the largest size_t would let the first comparison pass.
    ASSERT_NE(anon, std::string::npos);
    EXPECT_LT(At(w.index, "</sf:styles>"), anon);
    EXPECT_LT(anon, At(w.index, "sfa:ID=\"image-style-1\""));
    EXPECT_LT(At(w.index, "sfa:ID=\"image-style-1\""), At(w.index, "sfa:ID=\"character-new-style-33\""));
    EXPECT_LT(At(w.index, "sfa:ID=\"character-new-style-33\""), At(w.index, "sfa:ID=\"shape-style-0\""));
    EXPECT_LT(At(w.index, "sfa:ID=\"shape-style-0\""), At(w.index, "sfa:ID=\"paragraph-style-emptyspace\""));
    EXPECT_LT(At(w.index, "sfa:ID=\"paragraph-style-emptyspace\""), At(w.index, "sfa:ID=\"textbox-style-1\""));
    // Nothing may stand between the end of the style sheet and the first sheet, nor, in the next
    // check, between the last sheet and the table prototypes.
    EXPECT_TRUE(Has(w.index, "</sf:anon-styles></ls:stylesheet><ls:workspace-array sfa:ID=\"ls:workspace-array-0\">"
                             "<ls:workspace ls:workspace-name=\"Sheet 1\""));
    EXPECT_TRUE(Has(w.index, "</ls:workspace></ls:workspace-array><ls:tabular-prototypes"));
    // 14 is the length of the closing tag, so the document must end with it and without a trailing
    // newline.
    EXPECT_EQ(w.index.substr(w.index.size() - 14), "</ls:document>");
    // The working folder must be gone once the package is written; only the result stays.
    EXPECT_FALSE(std::filesystem::exists(dir.at("tmp/TempCreateDir")));
    ExpectPackageChecks(w.path, dir);
}

TEST(NumbersWriter, SheetModes)
{
    // No drawables: an empty sheet list in both modes.
    for (bool perPage : {false, true}) {
        ScratchDir dir;
        Pages pages;
        pages.push_back(pb::MakePage());
        const Written w = WriteNumbers(dir, pages, Option(1, perPage));
        ASSERT_TRUE(w.ok);
        // The array is still written, with its opening and closing tags, so the document keeps its
        // structure when no page has anything to show.
        EXPECT_TRUE(Has(w.index, "<ls:workspace-array sfa:ID=\"ls:workspace-array-0\"></ls:workspace-array>"));
        ExpectPackageChecks(w.path, dir);
    }
    // Sheets are named after the page positions; an empty page makes none.
    {
        ScratchDir dir;
        Pages pages;
        pages.push_back(PageWith({pb::CapturedFlow({W(L"one", 72, 72)})}));
        pages.push_back(pb::MakePage());
        pages.push_back(PageWith({pb::CapturedFlow({W(L"three", 72, 72)})}));
        const Written w = WriteNumbers(dir, pages, Option(1, true));
        ASSERT_TRUE(w.ok);
        // The number comes from the page and not from a count of sheets made, so skipping page 2
        // leaves a gap between Sheet 1 and Sheet 3.
        EXPECT_EQ(SheetNames(w.index), (std::vector<std::string>{"Sheet 1", "Sheet 3"}));
        EXPECT_TRUE(Has(w.index, "sfa:ID=\"ls:workspace-2\""));
        ExpectPackageChecks(w.path, dir);
    }
    // One shared sheet: page 2 starts 10 pt below page 1's lowest drawable (bottom at 700).
    {
        ScratchDir dir;
        Pages pages;
        pages.push_back(PageWith({}));
        pages[0]->m_vecGraphics.push_back(Shape(10, 660));
        pages.push_back(PageWith({}));
        pages[1]->m_vecGraphics.push_back(Shape(10, 20));
        const Written w = WriteNumbers(dir, pages, Option(1, false));
        ASSERT_TRUE(w.ok);
        EXPECT_TRUE(Has(w.index, "<sf:position sfa:x=\"10\" sfa:y=\"660\"/>"));
        // The shape at 660 is 40 high and ends at 700. Adding the 10 pt distance gives an offset
        // of 710 for page 2, and its shape at 20 lands at 730.
        EXPECT_TRUE(Has(w.index, "<sf:position sfa:x=\"10\" sfa:y=\"730\"/>"));
        ExpectPackageChecks(w.path, dir);
    }
    // A single page never moves.
    {
        ScratchDir dir;
        Pages pages;
        pages.push_back(PageWith({}));
        pages[0]->m_vecGraphics.push_back(Shape(10, 20));
        const Written w = WriteNumbers(dir, pages, Option(1, false));
        // The 10 pt distance belongs between two pages, so the first page gets no offset even on a
        // shared sheet.
        EXPECT_TRUE(Has(w.index, "<sf:position sfa:x=\"10\" sfa:y=\"20\"/>"));
        ExpectPackageChecks(w.path, dir);
    }
}

// Two separate orders are tested: the order of the elements in the sheet and the order of the
// references in the z-order list. Only the second follows the paint order.
TEST(NumbersWriter, PicturesNumberedOverTheDocumentAndOrderedByPaint)
{
    ScratchDir dir;
    const std::string jpeg = MakeJpeg(dir, "a.jpg");
    Pages pages;
    pages.push_back(PageWith({}));
    // Page 1 uses up picture numbers 0 to 2, so the picture on page 2 must be number 3. Numbering
    // that restarted per page would make two pictures claim the same name.
    for (int i = 0; i < 3; ++i) pages[0]->m_lstImages.push_back(Picture(jpeg, 10, 10 + 60.0f * i));
    pages.push_back(PageWith({}));
    // The picture is painted after the shape, 7 against 3, although the sheet writes it first.
    pages[1]->m_lstImages.push_back(Picture(jpeg, 10, 10, 7));
    pages[1]->m_vecGraphics.push_back(Shape(200, 10, 3));
    const Written w = WriteNumbers(dir, pages, Option(1, true));
    ASSERT_TRUE(w.ok);
    // Four pictures and index.xml. All four share one source file, yet each gets its own copy in
    // the package.
    EXPECT_EQ(w.names.size(), 5u);
    EXPECT_TRUE(Has(w.index, "<sf:media sfa:ID=\"sf:media-3\">"));
    EXPECT_TRUE(Has(w.index, "<sf:data sfa:ID=\"sf:data-10\" sf:path=\"picture-3.jpeg\""));
    // Cutting the text at the second sheet's name keeps the elements of the first sheet out of the
    // position checks.
    const std::string sheet2 = w.index.substr(At(w.index, "ls:workspace-name=\"Sheet 2\""));
    EXPECT_LT(At(sheet2, "<sf:media sfa:ID=\"sf:media-3\">"), At(sheet2, "<sf:shape sfa:sfclass"));
    EXPECT_TRUE(Has(sheet2, "<ls:z-order sfa:ID=\"ls:z-order-1\"><sf:shape-ref sfa:IDREF=\"sf:shape-0\"/>"
                            "<sf:media-ref sfa:IDREF=\"sf:media-3\"/></ls:z-order>"));
    ExpectPackageChecks(w.path, dir);
}

// One writer object serves both documents, because the point is what its second initialization
// clears: counters, the list of sheet files, and the spill files on disk.
TEST(NumbersWriter, NewDocumentAfterACancelStartsClean)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.at("tmp"));
    nsNumbersWriter::CNumbersWriter writer;
    Pages pages;
    pages.push_back(FullPage(dir));
    // Two pages are announced but only one is written, so the close below comes in the middle of a
    // document.
    writer.InitNumbersConvert(2, nsPDFData::emNumbers, dir.wat("first.numbers"), L"", dir.wat("tmp"),
                              &pb::FakeMeasure::Measure, Option(1, true));
    writer.WritePage(*pages[0], 1, true);
    writer.Close();  // canceled: no final write
    writer.InitNumbersConvert(1, nsPDFData::emNumbers, dir.wat("second.numbers"), L"", dir.wat("tmp"),
                              &pb::FakeMeasure::Measure, Option(1, true));
    // These are the values a new document starts from. The first geometry of a fresh writer is
    // sf:geometry-21, as the floating line test shows. Counters carried over would shift the IDs
    // of the second document.
    EXPECT_EQ(writer.m_iGeometryNum, 21);
    EXPECT_EQ(writer.m_iShapeNum, 0);
    EXPECT_EQ(writer.m_iTabsNum, 1);
    EXPECT_TRUE(writer.m_vecWorkspaceFiles.empty());
    // The folder has to exist again at this point, since is_empty throws for a missing path, and
    // nothing of the canceled page may be left in it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.at("tmp/TempCreateDir/tempStyle")));
    Pages other;
    other.push_back(PageWith({pb::CapturedFlow({W(L"second", 72, 72)})}));
    writer.WritePage(*other[0], 1, true);
    ASSERT_TRUE(writer.WritePagesFile(dir.wat("")));
    writer.Close();
    const ZipArchive zip(dir.at("second.numbers"));
    // The canceled page had a picture. If its entry survived the restart, it would turn up in this
    // package.
    EXPECT_EQ(zip.Names(), std::vector<std::string>{"index.xml"});
    EXPECT_FALSE(Has(zip.Text("index.xml"), "Hello"));
    EXPECT_EQ(SheetNames(zip.Text("index.xml")), std::vector<std::string>{"Sheet 1"});
    ExpectPackageChecks(dir.at("second.numbers"), dir);
}

TEST(NumbersWriter, FailuresAreReported)
{
    // A destination folder that cannot be written.
    {
        ScratchDir dir;
        std::filesystem::create_directories(dir.at("locked"));
        ::chmod(dir.at("locked").c_str(), 0500);
        Pages pages;
        pages.push_back(PageWith({pb::CapturedFlow({W(L"x", 72, 72)})}));
        const Written w = WriteNumbers(dir, pages, Option(1, false), true, "locked/out.numbers");
        ::chmod(dir.at("locked").c_str(), 0700);
        // Root is not held back by the permission bits, so the write can succeed there and the
        // result is only checked for other users.
        if (::geteuid() != 0) {
            EXPECT_FALSE(w.ok);
        }
    }
    // A spill file lost before the final write.
    {
        ScratchDir dir;
        std::filesystem::create_directories(dir.at("tmp"));
        nsNumbersWriter::CNumbersWriter writer;
        writer.InitNumbersConvert(1, nsPDFData::emNumbers, dir.wat("out.numbers"), L"", dir.wat("tmp"),
                                  &pb::FakeMeasure::Measure, Option(1, false));
        Pages pages;
        pages.push_back(PageWith({pb::CapturedFlow({W(L"x", 72, 72)})}));
        writer.WritePage(*pages[0], 1, true);
        // The page has been written to its spill file by now, and the final write needs that file
        // to assemble the document. Its loss must be reported instead of producing a package with
        // a sheet missing.
        std::filesystem::remove(dir.at("tmp/TempCreateDir/tempStyle/workspace1.xml"));
        EXPECT_FALSE(writer.WritePagesFile(dir.wat("")));
        writer.Close();
        // A failed write must not leave a file that looks like a finished document.
        EXPECT_FALSE(std::filesystem::exists(dir.at("out.numbers")));
    }
    // A picture that cannot be copied is left out with its z-order reference.
    {
        ScratchDir dir;
        Pages pages;
        pages.push_back(PageWith({}));
        pages[0]->m_lstImages.push_back(Picture(dir.at("missing.jpg"), 10, 10));
        pages[0]->m_lstImages.push_back(Picture(MakeJpeg(dir, "b.jpg"), 10, 100));
        const Written w = WriteNumbers(dir, pages, Option(1, false));
        ASSERT_TRUE(w.ok);
        // The failed picture does not use up a number: the second one becomes picture-0.jpeg. A
        // z-order reference to the lost picture would point at an element that is not in the
        // document.
        EXPECT_EQ(w.names, (std::vector<std::string>{"index.xml", "picture-0.jpeg"}));
        EXPECT_EQ(Count(w.index, "<sf:media-ref "), 1u);
        ExpectPackageChecks(w.path, dir);
    }
    // Final write without a document.
    {
        nsNumbersWriter::CNumbersWriter writer;
        // Without a preceding InitNumbersConvert there is nothing to assemble, and the call must
        // return false without needing any set-up.
        EXPECT_FALSE(writer.WritePagesFile(L"/tmp"));
    }
}

// A block at y 100 with lines at 100 and 130, 12 high.
nsPDFData::CTextLine* TwoLineBlock()
{
    nsPDFData::CTextLine* l1 = pb::Line({W(L"first", 72, 100, 10)});
    nsPDFData::CTextLine* l2 = pb::Line({W(L"second", 72, 130, 10)});
    // The heights are fixed here so that the gap between the lines is a round number: 100 + 12
    // leaves 18 up to the second line at 130.
    l1->m_layout.siz.sy = 12;
    l2->m_layout.siz.sy = 12;
    return pb::Block({l1, l2});
}

TEST(NumbersText, BlockParagraphsAndGaps)
{
    OpenWriter open;
    std::unique_ptr<nsPDFData::CTextLine> block(TwoLineBlock());
    const std::string box = U8(open.writer.GetPdfLines(block.get(), 100, 72));
    // The search is limited to the text body, so only paragraphs that belong to the visible text
    // are collected.
    const std::string body = box.substr(At(box, "<sf:text-body>"));
    // Line 1: no empty paragraph before it, a break after it. Line 2: a 10 pt and an 8 pt empty
    // paragraph (gap 130 - 112 = 18), no break.
    const std::regex paragraphs("<sf:p sf:style=\"([^\"]*)\">");
    std::vector<std::string> styles;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), paragraphs); it != std::sregex_iterator(); ++it)
        styles.push_back((*it)[1]);
    // Both lines share one paragraph style since they are formatted alike. The 10 pt empty
    // paragraph uses the fixed style, while the 8 pt remainder needs a style made for it, whose
    // amount is checked below.
    EXPECT_EQ(styles, (std::vector<std::string>{"paragraph-new-style-33", "paragraph-style-emptyspace",
                                                "paragraph-empty-new-style-1", "paragraph-new-style-33"}));
    EXPECT_TRUE(Has(body, "first</sf:span><sf:br/></sf:p>"));
    EXPECT_TRUE(Has(body, "second</sf:span></sf:p></sf:text-body>"));
    EXPECT_TRUE(Has(U8(open.writer.m_strEmptyLineStyles), "sf:amt=\"8\""));
    EXPECT_TRUE(Has(box, "sf:layoutstyle=\"graphic-textbox-layout-style-default\""));
    EXPECT_FALSE(Has(box, "sf:angle"));
    // Writing the box also records it in the z-order text, which a sheet needs in order to place
    // the box among its other drawables.
    EXPECT_EQ(U8(open.writer.m_strZOrder), "<sf:shape-ref sfa:IDREF=\"sf:shape-0\"/>");

    // A gap is filled with as many 10 pt empty paragraphs as fit and one for the remainder: 25
    // gives two and a rest of 5, while exactly 10 gives one and no rest. Zero and overlapping
    // lines, which have a negative gap, give nothing.
    const struct {
        float gap;
        size_t tens;
        const char* rest;
    } gaps[] = {{10, 1, nullptr}, {25, 2, "sf:amt=\"5\""}, {0, 0, nullptr}, {-3, 0, nullptr}};
    for (const auto& g : gaps) {
        OpenWriter o;
        const std::string e = U8(o.writer.GetEmptyParagraphElements(g.gap));
        EXPECT_EQ(Count(e, "paragraph-style-emptyspace"), g.tens) << g.gap;
        EXPECT_EQ(Count(e, "<sf:p "), g.tens + (g.rest ? 1 : 0)) << g.gap;
        if (g.rest) {
            EXPECT_TRUE(Has(U8(o.writer.m_strEmptyLineStyles), g.rest));
        }
    }
}

TEST(NumbersText, BoxSizesAndLineSpacing)
{
    // The box is the larger of the block and its text.
    OpenWriter open;
    std::unique_ptr<nsPDFData::CTextLine> block(pb::Block({pb::Line({W(L"abcdefghijklmnopqrst", 72, 100)})}));
    // The width is forced below that of the text. The 20 letters measure 6 pt each and follow a 3
    // pt blank, so the box must grow from 50 to 123 or the line would wrap.
    block->m_layout.siz.sx = 50;
    const std::string box = U8(open.writer.GetPdfLines(block.get(), 100, 72));
    EXPECT_TRUE(Has(box, "<sf:size sfa:w=\"123\" sfa:h=\"14.4\"/>"));

    // Heights 9, 12 and 10 in a 14 pt line: spacing 9, last height 10.
    OpenWriter o2;
    // The measured height is 1.2 times the font size: 7.5 gives 9, 10 gives 12, and 10 / 1.2 gives
    // 10. The smallest is neither the last nor the largest, so the two results cannot be mixed up.
    nsPDFData::CTextWord* a = W(L"a", 10, 0, 7.5f);
    nsPDFData::CTextWord* b = W(L"b", 20, 0, 10);
    nsPDFData::CTextWord* c = W(L"c", 30, 0, 10.0f / 1.2f);
    std::unique_ptr<nsPDFData::CTextLine> line(pb::Line({a, b, c}));
    nsIWork::CLineRuns runs;
    // The field is both input and output: it brings in the height of the line and is replaced by
    // the spacing worked out from the words.
    runs.height = 14;
    o2.writer.GetPdfWords(line.get(), 10, true, runs);
    EXPECT_FLOAT_EQ(runs.height, 9);
    EXPECT_FLOAT_EQ(runs.lastHeight, 10);
}

TEST(NumbersText, FailedMeasurementKeepsTheLineHeight)
{
    // Words in a font the measurer does not know measure 0 x 0: that says nothing of the line, whose
    // spacing would otherwise drop to 0 and hide its text.
    const struct {
        const wchar_t* firstFont;
        float height, lastHeight;
    } cases[] = {
        {L"Missing", 14, 0},  // nothing measured: the line keeps its own height
        {L"Arial", 12, 12},   // Arial 10 measures 12 pt; the unmeasured word after it changes nothing
    };
    for (const auto& c : cases) {
        OpenWriter open;
        std::unique_ptr<nsPDFData::CTextLine> line(
            pb::Line({pb::Word(L"Hidden", {10, 0, 30, 14}, 0, pb::Font(c.firstFont, 10)),
                      pb::Word(L"nowhere", {50, 0, 35, 14}, 0, pb::Font(L"Missing", 10))}));
        nsIWork::CLineRuns runs;
        runs.height = 14;
        const std::string out = U8(open.writer.GetPdfWords(line.get(), 10, true, runs));
        EXPECT_FLOAT_EQ(runs.height, c.height) << U8(c.firstFont);
        EXPECT_FLOAT_EQ(runs.lastHeight, c.lastHeight) << U8(c.firstFont);
        // Whatever the measurement says, both words must still be written; only the spacing is
        // affected by it.
        EXPECT_TRUE(Has(out, "Hidden") && Has(out, "nowhere")) << out;
    }
}

// The content is a line directly, not a block of lines. Such a box takes its size from the text:
// 50 x 30 becomes 81 x 14.4, while the position stays at 50, 60. A block, in contrast, keeps the
// larger of the two sizes.
TEST(NumbersText, FloatingSingleLine)
{
    OpenWriter open;
    auto page = pb::MakePage();
    auto* box = new nsPDFData::CTextBox();
    box->m_layout = {50, 60, 50, 30};
    box->m_iRotation = 90;
    box->m_pContent = pb::Line({W(L"abcdefghijklm", 50, 60)});  // 78 pt of text after one 3 pt blank
    page->m_vecTextBoxes.push_back(box);
    const std::string shape = U8(open.writer.GetPdfTextBox(*page));
    EXPECT_TRUE(Has(shape, "<sf:geometry sfa:ID=\"sf:geometry-21\" sf:angle=\"90\"><sf:naturalSize sfa:w=\"81\" "
                           "sfa:h=\"14\"/><sf:size sfa:w=\"81\" sfa:h=\"14.4\"/><sf:position sfa:x=\"50\" sfa:y=\"60\"/>"));
    // The single line also gets a different layout style from the one that a block's text box
    // uses.
    EXPECT_TRUE(Has(shape, "sf:layoutstyle=\"sf:layoutstyle-4\""));
}

TEST(NumbersText, LinksRunsAndPageLinks)
{
    // Changes the word in place and returns the same pointer, so the calls can be nested in the
    // list that builds the line.
    auto link = [](nsPDFData::CTextWord* w, int kind, const std::wstring& address) {
        w->m_link.m_iKind = kind;
        w->m_link.m_wstrAddress = address;
        return w;
    };
    const struct {
        std::vector<std::pair<int, std::wstring>> links;
        std::vector<std::string> expected;
    } cases[] = {
        {{{1, L"x"}, {1, L"x"}, {-1, L""}}, {"<sf:link href=\"x\"><sf:span", "a</sf:span><sf:span", "b</sf:span></sf:link>"}},
        {{{1, L"x"}, {1, L"y"}, {-1, L""}}, {"a</sf:span></sf:link><sf:link href=\"y\">"}},
        {{{-1, L""}, {3, L"2"}, {-1, L""}}, {"b</sf:span><sf:span"}},
    };
    for (const auto& c : cases) {
        OpenWriter open;
        std::unique_ptr<nsPDFData::CTextLine> line(pb::Line({link(W(L"a", 10, 0), c.links[0].first, c.links[0].second),
                                                             link(W(L"b", 20, 0), c.links[1].first, c.links[1].second),
                                                             link(W(L"c", 30, 0), c.links[2].first, c.links[2].second)}));
        nsIWork::CLineRuns runs;
        runs.height = 20;
        const std::string out = U8(open.writer.GetPdfWords(line.get(), 10, true, runs));
        for (const std::string& e : c.expected) EXPECT_TRUE(Has(out, e)) << e << "\n" << out;
        // Only the middle word tells the cases apart: kind 3 allows no link element, equal
        // addresses allow one, and different addresses give two.
        EXPECT_EQ(Count(out, "<sf:link "), c.links[1].first == 3 ? 0u : c.links[0].second == c.links[1].second ? 1u : 2u);
    }
}

// The blank before a word is a run of its own with its own style. It takes its look from the word
// before it, but a decoration carries over only when both neighbors have it, so that it does not
// stick out into the gap.
TEST(NumbersText, SpaceStylesFollowThePreviousWord)
{
    OpenWriter open;
    nsPDFData::CTextWord* first = W(L"a", 10, 0);
    first->m_font.m_bStrike = true;
    first->m_bHighlighted = true;
    first->m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);
    // The second word has a size of its own, 20 pt, and no highlight, so the checks can tell from
    // which word each attribute was taken.
    nsPDFData::CTextWord* second = W(L"b", 20, 0, 20);
    second->m_font.m_bStrike = true;
    std::unique_ptr<nsPDFData::CTextLine> line(pb::Line({first, second}));
    nsIWork::CLineRuns runs;
    runs.height = 30;
    open.writer.GetPdfWords(line.get(), 10, true, runs);
    const std::string styles = U8(open.writer.m_strCharaStyles);
    // The first word's blank: plain, no decoration, no background.
    const std::string lead = styles.substr(At(styles, "sfa:ID=\"character-style-for-space-0\""));
    // The text is cut at the end of this style, because a strike-through in a later style would
    // otherwise be found as well.
    const std::string leadStyle = lead.substr(0, lead.find("</sf:characterstyle>"));
    EXPECT_FALSE(Has(leadStyle, "<sf:strikethru>"));
    EXPECT_FALSE(Has(leadStyle, "sf:textBackground"));
    // The second word's blank: the first word's font and size, its strike-through kept (both have
    // it), its highlight dropped (only the first has it).
    const std::string between = styles.substr(At(styles, "sfa:ID=\"character-style-for-space1\""));
    const std::string betweenStyle = between.substr(0, between.find("</sf:characterstyle>"));
    EXPECT_TRUE(Has(betweenStyle, "<sf:strikethru><sf:number sfa:number=\"1\""));
    // 12 is the size of the first word. Taking the second word's 20 pt for the blank would raise
    // the height of the line before that word begins.
    EXPECT_TRUE(Has(betweenStyle, "<sf:fontSize><sf:number sfa:number=\"12\""));
    EXPECT_FALSE(Has(betweenStyle, "sf:textBackground"));
    // Two words give two blanks, and so two styles; the counter is what keeps their IDs apart.
    EXPECT_EQ(open.writer.m_iSpaceStyleNum, 2);
}

// The word is bold, 14 pt, colored and linked, so each attribute differs from the plain value that
// must replace it. The fourth argument of WriteNumbers is what turns the formatting off.
TEST(NumbersText, FormattingNotKeptLeavesThePageAlone)
{
    ScratchDir dir;
    Pages pages;
    nsPDFData::CTextWord* word = W(L"Loud", 72, 72, 14);
    word->m_font.m_bBold = true;
    word->m_textColor = nsPDFData::CColor(1, 0, 0, 255);
    word->m_link.m_iKind = 1;
    word->m_link.m_wstrAddress = L"https://example.org/";
    pages.push_back(PageWith({pb::CapturedFlow({word})}));
    const Written w = WriteNumbers(dir, pages, Option(1, false), false);
    ASSERT_TRUE(w.ok);
    EXPECT_FALSE(Has(w.index, "<sf:link"));
    const std::string style = w.index.substr(At(w.index, "sfa:ID=\"character-new-style-33\""));
    // Limiting the search to the first 1200 characters keeps it near this style, so that a match
    // far down in the document does not count.
    EXPECT_TRUE(Has(style.substr(0, 1200), "<sf:bold><sf:number sfa:number=\"0\""));
    EXPECT_TRUE(Has(style.substr(0, 1200), "<sf:fontSize><sf:number sfa:number=\"10\""));
    EXPECT_TRUE(Has(style.substr(0, 1200), "sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""));
    // The writer may use plain values for its output but must leave the caller's page as it was.
    // The word is owned by the page, which is still alive here, so the pointer can be read.
    EXPECT_TRUE(word->m_font.m_bBold);
    EXPECT_EQ(word->m_font.m_fSize, 14.0f);
    EXPECT_EQ(word->m_link.m_iKind, 1);
    ExpectPackageChecks(w.path, dir);
}

// The offset applies to the position of the box only. If it also reached the comparison of the
// first line with the top of the box, the difference would be filled with empty paragraphs.
TEST(NumbersText, PageOffsetMovesBoxesNotParagraphs)
{
    ScratchDir dir;
    Pages pages;
    pages.push_back(PageWith({pb::CapturedFlow({W(L"top", 72, 680)})}));
    auto page2 = pb::MakePage();
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = TwoLineBlock();
    box->m_layout = box->m_pContent->m_layout;
    page2->m_vecTextBoxes.push_back(box);
    pages.push_back(std::move(page2));
    const Written w = WriteNumbers(dir, pages, Option(1, false));
    ASSERT_TRUE(w.ok);
    // Page 1 ends at 694.4; page 2 moves down by 704.4 and its box starts with its first line.
    EXPECT_TRUE(Has(w.index, "<sf:position sfa:x=\"72\" sfa:y=\"804.4\"/>"));
    const std::string box2 = w.index.substr(At(w.index, "sfa:ID=\"sf:shape-1\""));
    // The first paragraph must be that of the first line. An empty-line style in its place would
    // mean the page offset had been taken for a gap.
    EXPECT_TRUE(Has(box2, "<sf:text-body><sf:p sf:style=\"paragraph-new-style-34\">"));
    ExpectPackageChecks(w.path, dir);
}

TEST(NumbersText, TextThatXmlForbidsNeverReachesTheDocument)
{
    ScratchDir dir;
    std::wstring text = L"A&<\u2022\t\n\r";
    // Adds the control characters 1 to 31. XML 1.0 allows only tab, line feed and carriage return
    // among them, so the others have to be dropped.
    for (wchar_t c = 1; c < 0x20; ++c) text += c;
    text += L"\xFFFE";
    // A surrogate code point cannot be written as a universal character name in a literal, hence
    // the cast. Standing alone it has no valid UTF-8 form.
    text += static_cast<wchar_t>(0xD800);
    text += L"\U0001F600";
    Pages pages;
    pages.push_back(PageWith({pb::CapturedFlow({W(text, 72, 72)})}));
    const Written w = WriteNumbers(dir, pages, Option(1, false));
    ASSERT_TRUE(w.ok);
    // The allowed characters must survive in their original order, with markup characters escaped
    // and the bullet turned into a middle dot.
    EXPECT_TRUE(Has(w.index, "A&amp;&lt;&#183;\t\n\r"));
    // The four UTF-8 bytes of U+1F600, which must come through although the invalid surrogate
    // stands right before it.
    EXPECT_TRUE(Has(w.index, "\xF0\x9F\x98\x80"));
    ExpectPackageChecks(w.path, dir);
}

}  // namespace
