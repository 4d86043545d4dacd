#pragma once
// The markup of one Keynote table: columns, rows, gridline style runs, one cell element per base
// cell, the data source, the model and the geometry. One helper per table.

#include <string>
#include <vector>

#include "KeynoteLib/XmlHelper.h"
#include "Writers/IWork/TableViews.h"
#include "Writers/Table/GridGuards.h"

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsKeynoteWriter {

// A table as written (the shared iWork table view).
using SKeynoteTableCell = nsIWork::STableViewCell;
using SKeynoteTableView = nsIWork::STableView;

// Keynote reads at most this many columns per table (the iWork position numbering's row width).
constexpr int kKeynoteMaxColumns = nsWriters::kIWorkMaxColumns;

// The tables to write for a page's table (nsIWork::TableViews at Keynote's width limit).
inline std::vector<SKeynoteTableView> KeynoteTableViews(const nsPDFData::CLogicTable& table)
{
    return nsIWork::TableViews(table, kKeynoteMaxColumns);
}

class CKeynoteTableHelper {
public:
    CKeynoteTableHelper(int rows, int cols);

    int GetVerBorderLineNum(int boundary, int boundaryCount, int row) const;
    int GetHorBorderLineNum(int boundary, int cols, int col) const;
    void SetCellBorderVerLineStyleInVec(int row, int gridline, const std::wstring& style);
    void SetCellBorderHorLineStyleInVec(int col, int gridline, const std::wstring& style);
    void AddRowCocCount(int rowIndex);
    void AnalysizeUnitCell(const SKeynoteTableCell& cell, const std::wstring& cellStyle, bool hasContent,
                           const std::wstring& text, float contentWidth, float contentHeight);
    std::wstring GetTableFlagStr(const SKeynoteTableView& table, int tableNum, int elementNum, int slideIndex);

    int m_nCols;
    int m_nRows;
    std::vector<int> m_vecRowCocCount;
    std::vector<int> m_vecColumnNscCount;
    std::vector<int> m_vecRowNscCount;
    std::vector<std::wstring> m_vecVerLineStyles;
    std::vector<int> m_vecVerLineStyleCount;
    std::vector<std::wstring> m_vecHorLineStyles;
    std::vector<int> m_vecHorLineStyleCount;
    std::vector<std::wstring> m_vecCellStrs;

private:
    std::wstring GetVectorStyleRefStr(const std::wstring& style, int start, int stop) const;
    std::wstring GetGridlineStyleStr(const wchar_t* element, const std::vector<std::wstring>& styles,
                                     const std::vector<int>& counts) const;
    std::wstring GetDataSource(int tableNum, int slideIndex) const;

    CXmlHelper m_xml;
};

}  // namespace nsKeynoteWriter
