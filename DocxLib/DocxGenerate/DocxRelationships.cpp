/*
 * Keeps the numbers of images and links in step between the document body and its relationships
 * part. Nothing stores a number: appending derives it from the list's length, and building the
 * part counts again from the same start. Inserting, removing or reordering entries in between
 * would therefore point ids in the body at the wrong target. Link targets go through the same
 * rewriting and scheme check at both stages.
 */
#include "DocxLib/DocxGenerate/DocxRelationships.h"

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Ooxml/Relationships.h"

namespace nsDocxWriter {
namespace {

const wchar_t kMailto[] = L"mailto:";

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    // A text shorter than the prefix simply compares unequal, so no length check is needed first.
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

void AppendLine(std::wstring& out, int number, const wchar_t* type, const std::wstring& escapedTarget, bool external)
{
    nsWriters::AppendRelationshipLine(out, RelationshipId(number), type, escapedTarget, external);
}

}  // namespace

int NextRelationshipNumber(const CRelationshipList& relationships)
{
    // An empty list gives 7, a list of two entries gives 9.
    return static_cast<int>(relationships.size()) + kFirstListRelationship;
}

std::wstring ExternalTarget(uint64_t kind, const std::wstring& target, EWebTargetRule rule)
{
    if (kind == emRelMailLink) {
        // An address that is exactly "mailto:" is taken as an address, not as the scheme.
        if (target.size() >= 8 && StartsWith(target, kMailto)) return target;
        return kMailto + target;
    }
    if (kind == emRelWebLink) {
        if (rule == emWebTargetHttpPrefix) {
            const bool http = StartsWith(target, L"http://") && target.size() > 7;
            const bool https = StartsWith(target, L"https://") && target.size() > 8;
            if (!http && !https) return L"http://" + target;
        }
        return target;
    }
    return std::wstring();
}

bool IsAllowedLinkTarget(uint64_t kind, const std::wstring& target, EWebTargetRule rule)
{
    if (kind != emRelWebLink && kind != emRelMailLink) return false;
    return nsWriters::IsAllowedLinkUri(ExternalTarget(kind, target, rule));
}

int AppendRelationship(CRelationshipList& relationships, uint64_t kind, const std::wstring& target,
                       EWebTargetRule rule)
{
    // Refusing before the list is touched means a refused link uses up no number. The 0 cannot be
    // mistaken for an entry, since those start at 7.
    if ((kind == emRelWebLink || kind == emRelMailLink) && !IsAllowedLinkTarget(kind, target, rule)) return 0;
    // Must be read before the push, which changes the size it is computed from.
    const int number = NextRelationshipNumber(relationships);
    relationships.push_back(CRelationship{kind, target});
    return number;
}

std::wstring ImagePartTarget(int number)
{
    return L"media/image/" + ConvertIntToWstring(number, 10) + L".jpeg";
}

std::wstring BuildRelationshipsPart(const CRelationshipList& relationships, EWebTargetRule rule)
{
    std::wstring out;
    out.reserve(1024 + relationships.size() * 160);
    out += L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?> ";
    out += L"\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    AppendLine(out, 1, L"styles", L"styles.xml", false);
    out += L' ';
    AppendLine(out, 2, L"settings", L"settings.xml", false);
    AppendLine(out, 3, L"webSettings", L"webSettings.xml", false);
    AppendLine(out, 4, L"footnotes", L"footnotes.xml", false);
    out += L' ';
    AppendLine(out, 5, L"endnotes", L"endnotes.xml", false);
    out += L' ';
    AppendLine(out, 6, L"theme", L"theme/theme1.xml", false);
    out += L' ';

    std::wstring escaped;
    int number = kFirstListRelationship;
    for (const CRelationship& entry : relationships) {
        if (entry.kind == emRelImage) {
            // The file name carries the relationship number, not a count of images: an image after
            // two links is "media/image/9.jpeg".
            AppendLine(out, number, L"image", ImagePartTarget(number), false);
        } else if (entry.kind == emRelWebLink || entry.kind == emRelMailLink) {
            // Without this, a refused target would be written with the text of the link before it.
            escaped.clear();
            if (IsAllowedLinkTarget(entry.kind, entry.target, rule))
                ConvertSpecialCharForWord(ExternalTarget(entry.kind, entry.target, rule), escaped);
            AppendLine(out, number, L"hyperlink", escaped, true);
        }
        ++number;  // every entry uses up its number, also one that writes no line
    }
    out += L"\n</Relationships>";
    return out;
}

}  // namespace nsDocxWriter
