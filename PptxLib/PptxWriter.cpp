/*
 * Runs one presentation job from the template copy to the finished archive. initConvert resets the
 * state and prepares the package folder, writePage adds one slide per call and tracks the largest
 * page size, and createPptxFile writes the package-level parts and archives the folder. Those
 * parts come last because the slide size is known only after the pages. A failed step does not
 * stop the job: it clears m_bPackageOk, which createPptxFile checks before archiving.
 */
#include "PptxLib/PptxWriter.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "PptxLib/PptxPackage.h"
#include "PptxLib/SlideWriter.h"

namespace PptxWriter {

CPptxWriter::CPptxWriter() = default;
CPptxWriter::~CPptxWriter() = default;

void CPptxWriter::initConvert(int pageCount, const std::wstring& destPath, const std::wstring& resourcePath,
                              const std::wstring& tempPath, GetStringWidthFunc measure)
{
    m_measure = measure;
    m_pageCount = pageCount > 0 ? pageCount : 0;
    m_mediaIndex = 0;
    m_slideWidth = 0.0f;
    m_slideHeight = 0.0f;
    m_wstrOutputPath = destPath;
    m_wstrResourceDir = resourcePath;
    m_jumps.Reset(m_pageCount, {});
    // An empty temporary folder gives no package folder at all rather than one in the working folder.
    m_wstrTempDir = PptxPackageDirFor(tempPath);
    m_bPackageOk = false;
    if (m_wstrTempDir.empty()) return;
    // Clears what an earlier job may have left, so that none of its parts end up in this package.
    deletePathDir(m_wstrTempDir);
    if (!CreatePathDir(m_wstrTempDir)) return;
    const bool copied = InitialPptxResW(JoinPptxPath(m_wstrResourceDir, L"PptxRes"), m_wstrTempDir);
    // The folders are made even when the copy failed; either failure marks the package as bad.
    m_bPackageOk = CreatePptxPartFolders(m_wstrTempDir) && copied;
}

void CPptxWriter::setSelectedPages(const std::vector<int>& pages) { m_jumps.Reset(m_pageCount, pages); }

bool CPptxWriter::createThumbnail(const nsPDFData::CTextPage& page)
{
    return CopyPptxThumbnail(page.m_wstrPageImageFile, m_wstrTempDir);
}

void CPptxWriter::writePage(const nsPDFData::CTextPage& page, int position)
{
    if (m_wstrTempDir.empty()) return;
    const float width = page.m_layout.siz.sx;
    const float height = page.m_layout.siz.sy;
    // The page at position 1 sets the slide size and supplies the thumbnail, whose result is
    // ignored; later pages can only enlarge the size.
    if (position == 1) {
        m_slideWidth = width;
        m_slideHeight = height;
        createThumbnail(page);
    } else {
        if (width > m_slideWidth) m_slideWidth = width;
        if (height > m_slideHeight) m_slideHeight = height;
    }
    if (!CSlideWriter::getPageString(page, m_wstrTempDir, m_mediaIndex, position, m_jumps, m_measure)) m_bPackageOk = false;
}

bool CPptxWriter::writeThirdpartyFiles()
{
    bool ok = fileFromString(JoinPptxPath(m_wstrTempDir, L"[Content_Types].xml"), ContentTypesPart(m_pageCount));
    // With ok as the right-hand operand, each part is attempted even after an earlier one failed.
    ok = fileFromString(JoinPptxPath(m_wstrTempDir, L"ppt/_rels/presentation.xml.rels"),
                        PresentationRelsPart(m_pageCount)) &&
         ok;
    ok = fileFromString(JoinPptxPath(m_wstrTempDir, L"ppt/presentation.xml"),
                        PresentationPart(m_pageCount, m_slideWidth, m_slideHeight)) &&
         ok;
    return ok;
}

bool CPptxWriter::createPptxFile(const std::wstring&)
{
    if (m_wstrTempDir.empty()) return false;
    const bool ok = writeThirdpartyFiles() && m_bPackageOk;
    if (!ok) {
        // A package missing a part would open as a damaged presentation: archive nothing.
        deletePathDir(m_wstrTempDir);
        return false;
    }
    deletePptDS_StoreFilesW(m_wstrTempDir);
    return ArchivePptxPackage(m_wstrTempDir, m_wstrOutputPath);
}

}  // namespace PptxWriter
