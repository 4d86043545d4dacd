/*
 * Builds the relationships part of a package and decides which external targets may enter it.
 * CPartRelationships::add checks and stores an entry and returns its id; xml() later escapes the
 * targets and writes the lines. Ids are not stored but follow from the position in entries, so
 * nothing may be removed or reordered once an id has been handed out.
 */
#include "Writers/Ooxml/Relationships.h"

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"

namespace nsWriters {

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be local to this file.
const wchar_t kRelationshipTypeBase[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::wstring RelationshipId(int number) { return L"rId" + ConvertIntToWstring(number, 10); }

std::wstring UriSchemeOf(const std::wstring& uri)
{
    const size_t colon = uri.find(L':');
    if (colon == std::wstring::npos || colon == 0) return std::wstring();
    std::wstring scheme;
    for (size_t i = 0; i < colon; ++i) {
        wchar_t c = uri[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        const bool letter = c >= L'a' && c <= L'z';
        const bool other = (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
        // A digit, plus, minus or dot may not come first, and any other character, such as the
        // slash in "a/b:c", means there is no scheme.
        if (!letter && !(i > 0 && other)) return std::wstring();
        scheme += c;
    }
    return scheme;
}

bool IsAllowedLinkUri(const std::wstring& uri)
{
    const std::wstring scheme = UriSchemeOf(uri);
    return scheme == L"http" || scheme == L"https" || scheme == L"ftp" || scheme == L"mailto";
}

void AppendRelationshipLine(std::wstring& out, const std::wstring& id, const std::wstring& type,
                            const std::wstring& escapedTarget, bool external)
{
    // Only the target is expected to be escaped; id and type go in as they are.
    out += L"\n\t<Relationship Id=\"";
    out += id;
    out += L"\" Type=\"";
    out += kRelationshipTypeBase;
    out += type;
    out += L"\" Target=\"";
    out += escapedTarget;
    out += external ? L"\" TargetMode=\"External\" />" : L"\" />";
}

std::wstring CPartRelationships::add(const std::wstring& type, const std::wstring& target, bool external)
{
    // Internal targets are not checked. A refused link uses up no number, so the next entry added
    // gets it.
    if (external && !IsAllowedLinkUri(target)) return std::wstring();
    entries.push_back(Entry{type, target, external});
    return RelationshipId(static_cast<int>(entries.size()));
}

std::wstring CPartRelationships::xml() const
{
    std::wstring out = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    out += L"\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::wstring escaped;
    // Counting from 1 in list order reproduces the ids that add() returned.
    int number = 1;
    for (const Entry& e : entries) {
        ConvertSpecialChar(e.target, escaped);
        AppendRelationshipLine(out, RelationshipId(number++), e.type, escaped, e.external);
    }
    out += L"\n</Relationships>";
    return out;
}

}  // namespace nsWriters
