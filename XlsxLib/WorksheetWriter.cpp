// One table as a SpreadsheetML worksheet: dimension, view, column widths, rows of cells (numbers or
// shared strings), page set-up, and the worksheet's relationships part.
#include <algorithm>

#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Text/Utf8File.h"
#include "XlsxLib/SharedTextGenerator.h"
#include "XlsxLib/SheetGenerator.h"
#include "XlsxLib/WorkbookParts.h"
#include "XlsxLib/XlsxFunction.h"
#include "XlsxLib/XlsxSetting.h"

namespace XlsxGenerator {

using nsPDFData::CShowCell;
using nsPDFData::CTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

std::wstring Num(long long v) { return ConvertLongToWstring(static_cast<long>(v), 10); }

// Cell indexes count from 1: index 3 is element 2 of m_vecShowCells. Covered positions, zero,
// negative markers and indexes past the end give null, so callers must check. The cell still
// belongs to the table.
const CShowCell* ShowCellAt(const CTable& table, const nsPDFData::CExcelCell& position)
{
    const int64_t index = position.m_iShowCellIndex;
    if (position.m_bCovered || index < 1 || index > static_cast<int64_t>(table.m_vecShowCells.size())) return nullptr;
    return table.m_vecShowCells[static_cast<size_t>(index - 1)].get();
}

// Takes the widest text in the column, divides by 7 and keeps the result within limits. A text
// width of 140 gives 20, 210 gives 30 and is cut to 25.14, and a column without text gets 8.38.
float ColumnWidth(const CTable& table, size_t column, size_t columns)
{
    float widest = 0.0f;
    // Rows may be shorter than the column count, hence the size check before the position is read.
    for (const auto& row : table.m_vecExcelCells)
        if (column < row.size())
            if (const CShowCell* cell = ShowCellAt(table, row[column]))
                if (cell->m_pText != nullptr) widest = std::max(widest, cell->m_pText->m_layout.siz.sx);
    float width = widest / 7.0f;
    if (static_cast<double>(width) < 8.38) width = 8.38f;
    // The last column is tested first and so escapes the upper limit: a text width of 210 gives 30
    // and then 36. Without text it gets about 10.06. A table with one column takes this branch as
    // well.
    if (column + 1 == columns)
        width = width * 1.2f;
    else if (static_cast<double>(width) > 25.14)
        width = 25.14f;
    return width;
}

// The highest text of the row, held between 13.5 and 27: 20 stays 20, 40 becomes 27, and a row
// without text gets 13.5, the default height SheetXml declares.
float RowHeight(const CTable& table, const std::vector<nsPDFData::CExcelCell>& row)
{
    float highest = 0.0f;
    for (const nsPDFData::CExcelCell& position : row)
        if (const CShowCell* cell = ShowCellAt(table, position))
            if (cell->m_pText != nullptr) highest = std::max(highest, cell->m_pText->m_layout.siz.sy);
    return std::min(std::max(highest, 13.5f), 27.0f);
}

// The number form of a one-word line cell, or nothing. The page's word is left as it is.
bool NumberValue(const CShowCell& cell, std::wstring& value)
{
    const CTextBase* text = cell.m_pText;
    // Words and pages are turned away before the cast below, which treats whatever remains as a
    // CTextLine.
    if (text == nullptr || text->m_type == CTextBase::emWord || text->m_type == CTextBase::emPage) return false;
    const auto* line = static_cast<const CTextLine*>(text);
    // A number split into two words, such as "12" and "500", fails here and stays text.
    if (line->m_lstWords.size() != 1 || line->m_lstWords.front() == nullptr ||
        line->m_lstWords.front()->m_type != CTextBase::emWord)
        return false;
    // The check gets a copy and it is this copy that is returned, so a change made to it during
    // the check reaches value but not the page. On false, value keeps what it had.
    std::wstring copy = static_cast<const CTextWord*>(line->m_lstWords.front())->m_wstrText;
    if (!SheetGenerator::isFloathString(copy)) return false;
    value = copy;
    return true;
}

// rId1 is the id that pageSetup refers to in SheetXml, so the two must change together. The target
// is relative to xl/worksheets and resolves to xl/printerSettings; every sheet points to the same
// file. The text opens with a line break because it is joined straight to the declaration.
const wchar_t kSheetRels[] =
    L"\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    L"\n\t<Relationship Id=\"rId1\" "
    L"Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
    L"Target=\"../printerSettings/printerSettings1.bin\"/>"
    L"\n</Relationships>";

}  // namespace

// Appends the cell's item and returns its zero-based index as text. This relies on letsGetSiString
// raising sharedCount: going from 4 to 5 makes the new item number 4. The count must therefore be
// read after that call.
std::wstring SheetGenerator::letsGetCellText(std::wstring& sharedStrings, int64_t& sharedCount, float x, float y,
                                             const CShowCell& cell, GetStringWidthFunc measure)
{
    sharedStrings += SharedTextGenerator::letsGetSiString(sharedCount, x, y, cell.m_pText, measure);
    return Num(sharedCount - 1);
}

// Builds the sheet top down in the element order the schema demands. sharedStrings, sharedCount
// and formats run on from sheet to sheet, because the indexes written into the cells refer to
// tables of the whole workbook; a caller must pass the same objects for all its sheets.
std::wstring SheetGenerator::SheetXml(const CTable& table, bool selected, std::wstring& sharedStrings,
                                      int64_t& sharedCount, std::vector<nsPDFData::CCellFmt>& formats,
                                      GetStringWidthFunc measure)
{
    const bool empty = table.Empty();
    // Column positions are boundaries, one more than there are columns: four positions make three
    // columns, and none or one makes zero.
    const size_t columns = table.m_vecColPos.size() > 1 ? table.m_vecColPos.size() - 1 : 0;
    const size_t rows = table.m_vecExcelCells.size();
    std::wstring out = nsXlsxPackage::kXmlDeclaration;
    out += L"\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           L"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    out += L"\n\t<dimension ref=\"A1";
    // The last column goes in zero-based and the row count is used as it is, so three columns and
    // five rows give A1:C5. An empty table keeps plain A1.
    if (!empty && columns > 0 && rows > 0)
        out += L":" + nsXlsxPackage::convertIntToExcelFormatStr(static_cast<int>(columns - 1)) +
               Num(static_cast<long long>(rows));
    out += L"\"/>";
    out += L"\n\t<sheetViews>";
    if (empty) {
        out += L"\n\t\t<sheetView workbookViewId=\"0\"/>";
    } else {
        // Only the first sheet is selected: selecting several groups them, and an edit would change all.
        out += selected ? L"\n\t\t<sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                        : L"\n\t\t<sheetView workbookViewId=\"0\">";
        out += L"\n\t\t\t<selection activeCell=\"A1\" sqref=\"A1\"/>\n\t\t</sheetView>";
    }
    out += L"\n\t</sheetViews>";
    out += L"\n\t<sheetFormatPr defaultRowHeight=\"13.5\"/>";
    // sheetData is required even without rows, while cols may not be empty, so an empty table gets
    // the first and leaves out the second.
    if (empty) {
        out += L"<sheetData/>";
    } else {
        out += L"\n\t<cols>";
        for (size_t i = 0; i < columns; ++i) {
            const std::wstring k = Num(static_cast<long long>(i + 1));
            out += L"\n\t\t<col min=\"" + k + L"\" max=\"" + k + L"\" width=\"" +
                   ConvertFloatToWstring(ColumnWidth(table, i, columns)) + L"\" customWidth=\"1\"/>";
        }
        out += L"\n\t</cols>";
        out += L"\n\t<sheetData>";
        const std::wstring spans = L"1:" + Num(static_cast<long long>(columns));
        for (size_t r = 0; r < rows; ++r) {
            const auto& row = table.m_vecExcelCells[r];
            const std::wstring rowNumber = Num(static_cast<long long>(r + 1));
            out += L"\n\t\t<row r=\"" + rowNumber + L"\" spans=\"" + spans + L"\" ht=\"" +
                   ConvertFloatToWstring(RowHeight(table, row)) + L"\" customHeight=\"1\">";
            // Bounded by both sizes: positions beyond the last column are dropped, and a short row
            // simply ends early.
            for (size_t i = 0; i < row.size() && i < columns; ++i) {
                const nsPDFData::CExcelCell& position = row[i];
                // No element is written for a covered position. The gap does no harm, since each
                // cell carries its own reference made from i and the row number.
                if (position.m_bCovered) continue;
                const std::wstring ref = nsXlsxPackage::convertIntToExcelFormatStr(static_cast<int>(i)) + rowNumber;
                const CShowCell* cell = ShowCellAt(table, position);
                if (cell == nullptr) {
                    // Index -2 takes style 0 and any other position without a cell takes style 1,
                    // so both entries must be present in the workbook's cell formats.
                    out += L"\n\t\t\t<c r=\"" + ref + (position.m_iShowCellIndex == -2 ? L"\" s=\"0\"/>" : L"\" s=\"1\"/>");
                    continue;
                }
                const int style = letsGetCellFmtIndex(cell->m_cellFmt, formats);
                std::wstring number;
                const bool isNumber = NumberValue(*cell, number);
                // Runs for number cells too, so the shared table advances whichever form the cell
                // takes; a number cell then writes its own value in place of the index.
                const std::wstring shared =
                    letsGetCellText(sharedStrings, sharedCount, cell->m_fOriginX, cell->m_fOriginY, *cell, measure);
                out += L"\n\t\t\t<c r=\"" + ref + L"\" s=\"" + Num(style) + L"\"";
                // With t="s" a reader takes the value as an index into the shared strings; without
                // it the value is the number itself.
                if (!isNumber) out += L" t=\"s\"";
                out += L">\n\t\t\t\t<v>" + (isNumber ? number : shared) + L"</v>\n\t\t\t</c>";
            }
            out += L"\n\t\t</row>";
        }
        out += L"\n\t</sheetData>";
    }
    out += L"\n\t<phoneticPr fontId=\"0\" type=\"noConversion\"/>";
    out += L"\n\t<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    out += L"\n\t<pageSetup paperSize=\"9\" orientation=\"portrait\" horizontalDpi=\"200\" verticalDpi=\"200\" "
           L"r:id=\"rId1\"/>";
    out += L"\n</worksheet>";
    return out;
}

bool SheetGenerator::letsGetSingleTableStr(const CTable& table, const std::wstring& packageDir, int sheetNumber,
                                           std::wstring& sharedStrings, int64_t& sharedCount,
                                           std::vector<nsPDFData::CCellFmt>& formats, GetStringWidthFunc measure)
{
    // Built before the folder is checked, so the shared strings and their count move on even when
    // the call then returns false. Sheet numbers start at 1, and only that one is selected.
    const std::wstring xml = SheetXml(table, sheetNumber == 1, sharedStrings, sharedCount, formats, measure);
    if (packageDir.empty()) return false;
    const std::wstring number = Num(sheetNumber);
    const bool sheet = nsWriters::WriteUtf8File(
        nsWriters::JoinPackagePath(packageDir, L"xl/worksheets/sheet" + number + L".xml"), xml, false);
    // Written even if the sheet itself failed, as both results are gathered before they are
    // combined. Without this part the r:id in pageSetup would lead nowhere.
    const bool rels = nsWriters::WriteUtf8File(
        nsWriters::JoinPackagePath(packageDir, L"xl/worksheets/_rels/sheet" + number + L".xml.rels"),
        std::wstring(nsXlsxPackage::kXmlDeclaration) + kSheetRels, false);
    return sheet && rels;
}

// Writes only the first table found on the page. False means either no table or a failed write;
// with no table, sheets is left alone, so the sheet numbers stay without gaps.
bool SheetGenerator::letsGetSheetString(const nsPDFData::CTextPage& page, const std::wstring& packageDir, int n,
                                        std::vector<std::pair<int, int>>& sheets, std::wstring& sharedStrings,
                                        int64_t& sharedCount, std::vector<nsPDFData::CCellFmt>& formats,
                                        GetStringWidthFunc measure)
{
    // The search area is the layout of the whole page.
    nsPDFData::TableGetAttr area;
    area.m_layout = page.m_layout;
    std::vector<CTable*> tables;
    letsGetTablesFromTableBaseTextLayout(page, {area}, tables);
    if (tables.empty()) return false;
    if (XlsxSetting::GetInstance()->m_eFileType == nsPDFData::emXlsx) {
        // Added before the call because the new size is the sheet number: with two entries already
        // there, this table becomes sheet3.xml, whatever n is. The entry remains if the write
        // fails. CSV output does not touch this list.
        sheets.emplace_back(n, 1);
        return letsGetSingleTableStr(*tables.front(), packageDir, static_cast<int>(sheets.size()), sharedStrings,
                                     sharedCount, formats, measure);
    }
    return letsGetSingleTableCsvStr(*tables.front(), packageDir, n, 1, measure);
}

}  // namespace XlsxGenerator
