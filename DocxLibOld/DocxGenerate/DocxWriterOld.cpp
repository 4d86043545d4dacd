// Entry points shared by the legacy Word output and the plain-text output. The text itself is made
// in TxtWriter.cpp; the Word package lives in its own files.
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

#include "Common/BaseData/BaseData.h"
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
    fileType = type;
    wordOption = option;
    m_bWritePageNumber = writePageNumber;

    // The layout code of the Word output measures through these.
    nsPDFData::ConvertData* settings = nsPDFData::ConvertData::GetInstance();
    settings->m_wordOption = option;
    settings->m_pfnGetStringWidth = measure;

    outPath = destPath;
    resourceDir = resourcePath;
    packageDir = tempPath;
    if (packageDir.empty() || packageDir.back() != L'/') packageDir += L'/';
    packageDir += L"QuorvelPDFTempDir";
}

void CDocxWriter::writePage(const nsPDFData::CTextPage& page, int position) {
    if (fileType == nsPDFData::emTxt) body += CPageWriter::getPageTextString(page, position);
}

}  // namespace nsDocxWriterOld
