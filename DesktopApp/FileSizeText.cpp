/*
 * Writes sizes as text and compares those texts by reading the number back, so the sort sees only
 * what the text shows and two sizes with the same text are equal.
 */
#include "DesktopApp/FileSizeText.h"

#include <charconv>

namespace {

constexpr uint64_t kBlock = 4096;
constexpr uint64_t kMiB = 1048576;

bool EndsWith(const std::wstring& text, const wchar_t* unit) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, unit) == 0;
}

// The number before the unit and its space; 0 when there is none.
double NumberOf(const std::wstring& text) {
    if (text.size() < 3) return 0;
    std::string narrow;
    // The last three characters are the space and the unit: "12 KB" leaves "12".
    for (size_t i = 0; i < text.size() - 3; ++i)
        narrow.push_back(text[i] < 128 ? static_cast<char>(text[i]) : '?');
    double value = 0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

}  // namespace

std::wstring FileSizeText(uint64_t bytes) {
    if (bytes == 0) return L"4 KB";
    // 5000 bytes become (5000 + 4095) / 4096 = 2 blocks, 8192 bytes, shown as "8 KB".
    const uint64_t rounded = (bytes + kBlock - 1) / kBlock * kBlock;
    // The rounded size picks the unit: 1044481 bytes round up to 1048576 and show "1.0 MB", not
    // "1024 KB".
    if (rounded < kMiB) return std::to_wstring(rounded / 1024) + L" KB";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(rounded) / kMiB,
                                      std::chars_format::fixed, 1);
    return std::wstring(buffer, result.ptr) + L" MB";
}

int StringFileSizeSort(const std::wstring& a, const std::wstring& b) {
    if (a == b) return 0;
    const bool aMB = EndsWith(a, L"MB");
    const bool bMB = EndsWith(b, L"MB");
    if (aMB && EndsWith(b, L"KB")) return 1;
    if (EndsWith(a, L"KB") && bMB) return -1;
    const double x = NumberOf(a);
    const double y = NumberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
