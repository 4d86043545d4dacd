#pragma once
// The Word writers' own options of a job (the legacy writer for OCR pages takes the same).

#include "Common/BaseData/DataTypes.h"

namespace nsDocxWriter {

struct SWordOptions {
    nsPDFData::EWordOption layout = nsPDFData::emWordOptionNone;  // 1 flowing, 3 captured positions
};

}  // namespace nsDocxWriter
