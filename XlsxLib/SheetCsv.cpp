// One table of the text-position writer as a CSV file: every text cell quoted, a comma after every
// field, a line feed after every row.
#include "XlsxLib/CsvField.h"
#include "XlsxLib/SharedTextGenerator.h"
#include "XlsxLib/SheetGenerator.h"
#include "XlsxLib/XlsxSetting.h"

namespace XlsxGenerator {

using nsPDFData::CShowCell;
using nsPDFData::CTable;

std::wstring SheetGenerator::letsGetCellCsvText(float x, float y, const CShowCell& cell, GetStringWidthFunc measure)
{
    std::wstring text = IsBlockCell(cell.m_pText) ? SharedTextGenerator::letsGetCellBlockCsvText(x, y, cell, measure)
                                                  : SharedTextGenerator::letsGetCellLineCsvText(x, y, cell, measure);
    // isFloathString rewrites its argument when it is a number ("+12" becomes "12"), so it works
    // on a copy and the field keeps the text as the page shows it.
    std::wstring number = text;
    text = nsXlsxPackage::GuardCsvFormula(text, isFloathString(number));
    std::wstring field = L"\"";
    nsXlsxPackage::AppendCsvEscaped(field, text);
    field += L'"';
    return field;
}

std::wstring SheetGenerator::TableCsv(const CTable& table, GetStringWidthFunc measure)
{
    // An empty table becomes one quoted empty field without a line feed.
    if (table.Empty()) return L"\"\"";
    std::wstring content;
    for (const auto& row : table.m_vecExcelCells) {
        for (const nsPDFData::CExcelCell& position : row) {
            const int64_t index = position.m_iShowCellIndex;
            // Show cells are numbered from 1. The marks -1 (empty) and -2 (filler) fail this test
            // and leave a bare comma, so a row with text only in columns 1 and 3 reads "a",,"c",
            // before its line feed.
            if (index >= 1 && index <= static_cast<int64_t>(table.m_vecShowCells.size())) {
                const CShowCell& cell = *table.m_vecShowCells[static_cast<size_t>(index - 1)];
                // Gaps are measured from the text's own corner rather than the column boundary, so
                // its place inside the column adds no leading spaces.
                const nsPDFData::CLayout own = cell.m_pText != nullptr ? cell.m_pText->m_layout : nsPDFData::CLayout();
                content += letsGetCellCsvText(own.pos.x, own.pos.y, cell, measure);
            }
            content += L',';
        }
        content += SharedTextGenerator::letsGetChangeLineCsvText();
    }
    return content;
}

bool SheetGenerator::letsGetSingleTableCsvStr(const CTable& table, const std::wstring&, int n, int,
                                              GetStringWidthFunc measure)
{
    const XlsxSetting* settings = XlsxSetting::GetInstance();
    return nsXlsxPackage::WriteCsvFile(settings->m_strOutputDir,
                                       nsXlsxPackage::CsvFileName(settings->m_bSheetForAll != 0, n), TableCsv(table, measure));
}

}  // namespace XlsxGenerator
