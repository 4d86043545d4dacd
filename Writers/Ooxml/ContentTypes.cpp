/*
 * Collects content types in two lists and writes them as one XML part. Both add methods go through
 * AddOnce, and xml() then writes the defaults followed by the overrides, each list in order of
 * adding. The lists are public, and an entry pushed into them directly skips the check for
 * duplicates.
 */
#include "Writers/Ooxml/ContentTypes.h"

#include "Writers/Xml/XmlWriter.h"

namespace nsWriters {
namespace {

void AddOnce(std::vector<std::pair<std::wstring, std::wstring>>& list, const std::wstring& key,
             const std::wstring& value)
{
    // Keys match only when identical, upper and lower case included.
    for (const auto& entry : list)
        if (entry.first == key) return;
    list.emplace_back(key, value);
}

}  // namespace

void CContentTypes::addDefault(const std::wstring& extension, const std::wstring& contentType)
{
    AddOnce(defaults, extension, contentType);
}

void CContentTypes::addOverride(const std::wstring& partName, const std::wstring& contentType)
{
    AddOnce(overrides, partName, contentType);
}

std::wstring CContentTypes::xml() const
{
    CXmlWriter x;
    x.declaration();
    x.open(L"Types");
    x.attribute(L"xmlns", L"http://schemas.openxmlformats.org/package/2006/content-types");
    for (const auto& [extension, type] : defaults) {
        x.open(L"Default");
        x.attribute(L"Extension", extension);
        x.attribute(L"ContentType", type);
        x.close();
    }
    for (const auto& [part, type] : overrides) {
        x.open(L"Override");
        x.attribute(L"PartName", part);
        x.attribute(L"ContentType", type);
        x.close();
    }
    // Types is still open here; only its child elements were closed above.
    return x.finish();
}

}  // namespace nsWriters
