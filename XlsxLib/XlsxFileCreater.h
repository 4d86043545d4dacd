#pragma once
// The generated parts of one workbook from detected tables, written into the package folder that
// CXlsxHelper prepared: worksheets and their relationships as each sheet is complete, the shared-string
// items as cells are made, and the six workbook-level parts at the final write. Every write reports
// whether it succeeded, so a workbook missing a part is never shipped.

#include <cstdint>
#include <string>
#include <vector>

#include "XlsxLib/SharedStringsSpill.h"
#include "XlsxLib/XmlHelper.h"

class CXlsxFileCreater {
public:
    CXlsxFileCreater(std::wstring packageDir, int pageCount, bool allInOneSheet, bool oneSheetPerPage);

    // Appends "<si>" content "</si>"; items are numbered from 0 in call order.
    void CreateSharedStringSiWStr(const std::wstring& content);
    // After the page at this 1-based position: the items so far may go to a spill file.
    void SpillSharedStrings(int position);
    // The worksheet root around the content, as "xl/worksheets/sheet<n>.xml".
    bool CreateSheetFile(const std::wstring& content, int sheetNumber);
    // The declaration and the Relationships element, as "xl/worksheets/_rels/sheet<n>.xml.rels".
    bool CreateSheetXmlRelFile(const std::wstring& relationships, int sheetNumber);
    // The six workbook-level parts; every one is tried.
    bool CreateAllFile(const std::wstring& styleContent, int64_t itemCount, int64_t stringCount);

    bool CreateContentTypesXmlFile();
    bool CreateAppXmlFilex();
    bool CreateWorkBookXmlRelFile();
    bool CreateWorkBookXmlFile();
    // The shared-string table; both counts are the item count when called from CreateAllFile.
    bool CreateShareStringFile(int64_t itemCount, int64_t stringCount);
    bool CreateStyleFile(const std::wstring& styleContent);

    // 1 for all pages on one sheet, else one per selected page.
    int SheetCount() const;
    // "Sheet1" for the single sheet, else "Page1", "Page2", ...
    std::vector<std::wstring> SheetNames() const;

    std::wstring m_strPackageDir;
    CXmlHelper m_xmlHelper;
    nsXlsxPackage::CSharedStringsSpill m_sharedItems;
    int m_pageCount = 0;
    bool m_bAllInOneSheet = false;
    bool m_bOneSheetPerPage = true;

private:
    bool WritePart(const std::wstring& relativePath, const std::wstring& text) const;
};
