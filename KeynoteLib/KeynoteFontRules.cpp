#include "KeynoteLib/KeynoteFontRules.h"

#include <algorithm>
#include <iterator>

namespace nsKeynoteWriter {

namespace {

struct SRename {
    const wchar_t* from;
    const wchar_t* to;
};

constexpr SRename kRenames[] = {
    {L"Times New Roman", L"TimesNewRomanPSMT"},
    {L"Arial Unicode MS", L"ArialUnicodeMS"},
};

constexpr const wchar_t* kPlainOnly[] = {
    L"ChalkboardSE-Regular", L"ChalkboardSE-Light", L"ChalkboardSE-Bold", L"Marion-Bold",      L"Marion-Italic",
    L"Marion-Regular",       L"Noteworthy-Bold",    L"Noteworthy-Light",  L"Tahoma",           L"AppleColorEmoji",
    L"ArialRoundedMTBold",   L"STHeitiSC-Light",    L"AppleSymbols",      L"Futura",           L"Futura-Medium",
};

constexpr const wchar_t* kSymbolFonts[] = {L"Webdings", L"Wingdings2", L"Wingdings3", L"Wingdings-Regular"};

template <size_t N>
bool Listed(const wchar_t* const (&list)[N], const std::wstring& name)
{
    return std::any_of(std::begin(list), std::end(list), [&](const wchar_t* n) { return name == n; });
}

}  // namespace

std::wstring WrittenFontName(const std::wstring& name)
{
    for (const SRename& r : kRenames)
        if (name == r.from) return r.to;
    return name;
}

bool IsMeasuredWithoutStyle(const std::wstring& writtenName) { return Listed(kPlainOnly, writtenName); }

bool IsSymbolFont(const std::wstring& name) { return Listed(kSymbolFonts, name); }

}  // namespace nsKeynoteWriter
