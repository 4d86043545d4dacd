#pragma once
// Spreadsheet writer from detected tables: ".xlsx" workbooks (type 3) and CSV folders (type 4). One
// instance lives in the driver and is used from its worker thread only; the entry points are
// virtual so that the driver can be exercised with a recording writer.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}
class CCsvWriter;
class CXlsxWriter;

class CXlsxAndCsvFileConvert {
public:
    CXlsxAndCsvFileConvert();
    virtual ~CXlsxAndCsvFileConvert();
    CXlsxAndCsvFileConvert(const CXlsxAndCsvFileConvert&) = delete;
    CXlsxAndCsvFileConvert& operator=(const CXlsxAndCsvFileConvert&) = delete;

    // For type 4 this creates the destination folder.
    virtual void InitXlsxAndCsvFileConvert(int pageCount, std::wstring tempPath, std::wstring resourcePath,
                                           std::wstring destPath, GetStringWidthFunc measure, bool allInOneSheet,
                                           bool onePageOneSheet, bool retainAttr, bool writeAllText,
                                           nsPDFData::EFileType type, bool keepLineBreaks, bool indentFirstWord,
                                           int cellAlignment, bool forceIndentAndAlignment);
    virtual void WritePage(const nsPDFData::CTextPage& page, int position);
    // False when the workbook or the CSV files could not be written.
    virtual bool WriteFile(const std::wstring& destDir);
    // Drops the per-file writer; must follow every init before the next one.
    virtual void Close();

private:
    // At most one of the two exists: the writer of the file being converted.
    std::unique_ptr<CCsvWriter> m_pCsvWriter;
    std::unique_ptr<CXlsxWriter> m_pXlsxWriter;
    nsPDFData::EFileType m_fileType = nsPDFData::emXlsx;
};
