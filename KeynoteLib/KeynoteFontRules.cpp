#include "KeynoteLib/KeynoteFontRules.h"

namespace nsKeynoteWriter {

namespace {

// Fonts with no bold or italic face of their own: asking for one finds no font.
constexpr const wchar_t* kPlainOnly[] = {
    L"ChalkboardSE-Regular", L"ChalkboardSE-Light", L"ChalkboardSE-Bold", L"Marion-Bold",      L"Marion-Italic",
    L"Marion-Regular",       L"Noteworthy-Bold",    L"Noteworthy-Light",  L"Tahoma",           L"AppleColorEmoji",
    L"ArialRoundedMTBold",   L"STHeitiSC-Light",    L"AppleSymbols",      L"Futura",           L"Futura-Medium",
};

}  // namespace

constinit const nsIWork::CWordGapRules kKeynoteWordGaps{nsIWork::kWrittenFontNames, kPlainOnly,
                                                               nsIWork::kSymbolFonts, nsIWork::ENoGap::OneSpace};

std::wstring WrittenFontName(const std::wstring& name) { return nsIWork::RenamedFont(name, kKeynoteWordGaps.renames); }

}  // namespace nsKeynoteWriter
