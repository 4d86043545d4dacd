#pragma once
// RTF rows of one table: exact row heights, cells by their right edges with borders, fills and
// vertical merges, and the cell texts the writer hands in. One builder serves one table.

#include <string>
#include <vector>

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
}  // namespace nsPDFData

class RTFTable {
public:
    RTFTable() = default;
    virtual ~RTFTable() = default;
    RTFTable(const RTFTable&) = delete;
    RTFTable& operator=(const RTFTable&) = delete;

    // Colour numbers of a cell's four borders (left, top, right, bottom) and fill.
    struct CellColors {
        int left = 0, top = 0, right = 0, bottom = 0, fill = 0;
    };

    // Row definitions for the table; a positioned table (in a text box) has no "\trleft".
    void GetTableAllRowsStr(const nsPDFData::CLogicTable& table, float yOffset, bool positioned);
    std::string CreateRowsInfoStr(float height, int row, float left, bool positioned) const;
    // Appends the cell's markup to the slot of its start cell in every row it spans.
    void GetLogicCellStr(const nsPDFData::CLogicUnitCell& cell, const std::vector<float>& colBounds,
                         const std::string& text, const CellColors& colors, double fillAlpha, float xOffset);
    std::string GetCellStr(const nsPDFData::CLogicUnitCell& cell, float right, const std::string& text, bool merged,
                           bool firstRow, const CellColors& colors, double fillAlpha) const;
    static std::string GetMergerdCellFlagStr(bool merged, bool firstRow);
    std::string CreateCellFrameInfoStr(const nsPDFData::CLogicUnitCell& cell, const CellColors& colors) const;
    static std::string CreateCellFillColor(int color);
    virtual std::string CreateTextInCellStr(float right, const std::string& text) const;
    // The whole table; the rows are cleared afterwards.
    std::string GetTableStr(int columns);

protected:
    virtual int T(float points) const;
    virtual int BorderWidth(float points) const { return T(points); }

private:
    std::vector<std::string> m_vecRowsInfo;
    std::vector<std::string> m_vecCellsStr;
    int m_iRows = 0;
    int m_iCols = 0;
};
