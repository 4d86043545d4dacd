#pragma once
// Builds one WordprocessingML table ("w:tbl") from a table of the page model: table properties,
// column grid, one row of exact height per table row, and one cell per cell and row with its width,
// column span, vertical merge, borders and shading. The paragraphs inside a cell are written by the
// caller and handed over as finished XML. Shared by the Word writer and the legacy Word writer.
//
// Use: construct with the table's rows and columns, call SetLogicCellStrInVec once per cell, read
// GetLogicTableStr once. Cells that do not fit the table, or bounds too short for it, are left out
// (reported on standard error) rather than read or written out of range. Every row keeps all its
// grid columns: columns no cell covers get an empty cell, so no row is dropped and later cells do
// not slide left. Every cell ends with a paragraph, as Word requires.

#include <memory>
#include <string>
#include <vector>

#include "Writers/Table/TableHelper.h"

namespace nsPDFData {
class CLogicUnitCell;
}

class CDocxTable {
public:
    // One side of a cell: rule width in points, dash code, alpha (0: no rule) and colour text.
    struct CellSide {
        float width = 0.0f;
        int style = 0;
        double alpha = 0.0;
        std::wstring color;
    };

    // rows = number of row boundaries - 1, columns = number of column boundaries - 1; a negative
    // count is taken as 0 (a table without rows or columns writes nothing).
    CDocxTable(int rows, int columns);
    ~CDocxTable();
    CDocxTable(const CDocxTable&) = delete;
    CDocxTable& operator=(const CDocxTable&) = delete;

    int Rows() const { return m_iRows; }
    int Columns() const { return m_iColumns; }

    // Whether the cell's base cells lie in the table: 1 <= start <= end <= rows and columns.
    bool AcceptsCell(const nsPDFData::CLogicUnitCell& cell) const;

    // Places one cell: its w:tc in every row it covers, at its first column. content is the
    // cell's paragraph XML; a paragraph is added when it does not end with one. A later cell that
    // lands in a slot already written replaces it.
    void SetLogicCellStrInVec(const nsPDFData::CLogicUnitCell& cell, std::wstring content,
                              const std::vector<float>& columnBounds, const std::vector<float>& rowBounds);

    // The whole w:tbl element, or the empty string when the table has no rows, no columns, too few
    // column bounds or no cell placed. The indent (unless noIndent) is the first column boundary
    // measured from containerLeft, the left edge of the column or cell the table stands in.
    std::wstring GetLogicTableStr(const std::vector<float>& columnBounds, bool noIndent,
                                  float containerLeft = 0.0f) const;

    // ---- the pieces of the table, exposed for the builders' tests ----

    // Stores the text of row index (0-based) with the height from the row bounds.
    void SetRowsStrInVector(const std::vector<float>& rowBounds, int index);
    // "<w:trPr>" with the exact row height.
    std::wstring GetRowPositionPropertiyStr(float height) const;
    // "<w:tcPr>" (width, span, merge, borders top/left/bottom/right, shading), then the content.
    std::wstring GetColumnPositionPropertiyStr(float width, const CellSide& left, const CellSide& top,
                                               const CellSide& right, const CellSide& bottom, bool rowsMerged,
                                               int span, bool columnsMerged, bool isFirst, const std::wstring& content,
                                               float fillAlpha, const std::wstring& fillColor) const;
    std::wstring GetColsSpanStr(int span) const;
    std::wstring GetRowsSpanStr(bool isFirst) const;
    std::wstring GetColumnBorderAttriStr(const std::wstring& name, const CellSide& side) const;
    std::wstring GetFillCellStr(const std::wstring& color) const;
    std::wstring GetGridColumnWidthStr(const std::vector<float>& columnBounds) const;
    std::wstring GetTblPositionPropertiyStr(float firstColumnBound, bool noIndent, float containerLeft) const;
    std::wstring GetTblCellMarginDefault() const;

private:
    // One grid slot: the w:tc text of the cell starting there, and how many columns it spans
    // (0: no cell starts in this slot).
    struct Slot {
        std::wstring text;
        int span = 0;
    };

    Slot& SlotAt(int row, int column) { return m_vecCellStr[static_cast<size_t>(row - 1) * m_iColumns + (column - 1)]; }
    const Slot& SlotAt(int row, int column) const
    {
        return m_vecCellStr[static_cast<size_t>(row - 1) * m_iColumns + (column - 1)];
    }
    // An empty cell standing for columns first..last of a row that no cell covers.
    void AppendFillerCell(std::wstring& out, const std::vector<float>& columnBounds, int first, int last) const;

    std::unique_ptr<CTableHelper> m_pTableHelper;
    int m_iRows = 0;
    int m_iColumns = 0;
    bool m_bRowsBuilt = false;
    std::vector<std::wstring> m_vecRowStr;  // per row: "<w:tr>", row properties, "</w:tr>"
    std::vector<Slot> m_vecCellStr;         // rows x columns, row-major
};
