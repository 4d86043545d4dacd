#pragma once
// A document package as a folder tree inside the private temporary folder: made fresh for every
// job, filled from the format's templates below the resource folder ("<Format>Res/..."), archived
// all-or-nothing into the destination, and removed whatever happened.
//
// Every function reports whether it did its work, so that a writer can refuse to archive a package
// that is missing a part instead of shipping a broken document.

#include <string>

namespace nsWriters {

// folder + "/" + name with exactly one "/" between them; an empty folder gives an empty path, so
// that nothing is ever built relative to the working folder.
std::wstring JoinPackagePath(const std::wstring& folder, const std::wstring& name);

// Removes an old package folder (a planted or left-over one included), then creates the folder and
// each of the count subfolders, in the order given (parents before children). False when a folder
// could not be made.
bool CreatePackageTree(const std::wstring& packageDir, const wchar_t* const* subDirs, size_t count);
// Creates packageDir + "/" + name (its parent must exist). False on failure.
bool CreatePackageSubDir(const std::wstring& packageDir, const std::wstring& name);

// One template: a file below the format's resource folder and the part it becomes in the package.
struct CTemplateCopy {
    const wchar_t* source;
    const wchar_t* destination;
};
// Copies every template from resourceDir + "/" + formatRes + "/" + source to packageDir + "/" +
// destination, replacing files there. Every template is tried; false when one is missing or could
// not be copied.
bool CopyPackageTemplates(const std::wstring& resourceDir, const std::wstring& formatRes,
                          const std::wstring& packageDir, const CTemplateCopy* templates, size_t count);

// Whether the file starts with the JPEG signature.
bool IsJpegFile(const std::wstring& path);

// Deletes every ".DS_Store" file anywhere below the folder (a part without a content type would
// make the package invalid). Symbolic links are not followed.
void deleteDS_StoreFiles(const std::wstring& folder);

// Removes stray ".DS_Store" files, archives the package tree into outPath (written fresh, never
// merged with an existing file) and deletes the package folder. The folder is deleted whatever
// happened. False when the archive could not be written.
bool ArchivePackage(const std::wstring& packageDir, const std::wstring& outPath);

}  // namespace nsWriters
