#pragma once
// Plain files the writers save directly (text, CSV, RTF): wide text as UTF-8, optionally behind a
// byte-order mark, written fresh, so a file already at the path is replaced and never appended to.

#include <string>

namespace nsWriters {

// False when the file could not be written.
bool WriteUtf8File(const std::wstring& path, const std::wstring& text, bool byteOrderMark);

}  // namespace nsWriters
