// A 72-page PDF with page links across the book's files, converted by the whole pipeline: page 1
// links to page 60 (the second file), page 3 to page 72. With pages 1-70 the book is one file and
// the link to page 72, whose page is not converted, loses its element.

#include <gtest/gtest.h>

#include <regex>

#include "Driver/ConvertModule.h"
#include "writers/epub_kit.h"

namespace {

using docx_kit::Wide;
using docx_kit::ZipArchive;

// Converts the fixture's pages to a book in the job's destination.
void Convert(epub_kit::EpubJob& job, std::vector<int> pages, const char* fixture = "long_book_links.pdf") {
    ConvertModule::TargetObj target;
    target.m_wstrSrcFile = Wide(std::string(VELMORA_FIXTURES_DIR) + "/" + fixture);
    target.m_wstrDestFile = Wide(job.out);
    target.m_wstrDestDir = job.scratch.wat("");
    target.m_bookOption.title = L"Links";
    target.m_vecPages = std::move(pages);
    target.m_fileType = nsPDFData::emEpub;
    target.m_fileIndex = 1;
    ConvertModule module;
    module.initModule(docx_kit::ResourceDir());
    ASSERT_EQ(ConvertModule::Convert(target, &module), ConvertModule::emConvertSucceeded);
}

std::vector<int> Pages(int first, int last) {
    std::vector<int> pages;
    for (int p = first; p <= last; ++p) pages.push_back(p);
    return pages;
}

TEST(EpubBookEndToEnd, PageLinksReachAnchorsInOtherFiles) {
    epub_kit::EpubJob job;
    Convert(job, Pages(1, 72));
    ZipArchive book(job.out);
    const std::string first = book.Text("OEBPS/Text/1.html");
    const std::string second = book.Text("OEBPS/Text/2.html");
    EXPECT_FALSE(book.Has("OEBPS/Text/3.html"));
    EXPECT_NE(first.find("Page 50<br/>"), std::string::npos);
    EXPECT_EQ(first.find("Page 51<"), std::string::npos);
    EXPECT_TRUE(std::regex_search(second, std::regex("<a id=\"C[0-9]+\"></a>Page 72<br/>")))
        << second;  // anchored by page 3's link

    // Page 1's link names the second file; its anchor stands before page 60's first word there.
    std::smatch link;
    ASSERT_TRUE(std::regex_search(first, link, std::regex("<a href=\"2\\.html#C([0-9]+)\">Jump</a>"))) << first;
    EXPECT_NE(second.find("<a id=\"C" + link[1].str() + "\"></a>Page 60"), std::string::npos);
    // Page 3's link reaches page 72's anchor in the second file too.
    const std::regex crossFile("href=\"2\\.html#C");
    EXPECT_EQ(std::distance(std::sregex_iterator(first.begin(), first.end(), crossFile), std::sregex_iterator()), 2);
    // No link points at a fragment its own file lacks.
    EXPECT_EQ(first.find("href=\"#C"), std::string::npos);
    EXPECT_EQ(second.find("href=\"#C"), std::string::npos);
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

TEST(EpubBookEndToEnd, LinkToAPageLeftOutLosesItsElement) {
    epub_kit::EpubJob job;
    Convert(job, Pages(1, 70));
    ZipArchive book(job.out);
    EXPECT_FALSE(book.Has("OEBPS/Text/2.html"));  // 70 pages: one file
    const std::string file = book.Text("OEBPS/Text/1.html");
    EXPECT_NE(file.find("Page 70<br/>"), std::string::npos);
    // Page 1's link to page 60 stays inside the file; page 3's link to page 72 is plain text.
    EXPECT_TRUE(std::regex_search(file, std::regex("Page 1<br/>\n\t\t<a href=\"#C[0-9]+\">Jump</a>"))) << file;
    EXPECT_NE(file.find("Page 3<br/>\n\t\tJump<br/>"), std::string::npos) << file;
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

// A contents list whose entries link to pages 2 and 3 and are themselves the targets of those pages'
// links, and a web link over a line end whose first word is another page's target: every target
// anchor stands alone, outside every link, and the book passes epubcheck.
TEST(EpubBookEndToEnd, LinkedContentsThatAreLinkTargetsNestNoLinks) {
    epub_kit::EpubJob job;
    Convert(job, Pages(1, 3), "book_contents_links.pdf");
    ZipArchive book(job.out);
    const std::string file = book.Text("OEBPS/Text/1.html");
    int depth = 0;
    for (size_t pos = file.find('<'); pos != std::string::npos; pos = file.find('<', pos + 1)) {
        if (file.compare(pos, 3, "<a ") == 0) {
            EXPECT_EQ(++depth, 1) << file.substr(pos, 80);
        } else if (file.compare(pos, 4, "</a>") == 0) {
            --depth;
        }
    }
    EXPECT_EQ(depth, 0);
    // Both contents entries and the web-linked paragraph are targets; each anchor is empty.
    const std::regex anchor("<a id=\"C[0-9]+\"></a>");
    EXPECT_EQ(std::distance(std::sregex_iterator(file.begin(), file.end(), anchor), std::sregex_iterator()), 5) << file;
    EXPECT_TRUE(std::regex_search(file, std::regex("<a id=\"C[0-9]+\"></a><a href=\"https://example.org/guide\">Website:")))
        << file;
    EXPECT_EPUBCHECK_CLEAN(job.out);
}

// Only the converted pages' links are filed ahead: page 71's link back to page 2 anchors page 2 when
// page 71 is in the book, and leaves it plain when it is not.
TEST(EpubBookEndToEnd, OnlyConvertedPagesFileBackwardLinks) {
    struct Case {
        int last;
        bool anchored;
    };
    for (const Case& c : {Case{72, true}, Case{70, false}}) {
        SCOPED_TRACE(c.last);
        epub_kit::EpubJob job;
        Convert(job, Pages(1, c.last));
        ZipArchive book(job.out);
        const std::string file = book.Text("OEBPS/Text/1.html");
        EXPECT_EQ(std::regex_search(file, std::regex("<a id=\"C[0-9]+\"></a>Page 2<br/>")), c.anchored) << file;
        EXPECT_NE(file.find("Page 2<br/>"), std::string::npos) << file;
    }
}

}  // namespace
