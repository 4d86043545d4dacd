#pragma once
// What both spreadsheet writers (by text positions and from detected tables) share about the package
// folder and cell references: the folder tree and the six template files copied from "XlsxRes" below the
// resource folder (through the writer core's package tree), and column letters. Each reports whether it
// did its work, so a writer can refuse to ship a workbook that misses a part.

#include <string>

namespace nsXlsxPackage {

// Name of the package folder inside the private temporary folder.
extern const wchar_t kPackageFolderName[];
// The template folder's name below the resource folder.
extern const wchar_t kTemplateFolderName[];

// createSubDirs on the package folder, then copyXlsxFiles. False when a folder or a template failed.
bool InitialXlsxResW(const std::wstring& resourceDir, const std::wstring& packageDir);
// Removes an old package folder, then creates it and its eight subfolders, parents first.
bool createSubDirs(const std::wstring& packageDir);
// Creates root + "/" + relative (its parent must exist).
bool createSubDir(const std::wstring& root, const std::wstring& relative);
// Copies the six templates from resourceDir + "/XlsxRes" ("_rels/temp.rels" becomes "_rels/.rels");
// every one is tried.
bool copyXlsxFiles(const std::wstring& resourceDir, const std::wstring& packageDir);

// Column letters of a 0-based column index: 0 "A", 25 "Z", 26 "AA", 16383 "XFD". A negative index
// gives "A".
std::wstring convertIntToExcelFormatStr(int columnIndex);

}  // namespace nsXlsxPackage
