#pragma once
// Unique temporary files for rendered pages.

#include <string>

namespace nsRender {

// Creates an empty file (mode 0600) named prefix + six random characters + suffix in folder, or in
// the process's private temporary folder when folder is empty. True with its wide path and its
// UTF-8 bytes; false (both cleared) when the folder is unusable or the name cannot be made.
bool MakeTempImageFile(const std::wstring& folder, const char* prefix, const char* suffix, std::wstring& path,
                       std::string& pathBytes);

}  // namespace nsRender
