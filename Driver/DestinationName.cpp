#include "Driver/DestinationName.h"

#include <sys/stat.h>
#include <unistd.h>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"

std::wstring DestinationExtension(int fileType) { return nsPDFData::DestinationTypeOf(fileType).extension; }

std::wstring LastPathComponent(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring NameWithoutExtension(const std::wstring& path) {
    const std::wstring name = LastPathComponent(path);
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

std::wstring ParentFolder(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) return L".";
    if (slash == 0) return L"/";
    return path.substr(0, slash);
}

bool IsWritableFolder(const std::wstring& path) {
    std::string bytes;
    if (!PathToBytes(path, bytes)) return false;
    struct stat st {};
    return stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(bytes.c_str(), W_OK | X_OK) == 0;
}
