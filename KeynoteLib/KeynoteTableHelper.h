#pragma once
// The markup of one Keynote table: columns, rows, gridline style runs, one cell element per base
// cell, the data source, the model and the geometry. One helper per table.

#include <string>
#include <vector>

#include "KeynoteLib/XmlHelper.h"
#include "Writers/Table/GridGuards.h"

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsKeynoteWriter {

// One cell of a table as written: its base-cell range inside the written grid (1-based) and the
// page's cell it comes from.
struct SKeynoteTableCell {
    int sr = 1, sc = 1, er = 1, ec = 1;
    const nsPDFData::CLogicUnitCell* cell = nullptr;
    bool withContent = false;  // the cell's text is written here (where the cell starts)
};

// A table as written: a rectangle, its boundaries and its cells. A page's table becomes one or more
// of these.
struct SKeynoteTableView {
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<float> rowBounds;
    std::vector<float> colBounds;
    std::vector<SKeynoteTableCell> cells;
};

// Keynote reads at most this many columns per table (the iWork position numbering's row width).
constexpr int kKeynoteMaxColumns = nsWriters::kIWorkMaxColumns;

// The tables to write for a page's table: none when it has fewer than two row or column boundaries;
// cells outside the grid or with a reversed range are left out; a table wider than the limit is
// cut into side-by-side tables of at most kKeynoteMaxColumns columns (a cell crossing a cut is
// clipped to each part, its text in the part where it starts).
std::vector<SKeynoteTableView> KeynoteTableViews(const nsPDFData::CLogicTable& table);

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
