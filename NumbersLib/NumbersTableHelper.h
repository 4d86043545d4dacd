#pragma once
// The markup of one Numbers table (sf:tabular-info): geometry, style, and the tabular model with
// its columns, rows, gridline style runs and data source. One helper per written table; the cells
// are fed in the table's order, then GetTableFlagStr assembles the element.

#include <string>
#include <vector>

#include "NumbersLib/XmlHelper.h"
#include "Writers/IWork/TableViews.h"

namespace nsNumbersWriter {

// The table style every table names.
extern const wchar_t kTableStyleId[];

class CNumbersTableHelper {
public:
    // rows and columns of the written grid, both at least 1 (the caller skips tables without a grid).
    CNumbersTableHelper(int rows, int columns);

    // Counts the positions a merged cell covers, then writes the cell's data-source entries.
    void AnalysizeUnitCell(const nsIWork::STableViewCell& cell, const std::wstring& cellStyleId, bool hasContent,
                           const std::wstring& content, float width, float height, bool isNumber);
    void AddColumnNscCount(int columnIndex, int n);
    void AddRowNscCount(int rowIndex, int n);
    void AddRowCocCount(int rowIndex);
    void SetCellBorderVerLineStyleInVec(int row, int line, const std::wstring& styleId);
    void SetCellBorderHorLineStyleInVec(int column, int line, const std::wstring& styleId);
    // One data-source entry: "sf:s" for a covered position, "sf:g" without content, "sf:n" for a
    // number, "sf:t" for text; ct -1 writes no sf:ct.
    std::wstring GetCellInfoStr(bool merged, bool first, bool hasContent, float width, float height, int dr, int dc,
                                int rowOffset, int columnOffset, const std::wstring& cellStyleId, int ct,
                                const std::wstring& content, bool isNumber) const;

    // The whole sf:tabular-info. With stacking the table goes to x 0 and y stackY, otherwise to
    // its place on the page moved down by pageOffset. Positions no cell covers get empty entries,
    // so every later cell keeps its place.
    std::wstring GetTableFlagStr(const nsIWork::STableView& table, int tableNumber, int geometryNumber,
                                 float pageOffset, bool stacking, float stackY);

    int m_iColumnCount;
    int m_iRowCount;
    std::vector<int> m_vecRowCocCount;
    std::vector<int> m_vecColumnNscCount;
    std::vector<int> m_vecRowNscCount;
    std::vector<std::wstring> m_vecVerLineStyleRuns;
    std::vector<int> m_vecVerLineRunCount;
    std::vector<std::wstring> m_vecHorLineStyleRuns;
    std::vector<int> m_vecHorLineRunCount;
    std::vector<std::wstring> m_vecCellStr;

private:
    std::wstring GetOneColumnOrRowInfoStr(bool column, float size, int nc, int nsc, int ncoc) const;

    CXmlHelper m_xml;
};

}  // namespace nsNumbersWriter
