#pragma once
// The Keynote writer's word-gap data: the names written in place of installed ones, the fonts
// measured without bold or italic, the symbol fonts whose gaps never become tabs, and a space even
// where words touch.

#include <string>

#include "Writers/IWork/WordGaps.h"

namespace nsKeynoteWriter {

extern const nsIWork::CWordGapRules kKeynoteWordGaps;

// "Times New Roman" -> "TimesNewRomanPSMT", "Arial Unicode MS" -> "ArialUnicodeMS"; others unchanged.
std::wstring WrittenFontName(const std::wstring& name);

}  // namespace nsKeynoteWriter
