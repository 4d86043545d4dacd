// The legacy Word writer (Word output with OCR): its package, the assembly of its pages, and what
// image-output and plain-text jobs leave behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"
#include "DocxLibOld/DocxGenerate/PageWriter.h"
#include "writers/docx_package_kit.h"

namespace {

using docx_kit::Utf8;
using docx_kit::Wide;
using docx_kit::ZipArchive;
using nsDocxWriterOld::CPageWriter;
using nsPDFData::CLayout;
using nsPDFData::CTextLine;

// Counts matches that do not overlap, because the search resumes behind the previous match: "aa"
// is found twice in "aaaa". The searched text must not be empty, or the position would stop
// advancing and the loop would not end.
size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// The same count for wide text, which the page writer returns before it is turned into UTF-8.
size_t Count(const std::wstring& s, const std::wstring& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

bool Exists(const std::string& path) {
    struct stat st;
    // True for files and folders alike. Any failure of stat, not only an absent path, reads as not
    // existing.
    return ::stat(path.c_str(), &st) == 0;
}

// A block of one line at (x, y).
CTextLine* BlockAt(float x, float y, float w, const std::wstring& text = L"ab") {
    CTextLine* block = pb::Block({pb::Line({pb::Word(text, {x, y, w, 12})})});
    // The block gets the same box as its only word, 12 high, so tests can reason about positions
    // from the arguments alone.
    block->m_layout = CLayout(x, y, w, 12);
    return block;
}

CTextLine* FlowOf(std::initializer_list<CTextLine*> blocks) { return pb::Flow(blocks); }

// The smallest byte run the picture writer takes for a JPEG.
nsPDFData::CImage* Jpeg(const CLayout& rect, int order) {
    static const unsigned char kBytes[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};
    auto* img = new nsPDFData::CImage();
    img->m_nByteCount = sizeof kBytes;
    // The picture receives a heap copy of its own and not a pointer into the static table.
    img->m_pData = new unsigned char[sizeof kBytes];
    std::memcpy(img->m_pData, kBytes, sizeof kBytes);
    img->m_layout = rect;
    // The sequence number decides where the picture falls among the page's other drawings.
    img->m_iCommandSeq = order;
    return img;
}

// A filled graphic with one straight segment.
nsPDFData::CGraphicsLine* Filled(const CLayout& bounds, int order, nsPDFData::CColor fill, bool stroked = false) {
    // The segment is only 1 wide and starts at the corner of the box. The size of the graphic
    // comes from the bounds passed in, not from its path.
    nsPDFData::CGraphicsLine* g = pb::Graphic(bounds, {{{bounds.pos.x, bounds.pos.y}, {bounds.pos.x + 1, bounds.pos.y}}},
                                              order);
    g->m_bFilled = true;
    g->m_fillColor = fill;
    // The stroke is a property of the segment, not of the graphic, and it alone can keep a white
    // fill from counting as a background.
    g->m_vecSegments.front()->m_bStroked = stroked;
    return g;
}

// One legacy job in a private scratch folder.
struct LegacyJob {
    // The temporary folder is created before any job is set up, and the root is stored with a
    // trailing slash. One test passes the root without it to compare the two forms.
    LegacyJob() {
        ::mkdir(scratch.at("tmp").c_str(), 0700);
        tempRoot = scratch.wat("tmp") + L"/";
        out = scratch.at("out.docx");
    }
    std::string PackageDir() const { return scratch.at("tmp/QuorvelPDFTempDir"); }

    // May be called again on the same writer, as some tests do, to see what a later job does with
    // the folder of an earlier one.
    void Init(int pages, nsPDFData::EFileType type = nsPDFData::emDocx,
              nsPDFData::EWordOption option = nsPDFData::emWordOption1) {
        writer.initConvert(pages, type, option, Wide(out), docx_kit::ResourceDir(), tempRoot, false,
                           &pb::FakeMeasure::Measure);
    }
    // Runs a complete Word job: set up with the page count, write the pages in order, then
    // assemble the package. The result is kept in ok for the test to assert.
    void Run(const std::vector<nsPDFData::CTextPage*>& pages, nsPDFData::EWordOption option = nsPDFData::emWordOption1) {
        Init(static_cast<int>(pages.size()), nsPDFData::emDocx, option);
        // Positions start at 1; they become the number in the PageMark bookmarks.
        int position = 1;
        for (const nsPDFData::CTextPage* page : pages) writer.writePage(*page, position++);
        ok = writer.writeDocxFile(scratch.wat(""));
    }
    // Checks the finished file with the linter script, so it is only useful after the document has
    // been written.
    docx_kit::ToolResult Lint() const {
        return docx_kit::RunTool({docx_kit::Python(), docx_kit::LinterPath(), out}, scratch.at("lint.log"));
    }

    // Declared first and therefore destroyed last, so the folder outlives the writer that works in
    // it.
    docx_kit::ScratchDir scratch;
    std::wstring tempRoot;
    std::string out;
    nsDocxWriterOld::CDocxWriter writer;
    bool ok = false;
};

TEST(LegacyDocxPackage, TemporaryFolderWithOrWithoutSlashGivesOnePackageFolder) {
    LegacyJob job;
    job.writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), docx_kit::ResourceDir(),
                           job.scratch.wat("tmp"), false, &pb::FakeMeasure::Measure);
    // Copied, because the next Init sets the writer's folder again.
    const std::wstring bare = job.writer.packageDir;
    job.Init(1);
    EXPECT_EQ(job.writer.packageDir, bare);
    EXPECT_EQ(Utf8(bare), job.PackageDir());
    // The media folder and the template parts are there after setup alone, before a page has been
    // written.
    EXPECT_TRUE(Exists(job.PackageDir() + "/word/media/image"));
    EXPECT_TRUE(Exists(job.PackageDir() + "/[Content_Types].xml"));
}

TEST(LegacyDocxPackage, WebTargetsGetTheirSchemeOnce) {
    LegacyJob job;
    job.Init(1);
    auto page = pb::MakePage();
    job.writer.writePage(*page, 1);
    // Replaces the list after the page is written and before the package is assembled, so the
    // targets are exactly these. Entries with 1 become web links, and the one with 2 becomes a
    // mail link.
    job.writer.relationships = {{1, L"example.com"}, {1, L"https://x"}, {1, L"http://"}, {2, L"a@b.c"}};
    ASSERT_TRUE(job.writer.writeDocxFile(L""));
    const std::string rels = ZipArchive(job.out).Text("word/_rels/document.xml.rels");
    EXPECT_NE(rels.find("Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "hyperlink\" Target=\"http://example.com\""),
              std::string::npos)
        << rels;
    EXPECT_NE(rels.find("Target=\"https://x\""), std::string::npos);
    // A target that consists of nothing but the scheme is treated as one without a scheme, so the
    // prefix is added.
    EXPECT_NE(rels.find("Target=\"http://http://\""), std::string::npos);
    EXPECT_NE(rels.find("Target=\"mailto:a@b.c\""), std::string::npos);
    // Writing the document also removes the package folder.
    EXPECT_FALSE(Exists(job.PackageDir()));
}

TEST(LegacyDocxPackage, ManyPagesStayInOneDocumentPart) {
    LegacyJob job;
    std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
    job.Init(120);
    for (int i = 1; i <= 120; ++i) {
        auto page = pb::MakePage();
        page->m_lstTexts.push_back(FlowOf({BlockAt(36, 72, 100)}));
        // Each page object is destroyed at the end of its round, so the writer has to take all it
        // needs during this call.
        job.writer.writePage(*page, i);
        EXPECT_FALSE(Exists(job.PackageDir() + "/PagesFile"));
    }
    ASSERT_TRUE(job.writer.writeDocxFile(L""));
    const std::string doc = ZipArchive(job.out).Text("word/document.xml");
    // The closing quote is part of the search; without it, PageMark1 would also be found in
    // PageMark10 and PageMark120.
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(Count(doc, "w:name=\"PageMark" + std::to_string(i) + "\""), 1u) << i;
    // Every later page starts with a new-page section; the last section ends the body.
    EXPECT_EQ(Count(doc, "<w:sectPr>"), 120u);
    // The single continuous section belongs to the first page, which has no earlier page to break
    // from.
    EXPECT_EQ(Count(doc, "<w:type w:val=\"continuous\"/>"), 1u);
    EXPECT_NE(doc.find("</w:sectPr>\n</w:body>\n</w:document>"), std::string::npos);
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document", 0), 0u);
    const docx_kit::ToolResult lint = job.Lint();
    EXPECT_EQ(lint.status, 0) << lint.output;
}

TEST(LegacyDocxPackage, ImageOutputJobWritesNothingAndKeepsItsFolder) {
    LegacyJob job;
    job.Init(3, nsPDFData::emImage);
    // Success is reported although no document is produced. Unlike after a Word job, the package
    // folder stays in place.
    EXPECT_TRUE(job.writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.out));
    EXPECT_TRUE(Exists(job.PackageDir() + "/word/styles.xml"));
}

// Plain text needs no package: none is built, and one an earlier (here unfinished) Word job left is
// cleared out; the text is written all the same.
TEST(LegacyDocxPackage, PlainTextJobBuildsNoPackageAndClearsAnOldOne) {
    LegacyJob job;
    // Set up but not written, so its package folder is left for the next Init to find.
    job.Init(1, nsPDFData::emDocx);
    ASSERT_TRUE(Exists(job.PackageDir() + "/[Content_Types].xml"));
    job.Init(1, nsPDFData::emTxt);
    EXPECT_FALSE(Exists(job.PackageDir()));
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(FlowOf({BlockAt(36, 72, 100, L"hello")}));
    job.writer.writePage(*page, 1);
    EXPECT_TRUE(job.writer.writeTxtFile(L""));
    // The file starts with the UTF-8 byte order mark, and the line ends with CR LF followed by an
    // empty line. The text begins with h, which is no hex digit; a letter from a to f would be
    // read as part of the last escape.
    EXPECT_EQ(helpers_test::ReadBytes(job.out), "\xEF\xBB\xBFhello\r\n\r\n");
    EXPECT_FALSE(Exists(job.PackageDir()));
}

TEST(LegacyDocxPackage, MissingTemplatesGiveNoDocument) {
    LegacyJob job;
    // The resource folder does not exist. Setup and writePage can still be called, and the failure
    // shows only in the result of writeDocxFile, which leaves neither a document nor a package
    // folder.
    job.writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), job.scratch.wat("none/"),
                           job.tempRoot, false, &pb::FakeMeasure::Measure);
    auto page = pb::MakePage();
    job.writer.writePage(*page, 1);
    EXPECT_FALSE(job.writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.out));
    EXPECT_FALSE(Exists(job.PackageDir()));
}

TEST(LegacyDocxPackage, PicturesGoIntoTheirPartsAndTheDocumentLints) {
    LegacyJob job;
    auto p1 = pb::MakePage();
    p1->m_lstImages.push_back(Jpeg({100.5f, 50.25f, 200, 150}, 3));
    p1->m_lstTexts.push_back(FlowOf({BlockAt(36, 72, 100), BlockAt(300, 72, 100)}));
    p1->m_lstTexts.push_back(FlowOf({BlockAt(36, 400, 100), BlockAt(300, 420, 100)}));
    auto p2 = pb::MakePage();
    p2->m_lstImages.push_back(Jpeg({0, 0, 10, 10}, 1));
    job.Run({p1.get(), p2.get()});
    ASSERT_TRUE(job.ok);
    ZipArchive zip(job.out);
    // Picture parts are numbered from 7 and carry on across pages, so page 1 has 7 and page 2 has
    // 8. The drawing order, 3 and 1, has no influence on the names.
    EXPECT_TRUE(zip.Has("word/media/image/7.jpeg"));
    EXPECT_TRUE(zip.Has("word/media/image/8.jpeg"));
    const std::string doc = zip.Text("word/document.xml");
    // Pictures stand in runs of the page's drawing paragraph.
    EXPECT_NE(doc.find("<w:r>\n\t<w:pict>\n\t\t<v:shape style=\"position:absolute;margin-left:100.500pt;"
                       "margin-top:50.250pt;width:200.000pt;height:150.000pt;"),
              std::string::npos);
    const docx_kit::ToolResult lint = job.Lint();
    EXPECT_EQ(lint.status, 0) << lint.output;
}

TEST(LegacyDocxPage, WhiteBackgroundsSortFirst) {
    auto page = pb::MakePage();
    page->m_lstImages.push_back(Jpeg({0, 0, 10, 10}, 2));
    page->m_vecGraphics.push_back(Filled({0, 0, 612, 792}, 5, {255, 255, 255, 255}));
    // A blue value of 254.9 is just short of white and must not be rounded up to it.
    page->m_vecGraphics.push_back(Filled({0, 0, 612, 792}, 6, {255, 255, 254.9, 255}));
    page->m_vecGraphics.push_back(Filled({0, 0, 612, 792}, 7, {255, 255, 255, 255}, true));
    const auto entries = CPageWriter::sortedDrawings(*page, {}, nsPDFData::emWordOption1);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].isGraph);
    // The plain white fill is moved from order 5 to order 1, which puts it ahead of the picture
    // with order 2.
    EXPECT_EQ(entries[0].order, 1);
    EXPECT_EQ(entries[0].graphic, page->m_vecGraphics[0]);
    EXPECT_FALSE(entries[1].isGraph);
    // The nearly white fill and the stroked white one keep their own orders, 6 and 7, and stay
    // behind the picture.
    EXPECT_EQ(entries[2].order, 6);
    EXPECT_EQ(entries[3].order, 7);
}

TEST(LegacyDocxPage, BehindTextFlags) {
    auto page = pb::MakePage();
    page->m_vecGraphics.push_back(Filled({400, 400, 50, 50}, 5, {255, 255, 255, 255}));  // white, clear of text
    page->m_vecGraphics.push_back(Filled({400, 400, 50, 50}, 6, {0, 0, 0, 255}));        // clear of text
    page->m_vecGraphics.push_back(Filled({30, 70, 50, 50}, 7, {0, 0, 0, 255}));          // over the text
    // The text covers x 36 to 136 and y 72 to 84. The third graphic spans 30 to 80 and 70 to 120
    // and so overlaps it; the other two begin at 400 and do not.
    const std::vector<CLayout> text = {CLayout(36, 72, 100, 12)};
    const auto positioned = CPageWriter::sortedDrawings(*page, text, nsPDFData::emWordOption3);
    ASSERT_EQ(positioned.size(), 3u);
    // With this option a white fill is flagged even where it touches no text, while the black one
    // at the same place is not.
    EXPECT_TRUE(positioned[0].overText);
    EXPECT_FALSE(positioned[1].overText);
    EXPECT_TRUE(positioned[2].overText);
    const auto flowing = CPageWriter::sortedDrawings(*page, text, nsPDFData::emWordOption1);
    // With the flowing option the colour makes no difference; only the graphic that overlaps the
    // text is flagged.
    EXPECT_FALSE(flowing[0].overText);
    EXPECT_FALSE(flowing[1].overText);
    EXPECT_TRUE(flowing[2].overText);
}

TEST(LegacyDocxPage, FirstPageSectionsAreContinuousLaterPagesOpenANewPage) {
    nsDocxWriter::CRelationshipList rels;
    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(0, &pb::FakeMeasure::Measure);
    const nsPDFData::CSize size(612, 792);
    // Builds a new page for each call, so both calls start from the same content and differ only
    // in the position and the first and last flags.
    auto page = [] {
        auto p = pb::MakePage();
        p->m_lstTexts.push_back(FlowOf({BlockAt(36, 72, 100)}));
        p->m_lstTexts.push_back(FlowOf({BlockAt(36, 300, 100), BlockAt(300, 320, 100)}));
        return p;
    };
    auto first = page();
    const std::wstring one = CPageWriter::getPageString(*first, rels, job, L"", false, 1, nsPDFData::emWordOption1, true);
    // Equal counts mean that each section of the first page is continuous, so none of them starts
    // another page.
    EXPECT_EQ(Count(one, L"<w:sectPr>"), Count(one, L"<w:type w:val=\"continuous\"/>"));
    EXPECT_EQ(Count(one, L"<w:sectPr>"), 3u);  // flow, white paragraph, flow

    auto later = page();
    const std::wstring two = CPageWriter::getPageString(*later, rels, job, L"", true, 2, nsPDFData::emWordOption1, false);
    EXPECT_EQ(Count(two, L"<w:sectPr>"), 3u);
    // One section fewer than the total is continuous; the remaining one opens the new page.
    EXPECT_EQ(Count(two, L"<w:type w:val=\"continuous\"/>"), 2u);
    // the first section of the page is the new-page one
    const size_t firstSect = two.find(L"<w:sectPr>");
    // In WordprocessingML a section without a w:type starts on a new page, so the page size
    // directly after the opening tag proves that no type was written. The width is in twentieths
    // of a point: 612 * 20 = 12240.
    const std::wstring newPage = L"<w:sectPr>\n\t\t\t\t\t<w:pgSz w:w=\"12240\" w:h";
    EXPECT_EQ(two.compare(firstSect, newPage.size(), newPage), 0);
    // the last flow of the last page ends the body: its section is bare
    EXPECT_EQ(two.substr(two.size() - 14), L"\t\t\t</w:sectPr>");
    EXPECT_EQ(Count(two, L"w:name=\"PageMark2\""), 1u);
}

TEST(LegacyDocxPage, LaterPageWhiteParagraphOpensThePage) {
    nsDocxWriter::CRelationshipList rels;
    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(0, &pb::FakeMeasure::Measure);
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(FlowOf({BlockAt(36, 72, 100), BlockAt(300, 80, 100)}));
    // The spacer's line height of 1440 is in twentieths of a point, which makes 72 points, the y
    // of the topmost block.
    const std::wstring out = CPageWriter::getPageString(*page, rels, job, L"", false, 3, nsPDFData::emWordOption1, false);
    // spacer with the bookmark, new-page section, then the flow's continuous section
    EXPECT_EQ(out.find(L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"1440\""), 0u);
    // The bookmark id is one less than the position, while the name uses the position itself: id 2
    // goes with PageMark3.
    EXPECT_NE(out.find(L"\n\t<w:bookmarkStart w:id=\"2\" w:name=\"PageMark3\"/>"), std::wstring::npos);
    const size_t firstSect = out.find(L"<w:sectPr>");
    const size_t cont = out.find(L"<w:type w:val=\"continuous\"/>");
    ASSERT_NE(cont, std::wstring::npos);
    EXPECT_LT(firstSect, out.find(L"<w:sectPr>", firstSect + 1));
    // This also proves that a second section exists. If there were none, the search would give
    // npos, which the line above accepts but no position can exceed.
    EXPECT_GT(cont, out.find(L"<w:sectPr>", firstSect + 1));
    EXPECT_EQ(Count(out, L"PageMark3"), 1u);
}

TEST(LegacyDocxPage, PageWithoutFlowsIsClosedByItsClosingPart) {
    nsDocxWriter::CRelationshipList rels;
    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(0, &pb::FakeMeasure::Measure);
    auto page = pb::MakePage();
    // The page's output must equal the closing part alone. Its second argument is the opposite of
    // the last-page flag: a page that is not the last passes true, the last one passes false.
    EXPECT_EQ(CPageWriter::getPageString(*page, rels, job, L"", false, 4, nsPDFData::emWordOption1, false),
              nsDocxWriterOld::CSectionWriter::writeGraphSect(nsPDFData::CSize(612, 792), true, 4));
    // a flow without blocks writes nothing either
    page->m_lstTexts.push_back(pb::Flow({}));
    EXPECT_EQ(CPageWriter::getPageString(*page, rels, job, L"", true, 4, nsPDFData::emWordOption1, false),
              nsDocxWriterOld::CSectionWriter::writeGraphSect(nsPDFData::CSize(612, 792), false, 4));
    // positioned output always closes the page with it
    page->m_lstTexts.push_back(FlowOf({BlockAt(36, 72, 100)}));
    const std::wstring positioned =
        CPageWriter::getPageString(*page, rels, job, L"", true, 4, nsPDFData::emWordOption3, false);
    // The first occurrence has to start exactly its own length before the end, so the closing part
    // stands at the end and nowhere earlier.
    EXPECT_EQ(positioned.find(nsDocxWriterOld::CSectionWriter::writeGraphSect(nsPDFData::CSize(612, 792), false, 4)),
              positioned.size() - nsDocxWriterOld::CSectionWriter::writeGraphSect(nsPDFData::CSize(612, 792), false, 4).size());
}

}  // namespace
