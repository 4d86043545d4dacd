#pragma once
// The Numbers writer's six option flags, packed by the driver from the job's Numbers options.

namespace nsPDFData {

struct NumbersConvertOption {
    bool bConvertTable = false;          // write tables
    bool bConvertText = false;           // write text outside tables
    bool bConvertImage = false;          // write pictures and vector graphics
    bool bOnePageOneSheet = false;       // one sheet per page instead of every page on one sheet
    bool bConvertCellToNumber = false;   // one-word numeric cells become number cells
    bool bConvertCellToNumber2 = false;  // carries the fifth flag's value again
};

}  // namespace nsPDFData
