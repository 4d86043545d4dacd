// The EPUB book of one job: its folder, its page files, its package document and its archive.
#include "EpubLib/HtmlWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "EpubLib/EpubPackageFiles.h"
#include "EpubLib/EpubPageLinks.h"
#include "EpubLib/HtmlPageWriter.h"
#include "Writers/Package/PackageTree.h"

namespace nsEPubWriter {

namespace {

using nsWriters::JoinPackagePath;

// The numbered pictures the pages placed whose files are in the folder, ascending; every other file
// of the folder except the cover is removed, so the book holds nothing its package does not declare.
std::vector<int> KeepPlacedImages(const std::wstring& imageDir, int imageCount, bool& cover) {
    std::vector<int> images;
    for (int n = 1; n <= imageCount; ++n) {
        if (fileExist(JoinPackagePath(imageDir, std::to_wstring(n) + L".jpg"))) images.push_back(n);
    }
    cover = fileExist(JoinPackagePath(imageDir, L"cover.jpg"));
    std::string dirBytes;
    if (!PathToBytes(imageDir, dirBytes)) return images;
    std::error_code ec;
    std::vector<std::wstring> extra;
    for (std::filesystem::directory_iterator it(dirBytes, ec), end; !ec && it != end; it.increment(ec)) {
        std::wstring name;
        if (!PathFromBytes(it->path().filename().string(), name)) continue;
        if (name == L"cover.jpg") continue;
        const size_t dot = name.find(L".jpg");
        bool listed = false;
        if (dot != std::wstring::npos && dot + 4 == name.size() && dot > 0 && dot <= 9 &&
            name.find_first_not_of(L"0123456789") == dot && name[0] != L'0') {
            const int n = std::stoi(name.substr(0, dot));
            listed = n <= imageCount;
        }
        if (!listed) extra.push_back(name);
    }
    for (const std::wstring& name : extra) deletePathDir(JoinPackagePath(imageDir, name));
    return images;
}

}  // namespace

CHtmlWriter::CHtmlWriter() = default;
CHtmlWriter::~CHtmlWriter() = default;

std::wstring CHtmlWriter::Init(int pageCount, const std::wstring& destPath, const std::wstring& tempPath,
                               const std::wstring& title) {
    m_wstrOutPath = destPath;
    m_wstrRootDir = JoinPackagePath(tempPath, L"EPubDir");
    m_wstrTitle = title;
    m_nPageCount = pageCount;
    m_nImageCount = 0;
    m_bCoverExpected = false;
    m_pages.Reset(JoinPackagePath(m_wstrRootDir, L"PageSpill"));
    m_anchorPages.clear();
    m_wstrBookId = nsEPubPackage::NewBookId();
    m_wstrImageDir = JoinPackagePath(m_wstrRootDir, L"OEBPS/Images");
    m_wstrTextDir = JoinPackagePath(m_wstrRootDir, L"OEBPS/Text");
    m_bFolderReady = false;
    if (tempPath.empty()) return {};

    // A book left by a cancelled job goes first, so this one holds only its own pages.
    static const wchar_t* const kFolders[] = {L"META-INF", L"OEBPS", L"OEBPS/Images", L"OEBPS/Text"};
    m_bFolderReady =
        nsWriters::CreatePackageTree(m_wstrRootDir, kFolders, sizeof kFolders / sizeof kFolders[0]) &&
        fileFromString(JoinPackagePath(m_wstrRootDir, L"mimetype"), L"application/epub+zip") &&
        fileFromString(JoinPackagePath(m_wstrRootDir, L"META-INF/container.xml"), nsEPubPackage::ContainerXml()) &&
        fileFromString(JoinPackagePath(m_wstrRootDir, L"OEBPS/toc.ncx"), nsEPubPackage::TocNcx(m_wstrBookId, title));
    if (!m_bFolderReady) return {};
    return m_wstrImageDir;
}

void CHtmlWriter::SetAddWhiteLine(bool addWhiteLine) { m_bAddWhiteLine = addWhiteLine; }

void CHtmlWriter::SetCoverExpected(bool expected) { m_bCoverExpected = expected; }

void CHtmlWriter::WritePage(const nsPDFData::CTextPage* page, int /*position*/) {
    // Files are assembled at the final write, once every anchor's file is known: the pages are kept
    // without the file start and end.
    std::string markup =
        CHtmlPageWriter::WritePage(page, m_nImageCount, false, false, m_bAddWhiteLine, m_wstrImageDir);
    nsEPubLinks::CollectAnchors(markup, static_cast<int>(m_pages.Count() + 1), m_anchorPages);
    m_pages.Add(std::move(markup));
}

bool CHtmlWriter::WriteHtmlFile(const std::wstring& /*destDir*/) {
    bool ok = m_bFolderReady && !m_pages.Failed();
    const auto ranges = nsEPubPackage::PageFileRanges(m_pages.Count());
    m_nPageCount = static_cast<int>(ranges.size());

    if (ok) {
        // Pages come in order, so the first page that placed an anchor lies in the first file that holds it.
        std::vector<int> fileOfPage(m_pages.Count() + 1, 0);
        for (size_t j = 0; j < ranges.size(); ++j)
            for (size_t d = ranges[j].first; d < ranges[j].second; ++d) fileOfPage[d + 1] = static_cast<int>(j + 1);
        nsEPubLinks::AnchorFiles anchors;
        for (const auto& [anchor, page] : m_anchorPages) anchors.emplace(anchor, fileOfPage[static_cast<size_t>(page)]);
        const std::string fileStart = CHtmlPageWriter::writeFileStart();
        const std::string fileEnd = CHtmlPageWriter::writeFileEnd();
        std::string markup;
        for (size_t j = 0; ok && j < ranges.size(); ++j) {
            std::string file = fileStart;
            for (size_t d = ranges[j].first; ok && d < ranges[j].second; ++d) {
                ok = m_pages.Take(d, markup);
                if (ok) nsEPubLinks::AppendResolved(markup, static_cast<int>(j + 1), anchors, file);
            }
            file += fileEnd;
            ok = ok && htmlFileFromString(JoinPackagePath(m_wstrTextDir, std::to_wstring(j + 1) + L".html"), file);
        }
        if (m_pages.Failed()) std::fputs("the book's pages could not be kept until its final write\n", stderr);
    }
    // The page spill is no part of the book.
    m_pages.Remove();

    if (ok) {
        nsEPubPackage::PackageContents contents;
        contents.bookId = m_wstrBookId;
        contents.title = m_wstrTitle;
        contents.fileCount = m_nPageCount;
        contents.images = KeepPlacedImages(m_wstrImageDir, m_nImageCount, contents.cover);
        // Readers warn about an empty folder in a book.
        if (contents.images.empty() && !contents.cover) deletePathDir(m_wstrImageDir);
        if (m_bCoverExpected && !contents.cover) {
            std::fputs("the book's cover image could not be written\n", stderr);
            ok = false;
        }
        ok = ok && fileFromString(JoinPackagePath(m_wstrRootDir, L"OEBPS/content.opf"),
                                  nsEPubPackage::PackageDocument(contents));
    }

    // The archive step removes the book folder whatever happened; a book that failed earlier goes here.
    if (ok) {
        ok = nsWriters::ArchivePackage(m_wstrRootDir, m_wstrOutPath);
    } else if (!m_wstrRootDir.empty()) {
        deletePathDir(m_wstrRootDir);
    }
    m_anchorPages.clear();
    m_bFolderReady = false;
    return ok;
}

}  // namespace nsEPubWriter
