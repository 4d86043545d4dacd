// Entry points of the legacy Word output and of the plain text it hands to the text writer. The
// Word pages are made in LegacyPageWriter.cpp; the package steps are the Word writer's.
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "DocxLibOld/DocxGenerate/PageWriter.h"
#include "TextLib/TxtWriter.h"

namespace nsDocxWriterOld {

void CDocxWriter::initConvert(int pages, nsPDFData::EFileType type, nsPDFData::EWordOption option,
                              const std::wstring& destPath, const std::wstring& resourcePath,
                              const std::wstring& tempPath, bool writePageNumber, GetStringWidthFunc measure) {
    body.clear();
    wordBody.clear();
    this->writePageNumber = writePageNumber;
    startJob(pages, type, option, destPath, resourcePath, tempPath, measure);
}

void CDocxWriter::writePage(const nsPDFData::CTextPage& page, int position) {
    if (fileType == nsPDFData::emTxt) {
        body += CPageWriter::getPageTextString(page, position, writePageNumber);
        return;
    }
    if (fileType != nsPDFData::emDocx) return;
    if (position == 1) createThumbnail(page);
    // The legacy layout fits line rectangles and font names of the page in place while it writes
    // them. The page is the reader's (never a const object) and is discarded after this call.
    auto& editable = const_cast<nsPDFData::CTextPage&>(page);
    wordBody += CPageWriter::getPageString(editable, relationships, jobState, packageDir, position == pageCount,
                                           position, options.layout, position == 1);
}

std::wstring CPageWriter::getPageTextString(const nsPDFData::CTextPage& page, int pageNumber, bool banners) {
    return nsTxtWriter::PageText(page, pageNumber, banners);
}

bool CDocxWriter::writeTxtFile(const std::wstring&) { return nsTxtWriter::WriteTextFile(outPath, body); }

void CDocxWriter::writeHeader() {
    const std::wstring& head = nsDocxWriter::DocumentHead();
    const std::wstring& tail = nsDocxWriter::DocumentTail();
    wordBody.reserve(head.size() + wordBody.size() + tail.size());
    wordBody.insert(0, head);
    wordBody += tail;
}

bool CDocxWriter::writeDocxFile(const std::wstring&) {
    if (closeOtherType()) return true;
    if (packageDir.empty()) return false;
    writeHeader();
    const bool written = fileFromString(nsDocxWriter::DocumentPartPath(packageDir), wordBody);
    wordBody.clear();
    wordBody.shrink_to_fit();
    return archiveJob(written, nsDocxWriter::emWebTargetHttpPrefix);
}

}  // namespace nsDocxWriterOld
