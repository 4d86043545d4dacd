#pragma once
// One Pages table being written: collects per row, per column, per gridline and per grid position
// the pieces of the table's "sf:tabular-info" element, then assembles it.

#include <string>
#include <vector>

#include "PagesLib/XmlHelper.h"

namespace nsPDFData {
class CLogicUnitCell;
}

namespace nsPagesWriter {

// What the table helper needs of one table part: its rectangle and boundaries (a wide table is
// written as several parts side by side).
struct CPagesTableFrame {
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<float> rowBounds;     // R + 1 values
    std::vector<float> columnBounds;  // C + 1 values
};

// A cell placed in a table part: 1-based start and end inside the part's grid.
struct CPagesTableCellPlace {
    int startRow = 1, startColumn = 1, endRow = 1, endColumn = 1;
};

class CPagesTableHelper {
public:
    CPagesTableHelper(int rows, int columns);

    // Records the cell's spans and the data-source entries of all its positions.
    void AnalysizeUnitCell(const CPagesTableCellPlace& place, const std::wstring& cellStyleId, bool hasText,
                           const std::wstring& text, float width, float height);
    // The same for a table's own cell, placed by its start and end base cells.
    void AnalysizeUnitCell(const nsPDFData::CLogicUnitCell& cell, const std::wstring& cellStyleId, bool hasText,
                           const std::wstring& text, float width, float height);
    void SetDataSourceInVec(bool verMerge, bool horMerge, bool hasText, const std::wstring& text, float width,
                            float height, int startRow, int endRow, int startColumn, int endColumn,
                            const std::wstring& cellStyleId);
    std::wstring GetCellInfoStr(bool merged, bool first, bool hasText, float width, float height, int dr, int dc,
                                int rowOffset, int columnOffset, const std::wstring& cellStyleId, int ct,
                                const std::wstring& text) const;
    // The whole "sf:tabular-info" element of table number tableNum.
    std::wstring GetTableFlagStr(const CPagesTableFrame& frame, int tableNum, int topOrder);

    // Appends a run to vertical gridline `line` for row k (empty id: nothing).
    void SetCellBorderVerLineStyleInVec(int k, int line, const std::wstring& id);
    // Appends a run to horizontal gridline `line` for column k (empty id: nothing).
    void SetCellBorderHorLineStyleInVec(int k, int line, const std::wstring& id);

    void AddRowCocCount(int row0) { ++m_vecRowContentCount[row0]; }
    void AddColumnNscCount(int column0, int n) { m_vecColumnSpannedCount[column0] += n; }
    void AddRowNscCount(int row0, int n) { m_vecRowSpannedCount[row0] += n; }
    // sf:ct of a position: 0 at (1, 1), 257 - C in column 1 of later rows, -1 (none) elsewhere.
    int GetCTVal(int row, int column) const;
    static std::wstring GetCellNodeNameStr(bool merged, bool first, bool hasText);
    static int GetVerBorderLineNum(int line, int lineCount, int row) { return line + (row - 1) * lineCount; }
    static int GetHorBorderLineNum(int line, int columns, int column) { return column + (line - 1) * columns; }
    std::wstring GetVectorStyleRefStr(const std::wstring& id, int start, int stop) const;

    int m_nColumnCount;
    int m_nRowCount;
    std::vector<int> m_vecRowContentCount;
    std::vector<int> m_vecColumnSpannedCount;
    std::vector<int> m_vecRowSpannedCount;
    std::vector<std::wstring> m_vecVerGridlineRuns;
    std::vector<int> m_vecVerGridlineRunCount;
    std::vector<std::wstring> m_vecHorGridlineRuns;
    std::vector<int> m_vecHorGridlineRunCount;
    std::vector<std::wstring> m_vecCellXml;

private:
    std::wstring GetGridlineStyleStr(const std::wstring& name, const std::vector<std::wstring>& runs,
                                     const std::vector<int>& counts) const;
    std::wstring GetDataSource() const;

    CXmlHelper m_xml;
};

}  // namespace nsPagesWriter
