#pragma once
// Archives a package folder into a ZIP file. libzip writes it, in a module opened on the first archive
// (ZipModuleApi.h); when that module cannot be opened, every archive fails and stderr says once why.

#include <string>

// Writes a fresh archive of everything below packageFolder to zipPath: paths relative to the folder,
// "/" separators, a directory entry ("name/") for every subfolder, before its contents. Entries are in
// byte order of their paths; a top-level "mimetype" file goes first and uncompressed; names beginning
// with "." directly in the folder are left out, as are symbolic links and special files. Other files
// are deflated unless that would not make them smaller. The archive is written under a temporary name
// beside zipPath and renamed over it, so an existing archive keeps none of its old entries and a failed
// run leaves it as it was. Returns false on failure (including a folder with nothing to archive).
// The third argument is not used.
bool writeZipFile(const std::wstring& packageFolder, const std::wstring& zipPath,
                  const std::wstring& unused = std::wstring());
