#pragma once
// The CSV path of the spreadsheet writer from detected tables: every line outside a table becomes a
// record of one field, every detected table records of its cells (a merged cell written once), blank
// records end blocks and tables. One file per selected page ("Page<n>.csv") or one for all
// ("sheet.csv"), written at the final write into the destination folder made at init.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"

class CCsvWriter {
public:
    CCsvWriter(std::wstring outputFolder, GetStringWidthFunc measure, bool allInOneFile, bool filePerPage,
               bool writeText, bool indentFirstWord);

    // Builds the page's text and keeps it for the final write; the position is not needed.
    void WritePageForCsv(const nsPDFData::CTextPage& page, int position);
    // Writes the files into the folder given at construction (folder plays no part). Every file is
    // tried; false when one could not be written.
    bool WriteCsvFile(const std::wstring& folder);
    // One file: "," for an empty text; named by position, or "sheet.csv" for all pages.
    bool CreateCsvFile(const std::wstring& text, int position) const;

    bool m_bAllInOneFile = false;
    bool m_bFilePerPage = true;
    bool m_bWriteText = true;
    bool m_bIndentFirstWord = false;
    GetStringWidthFunc m_measure = nullptr;
    std::wstring m_strAllText;
    std::wstring m_strOutputFolder;
    std::vector<std::wstring> m_vecPageTexts;

private:
    void AddNode(const nsPDFData::CTextBase* node, float leftEdge, std::wstring& out) const;
    void AddTable(const nsPDFData::CLogicTable& table, std::wstring& out) const;
    // The lines as one quoted field with its comma; "," without lines.
    std::wstring Field(const std::vector<const nsPDFData::CTextLine*>& lines, float leftEdge) const;
};
