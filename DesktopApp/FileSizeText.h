#pragma once
// The size column of the file list: a file's size as "N KB" or "N.N MB", and the order of such texts.

#include <cstdint>
#include <string>

// The size rounded up to whole 4096-byte blocks: "4 KB" for an empty file, "%d KB" below 1 MiB,
// "%0.1f MB" from 1 MiB on (always with a "." whatever the locale).
std::wstring FileSizeText(uint64_t bytes);

// Orders two size texts: any "MB" text above any "KB" text, otherwise by the number before the unit.
// Returns -1, 0 or 1 as a is smaller than, the same as or greater than b.
int StringFileSizeSort(const std::wstring& a, const std::wstring& b);
