// Entry of the spreadsheet writer from detected tables: one workbook (sheets per page or one for all)
// or one CSV folder per converted file.
#include "XlsxLib/XlsxAndCsvFileConvert.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Text/Utf8File.h"
#include "XlsxLib/CsvField.h"
#include "XlsxLib/WorkbookParts.h"
#include "XlsxLib/XlsxFunction.h"
#include "XlsxLib/XlsxTableSheet.h"

namespace {

// A page without content still gets its file: one empty record, ended like every other.
const wchar_t kEmptyCsv[] = L",\n";

}  // namespace

class CXlsxAndCsvFileConvert::CState {
public:
    explicit CState(const CXlsxWriterOptions& options) : m_writer(options) {}

    bool WriteSheet()
    {
        const int k = static_cast<int>(m_sheetNames.size());
        const std::wstring name = L"xl/worksheets/sheet" + std::to_wstring(k) + L".xml";
        bool ok = nsWriters::WriteUtf8File(nsWriters::JoinPackagePath(m_packageDir, name),
                                           CXlsxSheetCreate::SheetXml(m_sheet, k == 1), false);
        ok = nsWriters::WriteUtf8File(
                 nsWriters::JoinPackagePath(m_packageDir, L"xl/worksheets/_rels/sheet" + std::to_wstring(k) +
                                                              L".xml.rels"),
                 CXlsxSheetCreate::SheetRelsXml(m_sheet), false) &&
             ok;
        m_sheet = CXlsxSheet();
        return ok;
    }

    CXlsxWriter m_writer;
    CXlsxSheet m_sheet;
    std::wstring m_csv;
    std::vector<std::wstring> m_sheetNames;
    std::wstring m_packageDir;
    std::wstring m_destPath;
    nsPDFData::EFileType m_type = nsPDFData::emXlsx;
    bool m_bAllInOne = false;
    bool m_bFailed = false;
};

CXlsxAndCsvFileConvert::CXlsxAndCsvFileConvert() = default;

CXlsxAndCsvFileConvert::~CXlsxAndCsvFileConvert() { Close(); }

void CXlsxAndCsvFileConvert::InitXlsxAndCsvFileConvert(int, std::wstring tempPath, std::wstring resourcePath,
                                                       std::wstring destPath, GetStringWidthFunc measure,
                                                       bool allInOneSheet, bool, bool retainAttr, bool writeAllText,
                                                       nsPDFData::EFileType type, bool keepLineBreaks, bool,
                                                       int cellAlignment, bool forceIndentAndAlignment)
{
    // A file abandoned before its final write leaves its writer here: it goes now.
    Close();
    CXlsxWriterOptions options;
    options.m_measure = measure;
    options.m_bAllInOneSheet = allInOneSheet;
    options.m_bRetainAttr = retainAttr;
    options.m_bWriteAllText = writeAllText;
    options.m_bKeepLineBreaks = keepLineBreaks;
    options.m_iAlignment = forceIndentAndAlignment ? 1 : cellAlignment;
    m_state = std::make_unique<CState>(options);
    m_state->m_type = type;
    m_state->m_bAllInOne = allInOneSheet;
    m_state->m_destPath = destPath;
    if (type == nsPDFData::emXlsx) {
        m_state->m_packageDir = nsWriters::JoinPackagePath(tempPath, nsXlsxPackage::kPackageFolderName);
        if (m_state->m_packageDir.empty() || !nsXlsxPackage::InitialXlsxResW(resourcePath, m_state->m_packageDir))
            m_state->m_bFailed = true;
    } else if (destPath.empty() || !CreatePathDir(destPath)) {
        m_state->m_bFailed = true;
    }
}

void CXlsxAndCsvFileConvert::WritePage(const nsPDFData::CTextPage& page, int position)
{
    if (!m_state) return;
    CState& s = *m_state;
    s.m_writer.AddPage(page, s.m_sheet, s.m_csv);
    if (s.m_bAllInOne) return;
    if (s.m_type == nsPDFData::emXlsx) {
        s.m_sheetNames.push_back(L"Page" + std::to_wstring(position));
        if (!s.WriteSheet()) s.m_bFailed = true;
    } else {
        if (s.m_csv.empty()) s.m_csv = kEmptyCsv;
        if (!nsXlsxPackage::WriteCsvFile(s.m_destPath, nsXlsxPackage::CsvFileName(false, position), s.m_csv))
            s.m_bFailed = true;
        s.m_csv.clear();
    }
}

bool CXlsxAndCsvFileConvert::WriteFile(const std::wstring&)
{
    if (!m_state) return false;
    CState& s = *m_state;
    bool ok = !s.m_bFailed;
    if (s.m_type != nsPDFData::emXlsx) {
        if (s.m_bAllInOne) {
            if (s.m_csv.empty()) s.m_csv = kEmptyCsv;
            ok = nsXlsxPackage::WriteCsvFile(s.m_destPath, nsXlsxPackage::CsvFileName(true, 0), s.m_csv) && ok;
        }
        s.m_csv.clear();
        return ok;
    }
    // One sheet for all pages, and a workbook without pages still has the sheet it names.
    if (s.m_bAllInOne || s.m_sheetNames.empty()) {
        s.m_sheetNames.push_back(s.m_bAllInOne ? L"Sheet1" : L"Page1");
        ok = s.WriteSheet() && ok;
    }
    ok = ok && nsXlsxPackage::WriteWorkbookParts(s.m_packageDir, s.m_sheetNames, s.m_writer.m_styles.StyleTables(),
                                                 s.m_writer.m_sharedStrings, s.m_writer.m_lSharedCount, false);
    // A package that misses a part is not archived; the package folder goes either way.
    if (ok)
        ok = nsWriters::ArchivePackage(s.m_packageDir, s.m_destPath);
    else if (!s.m_packageDir.empty())
        deletePathDir(s.m_packageDir);
    s.m_sheetNames.clear();
    return ok;
}

void CXlsxAndCsvFileConvert::Close()
{
    if (m_state && !m_state->m_packageDir.empty()) deletePathDir(m_state->m_packageDir);
    m_state.reset();
}
