#include "DocxLib/DocxGenerate/WordPackageJob.h"

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"

namespace nsDocxWriter {

void CWordPackageJob::startJob(int pages, nsPDFData::EFileType type, nsPDFData::EWordOption option,
                               const std::wstring& destPath, const std::wstring& resourcePath,
                               const std::wstring& tempPath, GetStringWidthFunc measure)
{
    pageCount = pages;
    // Page links may only point at bookmarks this job will write; nothing of the last job's pages
    // carries over.
    jobState = WordJobState(pages, measure);
    fileType = type;
    options.layout = option;
    relationships.clear();

    outPath = destPath;
    resourceDir = resourcePath;
    // Joined with one "/" whether or not the temporary folder ends in one; an empty temporary folder
    // gives no package folder at all rather than one relative to the working folder.
    packageDir = PackageDirFor(tempPath);

    // Plain text writes no package: only what an earlier or cancelled job left is cleared out.
    if (type == nsPDFData::emTxt) {
        if (!packageDir.empty()) deletePathDir(packageDir);
        m_bPackageReady = false;
        return;
    }
    m_bPackageReady = createSubDirs();
    m_bPackageReady = copyDocxFiles() && m_bPackageReady;
}

bool CWordPackageJob::createSubDirs() { return CreatePackageTree(packageDir); }

bool CWordPackageJob::createSubDir(const std::wstring& name) { return CreatePackageSubDir(packageDir, name); }

bool CWordPackageJob::copyDocxFiles() { return CopyPackageTemplates(resourceDir, packageDir); }

bool CWordPackageJob::createThumbnail(const nsPDFData::CTextPage& page)
{
    return CopyThumbnail(page.m_wstrPageImageFile, packageDir);
}

bool CWordPackageJob::closeOtherType()
{
    if (fileType == nsPDFData::emDocx) return false;
    if (fileType != nsPDFData::emImage && !packageDir.empty()) deletePathDir(packageDir);
    return true;
}

bool CWordPackageJob::archiveJob(bool documentWritten, EWebTargetRule rule)
{
    bool ok = m_bPackageReady && documentWritten;
    ok = WriteRelationshipsPart(packageDir, relationships, rule) && ok;
    if (!ok) {
        // An incomplete package would open as a damaged document: archive nothing.
        deletePathDir(packageDir);
        return false;
    }
    return ArchivePackage(packageDir, outPath);
}

}  // namespace nsDocxWriter
