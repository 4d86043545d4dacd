// Entry points shared by the legacy Word output and the plain-text output. The text itself is made
// in TxtWriter.cpp, the Word pages in LegacyPageWriter.cpp; the package is the Word writer's.
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLibOld/DocxGenerate/PageWriter.h"

namespace nsDocxWriterOld {

bool CDocxWriter::m_bWritePageNumber = false;
bool CDocxWriter::m_bUseLessWhitespace = false;

CDocxWriter::CDocxWriter() = default;
CDocxWriter::~CDocxWriter() = default;

void CDocxWriter::initConvert(int pages, nsPDFData::EFileType type, nsPDFData::EWordOption option,
                              const std::wstring& destPath, const std::wstring& resourcePath,
                              const std::wstring& tempPath, bool writePageNumber, GetStringWidthFunc measure) {
    pageCount = pages;
    body.clear();
    wordBody.clear();
    fileType = type;
    wordOption = option;
    m_bWritePageNumber = writePageNumber;
    relationships.clear();
    // Page links may only name bookmarks this job writes (every page carries one).
    nsDocxWriter::CSectionWriter::setJobPageCount(pages);

    // The layout code of the Word output measures through these.
    nsPDFData::ConvertData* settings = nsPDFData::ConvertData::GetInstance();
    settings->m_wordOption = option;
    settings->m_pfnGetStringWidth = measure;

    outPath = destPath;
    resourceDir = resourcePath;
    packageDir = nsDocxWriter::PackageDirFor(tempPath);

    // Made for every type: an old or cancelled job's folder is cleared out either way.
    m_bPackageReady = createSubDirs();
    m_bPackageReady = copyDocxFiles() && m_bPackageReady;
}

bool CDocxWriter::createSubDirs() { return nsDocxWriter::CreatePackageTree(packageDir); }

bool CDocxWriter::createSubDir(const std::wstring& name) {
    return nsDocxWriter::CreatePackageSubDir(packageDir, name);
}

bool CDocxWriter::copyDocxFiles() { return nsDocxWriter::CopyPackageTemplates(resourceDir, packageDir); }

bool CDocxWriter::createThumbnail(const nsPDFData::CTextPage& page) {
    return nsDocxWriter::CopyThumbnail(page.m_wstrPageImageFile, packageDir);
}

void CDocxWriter::writePage(const nsPDFData::CTextPage& page, int position) {
    if (fileType == nsPDFData::emTxt) {
        body += CPageWriter::getPageTextString(page, position);
        return;
    }
    if (fileType != nsPDFData::emDocx) return;
    if (position == 1) createThumbnail(page);
    // The legacy layout fits line rectangles and font names of the page in place while it writes
    // them. The page is the reader's (never a const object) and is discarded after this call.
    auto& editable = const_cast<nsPDFData::CTextPage&>(page);
    wordBody += CPageWriter::getPageString(editable, relationships, packageDir, position == pageCount, position,
                                       wordOption, position == 1);
}

void CDocxWriter::writeHeader() {
    const std::wstring& head = nsDocxWriter::DocumentHead();
    const std::wstring& tail = nsDocxWriter::DocumentTail();
    wordBody.reserve(head.size() + wordBody.size() + tail.size());
    wordBody.insert(0, head);
    wordBody += tail;
}

bool CDocxWriter::writeDocxFile(const std::wstring&) {
    if (fileType != nsPDFData::emDocx) {
        // Page images are saved by the driver; its package folder stays until the next job.
        if (fileType != nsPDFData::emImage && !packageDir.empty()) deletePathDir(packageDir);
        return true;
    }
    if (packageDir.empty()) return false;
    writeHeader();
    bool ok = m_bPackageReady;
    ok = fileFromString(nsDocxWriter::DocumentPartPath(packageDir), wordBody) && ok;
    wordBody.clear();
    wordBody.shrink_to_fit();
    ok = nsDocxWriter::WriteRelationshipsPart(packageDir, relationships, nsDocxWriter::emWebTargetHttpPrefix) && ok;
    if (!ok) {
        // A package without its document or relationships would open as a damaged file.
        deletePathDir(packageDir);
        return false;
    }
    return nsDocxWriter::ArchivePackage(packageDir, outPath);
}

}  // namespace nsDocxWriterOld
