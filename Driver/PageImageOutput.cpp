/*
 * Builds the numbered path of a page's image and passes the pixels on to the platform's image
 * writer once the buffer's size agrees with the stated dimensions.
 */
#include "Driver/PageImageOutput.h"

#include "Platform/ImageWriter.h"

std::wstring PageImageFilePath(const std::wstring& destFolder, int position, int format) {
    const char* extension = ImageFormatExtension(format);
    if (extension == nullptr) return {};
    std::wstring path = destFolder;
    if (path.empty() || path.back() != L'/') path += L'/';
    path += std::to_wstring(position);
    path += L'.';
    for (const char* c = extension; *c != '\0'; ++c) path += static_cast<wchar_t>(*c);
    return path;
}

bool SavePageImage(const std::vector<unsigned char>& rgb, int width, int height, const std::wstring& destPath,
                   int format, int quality) {
    // Multiplied as size_t, so large dimensions do not overflow int. Rows carry no padding: a 100
    // x 50 page must bring exactly 15000 bytes.
    if (rgb.empty() || destPath.empty() || width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3u)
        return false;
    return SaveRGBImage(rgb.data(), width, height, width * 3, destPath, format, quality);
}
