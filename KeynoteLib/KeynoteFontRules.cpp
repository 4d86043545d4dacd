#include "KeynoteLib/KeynoteFontRules.h"

namespace nsKeynoteWriter {

namespace {

constexpr nsIWork::CFontRename kRenames[] = {
    {L"Times New Roman", L"TimesNewRomanPSMT"},
    {L"Arial Unicode MS", L"ArialUnicodeMS"},
};

// Fonts with no bold or italic face of their own: asking for one finds no font.
constexpr const wchar_t* kPlainOnly[] = {
    L"ChalkboardSE-Regular", L"ChalkboardSE-Light", L"ChalkboardSE-Bold", L"Marion-Bold",      L"Marion-Italic",
    L"Marion-Regular",       L"Noteworthy-Bold",    L"Noteworthy-Light",  L"Tahoma",           L"AppleColorEmoji",
    L"ArialRoundedMTBold",   L"STHeitiSC-Light",    L"AppleSymbols",      L"Futura",           L"Futura-Medium",
};

// Symbol fonts: a tab in front of a symbol would jump to a stop set for text.
constexpr const wchar_t* kSymbolFonts[] = {L"Webdings", L"Wingdings2", L"Wingdings3", L"Wingdings-Regular"};

}  // namespace

constinit const nsIWork::CWordGapRules kKeynoteWordGaps{kRenames, kPlainOnly, kSymbolFonts, nsIWork::ENoGap::OneSpace};

std::wstring WrittenFontName(const std::wstring& name) { return nsIWork::RenamedFont(name, kKeynoteWordGaps.renames); }

}  // namespace nsKeynoteWriter
