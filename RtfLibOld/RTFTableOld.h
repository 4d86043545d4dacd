#pragma once
// Table rows of the line-exact writer: the flowing rows with border widths truncated from points x 20
// and one more space after the cell text.

#include "RtfLib/RTFTable.h"
#include "RtfLibOld/RTFCreateOld.h"

class RTFTableOld : public RTFTable {
public:
    std::string CreateTextInCellStr(float right, const std::string& text) const override;

protected:
    int BorderWidth(float points) const override { return PoundToTi(points); }
};
