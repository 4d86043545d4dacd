#pragma once
// Spreadsheet options of a job, carried in the job record and handed to the spreadsheet writers.

#include <cstdint>

namespace nsPDFData {

struct ExcelConvertOption {
    int32_t m_detectMethod = 0;      // 1: tables as detected on the page; other values: by text positions
    bool m_bAllInOneSheet = false;   // every page on one sheet
    bool m_bRetainAttr = false;      // keep text attributes
    bool m_bWriteTableOnly = false;  // write the tables only, not the text around them
};

}  // namespace nsPDFData
