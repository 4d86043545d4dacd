// The Pages writer end to end on hand-built pages: init state, pictures, shapes, spill files, the
// order of "index.xml", the archive, cancelled conversions, failures, and outside readers.

#include <filesystem>
#include <fstream>

#include "Common/BaseData/Tables.h"
#include "pages_writer_kit.h"

namespace {

using nsPDFData::CLayout;
using pages_kit::Count;
using pages_kit::Session;
using pages_kit::W;
namespace fs = std::filesystem;

// Feeds hand-built pages to CPagesWriter through a Session and checks its counters, its temporary
// folder and the finished package. Each conversion runs in a fixed order: the Session constructor
// initialises the writer, WritePage is called with page numbers from 1, and Finish writes and
// closes. Between pages, markup waits in spill files under tmp/TempCreateDir/tempStyle; Finish
// gathers it into index.xml and removes the folder. Spill files must therefore be checked before
// Finish, and the package after it. Many tests run once with flowing text and once with text
// boxes, since the two modes order drawables differently.
nsPDFData::CImage* Picture(const std::string& path, float x, int seq)
{
    auto* image = new nsPDFData::CImage();
    image->m_strJpegPath = path;
    image->m_layout = CLayout(x, 100, 200, 150);
    image->m_fPixelWidth = 400;
    image->m_fPixelHeight = 300;
    image->m_iCommandSeq = seq;
    return image;
}

// Returns the full path of a small file made in the scratch folder. The temporary stream closes at
// the end of its statement, so the bytes are on disk before a page refers to the path. The content
// cannot be decoded as a picture; the pixel size comes from the fields that Picture sets.
std::string Jpeg(const package_kit::ScratchDir& dir, const std::string& name)
{
    std::ofstream(dir.at(name), std::ios::binary) << "\xFF\xD8\xFF\xE0 not really a picture";
    return dir.at(name);
}

TEST(PagesWriter, InitStartsCleanInThePrivateFolder)
{
    for (const bool boxes : {false, true}) {
        Session s(3, boxes);
        const nsPagesWriter::CPagesWriter& w = s.writer;
        EXPECT_TRUE(fs::is_directory(s.dir.at("tmp/TempCreateDir/tempStyle")));
        // These counters hold the next number to use, not a count of what was written: starting at
        // 1, the first shape becomes shape-style-1.
        EXPECT_EQ(w.m_iGraphicNum, 1);
        EXPECT_EQ(w.m_iLayoutStyleNum, 23);
        EXPECT_EQ(w.m_iTopOrder, 65535);
        EXPECT_EQ(w.m_iPictureNum + w.m_iSpaceStyleNum + w.m_iTableNum, 0);
        // The session's text box flag is the inverse of the writer's flow flag.
        EXPECT_EQ(w.m_bFlowText, !boxes);
        EXPECT_NE(w.m_wstrEmptyLineStyles.find(L"sfa:ID=\"paragraph-style-emptyspace\""), std::wstring::npos);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(w.m_wstrEmptyLineStyles.rfind(L"<sf:paragraphstyle ", 0), 0u);
    }
}

TEST(PagesWriter, BlankPagesAndTheDocumentOrder)
{
    Session s(2);
    // The largest width and the largest height come from different pages: 700 from the second and
    // 800 from the first. Taking the size of either page alone would miss one of them.
    auto page = pb::MakePage(600, 800);
    s.writer.WritePage(*page, 1);
    auto wide = pb::MakePage(700, 500);
    s.writer.WritePage(*wide, 2);
    ASSERT_TRUE(s.Finish());
    const std::string index = s.Index();
    // one 20-pt blank paragraph a page; only the first ends in a section break
    EXPECT_EQ(Count(index, "<sf:sectbr />"), 1u);
    EXPECT_EQ(Count(index, "<sf:page-start "), 2u);
    // no drawables: the document ends after the body
    EXPECT_EQ(index.find("<sl:drawables>"), std::string::npos);
    const std::string end = "</sf:text-storage></sl:document>";
    EXPECT_EQ(index.substr(index.size() - end.size()), end);
    size_t at = 0;
    for (const char* part : {"<sl:document", "<sl:publication-info", "<sl:slprint-info", "<sl:section-prototypes",
                             "<sl:stylesheet sfa:ID=\"SFSStylesheet-2\">", "<sf:anon-styles>",
                             "<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-13\"/><sf:paragraphstyle-ref",
                             "sfa:ID=\"paragraph-style-emptyspace\"", "sfa:ID=\"textbox-style-1\"",
                             "</sf:anon-styles> </sl:stylesheet>", "<sf:text-storage sf:kind=\"body\"", "</sl:document>"}) {
        // Each search starts where the previous part was found, so a part that occurs only earlier
        // in the document fails the test. This checks the order as well as the presence.
        const size_t p = index.find(part, at);
        ASSERT_NE(p, std::string::npos) << part;
        at = p;
    }
    // the print information carries the largest width and the largest height
    EXPECT_NE(index.find("700"), std::string::npos);
    EXPECT_NE(index.find("800"), std::string::npos);
    EXPECT_EQ(pages_kit::Lint(s.Out()), "");
}

TEST(PagesWriter, PicturesAcrossPagesAndMissingFiles)
{
    for (const bool boxes : {false, true}) {
        Session s(2, boxes);
        const std::string a = Jpeg(s.dir, "a.jpg");
        auto p1 = pb::MakePage();
        // The sequence number 70000 lies above the writer's starting top order of 65535 and must
        // still reach the file unchanged in text box mode. With flowing text both pictures get
        // order -1 instead.
        p1->m_lstImages.push_back(Picture(a, 10, 70000));
        // A picture whose file does not exist is skipped without using up a number and without
        // failing the conversion.
        p1->m_lstImages.push_back(Picture(s.dir.at("missing.jpg"), 20, 5));
        s.writer.WritePage(*p1, 1);
        auto p2 = pb::MakePage();
        // The same source file is used again on purpose: each use gets its own media element and
        // its own package entry, so page 2 refers to picture-1.jpeg.
        p2->m_lstImages.push_back(Picture(a, 30, 9));
        s.writer.WritePage(*p2, 2);
        // Three pictures were pushed but only two have a file, and the numbering runs on from page
        // 1 to page 2.
        EXPECT_EQ(s.writer.m_iPictureNum, 2);
        ASSERT_TRUE(s.Finish());
        const std::string index = s.Index();
        EXPECT_EQ(Count(index, "<sf:media "), 2u);
        // Both pictures share one style, which is written once.
        EXPECT_EQ(Count(index, "sfa:ID=\"image-style-1\""), 1u);
        EXPECT_NE(index.find("sf:path=\"picture-1.jpeg\""), std::string::npos);
        EXPECT_EQ(Count(index, boxes ? "<sf:media sl:order=\"70000\">" : "<sf:media sl:order=\"-1\">"),
                  boxes ? 1u : 2u);
        EXPECT_EQ(package_kit::ZipArchive(s.Out()).Names(),
                  (std::vector<std::string>{"index.xml", "picture-0.jpeg", "picture-1.jpeg"}));
        // drawables come before the body text storage
        EXPECT_LT(index.find("<sl:drawables>"), index.rfind("<sf:text-storage sf:kind=\"body\""));
        EXPECT_EQ(pages_kit::Lint(s.Out()), "");
    }
    // a document without pictures has no picture style
    Session none(1);
    auto page = pb::MakePage();
    none.writer.WritePage(*page, 1);
    ASSERT_TRUE(none.Finish());
    EXPECT_EQ(none.Index().find("image-style-1"), std::string::npos);
}

TEST(PagesWriter, OnlyVisibleGraphicsBecomeShapes)
{
    Session s(1, true);
    auto page = pb::MakePage();
    // Three graphics cover the cases: this one has neither a fill nor a visible stroke, the next
    // has a fill colour but no segments, and the last has an opaque stroke. Only the last may
    // become a shape.
    auto* hidden = pb::Graphic(CLayout(10, 10, 50, 50), {{{10, 10}, {60, 10}}});
    hidden->m_bFilled = false;
    hidden->m_vecSegments[0]->m_strokeColor = nsPDFData::CColor(0, 0, 0, 0);
    auto* empty = new nsPDFData::CGraphicsLine();
    empty->m_fillColor = nsPDFData::CColor(200, 0, 0, 255);
    auto* shown = pb::Graphic(CLayout(10, 10, 50, 50), {{{10, 10}, {60, 10}}});
    shown->m_vecSegments[0]->m_strokeColor = nsPDFData::CColor(0, 0, 0, 255);
    shown->m_iCommandSeq = 12;
    page->m_vecGraphics = {hidden, empty, shown};
    s.writer.WritePage(*page, 1);
    // The counter moves from 1 to 2, so the dropped graphics took no style number and the visible
    // one is shape-style-1.
    EXPECT_EQ(s.writer.m_iGraphicNum, 2);
    EXPECT_EQ(Count(s.writer.m_wstrGraphicStyles, L"<sf:graphic-style "), 1u);
    ASSERT_TRUE(s.Finish());
    const std::string index = s.Index();
    EXPECT_EQ(Count(index, "sfa:sfclass=\"shape\" sl:order=\"12\""), 1u);
    EXPECT_NE(index.find("sfa:IDREF=\"shape-style-1\""), std::string::npos);
    EXPECT_EQ(pages_kit::Lint(s.Out()), "");
}

TEST(PagesWriter, SpillFilesOnlyForPagesThatNeedThem)
{
    Session s(2, true);
    auto text = pages_kit::TextPage({W(L"hello", 40, 40)});
    s.writer.WritePage(*text, 1);
    auto blank = pb::MakePage();
    s.writer.WritePage(*blank, 2);
    // Page 1 has text and leaves one file for character styles and one for drawables, while the
    // blank page 2 leaves none. Finish must accept such gaps in the numbering.
    EXPECT_TRUE(fs::exists(s.dir.at("tmp/TempCreateDir/tempStyle/chara1.xml")));
    EXPECT_TRUE(fs::exists(s.dir.at("tmp/TempCreateDir/tempStyle/drawables1.xml")));
    EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir/tempStyle/chara2.xml")));
    EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir/tempStyle/drawables2.xml")));
    // Once a page is spilled, its strings in memory are empty again, so nothing from page 1 can be
    // written a second time with page 2.
    EXPECT_TRUE(s.writer.m_wstrCharacterStyles.empty());
    EXPECT_TRUE(s.writer.m_wstrPageDrawables.empty());
    ASSERT_TRUE(s.Finish());
    EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir")));
    EXPECT_EQ(package_kit::ZipArchive(s.Out()).Names(), std::vector<std::string>{"index.xml"});
    const std::string index = s.Index();
    EXPECT_EQ(Count(index, "<sl:page-group sl:page=\"1\">"), 1u);
    // The searched text stops before the closing bracket, so a group for page 2 would be found
    // whatever attributes followed.
    EXPECT_EQ(index.find("<sl:page-group sl:page=\"2\""), std::string::npos);
    EXPECT_NE(index.find(">hello </sf:span>"), std::string::npos);
    EXPECT_EQ(pages_kit::Lint(s.Out()), "");
}

TEST(PagesWriter, CancelledConversionLeavesNothingForTheNext)
{
    Session s(2);
    const std::string a = Jpeg(s.dir, "a.jpg");
    auto first = pages_kit::TextPage({W(L"cancelled", 40, 40)});
    first->m_lstImages.push_back(Picture(a, 10, 1));
    // This page leaves both text and a picture behind in the temporary folder. The second
    // initialisation has to discard them, as the new job uses the same folder and the same page
    // number 1.
    s.writer.WritePage(*first, 1);
    // the driver stops here: no final write; the next job starts over in the same folder
    s.writer.InitPagesConvert(1, nsPDFData::emPages, s.dir.wat("out.pages"),
                              package_kit::ResourceDir(), s.dir.wat("tmp"), &pb::FakeMeasure::Measure, false);
    auto second = pages_kit::TextPage({W(L"kept", 40, 40)});
    s.writer.WritePage(*second, 1);
    ASSERT_TRUE(s.Finish());
    const std::string index = s.Index();
    EXPECT_EQ(index.find("cancelled"), std::string::npos);
    EXPECT_NE(index.find(">kept "), std::string::npos);
    // A picture left over from the first job would show up here as a further entry.
    EXPECT_EQ(package_kit::ZipArchive(s.Out()).Names(), std::vector<std::string>{"index.xml"});
    EXPECT_EQ(pages_kit::Lint(s.Out()), "");
}

TEST(PagesWriter, FailedWritesFailTheFile)
{
    {
        Session s(1);
        // Initialising again swaps the session's good output path for one in a folder that does
        // not exist. The temporary folder stays usable, so the page is written normally and the
        // failure first shows in Finish.
        s.writer.InitPagesConvert(1, nsPDFData::emPages, s.dir.wat("no/such/dir/out.pages"),
                                  package_kit::ResourceDir(), s.dir.wat("tmp"), &pb::FakeMeasure::Measure, false);
        auto page = pages_kit::TextPage({W(L"x", 40, 40)});
        s.writer.WritePage(*page, 1);
        EXPECT_FALSE(s.Finish());
        // The temporary folder is removed on failure too.
        EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir")));
    }
    // a spill file that cannot be read back (a folder in its place: unreadable even for root)
    Session s(1);
    auto page = pages_kit::TextPage({W(L"x", 40, 40)});
    s.writer.WritePage(*page, 1);
    // The spill file exists only after WritePage. Deleting it would not be enough, because a blank
    // page has no spill file either and that is no error; a folder of the same name exists but
    // cannot be read as a file.
    const std::string spill = s.dir.at("tmp/TempCreateDir/tempStyle/chara1.xml");
    ASSERT_TRUE(fs::remove(spill));
    ASSERT_TRUE(fs::create_directory(spill));
    EXPECT_FALSE(s.Finish());
    // A failed conversion must not leave a partial package at the output path.
    EXPECT_FALSE(fs::exists(s.Out()));
    EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir")));
}

// Two tables and a rotated box on one page: well-formed, lint-clean, and libetonyek reads the text.
TEST(PagesWriter, WholeDocumentPassesTheOutsideReaders)
{
    for (const bool boxes : {false, true}) {
        Session s(2, boxes);
        auto p1 = pages_kit::TextPage({W(L"alpha", 40, 40), W(L"beta", 80, 40)});
        for (float y : {200.0f, 300.0f}) {
            // Three row lines and three column lines make a grid of two by two cells, 200 wide and
            // 40 high, the same as the layout. At y = 200 the rows meet at 220 and the columns at
            // 140, so the word at 45, 202 lies in the first row and column.
            nsPDFData::CLogicTable* t = pb::Table(CLayout(40, y, 200, 40), {y, y + 20, y + 40}, {40, 140, 240});
            auto* cell = new nsPDFData::CLogicUnitCell();
            // Equal start and end numbers make a cell that spans just one grid position.
            cell->m_startCell = nsPDFData::CBaseUnitCellNum(1, 1);
            cell->m_endCell = nsPDFData::CBaseUnitCellNum(1, 1);
            cell->m_pContent = pb::Block({pages_kit::Para({pb::Line({W(L"cellword", 45, y + 2)})})});
            t->m_vecCells.push_back(cell);
            auto* box = new nsPDFData::CTextBox();
            box->m_pContent = t;
            p1->m_vecTextBoxes.push_back(box);
        }
        nsPDFData::CTextLine* rotated = pb::Block({pages_kit::Para({pb::Line({W(L"sideways", 400, 100)})})});
        // The box is set by hand to be narrow and tall, 12 by 200, to suit text turned by 90
        // degrees.
        rotated->m_layout = CLayout(400, 100, 12, 200);
        auto* box = new nsPDFData::CTextBox();
        box->m_pContent = rotated;
        box->m_iRotation = 90;
        p1->m_vecTextBoxes.push_back(box);
        s.writer.WritePage(*p1, 1);
        auto p2 = pages_kit::TextPage({W(L"gamma", 40, 40)});
        s.writer.WritePage(*p2, 2);
        ASSERT_TRUE(s.Finish());
        EXPECT_EQ(Count(s.Index(), "<sf:tabular-info "), 2u);
        EXPECT_EQ(pages_kit::Lint(s.Out()), "") << boxes;
        if (package_kit::HaveProgram("xmllint")) {
            // The tool reads a file from disk, so the index is first copied out of the package.
            std::ofstream(s.dir.at("index.xml"), std::ios::binary) << s.Index();
            const package_kit::ToolResult r =
                package_kit::RunTool({"xmllint", "--noout", s.dir.at("index.xml")}, s.dir.at("xmllint.txt"));
            EXPECT_EQ(r.status, 0) << r.output;
        }
        const package_kit::ToolResult raw = pages_kit::Etonyek("pages2raw", s.Out());
        // A status of -1 is treated as a missing tool; the rest of this round is skipped,
        // pages2text included, and the other mode still runs.
        if (raw.status == -1) continue;
        EXPECT_EQ(raw.status, 0) << raw.output;
        for (const char* word : {"alpha", "beta", "cellword", "sideways", "gamma"})
            EXPECT_NE(raw.output.find(word), std::string::npos) << word << " boxes=" << boxes;
        // the 10-pt lines come back as their exact line spacing (10 pt = 0.1389 in)
        EXPECT_NE(raw.output.find("fo:line-height: 0.1389in"), std::string::npos);
        const package_kit::ToolResult text = pages_kit::Etonyek("pages2text", s.Out());
        EXPECT_EQ(text.status, 0) << text.output;
        // Only flowing text has to come back in page order; with text boxes the order of the words
        // is left open.
        if (!boxes) {
            EXPECT_LT(text.output.find("alpha"), text.output.find("gamma"));
        }
    }
}

}  // namespace
