#pragma once
// Which cell words become number cells: plain decimal numbers with an optional leading "-",
// thousands commas in groups of three, and an optional fraction after ".".

#include <string>

namespace nsNumbersWriter {

// Whether text is a number; text is normalised in place (commas dropped, "0" put before a bare
// fraction), except when the fraction holds a comma.
bool IsFloatNumberString(std::wstring& text);
// Digits with optional thousands commas ("1,234,567"; the first group may be any length).
bool IsIntNumberString(const std::wstring& text);
// The comma at position is followed by three digits, and the last comma (index count - 1) ends
// the text after them.
bool IsThousandCommaNumber(const std::wstring& text, int position, int count, int index);

}  // namespace nsNumbersWriter
