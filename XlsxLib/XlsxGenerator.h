#pragma once
// Spreadsheet writer by text positions: ".xlsx" workbooks (type 3) and CSV folders (type 4) rebuilt
// from where the text lies, one sheet per page or all pages stacked on one sheet. One instance lives in
// the driver and is used from its worker thread only; the entry points are virtual so that the driver
// can be exercised with a recording writer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "XlsxLib/CellFormat.h"
#include "XlsxLib/ExcelConvertOption.h"
#include "XlsxLib/SharedStringsSpill.h"
#include "XlsxLib/SheetTable.h"

namespace nsPDFData {
class CTextPage;
}

namespace XlsxGenerator {

class XlsxGenerator {
public:
    XlsxGenerator();
    virtual ~XlsxGenerator();
    XlsxGenerator(const XlsxGenerator&) = delete;
    XlsxGenerator& operator=(const XlsxGenerator&) = delete;

    // Starts a file. Type 3 rebuilds the package folder "TempCreateDir" inside tempPath from the
    // templates below resourcePath; any other type creates the destination folder for the CSV files.
    virtual void letsInitialConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::ExcelConvertOption option,
                                    const std::wstring& destPath, const std::wstring& resourcePath,
                                    std::wstring tempPath, GetStringWidthFunc measure);
    // One sheet per page writes the page's sheet or CSV file at once; all pages on one sheet collects the
    // page's table and writes the stacked sheet at the last page. The pages stay alive until the final
    // write: the tables point at their text.
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // Type 3: writes the workbook-level parts and archives the package to the destination given at init.
    // Releases the file's tables. False when a part, a CSV file or the archive could not be written.
    virtual bool letsGenerateXlsxFile(const std::wstring& destDir);

    // The workbook's sheet names: "Sheet1" with all pages on one sheet, else "Page<n>" per sheet written.
    std::vector<std::wstring> SheetNames() const;

    std::wstring m_strTempDir;       // package folder (type 3)
    std::wstring m_strResourceDir;
    std::wstring m_strOutputPath;    // the ".xlsx" file or the CSV folder
    std::wstring m_strSharedStrings; // si elements of the page being written
    nsXlsxPackage::CSharedStringsSpill m_sharedStrings;  // those of the pages before it
    int m_nPageCount = 0;
    GetStringWidthFunc m_measure = nullptr;  // the job's measuring callback
    int64_t m_lSharedStringCount = 0;
    std::vector<nsPDFData::CCellFmt> m_vecCellFmts;
    std::vector<nsPDFData::CTable*> m_vecPageTables;  // all pages on one sheet: each page's table (registered)
    std::vector<std::pair<int, int>> m_vecSheets;     // one sheet per page: (page position, table number)
    bool m_bFailed = false;          // a folder, template, part or file could not be written
    bool m_bStackWritten = false;    // all pages on one sheet: the stacked sheet has been written

private:
    void WriteStackedSheet(int position);
    // Moves the page's shared strings behind those of the pages before it (type 3).
    void SpillSharedStrings(int position);
};

}  // namespace XlsxGenerator
