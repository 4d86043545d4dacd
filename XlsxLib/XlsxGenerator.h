#pragma once
// Spreadsheet writer by text positions: ".xlsx" workbooks (type 3) and CSV folders (type 4) rebuilt
// from where the text lies. One instance lives in the driver and is used from its worker thread
// only; the entry points are virtual so that the driver can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "XlsxLib/ExcelConvertOption.h"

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

    // For type 4 this creates the destination folder.
    virtual void letsInitialConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::ExcelConvertOption option,
                                    const std::wstring& destPath, const std::wstring& resourcePath,
                                    std::wstring tempPath, GetStringWidthFunc measure);
    // The pages stay alive until the document is closed: the writer keeps references to them.
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // False when the workbook or the CSV files could not be written.
    virtual bool letsGenerateXlsxFile(const std::wstring& destDir);
};

}  // namespace XlsxGenerator
