#pragma once
// One page table as one or more floating Pages table drawables with their border and cell styles.

#include <functional>
#include <string>

class CPageStyleSheetHelepr;

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
class CTextLine;
}  // namespace nsPDFData

namespace nsPagesWriter {

// What a table needs of the writer, and the document-wide counters it moves.
struct CPagesTableContext {
    int tableNum = 0;               // T: numbers style ids and adds to the stacking order; +1 per table written
    int topOrder = 65535;           // stacking order of text boxes and tables
    bool tableStyleAdded = false;   // the document's table style has been written
    const CPageStyleSheetHelepr* sheet = nullptr;                        // builds the border and cell styles
    std::function<std::wstring()> tableStyle;                            // the fixed table style text
    std::function<std::wstring(const nsPDFData::CTextLine&)> cellText;   // a cell's paragraphs
    // When set, these take the place of the sheet's cell style and of cellText (a writer whose cell
    // styles or cell text placement are its own).
    std::function<std::wstring(const std::wstring& id, bool hasFill, float r, float g, float b, float a)> cellStyle;
    std::function<std::wstring(const nsPDFData::CLogicTable&, const nsPDFData::CLogicUnitCell&)> cellTextInTable;
};

// Appends the table's "sf:tabular-info" element(s) to drawables and its styles to styles. A table
// without a row or a column writes nothing and moves no counter; cells outside the grid are left
// out; a table wider than the format's 256 columns is written as side-by-side tables.
void WritePagesTable(const nsPDFData::CLogicTable& table, CPagesTableContext& context, std::wstring& drawables,
                     std::wstring& styles);

}  // namespace nsPagesWriter
