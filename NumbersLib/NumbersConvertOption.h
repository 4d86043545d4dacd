#pragma once
// The Numbers options of a job, as the user chooses them and the Numbers writer takes them.

#include <cstdint>

namespace nsPDFData {

struct NumbersConvertOption {
    bool bOnePageOneSheet = false;      // one sheet per page instead of every page on one sheet
    int32_t tableOption = 0;            // 0 tables only, 1 everything, 2 tables and text
    bool bConvertCellToNumber = false;  // one-word numeric cells become number cells
    bool bReserveTextAttr = false;      // keep text attributes

    // Tables are always written; text outside them unless tables only; pictures and vector
    // graphics only with everything.
    bool ConvertsText() const { return tableOption != 0; }
    bool ConvertsImages() const { return tableOption == 1; }
};

}  // namespace nsPDFData
