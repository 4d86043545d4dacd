/*
 * Writes the XML parts of one workbook at fixed paths below the package folder. The caller makes
 * worksheets one at a time and numbers them itself, while the workbook-level parts take their
 * sheet count and names from the page count and the single-sheet flag given to the constructor.
 * The two must agree, so the worksheets written have to be 1 to SheetCount(). Shared-string items
 * pile up in m_sharedItems while sheets are made, which is why CreateAllFile has to come last.
 */
#include "XlsxLib/XlsxFileCreater.h"

#include <algorithm>
#include <utility>

#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Text/Utf8File.h"
#include "XlsxLib/WorkbookParts.h"
#include "Writers/Xml/XmlMarkup.h"

CXlsxFileCreater::CXlsxFileCreater(std::wstring packageDir, int pageCount, bool allInOneSheet, bool oneSheetPerPage)
    : m_strPackageDir(std::move(packageDir)),
      m_pageCount(pageCount),
      m_bAllInOneSheet(allInOneSheet),
      m_bOneSheetPerPage(oneSheetPerPage)
{
}

bool CXlsxFileCreater::WritePart(const std::wstring& relativePath, const std::wstring& text) const
{
    const std::wstring path = nsWriters::JoinPackagePath(m_strPackageDir, relativePath);
    // An empty package folder or an empty joined path counts as a failure and nothing is written,
    // so a part cannot land outside the package.
    return !m_strPackageDir.empty() && !path.empty() && nsWriters::WriteUtf8File(path, text, false);
}

// A page count of 0 or less still gives one sheet, because a workbook needs at least one.
int CXlsxFileCreater::SheetCount() const { return m_bAllInOneSheet ? 1 : std::max(m_pageCount, 1); }

std::vector<std::wstring> CXlsxFileCreater::SheetNames() const
{
    if (m_bAllInOneSheet) return {L"Sheet1"};
    std::vector<std::wstring> names;
    // Three pages give Page1, Page2 and Page3. The loop runs to SheetCount(), so the names and the
    // count used by the content types and relationships stay in step.
    for (int k = 1; k <= SheetCount(); ++k) names.push_back(L"Page" + ConvertIntToWstring(k, 10));
    return names;
}

void CXlsxFileCreater::CreateSharedStringSiWStr(const std::wstring& content)
{
    m_sharedItems.Append(m_xmlHelper.GetNodeWithContentWStr(L"si", content));
}

void CXlsxFileCreater::SpillSharedStrings(int position) { m_sharedItems.AfterPage(m_strPackageDir, position); }

bool CXlsxFileCreater::CreateSheetFile(const std::wstring& content, int sheetNumber)
{
    // The r prefix is declared on the root because hyperlinks and the page setup inside the
    // content refer to relationships through r:id.
    const std::wstring part = nsWriters::Element(
        L"worksheet",
        {{L"xmlns", L"http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
         {L"xmlns:r", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships"}},
        content);
    return WritePart(L"xl/worksheets/sheet" + ConvertIntToWstring(sheetNumber, 10) + L".xml",
                     m_xmlHelper.GetXmlHeadInfoWStr() + part);
}

// The number has to be the one given to CreateSheetFile: a reader finds these relationships
// through the worksheet's file name.
bool CXlsxFileCreater::CreateSheetXmlRelFile(const std::wstring& relationships, int sheetNumber)
{
    return WritePart(L"xl/worksheets/_rels/sheet" + ConvertIntToWstring(sheetNumber, 10) + L".xml.rels",
                     m_xmlHelper.GetXmlHeadInfoWStr() + relationships);
}

bool CXlsxFileCreater::CreateContentTypesXmlFile()
{
    return WritePart(L"[Content_Types].xml",
                     nsXlsxPackage::ContentTypesXml(static_cast<size_t>(SheetCount()), false));
}

bool CXlsxFileCreater::CreateAppXmlFilex()
{
    return WritePart(L"docProps/app.xml", nsXlsxPackage::AppPropertiesXml(SheetNames(), false));
}

bool CXlsxFileCreater::CreateWorkBookXmlRelFile()
{
    return WritePart(L"xl/_rels/workbook.xml.rels",
                     nsXlsxPackage::WorkbookRelsXml(static_cast<size_t>(SheetCount()), false));
}

bool CXlsxFileCreater::CreateWorkBookXmlFile()
{
    return WritePart(L"xl/workbook.xml", nsXlsxPackage::WorkbookXml(SheetNames(), false));
}

// Checks the folder here because the table is written by m_sharedItems and does not pass through
// WritePart, which has that check.
bool CXlsxFileCreater::CreateShareStringFile(int64_t itemCount, int64_t)
{
    // One item per text cell, never shared: the string count is the item count.
    return !m_strPackageDir.empty() && m_sharedItems.WritePart(m_strPackageDir, itemCount, false);
}

bool CXlsxFileCreater::CreateStyleFile(const std::wstring& styleContent)
{
    return WritePart(L"xl/styles.xml", nsXlsxPackage::StylesXml(styleContent, false));
}

bool CXlsxFileCreater::CreateAllFile(const std::wstring& styleContent, int64_t itemCount, int64_t stringCount)
{
    bool ok = CreateContentTypesXmlFile();
    // The call stands left of the && so that it runs even after an earlier failure; with ok first,
    // one failed part would skip the rest.
    ok = CreateAppXmlFilex() && ok;
    ok = CreateWorkBookXmlRelFile() && ok;
    ok = CreateWorkBookXmlFile() && ok;
    ok = CreateShareStringFile(itemCount, stringCount) && ok;
    ok = CreateStyleFile(styleContent) && ok;
    return ok;
}
