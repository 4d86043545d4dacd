#pragma once
// Test kit for the EPUB writer: hand-built pages with images and incoming page links, a writer job in
// a scratch folder, the book read back, and epubcheck.
//
//   EpubJob job;                                   // scratch folder, temporary folder, destination
//   auto page = pb::MakePage();  page->m_lstTexts.push_back(Flow(...));
//   job.Run({page.get()});                         // Init, every page, final write -> job.ok
//   docx_kit::ZipArchive book(job.out);  book.Text("OEBPS/Text/1.html");
//   EXPECT_EPUBCHECK_CLEAN(job.out);

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "Common/BaseData/BaseData.h"
#include "EpubLib/HtmlWriter.h"
#include "writers/docx_package_kit.h"

namespace epub_kit {

using docx_kit::RunTool;
using docx_kit::Utf8;
using docx_kit::Wide;
using helpers_test::ScratchDir;

// A section (type 2) of the given lines, its rectangle their union.
inline nsPDFData::CTextLine* Section(std::initializer_list<nsPDFData::CTextLine*> lines) {
    return pb::Node(nsPDFData::CTextBase::emSection, lines);
}

// A page's text as the EPUB reflow leaves it: one flow, one block, these sections.
inline nsPDFData::CTextLine* Flow(std::initializer_list<nsPDFData::CTextLine*> sections) {
    return pb::Flow({pb::Block(sections)});
}

// A word with the given link.
inline nsPDFData::CTextWord* LinkWord(const std::wstring& text, const nsPDFData::CLayout& rect, int kind,
                                      const std::wstring& address, uint32_t bookmark = 0) {
    nsPDFData::CTextWord* w = pb::Word(text, rect);
    w->m_link.m_iKind = kind;
    w->m_link.m_wstrAddress = address;
    w->m_link.m_nBookmarkId = bookmark;
    return w;
}

inline nsPDFData::CTextWord* StyledWord(const std::wstring& text, const nsPDFData::CLayout& rect, bool bold,
                                        bool italic) {
    return pb::Word(text, rect, 0, pb::Font(L"Arial", 12.0f, bold, italic));
}

// An image numbered n on the page at rect (pixel size = the rectangle's size).
inline nsPDFData::CImage* Image(nsPDFData::CTextPage& page, int n, const nsPDFData::CLayout& rect) {
    auto* image = new nsPDFData::CImage();
    image->m_layout = rect;
    image->m_fPixelWidth = rect.siz.sx;
    image->m_fPixelHeight = rect.siz.sy;
    image->m_iImageNum = n;
    page.m_lstImages.push_back(image);
    return image;
}

// A real JPEG, so that readers of the book can decode the pictures.
inline std::string TinyJpeg() {
    static const std::string bytes = helpers_test::ReadBytes(VELMORA_FIXTURES_DIR "/src/image_rect.jpg");
    return bytes;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One writer job in a private scratch folder: the temporary folder is <scratch>/tmp/, the
// destination <scratch>/out.epub. Images are saved into the folder Init returns, as the reader does.
struct EpubJob {
    EpubJob() {
        ::mkdir(scratch.at("tmp").c_str(), 0700);
        tempRoot = scratch.wat("tmp") + L"/";
        out = scratch.at("out.epub");
    }

    std::string BookDir() const { return scratch.at("tmp/EPubDir"); }

    void Init(int pageCount, const std::wstring& title = L"Book") {
        imageDir = writer.Init(pageCount, Wide(out), tempRoot, title);
    }
    // Saves "<n>.jpg" (or "cover.jpg" for 0) into the images folder, as the reader does.
    void SaveImage(int n) const {
        WriteFile(Utf8(imageDir) + "/" + (n == 0 ? std::string("cover") : std::to_string(n)) + ".jpg", TinyJpeg());
    }
    // Init, every page in order, the final write.
    void Run(const std::vector<const nsPDFData::CTextPage*>& pages, const std::wstring& title = L"Book") {
        Init(static_cast<int>(pages.size()), title);
        Finish(pages);
    }
    void Finish(const std::vector<const nsPDFData::CTextPage*>& pages) {
        int position = 1;
        for (const nsPDFData::CTextPage* page : pages) writer.WritePage(page, position++);
        ok = writer.WriteHtmlFile(scratch.wat(""));
    }

    ScratchDir scratch;
    std::wstring tempRoot;
    std::wstring imageDir;
    std::string out;
    nsEPubWriter::CHtmlWriter writer;
    bool ok = false;
};

// The part of a page file between the body's division tags.
inline std::string Body(const std::string& file) {
    const std::string start = "\t<body>\n<div>";
    const std::string end = "</div>\n\t</body>\n</html>";
    const size_t a = file.find(start);
    const size_t b = file.rfind(end);
    if (a == std::string::npos || b == std::string::npos || b < a) return "<no body>";
    return file.substr(a + start.size(), b - a - start.size());
}

inline const char* EpubCheckJar() { return "/usr/share/java/epubcheck.jar"; }
inline bool HaveEpubCheck() { return ::access(EpubCheckJar(), R_OK) == 0 && docx_kit::HaveProgram("java"); }

// epubcheck with --failonwarnings: status 0 only without errors and warnings.
inline docx_kit::ToolResult EpubCheck(const std::string& path, const std::string& log) {
    return RunTool({"java", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-jar", EpubCheckJar(),
                    "--failonwarnings", path},
                   log);
}

}  // namespace epub_kit

// epubcheck finds no error and no warning in the book (skipped when epubcheck is not installed).
#define EXPECT_EPUBCHECK_CLEAN(path)                                                                   \
    do {                                                                                               \
        if (epub_kit::HaveEpubCheck()) {                                                               \
            const auto epubcheck_result = epub_kit::EpubCheck((path), (path) + std::string(".log"));   \
            EXPECT_EQ(epubcheck_result.status, 0) << epubcheck_result.output;                          \
        }                                                                                              \
    } while (0)
