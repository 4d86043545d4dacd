#pragma once
// Relationships of any OOXML part ("_rels/<part>.rels"): ids "rId<n>" in order of adding, the
// standard relationship types, and which external link targets may go into a package at all.

#include <string>
#include <vector>

namespace nsWriters {

// The namespace every standard relationship type starts with; a type is this plus its short name
// ("image", "hyperlink", "styles", "slide", "worksheet", ...).
extern const wchar_t kRelationshipTypeBase[];

// "rId" + number.
std::wstring RelationshipId(int number);

// The scheme of an absolute URI in lower case, or empty when the text does not start with one.
std::wstring UriSchemeOf(const std::wstring& uri);
// True when an external link may point there: the schemes http, https, ftp or mailto (any case).
// Anything else (file:, javascript:, a UNC path, no scheme) would make the reader fetch or run
// something the page never meant.
bool IsAllowedLinkUri(const std::wstring& uri);

// One relationship line: "\n\t<Relationship Id=.. Type=base+type Target=.. [TargetMode=External] />"
// with the target already escaped for an attribute value.
void AppendRelationshipLine(std::wstring& out, const std::wstring& id, const std::wstring& type,
                            const std::wstring& escapedTarget, bool external);

// The relationships of one part, for writers that build the whole part themselves.
class CPartRelationships {
public:
    struct Entry {
        std::wstring type;    // short type name
        std::wstring target;  // unescaped target
        bool external = false;
    };
    // Adds an entry and returns its id ("rId1" for the first). An external target that is not an
    // allowed link is not added: the result is then empty and the caller writes no link.
    std::wstring add(const std::wstring& type, const std::wstring& target, bool external = false);
    // The whole part: declaration, <Relationships> with one line per entry, targets escaped.
    std::wstring xml() const;

    std::vector<Entry> entries;
};

}  // namespace nsWriters
