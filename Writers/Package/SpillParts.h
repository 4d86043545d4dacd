#pragma once
// The package writers' last step: a part too large to hold in memory is streamed into the package
// from text and from spill files written page by page, then the spill folder goes and the package
// is archived, or removed when any piece of it failed.

#include <fstream>
#include <string>
#include <vector>

namespace nsWriters {

// Makes a fresh package folder (an old one removed first) with its spill folder inside; false when
// the path is empty or a folder could not be made.
bool CreateSpilledPackage(const std::wstring& packageDir, const std::wstring& spillFolder);

// Writes text as UTF-8; false when the stream failed or the text could not be encoded.
bool WriteUtf8(std::ofstream& out, const std::wstring& text);

// Appends the file's bytes to out; false when it cannot be read whole or out fails.
bool AppendFileTo(std::ofstream& out, const std::wstring& path);

// Writes text to the spill file at path and adds path to files (even when the write failed, so the
// list keeps the page order); false when the file could not be written.
bool SpillToFile(const std::wstring& path, const std::wstring& text, std::vector<std::wstring>& files);

// Removes packageDir + "/" + spillFolder; then, when ok, archives the package into outPath
// (ArchivePackage), else removes the package folder. True only when ok and the archive was written.
bool FinishSpilledPackage(const std::wstring& packageDir, const std::wstring& spillFolder,
                          const std::wstring& outPath, bool ok);

}  // namespace nsWriters
