/*
 * Drives one Word job from page to package: each page's XML gathers in the shared body, spills to
 * disk, and is joined and archived at the end. The pictureLost flag outlives the single page, so
 * one picture that failed to write makes the whole job fail at the final write.
 */
#include "DocxLib/DocxGenerate/DocxWriter.h"

#include "Common/BaseData/TextTree.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"

namespace nsDocxWriter {

void CDocxWriter::initConvert(int pages, nsPDFData::EFileType type, nsPDFData::EWordOption option,
                              const std::wstring& destPath, const std::wstring& resourcePath,
                              const std::wstring& tempPath, bool writePageNumberFlag, GetStringWidthFunc measure)
{
    clearPages();
    pictureLost = false;
    writePageNumber = writePageNumberFlag;
    startJob(pages, type, option, destPath, resourcePath, tempPath, measure);
}

std::wstring CDocxWriter::getPageBody(const nsPDFData::CTextPage& page, int position)
{
    // Position counts from 1, so with pageCount 3 only position 3 is assembled as the last page,
    // the one that closes the document's final section.
    return CPageWriter::getPageString(page, relationships, jobState, packageDir, position == pageCount, position,
                                     options.layout, &pictureLost);
}

void CDocxWriter::writePage(const nsPDFData::CTextPage& page, int position)
{
    if (fileType != nsPDFData::emDocx) return;
    if (position == 1) createThumbnail(page);
    body += getPageBody(page, position);
    spillAfterPage(packageDir, position);
}

bool CDocxWriter::writeHeader()
{
    return writePart(packageDir, DocumentPartPath(packageDir), DocumentHead(), DocumentTail());
}

bool CDocxWriter::writeDocxFile(const std::wstring&)
{
    if (closeOtherType()) return true;
    if (packageDir.empty()) return false;
    // The document part is written even when a picture was lost; the flag only turns the result
    // false.
    const bool written = writeHeader() && !pictureLost;
    body.clear();
    return archiveJob(written, emWebTargetAsGiven);
}

}  // namespace nsDocxWriter
