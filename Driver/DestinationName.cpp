#include "Driver/DestinationName.h"

#include "Common/CommonFunction/FileHelpers.h"

std::wstring DestinationExtension(int fileType) {
    switch (fileType) {
        case 1: return L".docx";
        case 2: return L".pptx";
        case 3: return L".xlsx";
        case 5: return L".txt";
        case 6: return L".epub";
        case 9: return L".rtf";
        case 10: return L".doc";
        case 11: return L".pages";
        case 12: return L".numbers";
        case 13: return L".key";
        default: return L"";
    }
}

std::wstring NameWithoutExtension(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::wstring FreeDestinationPath(const std::wstring& base, const std::wstring& extension,
                                 const std::set<std::wstring>& taken) {
    std::wstring candidate = base + extension;
    for (int counter = 1; fileExist(candidate) || taken.count(candidate) != 0; ++counter)
        candidate = base + L"(" + std::to_wstring(counter) + L")" + extension;
    return candidate;
}
