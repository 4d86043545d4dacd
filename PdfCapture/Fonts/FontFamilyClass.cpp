#include "PdfCapture/Fonts/FontFamilyClass.h"

#include <cwctype>
#include <iterator>

namespace {

// Families drawn to Helvetica's widths, as PDF names spell them (style suffix after them).
const wchar_t* const kArialClones[] = {L"helvetica", L"arial", L"liberationsans", L"nimbussans", L"nimbussanl",
                                       L"arimo"};

std::wstring Lower(const std::wstring& text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// "Narrow", "Condensed" or the short "Cond" of the URW names ("NimbusSanL-ReguCond"), but not the
// "cond" of a word such as "Second".
bool NamesNarrowFace(const std::wstring& name) {
    if (Contains(name, L"narrow") || Contains(name, L"condensed")) return true;
    for (size_t at = name.find(L"cond"); at != std::wstring::npos; at = name.find(L"cond", at + 1)) {
        if (at == 0 || name[at - 1] != L'e') return true;
    }
    return false;
}

}  // namespace

FontNameClass ClassifyFontName(const std::wstring& realName) {
    const std::wstring name = Lower(realName);
    // The family is the name up to its style suffix ("-BoldOblique", ",Italic"); spaces inside a
    // name are left out, as some producers write "Liberation Sans" and others "LiberationSans".
    std::wstring family;
    for (wchar_t c : name) {
        if (c == L'-' || c == L',') break;
        if (c != L' ') family += c;
    }
    const bool narrow = NamesNarrowFace(name);
    for (const wchar_t* clone : kArialClones) {
        if (family.rfind(clone, 0) == 0) {
            // "Helvetica Neue" and the like are other families that only begin the same way: the
            // font table names those, and a name left for here after a clone is a style.
            return narrow ? FontNameClass::NarrowClone : FontNameClass::ArialClone;
        }
    }
    if (Contains(family, L"mono")) return FontNameClass::MonoByName;
    if (Contains(family, L"sans") || Contains(family, L"grotesk") || Contains(family, L"grotesque")) {
        return FontNameClass::SansByName;
    }
    return FontNameClass::Unknown;
}
