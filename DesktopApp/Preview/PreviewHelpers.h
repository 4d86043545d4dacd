#pragma once
// Small helpers the page preview's source files share.

#include <QString>

#include <algorithm>
#include <initializer_list>

#include "Common/BaseData/Tables.h"

namespace nsPreview {

// The setting that turns the tip after a grid edit off (0).
inline constexpr char kShowModifyTips[] = "Show Modify Tips";

inline bool IsTool(int tool, std::initializer_list<int> tools) {
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

// The selection's four cell numbers are all usable (1 or more).
inline bool SelectionNumbered(const nsPDFData::CSelectedCellInfo& info) {
    return info.m_startUnitCell.m_iRowNum >= 1 && info.m_startUnitCell.m_iColNum >= 1 &&
           info.m_endUnitCell.m_iRowNum >= 1 && info.m_endUnitCell.m_iColNum >= 1;
}

}  // namespace nsPreview
