#include "XlsxLib/XlsxFunction.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Platform/TempDir.h"

namespace nsXlsxPackage {

const wchar_t kPackageFolderName[] = L"TempCreateDir";

namespace {

const wchar_t* const kSubDirs[] = {L"_rels",    L"docProps",           L"xl",            L"xl/_rels",
                                   L"xl/theme", L"xl/printerSettings", L"xl/worksheets", L"xl/worksheets/_rels"};

struct TemplateCopy {
    const wchar_t* source;
    const wchar_t* destination;
};
const TemplateCopy kTemplates[] = {
    {L"_rels/temp.rels", L"_rels/.rels"},
    {L"docProps/core.xml", L"docProps/core.xml"},
    {L"xl/printerSettings/printerSettings1.bin", L"xl/printerSettings/printerSettings1.bin"},
    {L"xl/printerSettings/printerSettings2.bin", L"xl/printerSettings/printerSettings2.bin"},
    {L"xl/printerSettings/printerSettings3.bin", L"xl/printerSettings/printerSettings3.bin"},
    {L"xl/theme/theme1.xml", L"xl/theme/theme1.xml"},
};

}  // namespace

std::wstring TemplateDirFor(const std::wstring& resourceDir)
{
    return resourceDir.empty() ? std::wstring() : nsPlatform::JoinPath(resourceDir, L"XlsxRes");
}

bool createSubDir(const std::wstring& root, const std::wstring& relative)
{
    return !root.empty() && CreatePathDir(nsPlatform::JoinPath(root, relative));
}

bool createSubDirs(const std::wstring& packageDir)
{
    if (packageDir.empty() || !CreatePathDir(packageDir)) return false;
    bool ok = true;
    for (const wchar_t* name : kSubDirs) ok = createSubDir(packageDir, name) && ok;
    return ok;
}

bool copyXlsxFiles(const std::wstring& templateDir, const std::wstring& packageDir)
{
    if (templateDir.empty() || packageDir.empty()) return false;
    bool ok = true;
    for (const TemplateCopy& t : kTemplates)
        ok = copyFile(nsPlatform::JoinPath(templateDir, t.source), nsPlatform::JoinPath(packageDir, t.destination)) &&
             ok;
    return ok;
}

bool InitialXlsxResW(const std::wstring& templateDir, const std::wstring& packageDir)
{
    const bool dirs = createSubDirs(packageDir);
    return copyXlsxFiles(templateDir, packageDir) && dirs;
}

std::wstring convertIntToExcelFormatStr(int columnIndex)
{
    long k = columnIndex < 0 ? 1 : static_cast<long>(columnIndex) + 1;
    std::wstring letters;
    while (k > 0) {
        --k;
        letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + k % 26));
        k /= 26;
    }
    return letters;
}

std::wstring ConvertColumnNameToExcel(int columnNumber) { return convertIntToExcelFormatStr(columnNumber - 1); }

}  // namespace nsXlsxPackage
