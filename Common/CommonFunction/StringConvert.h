#pragma once
// Conversions between UTF-8 byte strings and wide strings (one 32-bit wchar_t per code point).
//
// Text is never dropped as a whole: a malformed UTF-8 sequence, or a wide character that is not a
// Unicode scalar value (a surrogate, a value above U+10FFFF), becomes U+FFFD and the rest converts.
// The "multibyte" helpers use UTF-8 whatever the process locale is; nothing here calls setlocale.

#include <string>

// UTF-8 -> wide. The output is replaced.
void utf8string_to_wstring(const std::string& utf8, std::wstring& out);
// Wide -> UTF-8. The output is replaced.
void wstring_to_utf8string(const std::wstring& text, std::string& out);
// Same conversion as wstring_to_utf8string.
void WCStrToCharStr(const std::wstring& text, std::string& out);

// Decodes the zero-terminated UTF-8 string into out (cleared first). The length hint is not a limit.
// A null source leaves out empty.
void MultiBytesToWideChar(const char* source, std::wstring& out, int lengthHint);
// Encodes the zero-terminated wide string as UTF-8. Returns -1 for a null source. When buffer is not
// null and bufferSize leaves room for the bytes and a terminating zero, writes both and returns 0;
// otherwise writes nothing and returns the buffer size needed (bytes + 1).
int WideCharToMultiBytes(const wchar_t* source, char* buffer, int bufferSize);

// UTF-8 -> wide, keeping the text before the first zero character. The output is replaced.
void MultiBytesStringToWideString(const std::string& bytes, std::wstring& out);
// Wide -> UTF-8, keeping the bytes before the first zero byte. The output is replaced.
void WideStringToMultiBytesString(const std::wstring& text, std::string& out);
