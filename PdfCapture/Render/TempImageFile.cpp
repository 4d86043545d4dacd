/*
 * Creates an empty file with mkstemps to reserve a unique name, then returns that name as bytes
 * and as a wide path, both left empty on failure.
 */
#include "PdfCapture/Render/TempImageFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "Common/CommonFunction/PathBytes.h"
#include "Platform/TempDir.h"

namespace nsRender {

bool MakeTempImageFile(const std::wstring& folder, const char* prefix, const char* suffix, std::wstring& path,
                       std::string& pathBytes) {
    path.clear();
    pathBytes.clear();
    const std::wstring base = folder.empty() ? nsPlatform::GetTempDir() : folder;
    if (base.empty()) return false;
    std::string folderBytes;
    if (!PathToBytes(nsPlatform::JoinPath(base, L""), folderBytes) || folderBytes.empty()) return false;
    if (folderBytes.back() != '/') folderBytes += '/';
    const std::string name = folderBytes + prefix + "XXXXXX" + suffix;
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back('\0');
    // The suffix length tells mkstemps where the six X characters end: ".png" gives 4. The buffer
    // is rewritten in place.
    const int fd = mkstemps(templ.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0) return false;
    close(fd);
    pathBytes.assign(templ.data());
    if (!PathFromBytes(pathBytes, path)) {
        // The caller gets no name on failure, so the new file would otherwise stay behind
        // unnoticed.
        unlink(pathBytes.c_str());
        pathBytes.clear();
        return false;
    }
    return true;
}

}  // namespace nsRender
