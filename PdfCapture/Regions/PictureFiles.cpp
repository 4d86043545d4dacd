/*
 * Creates uniquely named temporary files and deletes those listed as crops. Creating a file does
 * not list it, so the caller has to add its path to cropFiles.
 */
#include "PdfCapture/Regions/PictureFiles.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "Common/CommonFunction/PathBytes.h"
#include "Platform/TempDir.h"

namespace nsCapture {

bool SPictureFiles::CreateTempFile(const std::string& suffix, std::string& path) const {
    path.clear();
    std::string folder = tempFolder;
    if (folder.empty() && !PathToBytes(nsPlatform::GetTempDir(), folder)) return false;
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    if (suffix.find('/') != std::string::npos) return false;

    // mkstemps replaces the six X's and needs the suffix length to find them: ".jpg" gives 4.
    std::string name = folder + "vm-XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return false;
    close(fd);
    path = std::move(name);
    return true;
}

void SPictureFiles::RemoveCrops() {
    for (const std::string& file : cropFiles) {
        if (file.empty()) continue;
        // The error code overload reports failure without throwing, so one undeletable file does
        // not stop the rest.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(file), ec);
    }
    cropFiles.clear();
    cropsOfPage = 0;
}

}  // namespace nsCapture
