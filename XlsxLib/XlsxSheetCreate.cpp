// One worksheet part of the table writer and its relationships part.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "Writers/Ooxml/Relationships.h"
#include "XlsxLib/WorkbookParts.h"
#include "XlsxLib/XlsxFunction.h"
#include "XlsxLib/XlsxTableSheet.h"

std::wstring CXlsxSheetCreate::ConvertColumnNameToExcel(int column)
{
    return nsXlsxPackage::ConvertColumnNameToExcel(column);
}

std::wstring CXlsxSheetCreate::GetCellName(int column, int row)
{
    return ConvertColumnNameToExcel(column) + std::to_wstring(row);
}

std::wstring CXlsxSheetCreate::Floor3(float value)
{
    double v = std::isfinite(value) ? std::floor(static_cast<double>(value) * 1000.0 + 1e-6) / 1000.0 : 0.0;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.3f", v);
    return buffer;
}

std::wstring CXlsxSheetCreate::SheetContent(const CXlsxSheet& sheet, bool selected)
{
    const int rows = static_cast<int>(sheet.m_rows.size());
    std::wstring out = L"<dimension ref=\"";
    out += rows == 0 ? L"A1" : L"A1:" + GetCellName(std::max(sheet.m_iMaxCol, 2), std::max(rows, 2));
    out += L"\"/><sheetViews><sheetView ";
    if (selected) out += L"tabSelected=\"1\" ";
    out += L"workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"13.5\"/>";
    bool cols = false;
    for (const auto& [column, points] : sheet.m_colWidths) {
        if (!(points > 0.0f)) continue;
        if (!cols) out += L"<cols>";
        cols = true;
        const std::wstring k = std::to_wstring(column);
        out += L"<col min=\"" + k + L"\" max=\"" + k + L"\" width=\"" + Floor3(points / 5.5f) +
               L"\" customWidth=\"1\"/>";
    }
    if (cols) out += L"</cols>";
    out += L"<sheetData>";
    for (int r = 0; r < rows; ++r) {
        const CXlsxSheetRow& row = sheet.m_rows[static_cast<size_t>(r)];
        out += L"<row r=\"" + std::to_wstring(r + 1) + L"\"";
        if (!row.m_cells.empty()) out += L" spans=\"1:" + std::to_wstring(std::max(row.m_iSpan, 1)) + L"\"";
        if (row.m_fHeight >= 0.0f) out += L" ht=\"" + Floor3(row.m_fHeight) + L"\" customHeight=\"1\"";
        if (row.m_cells.empty()) {
            out += L"/>";
            continue;
        }
        out += L">";
        for (const CXlsxSheetCell& cell : row.m_cells) {
            out += L"<c r=\"" + GetCellName(cell.m_iCol, r + 1) + L"\" s=\"" + std::to_wstring(cell.m_iStyle) + L"\"";
            if (cell.m_iKind == 0)
                out += L"/>";
            else if (cell.m_iKind == 1)
                out += L"><v>" + cell.m_value + L"</v></c>";
            else
                out += L" t=\"s\"><v>" + cell.m_value + L"</v></c>";
        }
        out += L"</row>";
    }
    out += L"</sheetData>";
    if (!sheet.m_merges.empty()) {
        out += L"<mergeCells count=\"" + std::to_wstring(sheet.m_merges.size()) + L"\">";
        for (const std::wstring& ref : sheet.m_merges) out += L"<mergeCell ref=\"" + ref + L"\"/>";
        out += L"</mergeCells>";
    }
    out += L"<phoneticPr fontId=\"1\" type=\"noConversion\"/>";
    if (!sheet.m_links.empty()) {
        out += L"<hyperlinks>";
        for (size_t k = 0; k < sheet.m_links.size(); ++k)
            out += L"<hyperlink ref=\"" + sheet.m_links[k].first + L"\" r:id=\"" +
                   nsWriters::RelationshipId(static_cast<int>(k + 1)) + L"\"/>";
        out += L"</hyperlinks>";
    }
    out += L"<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
           L"<pageSetup paperSize=\"9\" orientation=\"portrait\" horizontalDpi=\"200\" verticalDpi=\"200\" r:id=\"" +
           nsWriters::RelationshipId(static_cast<int>(sheet.m_links.size() + 1)) + L"\"/>";
    return out;
}

std::wstring CXlsxSheetCreate::SheetRelsXml(const CXlsxSheet& sheet)
{
    std::wstring out = L"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t k = 0; k < sheet.m_links.size(); ++k)
        out += L"<Relationship Id=\"" + nsWriters::RelationshipId(static_cast<int>(k + 1)) + L"\" Type=\"" +
               nsWriters::kRelationshipTypeBase + L"hyperlink\" Target=\"" + sheet.m_links[k].second +
               L"\" TargetMode=\"External\"/>";
    out += L"<Relationship Id=\"" + nsWriters::RelationshipId(static_cast<int>(sheet.m_links.size() + 1)) +
           L"\" Type=\"" + nsWriters::kRelationshipTypeBase +
           L"printerSettings\" Target=\"../printerSettings/printerSettings1.bin\"/></Relationships>";
    return out;
}
