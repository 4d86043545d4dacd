/*
 * Converts a file in three steps: letsInitialConvert resets the state, writePage runs for each
 * page, and letsGenerateXlsxFile finishes the output. Shared strings gather in m_strSharedStrings
 * and move to m_sharedStrings after each page, while m_lSharedStringCount is not reset between
 * sheets, so string indexes run through the whole workbook. A failure only sets m_bFailed; later
 * steps still run and the final call returns false. Mode and file type live in the process-wide
 * XlsxSetting, so two instances cannot convert at the same time.
 */
#include "XlsxLib/XlsxGenerator.h"

#include <memory>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Package/PackageTree.h"
#include "XlsxLib/SheetGenerator.h"
#include "XlsxLib/WorkbookParts.h"
#include "XlsxLib/XlsxFunction.h"
#include "XlsxLib/XlsxSetting.h"

namespace XlsxGenerator {

XlsxGenerator::XlsxGenerator() = default;

XlsxGenerator::~XlsxGenerator()
{
    // m_vecPageTables holds plain pointers to tables that the registers own, so the pointers are
    // dropped before the tables are freed.
    m_vecPageTables.clear();
    XlsxSetting::GetInstance()->ReleaseRegisters();
}

// Has to run before the first page of every file, because the object is reused: counts, formats,
// sheets and the failure flag would otherwise carry over.
void XlsxGenerator::letsInitialConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::ExcelConvertOption option,
                                       const std::wstring& destPath, const std::wstring& resourcePath,
                                       std::wstring tempPath, GetStringWidthFunc measure)
{
    m_measure = measure;
    m_nPageCount = pageCount;

    XlsxSetting* settings = XlsxSetting::GetInstance();
    settings->m_eFileType = type;
    settings->m_bSheetForAll = option.m_bAllInOneSheet ? 1 : 0;
    settings->m_bSheetPerPage = option.m_bAllInOneSheet ? 0 : 1;
    settings->m_bTextAttr = option.m_bRetainAttr ? 1 : 0;
    // A cancelled file made no final write: its tables and line pieces go now. They only point at the
    // old pages' text, which releasing never touches.
    m_vecPageTables.clear();
    settings->ReleaseRegisters();
    settings->m_strOutputDir = destPath;

    m_strOutputPath = destPath;
    m_lSharedStringCount = 0;
    m_vecCellFmts.clear();
    m_vecSheets.clear();
    m_strResourceDir = resourcePath;
    m_strSharedStrings.clear();
    m_sharedStrings.Reset();
    m_bFailed = false;
    m_bStackWritten = false;

    if (type == nsPDFData::emXlsx) {
        m_strTempDir = nsWriters::JoinPackagePath(tempPath, nsXlsxPackage::kPackageFolderName);
        // The failure is only noted here; letsGenerateXlsxFile reads the flag, skips the archive
        // and removes the folder.
        if (!nsXlsxPackage::InitialXlsxResW(resourcePath, m_strTempDir)) m_bFailed = true;
    } else if (destPath.empty() || !CreatePathDir(destPath)) {
        m_bFailed = true;
    }
}

void XlsxGenerator::WriteStackedSheet(int position)
{
    auto owned = std::make_unique<nsPDFData::CTable>();
    nsPDFData::CTable& table = *owned;
    XlsxSetting* settings = XlsxSetting::GetInstance();
    // The register takes ownership, but the table itself does not move in memory, so the reference
    // above stays valid until ReleaseRegisters.
    settings->m_vecTablesToFree.push_back(std::move(owned));
    SheetGenerator::letsCombineTablesToOneTable(m_vecPageTables, table);
    // A workbook always gets the stacked table as sheet 1; the position matters only for CSV
    // output.
    const bool ok = settings->m_eFileType == nsPDFData::emXlsx
                        ? SheetGenerator::letsGetSingleTableStr(table, m_strTempDir, 1, m_strSharedStrings,
                                                                m_lSharedStringCount, m_vecCellFmts, m_measure)
                        : SheetGenerator::letsGetSingleTableCsvStr(table, m_strTempDir, position, 1, m_measure);
    if (!ok) m_bFailed = true;
    m_bStackWritten = true;
}

void XlsxGenerator::writePage(const nsPDFData::CTextPage& page, int position)
{
    if (!XlsxSetting::GetInstance()->m_bSheetForAll) {
        if (!SheetGenerator::letsGetSheetString(page, m_strTempDir, position, m_vecSheets, m_strSharedStrings,
                                                m_lSharedStringCount, m_vecCellFmts, m_measure))
            m_bFailed = true;
        // The page's sheet is written: its tables and line pieces are not needed again, and the page
        // itself may go.
        XlsxSetting::GetInstance()->ReleaseRegisters();
        SpillSharedStrings(position);
        return;
    }
    // The whole page layout serves as a single table area. Nothing is released in this mode,
    // because the stacked sheet still needs the tables of all earlier pages.
    nsPDFData::TableGetAttr area;
    area.m_layout = page.m_layout;
    SheetGenerator::letsGetTablesFromTableBaseTextLayout(page, {area}, m_vecPageTables);
    // With three pages, positions 1 and 2 only collect and position 3 writes the sheet. The spill
    // comes afterwards so that it also takes the strings this sheet has just made.
    if (position == m_nPageCount) WriteStackedSheet(position);
    SpillSharedStrings(position);
}

void XlsxGenerator::SpillSharedStrings(int position)
{
    if (XlsxSetting::GetInstance()->m_eFileType != nsPDFData::emXlsx) return;
    // Append comes before the clear, and the clear keeps the next page from adding the same items
    // twice, which would shift every later index.
    m_sharedStrings.Append(m_strSharedStrings);
    m_strSharedStrings.clear();
    m_sharedStrings.AfterPage(m_strTempDir, position);
}

std::vector<std::wstring> XlsxGenerator::SheetNames() const
{
    if (XlsxSetting::GetInstance()->m_bSheetForAll) return {L"Sheet1"};
    std::vector<std::wstring> names;
    // Names follow the page position and not the place in the list: a sheet made from position 3
    // is Page3.
    for (const auto& sheet : m_vecSheets) names.push_back(L"Page" + ConvertIntToWstring(sheet.first, 10));
    return names;
}

bool XlsxGenerator::letsGenerateXlsxFile(const std::wstring&)
{
    XlsxSetting* settings = XlsxSetting::GetInstance();
    const bool workbook = settings->m_eFileType == nsPDFData::emXlsx;
    // A file whose last page never came (or that had no page at all) still gets its one sheet: a
    // workbook that names a worksheet it lacks, or has none, does not open.
    if (settings->m_bSheetForAll && !m_bStackWritten) WriteStackedSheet(m_nPageCount);
    if (workbook && !settings->m_bSheetForAll && m_vecSheets.empty()) {
        // The entry makes SheetNames return Page1, so the workbook parts name the empty sheet that
        // is written as number 1.
        m_vecSheets.emplace_back(1, 1);
        const nsPDFData::CTable empty;
        if (!SheetGenerator::letsGetSingleTableStr(empty, m_strTempDir, 1, m_strSharedStrings, m_lSharedStringCount,
                                                   m_vecCellFmts, m_measure))
            m_bFailed = true;
    }
    // A sheet written just above has not been through SpillSharedStrings. Its strings have to be
    // added before the table is written, or its cells could point past the end.
    m_sharedStrings.Append(m_strSharedStrings);
    m_strSharedStrings.clear();
    bool ok = !m_bFailed;
    if (workbook) {
        // With ok already false the workbook parts are not even tried, since the package will be
        // deleted anyway.
        ok = ok && nsXlsxPackage::WriteWorkbookParts(m_strTempDir, SheetNames(), StyleTablesXml(m_vecCellFmts),
                                                     m_sharedStrings, m_lSharedStringCount, true);
        // A package that misses a part is not archived: the reader would have to repair it. The package
        // folder goes either way.
        if (ok)
            ok = nsWriters::ArchivePackage(m_strTempDir, m_strOutputPath);
        else if (!m_strTempDir.empty())
            deletePathDir(m_strTempDir);
    }
    m_vecPageTables.clear();
    settings->ReleaseRegisters();
    m_strSharedStrings.clear();
    m_sharedStrings.Reset();
    m_lSharedStringCount = 0;
    return ok;
}

}  // namespace XlsxGenerator
