// The fragments of one worksheet part of the table writer, and its relationships part.
#include <cmath>

#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Ooxml/Relationships.h"
#include "XlsxLib/XlsxFunction.h"
#include "XlsxLib/XlsxTableSheet.h"

// Takes a 0-based index, unlike the other functions here, which count columns from 1.
std::wstring CXlsxSheetCreate::ConvertColumnNameToExcel(int index)
{
    return nsXlsxPackage::convertIntToExcelFormatStr(index);
}

std::wstring CXlsxSheetCreate::GetCellName(int column, int row)
{
    // Both numbers are 1-based, so the column is lowered by one for the letters: column 28, row 5
    // gives AB5.
    return ConvertColumnNameToExcel(column - 1) + std::to_wstring(row);
}

std::wstring CXlsxSheetCreate::GetDimensionInfoWStr(const std::wstring& lastCell)
{
    // An empty sheet has no last cell and reports A1 alone; with AB5 as last cell the range is
    // A1:AB5.
    return L"<dimension ref=\"" + (lastCell.empty() ? std::wstring(L"A1") : L"A1:" + lastCell) + L"\"/>";
}

std::wstring CXlsxSheetCreate::GetDefaultSheetsViewWStr(bool selected)
{
    if (selected)
        return L"<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" "
               L"sqref=\"A1\"/></sheetView></sheetViews>";
    return L"<sheetViews><sheetView workbookViewId=\"0\"></sheetView></sheetViews>";
}

std::wstring CXlsxSheetCreate::GetDefaultSheetFormatPr() { return L"<sheetFormatPr defaultRowHeight=\"13.5\"/>"; }

std::wstring CXlsxSheetCreate::CreateColumnTitleWStr(int column, float characters)
{
    // The same number serves as min and max, so each element covers exactly one column.
    const std::wstring k = std::to_wstring(column);
    return L"<col min=\"" + k + L"\" max=\"" + k + L"\" width=\"" + ConvertFloatToWstring(characters) +
           L"\" customWidth=\"1\"/>";
}

std::wstring CXlsxSheetCreate::GetColumnsTitleWStr(const std::wstring& cols) { return L"<cols>" + cols + L"</cols>"; }

std::wstring CXlsxSheetCreate::GetColumnsTitleNodesWStr(const std::vector<float>& widths)
{
    // The format does not allow a column list without entries, so no widths means no element at
    // all.
    if (widths.empty()) return std::wstring();
    std::wstring cols;
    // The file stores widths in characters, and 5.5 units of the given width make one: 110 becomes
    // 20. Columns are numbered from 1.
    for (size_t k = 0; k < widths.size(); ++k)
        cols += CreateColumnTitleWStr(static_cast<int>(k + 1), widths[k] / 5.5f);
    return GetColumnsTitleWStr(cols);
}

std::wstring CXlsxSheetCreate::CreateRowInfoWStr(int row, int lastColumn, float height)
{
    std::wstring out = L"<row r=\"" + std::to_wstring(row) + L"\" spans=\"1:" + std::to_wstring(lastColumn) + L"\"";
    // A row whose lines could not be measured keeps the default height instead of vanishing at 0.
    if (height > 0.0f && std::isfinite(height)) out += L" ht=\"" + ConvertFloatToWstring(height) + L"\" customHeight=\"1\"";
    // The row is closed with a separate end tag even though it is empty, because
    // GetRowAndColInfoWStr looks for that tag to insert the cells.
    return out + L"></row>";
}

std::wstring CXlsxSheetCreate::CreateColInfoWStr(int row, int column, int style, int64_t sharedIndex, bool isNumber,
                                                 const std::wstring& numberText)
{
    const std::wstring head = L"<c r=\"" + GetCellName(column, row) + L"\" s=\"" + std::to_wstring(style) + L"\"";
    // This test comes first: a negative index gives a cell with a style and no value, even when
    // isNumber is set.
    if (sharedIndex < 0) return head + L"/>";
    if (isNumber) return head + L"><v>" + numberText + L"</v></c>";
    // The value is a 0-based position in the shared-string table, so 7 shows the eighth item. It
    // has to match the order in which the items were appended.
    return head + L" t=\"s\"><v>" + std::to_wstring(sharedIndex) + L"</v></c>";
}

std::wstring CXlsxSheetCreate::GetRowAndColInfoWStr(const std::wstring& row, const std::wstring& cells)
{
    std::wstring out = row;
    // Finds the first end tag, so the row must not hold cells yet; otherwise the new ones would
    // land inside an existing cell. Without an end tag the row comes back unchanged and the cells
    // are left out.
    const size_t end = out.find(L"</");
    if (end != std::wstring::npos) out.insert(end, cells);
    return out;
}

std::wstring CXlsxSheetCreate::GetSheetDataStr(const std::wstring& rows) { return L"<sheetData>" + rows + L"</sheetData>"; }

std::wstring CXlsxSheetCreate::CreateMergeInfoWStr(const std::wstring& first, const std::wstring& last)
{
    return L"<mergeCell ref=\"" + first + L":" + last + L"\"/>";
}

// The count is written as given, so the caller has to keep it equal to the number of merge entries
// in the text.
std::wstring CXlsxSheetCreate::GetMergeNodesWStr(int count, const std::wstring& merges)
{
    return L"<mergeCells count=\"" + std::to_wstring(count) + L"\">" + merges + L"</mergeCells>";
}

std::wstring CXlsxSheetCreate::GetDefaultPhoneticPrWStr() { return L"<phoneticPr fontId=\"1\" type=\"noConversion\"/>"; }

std::wstring CXlsxSheetCreate::CreateHyperLinkInfoWStr(const std::wstring& cell, int number)
{
    return L"<hyperlink ref=\"" + cell + L"\" r:id=\"" + nsWriters::RelationshipId(number) + L"\"/>";
}

std::wstring CXlsxSheetCreate::GetHyperLinksInfoWStr(const CXlsxLinkList& links)
{
    if (links.empty()) return std::wstring();
    std::wstring out = L"<hyperlinks>";
    // Ids start at 1 in list order. GetSheetXmlRelWStr numbers the same list the same way, so both
    // have to get the same links in the same order, or cells would open the wrong targets.
    for (size_t k = 0; k < links.size(); ++k) out += CreateHyperLinkInfoWStr(links[k].first, static_cast<int>(k + 1));
    return out + L"</hyperlinks>";
}

// The printer settings take the id after the last link: with three links these use 1 to 3 and the
// page setup uses 4. linkCount therefore has to be the size of the list given to
// GetSheetXmlRelWStr.
std::wstring CXlsxSheetCreate::GetDefaultPageInfoWStr(int linkCount)
{
    return L"<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
           L"<pageSetup paperSize=\"9\" orientation=\"portrait\" horizontalDpi=\"200\" verticalDpi=\"200\" r:id=\"" +
           nsWriters::RelationshipId(linkCount + 1) + L"\"/>";
}

std::wstring CXlsxSheetCreate::CreateSheetXmlRelEleWStr(int number, const std::wstring& escapedTarget)
{
    // The target goes into the attribute as it is, so it has to be escaped already. External mode
    // tells the reader that it is not a part of the package.
    return L"<Relationship Id=\"" + nsWriters::RelationshipId(number) + L"\" Type=\"" +
           nsWriters::kRelationshipTypeBase + L"hyperlink\" Target=\"" + escapedTarget + L"\" TargetMode=\"External\"/>";
}

std::wstring CXlsxSheetCreate::GetSheetXmlRelWStr(const CXlsxLinkList& links)
{
    std::wstring out = L"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t k = 0; k < links.size(); ++k) out += CreateSheetXmlRelEleWStr(static_cast<int>(k + 1), links[k].second);
    // Written even when there are no links, since the page setup refers to it; it then has id
    // number 1.
    out += L"<Relationship Id=\"" + nsWriters::RelationshipId(static_cast<int>(links.size() + 1)) + L"\" Type=\"" +
           nsWriters::kRelationshipTypeBase +
           L"printerSettings\" Target=\"../printerSettings/printerSettings1.bin\"/></Relationships>";
    return out;
}
