#pragma once
// The package folder of one workbook from detected tables: prepared (stale files removed, the folder
// tree made, the templates copied) before the first page, archived into the destination and deleted at
// the final write. The folder work itself is the one both spreadsheet writers share (XlsxFunction.h).

#include <string>

class CXlsxHelper {
public:
    // tempRoot + "/TempCreateDir" made afresh with its subfolders and the templates of
    // resourceDir + "/XlsxRes". False when a folder or a template failed; the members are set either way.
    bool InitialXlsxDir(const std::wstring& tempRoot, const std::wstring& resourceDir);
    bool InitialXlsxResW(const std::wstring& resourceDir, const std::wstring& packageDir);
    bool createSubDirs(const std::wstring& packageDir);
    bool createSubDir(const std::wstring& packageDir, const std::wstring& relative);
    bool copyXlsxFiles(const std::wstring& resourceDir, const std::wstring& packageDir);
    // Archives the folder into destPath and deletes the folder whatever happened; false when the
    // archive could not be written. outputFolder plays no part: the destination is a full path.
    bool CreateXlsxFile(const std::wstring& packageDir, const std::wstring& destPath, const std::wstring& outputFolder);
    // Deletes the package folder of a workbook that will not be archived.
    void DeletePackageDir();

    std::wstring m_strPackageDir;   // empty until prepared
    std::wstring m_strResourceDir;  // the template folder; empty until prepared
};
