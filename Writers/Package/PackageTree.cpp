/*
 * Manages a document package as a folder on disk, from creation to archive. A writer calls
 * CreatePackageTree first, since it wipes the folder, then copies templates and adds parts, and
 * ends with ArchivePackage, which deletes the folder again. Paths are put together by
 * JoinPackagePath, whose empty result for an empty folder marks a missing base.
 */
#include "Writers/Package/PackageTree.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/ZipWriter.h"

namespace nsWriters {

std::wstring JoinPackagePath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty()) return std::wstring();
    // Stopping at one character keeps the root folder "/" intact. "/tmp/p//" and "/word/a.xml"
    // give "/tmp/p/word/a.xml".
    size_t end = folder.size();
    while (end > 1 && folder[end - 1] == L'/') --end;
    size_t start = 0;
    while (start < name.size() && name[start] == L'/') ++start;
    std::wstring path(folder, 0, end);
    if (path.back() != L'/') path += L'/';
    path.append(name, start, std::wstring::npos);
    return path;
}

bool CreatePackageSubDir(const std::wstring& packageDir, const std::wstring& name)
{
    const std::wstring path = JoinPackagePath(packageDir, name);
    return !path.empty() && CreatePathDir(path);
}

bool CreatePackageTree(const std::wstring& packageDir, const wchar_t* const* subDirs, size_t count)
{
    if (packageDir.empty()) return false;
    deletePathDir(packageDir);
    if (!CreatePathDir(packageDir)) return false;
    bool ok = true;
    // The call stands before "&& ok" so that a failure does not stop the later folders from being
    // tried.
    for (size_t i = 0; i < count; ++i) ok = CreatePackageSubDir(packageDir, subDirs[i]) && ok;
    return ok;
}

bool CopyPackageTemplates(const std::wstring& resourceDir, const std::wstring& formatRes,
                          const std::wstring& packageDir, const CTemplateCopy* templates, size_t count)
{
    if (resourceDir.empty() || packageDir.empty()) return false;
    const std::wstring sourceDir = JoinPackagePath(resourceDir, formatRes);
    bool ok = true;
    for (size_t i = 0; i < count; ++i)
        ok = copyFile(JoinPackagePath(sourceDir, templates[i].source),
                      JoinPackagePath(packageDir, templates[i].destination)) &&
             ok;
    return ok;
}

bool IsJpegFile(const std::wstring& path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes) || bytes.empty()) return false;
    std::ifstream in(bytes, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file that cannot be opened or is shorter than three bytes yields a smaller count and so
    // false.
    return in.gcount() == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

void deleteDS_StoreFiles(const std::wstring& folder)
{
    std::string bytes;
    if (folder.empty() || !PathToBytes(folder, bytes)) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Files are collected first and removed after the walk, so the folders do not change under the
    // iterator. An error ends the walk, but what was found by then is still removed.
    std::vector<fs::path> found;
    // Default options: symbolic links to folders are listed but not entered.
    for (fs::recursive_directory_iterator it(fs::path(bytes), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == ".DS_Store" && !it->is_directory(ec)) found.push_back(it->path());
    }
    for (const fs::path& p : found) fs::remove(p, ec);
}

bool ArchivePackage(const std::wstring& packageDir, const std::wstring& outPath)
{
    if (packageDir.empty()) return false;
    // This must come before the archiving, or the stray files would end up in the zip.
    deleteDS_StoreFiles(packageDir);
    // An empty outPath skips the archive but still reaches the deletion below.
    const bool ok = !outPath.empty() && writeZipFile(packageDir, outPath);
    deletePathDir(packageDir);
    return ok;
}

}  // namespace nsWriters
