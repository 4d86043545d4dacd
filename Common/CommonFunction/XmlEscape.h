#pragma once
// Escaping of wide text for XML content and attribute values. Both functions replace the output
// (which may be the input itself), read the input up to its first zero character, escape & < > " '
// and leave out the characters XML 1.0 does not allow (controls other than tab, line feed and
// carriage return, surrogates, U+FFFE, U+FFFF and values above U+10FFFF).

#include <string>

// Also writes the bullet U+2022 as "&#183;".
void ConvertSpecialChar(const std::wstring& text, std::wstring& out);
// For Word and PowerPoint runs: the bullet is kept as it is.
void ConvertSpecialCharForWord(const std::wstring& text, std::wstring& out);
