#pragma once
// Tables rebuilt from where a page's text lies, and their serialisation as worksheets and CSV files.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "XlsxLib/CellFormat.h"
#include "XlsxLib/SheetTable.h"

namespace XlsxGenerator {

class SheetGenerator {
public:
    // --- tables from text positions ---
    // Appends one new table per area (empty when the area holds no text) to tables and to the
    // settings' table register.
    static void letsGetTablesFromTableBaseTextLayout(const nsPDFData::CTextPage& page,
                                                     const std::vector<nsPDFData::TableGetAttr>& areas,
                                                     std::vector<nsPDFData::CTable*>& tables);
    // Files every line (cut at wide gaps) and every text box's content under the areas holding it.
    static void letsSortTextBaseRectLayout(const nsPDFData::CTextPage& page,
                                           const std::vector<nsPDFData::TableGetAttr>& areas,
                                           std::vector<std::vector<nsPDFData::CSortCell>>& cellsPerArea);
    // Rows, then columns, then the grid and show cells of one area's candidates.
    static void letsGetTableFormTextSort(std::vector<nsPDFData::CSortCell>& cells, nsPDFData::CTable& table);
    // Stacks the tables in order into the empty table, a blank row between pages.
    static void letsCombineTablesToOneTable(const std::vector<nsPDFData::CTable*>& tables, nsPDFData::CTable& table);

    // --- worksheets --- (measure: the job's measuring callback, for the spaces between words)
    // One sheet per page: rebuilds the page's table and writes it as worksheet (type 3) or CSV (type 4).
    // False when a file could not be written.
    static bool letsGetSheetString(const nsPDFData::CTextPage& page, const std::wstring& packageDir, int n,
                                   std::vector<std::pair<int, int>>& sheets, std::wstring& sharedStrings,
                                   int64_t& sharedCount, std::vector<nsPDFData::CCellFmt>& formats,
                                   GetStringWidthFunc measure);
    // Writes the table as "xl/worksheets/sheet<number>.xml" with its relationships part.
    static bool letsGetSingleTableStr(const nsPDFData::CTable& table, const std::wstring& packageDir, int sheetNumber,
                                      std::wstring& sharedStrings, int64_t& sharedCount,
                                      std::vector<nsPDFData::CCellFmt>& formats, GetStringWidthFunc measure);
    // The worksheet part's text (what letsGetSingleTableStr writes).
    static std::wstring SheetXml(const nsPDFData::CTable& table, bool selected, std::wstring& sharedStrings,
                                 int64_t& sharedCount, std::vector<nsPDFData::CCellFmt>& formats,
                                 GetStringWidthFunc measure);
    // Appends the cell's shared string and returns its index in decimal.
    static std::wstring letsGetCellText(std::wstring& sharedStrings, int64_t& sharedCount, float x, float y,
                                        const nsPDFData::CShowCell& cell, GetStringWidthFunc measure);

    // --- CSV ---
    // Writes the table's CSV file into the settings' output folder. False when it could not be written.
    static bool letsGetSingleTableCsvStr(const nsPDFData::CTable& table, const std::wstring& unused, int n,
                                         int tableNumber, GetStringWidthFunc measure);
    static std::wstring TableCsv(const nsPDFData::CTable& table, GetStringWidthFunc measure);
    static std::wstring letsGetCellCsvText(float x, float y, const nsPDFData::CShowCell& cell,
                                           GetStringWidthFunc measure);

    // --- numbers ---
    static bool isNumberString(const std::wstring& text);
    // Whether the text is a plain decimal number this writer stores as a number; when it is, text becomes
    // its written form ("+12" -> "12", ".5" -> "0.5"). More than 15 significant digits stay text.
    static bool isFloathString(std::wstring& text);
};

// Cutting one line into pieces at wide gaps and filing the pieces (or the line) under the areas.
void sortTextLineBaseRectLayout(const nsPDFData::CTextLine& line, const std::vector<nsPDFData::TableGetAttr>& areas,
                                std::vector<std::vector<nsPDFData::CSortCell>>& cellsPerArea);
// Whether more than 60 % of the text's rectangle lies inside the area.
bool ifExcelRectsIntersect(const nsPDFData::CLayout& text, const nsPDFData::CLayout& area);
// Whether a member of the set overlaps the candidate horizontally by at least 30 % of the narrower width.
bool judgeIfHaveUpDownLineInSet(const std::vector<const nsPDFData::CSortCell*>& set,
                                const nsPDFData::CSortCell& candidate);

}  // namespace XlsxGenerator
