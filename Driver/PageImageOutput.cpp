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

bool SavePageImage(const std::wstring& pageImageFile, const std::wstring& destPath, int format, int quality) {
    if (pageImageFile.empty() || destPath.empty()) return false;
    return SaveImageFile(pageImageFile, destPath, format, quality);
}
