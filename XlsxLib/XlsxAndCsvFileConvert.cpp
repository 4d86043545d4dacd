// Entry of the spreadsheet writer from detected tables: one workbook (sheets per page or one for all)
// or one CSV folder per converted file.
#include "XlsxLib/XlsxAndCsvFileConvert.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "XlsxLib/CsvWriter.h"
#include "XlsxLib/XlsxTableSheet.h"

CXlsxAndCsvFileConvert::CXlsxAndCsvFileConvert() = default;

CXlsxAndCsvFileConvert::~CXlsxAndCsvFileConvert() { Close(); }

void CXlsxAndCsvFileConvert::InitXlsxAndCsvFileConvert(int pageCount, std::wstring tempPath, std::wstring resourcePath,
                                                       std::wstring destPath, GetStringWidthFunc measure,
                                                       bool allInOneSheet, bool onePageOneSheet, bool retainAttr,
                                                       bool writeAllText, nsPDFData::EFileType type,
                                                       bool keepLineBreaks, bool indentFirstWord, int cellAlignment,
                                                       bool forceIndentAndAlignment)
{
    // A file abandoned before its final write leaves its writer here: it goes now.
    Close();
    m_fileType = type;
    const bool indent = indentFirstWord || forceIndentAndAlignment;
    if (type == nsPDFData::emXlsx) {
        CXlsxWriterOptions options;
        options.m_measure = measure;
        options.m_bAllInOneSheet = allInOneSheet;
        options.m_bRetainAttr = retainAttr;
        options.m_bWriteAllText = writeAllText;
        options.m_bKeepLineBreaks = keepLineBreaks;
        options.m_bIndentFirstWord = indent;
        options.m_iAlignment = forceIndentAndAlignment ? 1 : cellAlignment;
        m_pXlsxWriter = std::make_unique<CXlsxWriter>(pageCount, tempPath, resourcePath, destPath, options);
        return;
    }
    // The folder exists from init on, even when no file ends up in it; a folder that cannot be made
    // fails the final write.
    if (!destPath.empty()) CreatePathDir(destPath);
    m_pCsvWriter = std::make_unique<CCsvWriter>(destPath, measure, allInOneSheet, onePageOneSheet, writeAllText, indent);
}

void CXlsxAndCsvFileConvert::WritePage(const nsPDFData::CTextPage& page, int position)
{
    if (m_fileType == nsPDFData::emXlsx) {
        if (m_pXlsxWriter) m_pXlsxWriter->WritePage(page, position);
    } else if (m_pCsvWriter) {
        m_pCsvWriter->WritePageForCsv(page, position);
    }
}

bool CXlsxAndCsvFileConvert::WriteFile(const std::wstring& destDir)
{
    if (m_fileType == nsPDFData::emXlsx) return m_pXlsxWriter && m_pXlsxWriter->WriteExcelFile(destDir);
    return m_pCsvWriter && m_pCsvWriter->WriteCsvFile(destDir);
}

void CXlsxAndCsvFileConvert::Close()
{
    m_pXlsxWriter.reset();
    m_pCsvWriter.reset();
}
