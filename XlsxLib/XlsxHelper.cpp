/*
 * Ties one workbook to its package folder and passes the folder work on to the shared functions.
 * InitialXlsxDir comes first and remembers the path; afterwards either CreateXlsxFile archives the
 * folder or DeletePackageDir discards it.
 */
#include "XlsxLib/XlsxHelper.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Writers/Package/PackageTree.h"
#include "XlsxLib/XlsxFunction.h"

bool CXlsxHelper::InitialXlsxDir(const std::wstring& tempRoot, const std::wstring& resourceDir)
{
    m_strPackageDir = nsWriters::JoinPackagePath(tempRoot, nsXlsxPackage::kPackageFolderName);
    // Kept for reference only: the copy below gets the plain resourceDir, because copyXlsxFiles
    // adds the template folder name itself.
    m_strResourceDir = nsWriters::JoinPackagePath(resourceDir, nsXlsxPackage::kTemplateFolderName);
    // A folder left by an earlier or cancelled conversion goes first (createSubDirs removes it).
    return !m_strPackageDir.empty() && InitialXlsxResW(resourceDir, m_strPackageDir);
}

bool CXlsxHelper::InitialXlsxResW(const std::wstring& resourceDir, const std::wstring& packageDir)
{
    return nsXlsxPackage::InitialXlsxResW(resourceDir, packageDir);
}

bool CXlsxHelper::createSubDirs(const std::wstring& packageDir) { return nsXlsxPackage::createSubDirs(packageDir); }

bool CXlsxHelper::createSubDir(const std::wstring& packageDir, const std::wstring& relative)
{
    return nsXlsxPackage::createSubDir(packageDir, relative);
}

bool CXlsxHelper::copyXlsxFiles(const std::wstring& resourceDir, const std::wstring& packageDir)
{
    return nsXlsxPackage::copyXlsxFiles(resourceDir, packageDir);
}

bool CXlsxHelper::CreateXlsxFile(const std::wstring& packageDir, const std::wstring& destPath, const std::wstring&)
{
    // Works on the folder passed in and not on m_strPackageDir, so the caller has to hand over the
    // prepared path.
    return nsWriters::ArchivePackage(packageDir, destPath);
}

void CXlsxHelper::DeletePackageDir()
{
    // Before InitialXlsxDir has run the path is empty and nothing is deleted.
    if (!m_strPackageDir.empty()) deletePathDir(m_strPackageDir);
}
