// The EPUB book of a job: its folder, the grouping of pages into files, the package document and
// table of contents, page links across files, the archive, failures, and epubcheck on the result.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

#include "Common/CommonFunction/FileHelpers.h"
#include "EpubLib/HtmlPageWriter.h"
#include "writers/epub_kit.h"

namespace {

using docx_kit::ZipArchive;
using epub_kit::EpubJob;
using epub_kit::Flow;
using epub_kit::Image;
using epub_kit::LinkWord;
using epub_kit::Section;
using nsPDFData::CLayout;
using nsPDFData::CTextPage;
using nsPDFData::WexelLink;

// A page whose one section reads "P<d>" (the page marker).
std::unique_ptr<CTextPage> MarkedPage(int d) {
    // The marker is one word on one line, so the written file holds it as two tabs, the marker and
    // a break, for example "P7<br/>" for page 7. Markers() relies on that exact form.
    auto page = pb::MakePage();
    const std::wstring text = L"P" + std::to_wstring(d);
    page->m_lstTexts.push_back(Flow({Section({pb::Line({pb::Word(text, CLayout(10, 100, 30, 12))})})}));
    return page;
}

// Page d sits at index d - 1. The vector owns the pages, so it has to outlive the writer run that
// reads them.
std::vector<std::unique_ptr<CTextPage>> MarkedPages(int n) {
    std::vector<std::unique_ptr<CTextPage>> pages;
    for (int d = 1; d <= n; ++d) pages.push_back(MarkedPage(d));
    return pages;
}

// Borrows plain pointers in the same order; they stay valid only while the owning vector lives,
// which is why the tests keep that vector in a named variable.
std::vector<const CTextPage*> View(const std::vector<std::unique_ptr<CTextPage>>& pages) {
    std::vector<const CTextPage*> view;
    for (const auto& p : pages) view.push_back(p.get());
    return view;
}

// The page markers of a page file, in order.
std::vector<int> Markers(const std::string& file) {
    // The pattern needs the tabs directly before the P and the break directly after the digits. A
    // page with an anchor before its marker or a link after it is therefore not counted, and a
    // file without markers gives an empty list.
    std::vector<int> markers;
    static const std::regex marker("\t\tP([0-9]+)<br/>");
    for (std::sregex_iterator it(file.begin(), file.end(), marker), end; it != end; ++it)
        markers.push_back(std::stoi((*it)[1]));
    return markers;
}

// Both ends are included, so Range(51, 71) gives 21 numbers; a last below first gives an empty
// vector.
std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int d = first; d <= last; ++d) r.push_back(d);
    return r;
}

// Returns the part after "urn:uuid:", or an empty string when the package has no identifier in
// this exact form.
std::string BookId(const std::string& opf) {
    std::smatch m;
    static const std::regex id("<dc:identifier opf:scheme=\"UUID\" id=\"BookId\">urn:uuid:([^<]*)</dc:identifier>");
    return std::regex_search(opf, m, id) ? m[1].str() : std::string();
}

// A file takes 50 pages, but a short remainder joins the file before it. In these cases 70 pages
// stay in one file because 20 are left over, while 71 pages split because 21 are left over. With
// 170 pages the last file holds 101 to 170; with 171 a fourth file starts at 151.
TEST(EpubBook, PagesAreGroupedIntoFilesOfFifty) {
    const struct {
        int pages;
        std::vector<std::pair<int, int>> files;  // first and last page of each file
    } cases[] = {
        {1, {{1, 1}}},
        {49, {{1, 49}}},
        {50, {{1, 50}}},
        {70, {{1, 70}}},
        {71, {{1, 50}, {51, 71}}},
        {120, {{1, 50}, {51, 120}}},
        {170, {{1, 50}, {51, 100}, {101, 170}}},
        {171, {{1, 50}, {51, 100}, {101, 150}, {151, 171}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        auto pages = MarkedPages(c.pages);
        // A new job per case gives each book its own scratch folder and writer, so no file of a
        // longer book can be mistaken for one of a shorter.
        EpubJob job;
        job.Run(View(pages));
        ASSERT_TRUE(job.ok);
        ZipArchive book(job.out);
        const std::string opf = book.Text("OEBPS/content.opf");
        for (size_t j = 0; j < c.files.size(); ++j) {
            const std::string name = std::to_string(j + 1) + ".html";
            const std::string file = book.Text("OEBPS/Text/" + name);
            // Comparing the ordered list catches a page that is lost, repeated, out of order or
            // put into the neighbouring file.
            EXPECT_EQ(Markers(file), Range(c.files[j].first, c.files[j].second)) << name;
            // A backward search limited to position 0 can match only at the start, so this tests
            // that the file begins with the head followed by the body tags.
            EXPECT_EQ(file.rfind(CHtmlPageWriter::writeHead() + "\t<body>\n<div>", 0), 0u) << name;
            EXPECT_NE(opf.find("<itemref idref=\"x" + name + "\"/>"), std::string::npos) << name;
        }
        // The loop proves that the expected files exist; asking for the next number proves that no
        // further one follows them.
        EXPECT_FALSE(book.Has("OEBPS/Text/" + std::to_string(c.files.size() + 1) + ".html"));
        // After the final write the member counts page files, not source pages: 171 pages give 4.
        EXPECT_EQ(job.writer.m_nPageCount, static_cast<int>(c.files.size()));
        if (c.pages == 1 || c.pages == 171) EXPECT_EPUBCHECK_CLEAN(job.out);
    }
}

TEST(EpubBook, InitWritesTheFixedFilesAndReturnsTheImagesFolder) {
    EpubJob job;
    // Only Init runs here, so what is read below exists before the first page is written. The
    // title mixes characters that XML needs escaped with U+0003, which XML 1.0 forbids even as an
    // escape; the table of contents must escape the former and drop the latter.
    job.Init(3, L"A & <B> \"C\"\u0003");
    // The temporary root already ends in a slash, so the folder name is appended without one.
    EXPECT_EQ(job.imageDir, job.tempRoot + L"EPubDir/OEBPS/Images");
    const std::string book = job.BookDir();
    EXPECT_EQ(helpers_test::ReadBytes(book + "/mimetype"), "application/epub+zip");
    EXPECT_EQ(helpers_test::ReadBytes(book + "/META-INF/container.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
              "\t<rootfiles>\n"
              "\t\t<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
              "\t</rootfiles>\n"
              "</container>");
    const std::string id = docx_kit::Utf8(job.writer.m_wstrBookId);
    // The pattern is that of a random UUID: the third group starts with the version digit 4 and
    // the fourth with 8, 9, a or b, the variant bits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    // Compared byte for byte, with the generated identifier spliced in. There is one entry,
    // pointing at the first page file, although Init was told of three pages.
    EXPECT_EQ(helpers_test::ReadBytes(book + "/OEBPS/toc.ncx"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!DOCTYPE ncx PUBLIC \"-//NISO//DTD ncx 2005-1//EN\"\n"
              "\t\"http://www.daisy.org/z3986/2005/ncx-2005-1.dtd\">\n"
              "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
              "\t<head>\n"
              "\t\t<meta name=\"dtb:uid\" content=\"urn:uuid:" + id + "\" />\n"
              "\t\t<meta name=\"dtb:depth\" content=\"0\" />\n"
              "\t\t<meta name=\"dtb:totalPageCount\" content=\"0\" />\n"
              "\t\t<meta name=\"dtb:maxPageNumber\" content=\"0\" />\n"
              "\t</head>\n"
              "<docTitle>\n"
              "\t<text>A &amp; &lt;B&gt; &quot;C&quot;</text>\n"
              "</docTitle>\n"
              "<navMap>\n"
              "<navPoint id=\"navPoint-1\" playOrder=\"1\">\n"
              "\t<navLabel>\n"
              "\t\t<text>begin</text>\n"
              "\t</navLabel>\n"
              "\t<content src=\"Text/1.html\" />\n"
              "</navPoint>\n"
              "</navMap>\n"
              "</ncx>");
    // Every book gets its own identifier.
    EpubJob other;
    // This job has its own scratch folder, so its Init leaves the first book alone and the two
    // identifiers can be compared.
    other.Init(1);
    EXPECT_NE(other.writer.m_wstrBookId, job.writer.m_wstrBookId);
}

TEST(EpubBook, PackageDocumentListsTheFilesThatExist) {
    EpubJob job;
    // Init is called apart from Finish because the images have to be saved into the folder it
    // returns before the final write looks for them.
    job.Init(1, L"A & <B> \"C\"\u0003");
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(Flow({Section({pb::Line({pb::Word(L"Text", CLayout(10, 300, 30, 12))})})}));
    // An image needs both a place on a page and a saved file to be listed. Numbers 1 and 2 have
    // both, 3 has no file, and 4 has a file but lies too far down, so the manifest names just
    // 1.jpg and 2.jpg.
    Image(*page, 1, CLayout(10, 100, 40, 30));
    Image(*page, 2, CLayout(10, 200, 40, 30));
    Image(*page, 3, CLayout(10, 250, 40, 30));  // numbered, but the reader wrote no file
    job.SaveImage(1);
    job.SaveImage(2);
    job.SaveImage(0);  // the cover
    job.SaveImage(4);  // saved, never placed (further below the page than it may reach)
    Image(*page, 4, CLayout(10, 900, 40, 30));
    job.Finish({page.get()});
    ASSERT_TRUE(job.ok);
    ZipArchive book(job.out);
    const std::string opf = book.Text("OEBPS/content.opf");
    const std::string id = BookId(opf);
    EXPECT_EQ(id, docx_kit::Utf8(job.writer.m_wstrBookId));
    // The whole document is compared, so order and white space count too: table of contents, page
    // files, images, then the cover. The two cover entries end without a line break, so the text
    // after them continues on the same line.
    EXPECT_EQ(opf,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<package version=\"2.0\" unique-identifier=\"BookId\" xmlns=\"http://www.idpf.org/2007/opf\">\n"
              "\t<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/2007/opf\">\n"
              "\t\t<dc:identifier opf:scheme=\"UUID\" id=\"BookId\">urn:uuid:" + id + "</dc:identifier>\n"
              "\t\t<dc:language>en</dc:language>\n"
              "\t\t<dc:title>A &amp; &lt;B&gt; &quot;C&quot;</dc:title>\n"
              "\t\t<meta name=\"cover\" content=\"cover.jpg\" />"
              "\t\t<meta name=\"Quorvel Velmora version\" content=\"5.2.0\" />\n"
              "\t\t<dc:date opf:event=\"modification\" xmlns:opf=\"http://www.idpf.org/2007/opf\">2016-12-09</dc:date>\n"
              "\t</metadata>\n\t<manifest>\n"
              "\t\t<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
              "\t\t<item id=\"x1.html\" href=\"Text/1.html\" media-type=\"application/xhtml+xml\"/>\n"
              "\t\t<item id=\"x1.jpg\" href=\"Images/1.jpg\" media-type=\"image/jpeg\"/>\n"
              "\t\t<item id=\"x2.jpg\" href=\"Images/2.jpg\" media-type=\"image/jpeg\"/>\n"
              "\t\t<item id=\"cover.jpg\" href=\"Images/cover.jpg\" media-type=\"image/jpeg\"/>"
              "\t</manifest>\n"
              "\t<spine toc=\"ncx\">\n"
              "\t\t<itemref idref=\"x1.html\"/>\n"
              "\t</spine>\n</package>");
    // The table of contents is written by Init and the package lists files known only later, yet
    // both must carry the same identifier.
    EXPECT_NE(book.Text("OEBPS/toc.ncx").find("content=\"urn:uuid:" + id + "\""), std::string::npos);
    // Nothing in the book that the package does not declare.
    std::vector<std::string> files;
    // Folder entries end in a slash and are skipped, which leaves the real files for the
    // comparison.
    for (const std::string& name : book.Names())
        if (name.back() != '/') files.push_back(name);
    // The order is checked as well, with mimetype first. The absence of 4.jpg shows that a saved
    // but unplaced image stays out of the archive, not just out of the manifest.
    EXPECT_EQ(files, (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OEBPS/Images/1.jpg",
                                               "OEBPS/Images/2.jpg", "OEBPS/Images/cover.jpg", "OEBPS/Text/1.html",
                                               "OEBPS/content.opf", "OEBPS/toc.ncx"}));
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

TEST(EpubBook, BookWithoutCoverOrImagesListsNone) {
    // An earlier book of the same writer placed images; this one (without page 1: no cover) places none.
    EpubJob job;
    {
        // This page is destroyed at the end of the block, before the second book starts, so the
        // second book must not depend on it.
        auto page = MarkedPage(1);
        job.Init(1);
        job.SaveImage(1);
        Image(*page, 1, CLayout(10, 10, 10, 10));
        job.Finish({page.get()});
        ASSERT_TRUE(job.ok);
    }
    auto page = MarkedPage(2);
    // The same writer, temporary folder and destination are used again, so image numbers or a
    // cover remembered from the first book would show up in this package.
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string opf = ZipArchive(job.out).Text("OEBPS/content.opf");
    EXPECT_EQ(opf.find("cover"), std::string::npos) << opf;
    EXPECT_EQ(opf.find(".jpg"), std::string::npos) << opf;
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

TEST(EpubBook, InitStartsCleanAfterACancelledBook) {
    EpubJob job;
    // A tree left by an earlier run and a cancelled book of three pages (no final write).
    ::mkdir(job.BookDir().c_str(), 0700);
    // The file is planted before Init, which has to remove the old tree rather than write into it.
    epub_kit::WriteFile(job.BookDir() + "/stale.txt", "old");
    auto cancelled = MarkedPages(3);
    job.Init(3);
    EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir() + "/stale.txt")));
    job.SaveImage(7);
    // Two of the three announced pages are written and WriteHtmlFile is not called, so the writer
    // still holds a half-finished book when the next Init comes.
    job.writer.WritePage(cancelled[0].get(), 1);
    job.writer.WritePage(cancelled[1].get(), 2);

    auto page = MarkedPage(9);
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    ZipArchive book(job.out);
    // Marker 9 alone proves that the text of the two cancelled pages did not leak into the new
    // book.
    EXPECT_EQ(Markers(book.Text("OEBPS/Text/1.html")), std::vector<int>{9});
    EXPECT_FALSE(book.Has("OEBPS/Images/7.jpg"));
    EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir())));  // the book folder goes after the final write
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

// Page links across files: the book of 72 pages has 1.html (1-50) and 2.html (51-72).
TEST(EpubBook, PageLinksPointAtTheFileHoldingTheirAnchor) {
    // Keeps the incoming links alive through the run, since the pages are handed plain pointers.
    // Growing the vector moves the owning pointers but not the links, so addresses returned
    // earlier stay valid.
    std::vector<std::unique_ptr<WexelLink>> owner;
    auto target = [&owner](int bookmark, int page) {
        owner.push_back(std::make_unique<WexelLink>());
        owner.back()->m_iKind = 3;
        owner.back()->m_iBookmarkId = bookmark;
        owner.back()->m_iTargetPage = page;
        return owner.back().get();
    };
    auto pages = MarkedPages(72);
    // Takes a page number counted from 1 and adds a linked word to that page's line. The descent
    // by first child relies on MarkedPage building exactly one flow, block, section and line; the
    // casts are not checked.
    auto addLink = [&pages](int from, uint32_t bookmark) {
        using nsPDFData::CTextLine;
        auto* flow = static_cast<CTextLine*>(pages[from - 1]->m_lstTexts.front());
        auto* block = static_cast<CTextLine*>(flow->m_lstChildren.front());
        auto* section = static_cast<CTextLine*>(block->m_lstChildren.front());
        auto* line = static_cast<CTextLine*>(section->m_lstChildren.front());
        // The word stands to the right of the marker on the same line, so page 1 reads "P1 Jump".
        // The bookmark number, not the address text, appears in the expected link.
        line->m_lstWords.push_back(LinkWord(L"Jump", CLayout(60, 100, 30, 12), 3, L"x", bookmark));
    };
    addLink(1, 5);   // to page 60, in the other file
    addLink(60, 6);  // to page 61, the same file
    addLink(3, 7);   // to a page that was never converted
    addLink(2, 8);   // to page 2 itself
    // The incoming link is filed on the page it leads to, at index 59 for page 60, and carries the
    // same bookmark number as the linking word. Bookmark 7 is filed nowhere, so it gets no anchor.
    pages[59]->m_lstLinks.push_back(target(5, 60));
    pages[60]->m_lstLinks.push_back(target(6, 61));
    pages[1]->m_lstLinks.push_back(target(8, 2));
    EpubJob job;
    job.Run(View(pages));
    ASSERT_TRUE(job.ok);
    ZipArchive book(job.out);
    const std::string first = book.Text("OEBPS/Text/1.html");
    const std::string second = book.Text("OEBPS/Text/2.html");
    // Page 1 comes before page 60, so the link's file name depends on where a later page ends up.
    // Bookmark 5 lands in the second file and needs "2.html#C5"; a link within one file, such as
    // bookmark 6, has the fragment alone.
    EXPECT_NE(first.find("\t\tP1 <a href=\"2.html#C5\">Jump</a><br/>"), std::string::npos);
    EXPECT_NE(first.find("\t\tP3 Jump<br/>"), std::string::npos);  // anchor never placed: words kept
    EXPECT_NE(first.find("\t\t<a id=\"C8\"></a>P2 <a href=\"#C8\">Jump</a><br/>"), std::string::npos);
    EXPECT_NE(second.find("\t\t<a id=\"C5\"></a>P60 <a href=\"#C6\">Jump</a><br/>"), std::string::npos);
    EXPECT_NE(second.find("\t\t<a id=\"C6\"></a>P61<br/>"), std::string::npos);
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

TEST(EpubBook, ArchiveStartsWithTheStoredMimetype) {
    auto page = MarkedPage(1);
    EpubJob job;
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    ZipArchive book(job.out);
    // Stops the test here, because taking the front of an empty list below would be undefined.
    ASSERT_FALSE(book.entries.empty());
    EXPECT_EQ(book.entries.front().first, "mimetype");
    EXPECT_EQ(book.entries.front().second, "application/epub+zip");
    // Stored, without an extra field: the name is followed directly by the bytes.
    EXPECT_EQ(helpers_test::ReadBytes(job.out).substr(30, 28), "mimetypeapplication/epub+zip");
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

TEST(EpubBook, FailuresAreReported) {
    auto page = MarkedPage(1);
    {
        SCOPED_TRACE("the book folder cannot be made");
        EpubJob job;
        // The parent folder does not exist, so Init cannot create the tree and returns an empty
        // path. Run still writes the page and calls the final write, which must report the failure
        // without leaving an archive.
        job.tempRoot = docx_kit::Wide(job.scratch.at("missing/tmp/"));
        job.Run({page.get()});
        EXPECT_TRUE(job.imageDir.empty());
        EXPECT_FALSE(job.ok);
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.out)));
    }
    {
        SCOPED_TRACE("a page file cannot be written");
        EpubJob job;
        job.Init(1);
        // Init has to come first, since it builds the tree; removing the text folder afterwards
        // makes the page file fail while the rest of the book is in place.
        deletePathDir(docx_kit::Wide(job.BookDir() + "/OEBPS/Text"));
        job.Finish({page.get()});
        EXPECT_FALSE(job.ok);
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir())));
    }
    {
        SCOPED_TRACE("the archive cannot be written");
        EpubJob job;
        // Set before Run, because Init receives the destination. The temporary tree is sound here,
        // so the failure comes at the archive step, and the book folder must still be removed.
        job.out = job.scratch.at("no/such/folder/out.epub");
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir())));
    }
    {
        // A full temporary folder: the reader could not write the cover of page 1.
        SCOPED_TRACE("the cover the book should hold is missing");
        EpubJob job;
        job.Init(1);
        // No cover is saved in this first attempt, so the final write has to fail instead of
        // delivering a book without it.
        job.writer.SetCoverExpected(true);
        job.Finish({page.get()});
        EXPECT_FALSE(job.ok);
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.out)));
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir())));

        // The same job starts over after its failure, which also shows that a failed book does not
        // block the next one.
        job.Init(1);
        job.writer.SetCoverExpected(true);
        job.SaveImage(0);
        job.Finish({page.get()});
        EXPECT_TRUE(job.ok) << "with its cover the same book is written";
    }
    {
        SCOPED_TRACE("no Init");
        nsEPubWriter::CHtmlWriter writer;
        // Without Init there is no book to finish, and the call must return false rather than
        // crash.
        EXPECT_FALSE(writer.WriteHtmlFile(L""));
    }
}

TEST(EpubBook, BooksWithTextImagesAndBlankLinesPassEpubCheck) {
    // Returns from the test at once. The macro at the end would otherwise skip its check silently
    // and the test would count as passed.
    if (!epub_kit::HaveEpubCheck()) GTEST_SKIP() << "epubcheck is not installed";
    EpubJob job;
    job.writer.SetAddWhiteLine(true);
    // The title brings accented and Chinese letters and a bare ampersand into the book's XML.
    job.Init(2, L"Caf\u00e9 \u4e2d\u6587 & more");
    // The first page joins a bold word, a web link whose address has an ampersand to escape inside
    // an attribute, a mail link, and a section holding just an empty line, which matters with the
    // white-line option on.
    auto one = pb::MakePage();
    one->m_lstTexts.push_back(Flow({Section({pb::Line({epub_kit::StyledWord(L"Bold", CLayout(10, 100, 30, 12), true,
                                                                            false),
                                                       LinkWord(L"web", CLayout(50, 100, 30, 12), 1,
                                                                L"http://example.org/?a=1&b=2"),
                                                       LinkWord(L"mail", CLayout(90, 100, 30, 12), 2, L"a@b.org")})}),
                                    Section({pb::EmptyLine(CLayout(10, 200, 30, 12))})}));
    Image(*one, 1, CLayout(10, 300, 40, 30));
    // Spans the full width of 612 and ends at 692 + 100 = 792, the height of the picture on the
    // second page.
    Image(*one, 2, CLayout(0, 692, 612, 100));
    job.SaveImage(0);
    job.SaveImage(1);
    job.SaveImage(2);
    auto two = pb::MakePage();  // a picture page
    // This page has an image and no text, so its part of the file must be valid without a single
    // word.
    Image(*two, 3, CLayout(0, 0, 612, 792));
    job.SaveImage(3);
    job.Finish({one.get(), two.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

}  // namespace
