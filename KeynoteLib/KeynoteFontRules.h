#pragma once
// Font rules of the iWork writers, as data: the names written in place of installed ones, the
// fonts measured without bold or italic, and the symbol fonts whose gaps never become tabs.

#include <string>

namespace nsKeynoteWriter {

// "Times New Roman" -> "TimesNewRomanPSMT", "Arial Unicode MS" -> "ArialUnicodeMS"; others unchanged.
std::wstring WrittenFontName(const std::wstring& name);
// Fonts that have no bold or italic face of their own: measured plain.
bool IsMeasuredWithoutStyle(const std::wstring& writtenName);
// Symbol fonts: gaps before their words are filled with spaces only.
bool IsSymbolFont(const std::wstring& name);

}  // namespace nsKeynoteWriter
