#pragma once
// The a:tbl element of one slide table, built cell by cell with the shared table-markup helper.
// Every row holds one a:tc per grid column: base cells no cell covers get an empty cell, so readers
// never meet a ragged table.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Geometry.h"

class CTableHelper;

namespace nsPDFData {
class CLogicUnitCell;
}

class CPptxTable {
public:
    CPptxTable(int rows, int columns);
    ~CPptxTable();
    CPptxTable(const CPptxTable&) = delete;
    CPptxTable& operator=(const CPptxTable&) = delete;

    // Records the a:tc of every base cell the cell covers (an earlier cell keeps a base cell it
    // already covers) and the heights of the rows it spans when it starts in the first column.
    void SetLogicCellStrInVec(const nsPDFData::CLogicUnitCell* cell, const std::wstring& paragraphs, int columns,
                              std::vector<float> rowBounds);
    // The whole a:tbl element.
    std::wstring GetTableStr(std::vector<float> columnBounds);

    std::wstring GetTblPrStr() const;
    std::wstring GetGridColumnWidthStr(std::vector<float> columnBounds) const;
    void SetRowInfoInVec(float height, int rowIndex);
    std::wstring GetRowSpanStr(int count, bool firstCell) const;
    std::wstring GetColumnSpanStr(int count, bool firstCell) const;
    std::wstring GetTcPrStr(bool firstCell, const std::wstring& paragraphs, const nsPDFData::CColor& fill, int leftStyle,
                            int topStyle, int rightStyle, int bottomStyle, const nsPDFData::CColor& left,
                            const nsPDFData::CColor& top, const nsPDFData::CColor& right,
                            const nsPDFData::CColor& bottom, float leftWidth, float topWidth, float rightWidth,
                            float bottomWidth) const;
    std::wstring GetColumnsBorderPropertiyStr(const std::wstring& name, float width, int style, double r, double g,
                                              double b, double a) const;
    std::wstring GetFillColorStr(double r, double g, double b, double a) const;

    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::wstring> m_vecCellStrs;  // R x C base cells in row order
    std::vector<std::wstring> m_vecRowStrs;   // R rows, each "<a:tr h=...></a:tr>" once known
    std::vector<float> m_vecRowBounds;        // the last row boundaries seen, for rows no cell sized
    std::unique_ptr<CTableHelper> m_pTableHelper;
};
