#pragma once
// The CSV path of the spreadsheet writer from detected tables: every line outside a table becomes a
// record of one field, every detected table records of its cells (a merged cell written once), blank
// records end blocks and tables. One file per selected page ("Page<n>.csv") or one for all
// ("sheet.csv"), written at the final write into the destination folder made at init.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "XlsxLib/XlsxTableSheet.h"

// A line's text from its words, spaced by measured widths, and line texts wrapped as fields.
class CCsvTextHelper {
public:
    CCsvTextHelper(GetStringWidthFunc measure, bool indentFirstWord);

    bool GetWordWidAndHeiForCsv(const nsPDFData::CTextWord& word, float& width, float& height, bool spaceOnly) const;
    static std::wstring GetSpaceStrForCsv(float wordLeft, float previousRight, float spaceWidth);
    // The gap spaces (in the font of the line's first word) and the word's text with every double
    // quotation mark doubled.
    std::wstring GetTextWordsStrForCsv(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& firstWord,
                                       float previousRight, bool isFirst) const;
    // A line's text as a field, or as the first, a middle or the last line of a field of several lines.
    // A text that spreadsheet programs would read as a formula gets a leading apostrophe.
    static std::wstring CreateCsvCellTxtStrForCsv(const std::wstring& text, bool severalLines, bool lastLine,
                                                  bool firstLine);
    static std::wstring GetChangeLineStr() { return L"\n"; }
    // A record holding one empty field: it ends a block and follows a table.
    static std::wstring GetEmptyLineStr() { return L",\n"; }

    CXlsxTextHelper m_measurer;  // the measuring the workbook's words get
    bool m_bIndentFirstWord = false;
};

// The slots of one table's base cells.
class CCsvTableHelper {
public:
    CCsvTableHelper(int cols, int rows, const CCsvTextHelper* textHelper);

    static bool IsMergeCellForCsv(const nsPDFData::CLogicUnitCell& cell);
    // Cells reaching outside the grid are never written.
    void SetLogicCellInVecForCsv(const nsPDFData::CLogicUnitCell& cell, int cols, bool merged,
                                 const std::wstring& text);
    // A base cell that no cell covers is an empty field, so the columns stay in line.
    std::wstring GetTableInfoWStrForCsv(int cols, int rows) const;

    const CCsvTextHelper* m_pTextHelper = nullptr;  // not owned
    std::vector<std::wstring> m_vecCells;
    int m_cols = 0;
    int m_rows = 0;
};

class CCsvWriter {
public:
    CCsvWriter(std::wstring outputFolder, GetStringWidthFunc measure, bool allInOneFile, bool filePerPage,
               bool writeText, bool indentFirstWord);
    ~CCsvWriter();
    CCsvWriter(const CCsvWriter&) = delete;
    CCsvWriter& operator=(const CCsvWriter&) = delete;

    // Builds the page's text and writes it at once, so a long document is never held whole: its own
    // file, or the end of the one file for all pages. The position is not needed.
    void WritePageForCsv(const nsPDFData::CTextPage& page, int position);
    // Finishes the files in the folder given at construction (folder plays no part): the one file for
    // all pages gets "," when no page had text. False when any file could not be written.
    bool WriteCsvFile(const std::wstring& folder);
    // One file: "," for an empty text; named by position, or "sheet.csv" for all pages.
    bool CreateCsvFile(const std::wstring& text, int position) const;

    std::wstring GetPdfBlocksForCsv(const nsPDFData::CTextLine& flow);
    std::wstring GetPdfLinesForCsv(const nsPDFData::CTextLine& container, bool inCell);
    std::wstring GetPdfWordsForCsv(const nsPDFData::CTextLine& line, float leftEdge) const;
    std::wstring GetLogicTableForCsv(const nsPDFData::CLogicTable& table);

    bool m_bAllInOneFile = false;
    bool m_bFilePerPage = true;
    bool m_bWriteText = true;
    bool m_bIndentFirstWord = false;
    std::unique_ptr<CCsvTableHelper> m_pTableHelper;  // the grid of the table being written, else null
    std::unique_ptr<CCsvTextHelper> m_pTextHelper;
    std::wstring m_strOutputFolder;
    int m_pagesWritten = 0;       // page files written, or pages appended to the one file
    bool m_bAllTextEmpty = true;  // the one file holds nothing yet
    bool m_bFailed = false;       // a file could not be written

private:
    // A flow, or any other top-level item taken as a block of its own.
    std::wstring GetPdfItemForCsv(const nsPDFData::CTextBase* item);
};
