// The page walk of the table writer: lines become one-cell rows, detected tables become rows of cells
// with merged ranges, and both go to the sheet model and to the CSV text at once.
#include <algorithm>
#include <cmath>

#include "XlsxLib/CsvField.h"
#include "XlsxLib/XlsxTableSheet.h"

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

void CXlsxWriter::BlankRow(CXlsxSheet& sheet)
{
    CXlsxSheetRow row;
    row.m_fHeight = 13.0f;
    sheet.m_rows.push_back(row);
}

int CXlsxWriter::FontOf(const std::vector<const CTextLine*>& lines)
{
    const nsPDFData::CTextWord* word = CXlsxTextHelper::FirstWord(lines);
    if (word == nullptr || word->m_font.m_wstrName.empty()) return 0;
    int size = 10;
    if (m_options.m_bRetainAttr && word->m_font.m_fSize >= 1.0f) size = static_cast<int>(std::floor(word->m_font.m_fSize));
    return m_styles.RegisterFont(word->m_font.m_wstrName, size);
}

CXlsxSheetCell CXlsxWriter::TextCell(const std::vector<const CTextLine*>& lines, int col, int style)
{
    CXlsxSheetCell cell;
    cell.m_iCol = col;
    cell.m_iStyle = style;
    if (lines.empty()) return cell;
    m_sharedStrings += L"<si>" +
                       CXlsxTextHelper::RichText(lines, m_options.m_bRetainAttr, m_options.m_bKeepLineBreaks,
                                                 m_options.m_measure) +
                       L"</si>";
    const int64_t index = m_lSharedCount++;
    std::wstring number = CXlsxTextHelper::LinesText(lines, L" ", m_options.m_measure);
    if (lines.size() == 1 && CXlsxTextHelper::isFloathString(number)) {
        cell.m_iKind = 1;
        cell.m_value = number;
    } else {
        cell.m_iKind = 2;
        cell.m_value = std::to_wstring(index);
    }
    return cell;
}

std::wstring CXlsxWriter::CsvField(const std::vector<const CTextLine*>& lines)
{
    if (lines.empty()) return L",";
    std::wstring text = CXlsxTextHelper::LinesText(lines, L"\n", m_options.m_measure);
    std::wstring number = text;
    text = nsXlsxPackage::GuardCsvFormula(text, CXlsxTextHelper::isFloathString(number));
    std::wstring field = L"\"";
    nsXlsxPackage::AppendCsvEscaped(field, text);
    return field + L"\",";
}

void CXlsxWriter::AddLine(const CTextLine& line, CXlsxSheet& sheet, std::wstring& csv)
{
    const std::vector<const CTextLine*> lines{&line};
    CXlsxSheetRow row;
    const int style = m_styles.RegisterXf(FontOf(lines), 0, 0, false, m_options.m_iAlignment);
    row.m_cells.push_back(TextCell(lines, 1, style));
    sheet.m_rows.push_back(row);
    if (m_options.m_bRetainAttr) {
        const std::wstring target = CXlsxTextHelper::FirstLinkTarget(lines);
        if (!target.empty())
            sheet.m_links.emplace_back(CXlsxSheetCreate::GetCellName(1, static_cast<int>(sheet.m_rows.size())),
                                       CXlsxTextHelper::Escaped(target));
    }
    csv += CsvField(lines) + L"\n";
}

void CXlsxWriter::AddTable(const CLogicTable& table, CXlsxSheet& sheet, std::wstring& csv)
{
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int cols = static_cast<int>(table.m_vecColBounds.size()) - 1;
    if (rows < 1 || cols < 1) return;
    // Every base cell points at the cell that covers it; a cell reaching outside the grid is dropped.
    std::vector<const CLogicUnitCell*> slots(static_cast<size_t>(rows) * static_cast<size_t>(cols), nullptr);
    for (const CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        const auto& s = cell->m_startCell;
        const auto& e = cell->m_endCell;
        if (s.m_iRowNum < 1 || s.m_iColNum < 1 || e.m_iRowNum < s.m_iRowNum || e.m_iColNum < s.m_iColNum ||
            e.m_iRowNum > rows || e.m_iColNum > cols)
            continue;
        for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r)
            for (int c = s.m_iColNum; c <= e.m_iColNum; ++c)
                slots[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)] = cell;
    }
    for (int c = 1; c <= cols; ++c) {
        const float width = table.m_vecColBounds[static_cast<size_t>(c)] - table.m_vecColBounds[static_cast<size_t>(c - 1)];
        float& known = sheet.m_colWidths[c];
        known = std::max(known, width);
    }
    sheet.m_iMaxCol = std::max(sheet.m_iMaxCol, cols);
    const int base = static_cast<int>(sheet.m_rows.size());
    const int plainStyle = m_styles.RegisterXf(0, 0, m_options.m_bRetainAttr ? 0 : 1, false, m_options.m_iAlignment);
    std::vector<int> styles(table.m_vecCells.size(), -1);
    for (int r = 1; r <= rows; ++r) {
        CXlsxSheetRow row;
        row.m_iSpan = cols;
        row.m_fHeight = table.m_vecRowBounds[static_cast<size_t>(r)] - table.m_vecRowBounds[static_cast<size_t>(r - 1)] + 5.0f;
        if (!(row.m_fHeight > 0.0f)) row.m_fHeight = 13.0f;
        for (int c = 1; c <= cols; ++c) {
            const CLogicUnitCell* cell = slots[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)];
            if (cell == nullptr) {
                row.m_cells.push_back(CXlsxSheetCell{c, plainStyle, 0, {}});
                csv += L",";
                continue;
            }
            const size_t id = static_cast<size_t>(std::find(table.m_vecCells.begin(), table.m_vecCells.end(), cell) -
                                                  table.m_vecCells.begin());
            std::vector<const CTextLine*> lines;
            CXlsxTextHelper::CollectLines(cell->m_pContent, lines);
            if (styles[id] < 0) {
                const int fill = m_options.m_bRetainAttr ? m_styles.RegisterFill(cell->m_attributes.m_fillAttr.m_fillColor) : 0;
                const int border = m_options.m_bRetainAttr ? m_styles.RegisterBorder(cell->m_attributes.m_borderAttr) : 1;
                bool wrap = lines.size() > 1;
                if (const auto rect = table.GetCellRect(*cell))
                    for (const CTextLine* line : lines) wrap = wrap || line->m_layout.siz.sx >= rect->siz.sx;
                styles[id] = m_styles.RegisterXf(FontOf(lines), fill, border, wrap, m_options.m_iAlignment);
            }
            const bool start = cell->m_startCell.m_iRowNum == r && cell->m_startCell.m_iColNum == c;
            if (!start) {
                row.m_cells.push_back(CXlsxSheetCell{c, styles[id], 0, {}});
                csv += L",";
                continue;
            }
            row.m_cells.push_back(TextCell(lines, c, styles[id]));
            csv += CsvField(lines);
            if (cell->m_endCell != cell->m_startCell)
                sheet.m_merges.push_back(CXlsxSheetCreate::GetCellName(c, base + r) + L":" +
                                         CXlsxSheetCreate::GetCellName(cell->m_endCell.m_iColNum,
                                                                       base + cell->m_endCell.m_iRowNum));
            if (m_options.m_bRetainAttr) {
                std::wstring target = CXlsxTextHelper::FirstLinkTarget(lines);
                if (target.empty()) target = CXlsxTextHelper::LinkTarget(cell->m_link);
                if (!target.empty())
                    sheet.m_links.emplace_back(CXlsxSheetCreate::GetCellName(c, base + r), CXlsxTextHelper::Escaped(target));
            }
        }
        sheet.m_rows.push_back(row);
        csv += L"\n";
    }
    BlankRow(sheet);
    csv += L",\n";
}

void CXlsxWriter::AddNode(const CTextBase* node, CXlsxSheet& sheet, std::wstring& csv)
{
    const auto* line = dynamic_cast<const CTextLine*>(node);
    if (line == nullptr) return;
    if (line->m_type == CTextBase::emTable) {
        if (const auto* table = dynamic_cast<const CLogicTable*>(line)) AddTable(*table, sheet, csv);
        return;
    }
    if (!line->m_lstWords.empty()) {
        if (m_options.m_bWriteAllText) AddLine(*line, sheet, csv);
        return;
    }
    bool table = false;
    for (const CTextBase* child : line->m_lstChildren) {
        AddNode(child, sheet, csv);
        table = table || (child != nullptr && child->m_type == CTextBase::emTable);
    }
    if (line->m_type == CTextBase::emBlock && m_options.m_bWriteAllText) {
        // A table already closes with its blank row.
        if (!table) BlankRow(sheet);
        csv += L",\n";
    }
}

void CXlsxWriter::AddPage(const nsPDFData::CTextPage& page, CXlsxSheet& sheet, std::wstring& csv)
{
    for (const CTextBase* node : page.m_lstTexts) AddNode(node, sheet, csv);
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && box->m_pContent != nullptr) AddNode(box->m_pContent, sheet, csv);
}
