#pragma once
// Process-wide settings of the text-position spreadsheet writer: the mode, the file type and the
// output folder its parts read, and the registers of the tables and line pieces a file makes, which
// are released at the end of the file (or by the next init after a cancel).

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/TextTree.h"
#include "XlsxLib/SheetTable.h"

namespace XlsxGenerator {

class XlsxSetting {
public:
    // Created on first use and kept for the life of the process; used by the worker thread only.
    static XlsxSetting* GetInstance();

    // Empties both registers: the tables with their cells and grids, the line pieces without the page
    // words they point at.
    void ReleaseRegisters();

    int m_bSheetForAll = 1;
    int m_bTextAttr = 0;
    int m_bSheetPerPage = 0;
    nsPDFData::EFileType m_eFileType = nsPDFData::emXlsx;
    std::vector<std::unique_ptr<nsPDFData::CTable>> m_vecTablesToFree;
    std::vector<std::unique_ptr<nsPDFData::CTextLine>> m_vecLinesToFree;
    std::wstring m_strOutputDir;

private:
    XlsxSetting() = default;
};

}  // namespace XlsxGenerator
