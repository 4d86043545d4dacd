/*
 * Prepares the package folder and turns column indexes into letters. InitialXlsxResW is the full
 * preparation: folders first, since the templates are copied into them, then the copy. The folder
 * list and the template list are fixed tables handed to the shared package-tree functions.
 */
#include "XlsxLib/XlsxFunction.h"

#include <iterator>

#include "Writers/Package/PackageTree.h"

namespace nsXlsxPackage {

const wchar_t kPackageFolderName[] = L"TempCreateDir";
const wchar_t kTemplateFolderName[] = L"XlsxRes";

namespace {

// A parent has to stand before its children, as xl does before xl/theme, because each folder is
// created inside an existing one.
const wchar_t* const kSubDirs[] = {L"_rels",    L"docProps",           L"xl",            L"xl/_rels",
                                   L"xl/theme", L"xl/printerSettings", L"xl/worksheets", L"xl/worksheets/_rels"};

const nsWriters::CTemplateCopy kTemplates[] = {
    {L"_rels/temp.rels", L"_rels/.rels"},
    {L"docProps/core.xml", L"docProps/core.xml"},
    {L"xl/printerSettings/printerSettings1.bin", L"xl/printerSettings/printerSettings1.bin"},
    {L"xl/printerSettings/printerSettings2.bin", L"xl/printerSettings/printerSettings2.bin"},
    {L"xl/printerSettings/printerSettings3.bin", L"xl/printerSettings/printerSettings3.bin"},
    {L"xl/theme/theme1.xml", L"xl/theme/theme1.xml"},
};

}  // namespace

bool createSubDir(const std::wstring& root, const std::wstring& relative)
{
    return nsWriters::CreatePackageSubDir(root, relative);
}

bool createSubDirs(const std::wstring& packageDir)
{
    return nsWriters::CreatePackageTree(packageDir, kSubDirs, std::size(kSubDirs));
}

bool copyXlsxFiles(const std::wstring& resourceDir, const std::wstring& packageDir)
{
    return nsWriters::CopyPackageTemplates(resourceDir, kTemplateFolderName, packageDir, kTemplates,
                                           std::size(kTemplates));
}

bool InitialXlsxResW(const std::wstring& resourceDir, const std::wstring& packageDir)
{
    // The folder result is kept and tested last, so the templates are tried even when a folder
    // failed.
    const bool dirs = createSubDirs(packageDir);
    return copyXlsxFiles(resourceDir, packageDir) && dirs;
}

std::wstring convertIntToExcelFormatStr(int columnIndex)
{
    long k = columnIndex < 0 ? 1 : static_cast<long>(columnIndex) + 1;
    std::wstring letters;
    while (k > 0) {
        // Letters count from 1 with no zero digit, hence the decrement before each division. Index
        // 27 starts as 28: 27 % 26 gives B and leaves 1, then 0 gives A, so the result is AB.
        --k;
        letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + k % 26));
        k /= 26;
    }
    return letters;
}

}  // namespace nsXlsxPackage
