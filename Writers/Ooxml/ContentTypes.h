#pragma once
// "[Content_Types].xml": a content type per file extension, and per part where a part differs from
// its extension's type. Each extension and each part is listed once, the first type given winning.

#include <string>
#include <vector>

namespace nsWriters {

class CContentTypes {
public:
    void addDefault(const std::wstring& extension, const std::wstring& contentType);
    // partName is absolute within the package ("/word/document.xml").
    void addOverride(const std::wstring& partName, const std::wstring& contentType);
    std::wstring xml() const;

    std::vector<std::pair<std::wstring, std::wstring>> defaults;   // extension, type
    std::vector<std::pair<std::wstring, std::wstring>> overrides;  // part name, type
};

}  // namespace nsWriters
