#include "DocxLib/DocxGenerate/DocxWriter.h"

#include <fstream>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"
#include "DocxLib/DocxGenerate/Sections.h"

namespace nsDocxWriter {

bool CDocxWriter::m_bUseLessWhitespace = false;
bool CDocxWriter::m_bWritePageNumber = false;

namespace {

constexpr int kPagesPerSpill = 50;
const wchar_t kSpillFolder[] = L"PagesFile";

bool WriteWide(std::ofstream& out, const std::wstring& text)
{
    std::string bytes;
    wstring_to_utf8string(text, bytes);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Appends the whole file to out; false when it cannot be read or out fails.
bool CopyFileInto(std::ofstream& out, const std::wstring& path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes)) return false;
    std::ifstream in(bytes, std::ios::binary);
    if (!in) return false;
    std::string buffer(1 << 17, '\0');
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        if (n > 0) out.write(buffer.data(), n);
        if (!out) return false;
    }
    return in.eof();
}

}  // namespace

std::wstring SpillFilePath(const std::wstring& packageDir, int k)
{
    return JoinPackagePath(packageDir, std::wstring(kSpillFolder) + L"/" + ConvertIntToWstring(k, 10) + L".tmp");
}

CDocxWriter::CDocxWriter() = default;
CDocxWriter::~CDocxWriter() = default;

void CDocxWriter::setUseLessWhitespace(bool useLessWhitespace) { m_bUseLessWhitespace = useLessWhitespace; }

void CDocxWriter::initConvert(int pages, nsPDFData::EFileType type, nsPDFData::EWordOption option,
                              const std::wstring& destPath, const std::wstring& resourcePath,
                              const std::wstring& tempPath, bool writePageNumberFlag, GetStringWidthFunc measure)
{
    pageCount = pages;
    // Page links may only point at bookmarks this job will write.
    CSectionWriter::setJobPageCount(pages);
    body.clear();
    fileType = type;
    wordOption = option;
    m_bWritePageNumber = writePageNumberFlag;
    relationships.clear();
    m_vecSpillFiles.clear();
    m_bSpillFailed = false;

    nsPDFData::ConvertData* settings = nsPDFData::ConvertData::GetInstance();
    settings->m_wordOption = option;
    settings->m_pfnGetStringWidth = measure;

    outPath = destPath;
    resourceDir = resourcePath;
    // Joined with one "/" whether or not the temporary folder ends in one; an empty temporary folder
    // gives no package folder at all rather than one relative to the working folder.
    packageDir = PackageDirFor(tempPath);

    m_bPackageReady = createSubDirs();
    m_bPackageReady = copyDocxFiles() && m_bPackageReady;
}

bool CDocxWriter::createSubDirs() { return CreatePackageTree(packageDir); }

bool CDocxWriter::createSubDir(const std::wstring& name) { return CreatePackageSubDir(packageDir, name); }

bool CDocxWriter::copyDocxFiles() { return CopyPackageTemplates(resourceDir, packageDir); }

bool CDocxWriter::createThumbnail(const nsPDFData::CTextPage& page)
{
    return CopyThumbnail(page.m_wstrPageImageFile, packageDir);
}

std::wstring CDocxWriter::getPageBody(const nsPDFData::CTextPage& page, int position)
{
    return CPageWriter::getPageString(page, relationships, packageDir, position == pageCount, position, wordOption);
}

void CDocxWriter::writePage(const nsPDFData::CTextPage& page, int position)
{
    if (fileType != nsPDFData::emDocx) return;
    if (position == 1) createThumbnail(page);
    body += getPageBody(page, position);

    if (position <= 0 || position % kPagesPerSpill != 0) return;
    const int k = position / kPagesPerSpill;
    if (!body.empty()) {
        // The spill list, not the files found on disk, says what goes into the document part, so a
        // spill point with nothing to write leaves no gap that would cut the later spills off.
        const bool ok = createSubDir(kSpillFolder) && fileFromString(SpillFilePath(packageDir, k), body);
        if (ok)
            m_vecSpillFiles.push_back(k);
        else
            m_bSpillFailed = true;
    }
    body.clear();
}

bool CDocxWriter::writeHeader()
{
    if (packageDir.empty() || m_bSpillFailed) return false;
    std::string pathBytes;
    if (!PathToBytes(DocumentPartPath(packageDir), pathBytes)) return false;
    std::ofstream out(pathBytes, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!WriteWide(out, DocumentHead())) return false;
    for (int k : m_vecSpillFiles) {
        if (!CopyFileInto(out, SpillFilePath(packageDir, k))) return false;
    }
    deletePathDir(JoinPackagePath(packageDir, kSpillFolder));
    if (!body.empty() && !WriteWide(out, body)) return false;
    if (!WriteWide(out, DocumentTail())) return false;
    out.close();
    return !out.fail();
}

bool CDocxWriter::writeDocxFile(const std::wstring&)
{
    if (fileType != nsPDFData::emDocx) {
        if (fileType != nsPDFData::emImage && !packageDir.empty()) deletePathDir(packageDir);
        return true;
    }
    if (packageDir.empty()) return false;
    bool ok = m_bPackageReady;
    ok = writeHeader() && ok;
    ok = WriteRelationshipsPart(packageDir, relationships, emWebTargetAsGiven) && ok;
    body.clear();
    if (!ok) {
        // An incomplete package would open as a damaged document: archive nothing.
        deletePathDir(packageDir);
        return false;
    }
    return ArchivePackage(packageDir, outPath);
}

}  // namespace nsDocxWriter
