/*
 * Moves a large package part through disk: pieces are saved as spill files, streamed back into an
 * open output, and the finished folder is archived or deleted. CreateSpilledPackage has to run
 * first, because it clears an old folder. Failures travel as bool results, and the ok handed to
 * FinishSpilledPackage decides between archiving and deleting.
 */
#include "Writers/Package/SpillParts.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Writers/Package/PackageTree.h"

namespace nsWriters {

bool CreateSpilledPackage(const std::wstring& packageDir, const std::wstring& spillFolder)
{
    const wchar_t* const subDirs[] = {spillFolder.c_str()};
    return !packageDir.empty() && CreatePackageTree(packageDir, subDirs, 1);
}

bool WriteUtf8(std::ofstream& out, const std::wstring& text)
{
    // Empty text has to be settled before the conversion, because an empty result below counts as
    // a failed one.
    if (text.empty()) return static_cast<bool>(out);
    std::string utf8;
    wstring_to_utf8string(text, utf8);
    if (utf8.empty()) return false;  // the converter failed: the part would lose the text silently
    out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    return static_cast<bool>(out);
}

bool AppendFileTo(std::ofstream& out, const std::wstring& path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes)) return false;
    std::ifstream in(bytes, std::ios::binary);
    if (!in) return false;
    std::string buffer(1 << 16, '\0');
    // The last read usually comes up short and sets failbit with eofbit, yet gcount still holds
    // its bytes: a file of 70,000 bytes is written as 65,536 and then 4,464.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        if (n > 0) out.write(buffer.data(), n);
        if (!out) return false;
    }
    // A read that stopped short of the end (an I/O error) would leave the part cut off.
    return in.eof() && !in.bad();
}

bool SpillToFile(const std::wstring& path, const std::wstring& text, std::vector<std::wstring>& files)
{
    const bool ok = !path.empty() && fileFromString(path, text);
    files.push_back(path);
    return ok;
}

bool FinishSpilledPackage(const std::wstring& packageDir, const std::wstring& spillFolder,
                          const std::wstring& outPath, bool ok)
{
    // Goes before the archiving, or the spill files would be packed too.
    deletePathDir(JoinPackagePath(packageDir, spillFolder));
    if (ok) return ArchivePackage(packageDir, outPath);  // removes the folder whatever happened
    deletePathDir(packageDir);
    return false;
}

}  // namespace nsWriters
