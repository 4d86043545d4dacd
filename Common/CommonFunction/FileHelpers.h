#pragma once
// File and folder helpers used by the engine and every writer. Paths are wide strings and reach the
// file system as their UTF-8 bytes; no command interpreter is ever involved.

#include <cstddef>
#include <string>
#include <vector>

// Writes text as UTF-8 without byte-order mark. False for an empty text (nothing touched) or on failure.
bool fileFromString(const std::wstring& path, const std::wstring& text);
// Writes exactly the given bytes (an empty file for a count of 0). False on failure.
bool fileFromString(const std::wstring& path, const void* data, size_t size);
// Writes the bytes unchanged. False for empty bytes (nothing touched) or on failure.
bool htmlFileFromString(const std::wstring& path, const std::string& bytes);
// Creates or replaces the file with parts[first, end) one after the other; indices past the vector are skipped.
// False for an empty vector (nothing touched) or on failure; true (empty file) when first >= end.
bool htmlFileFromStrings(const std::wstring& path, std::vector<std::string> parts, size_t first, size_t end);
// Writes the text (up to its first zero character) as UTF-8 without byte-order mark; an empty text
// gives an empty file. False for an empty path or on failure.
bool csvfileFromString(const std::wstring& path, const std::wstring& text);
// Appends the UTF-8 byte-order mark and then the text as UTF-8. False on failure.
bool textfileFromString(const std::wstring& path, const std::wstring& text);

// True when something (file or folder) exists at the path; false for an empty path.
bool fileExist(std::wstring path);
// Removes the file (or symbolic link) at the path; a missing file is not an error, a folder is not
// removed. Always true.
bool deleteFile(const std::wstring& path);
// Removes the path and, for a folder, everything below it. A symbolic link is removed itself, never
// followed. A missing path is not an error; the root folder is never removed.
void deletePathDir(const std::wstring& path);
// Copies one file; when the destination is an existing folder the copy goes inside it under the
// source's name. False when the source is not a regular file or the copy fails.
bool copyFile(const std::wstring& source, const std::wstring& destination);
// Creates one folder (its parent must exist); an existing folder counts as success. False on failure.
bool CreatePathDir(const std::wstring& path);
