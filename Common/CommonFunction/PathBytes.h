#pragma once
// Exact conversions between wide-string paths and the bytes the file system takes.
// Unlike the text conversions these never substitute anything: a path that cannot be carried over
// unchanged (a zero character, a surrogate, a value above U+10FFFF, malformed UTF-8) is refused, so an
// operation never lands on a different or shortened path.

#include <string>

// Wide path -> UTF-8 bytes. False (bytes cleared) when the path cannot be encoded exactly.
bool PathToBytes(const std::wstring& path, std::string& bytes);
// UTF-8 bytes -> wide path. False (path cleared) when the bytes are not well-formed UTF-8 or hold a zero.
bool PathFromBytes(const std::string& bytes, std::wstring& path);
