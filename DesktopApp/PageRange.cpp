/*
 * Reads a typed page selection by cutting the text at commas and dashes and turning the stretches
 * between them into numbers. Validating and expanding are separate walks that share the number
 * reader; the validator rejects its -1 and 0 results, while the expander uses them unchecked. A
 * caller therefore validates first, then expands with the same page count.
 */
#include "DesktopApp/PageRange.h"

namespace {

// The largest value this admits, 999999999, fits a 32-bit signed long, so the sum in getPageNum
// needs no overflow check.
constexpr size_t kMaxDigits = 9;

bool IsSeparator(wchar_t c) { return c == L',' || c == L'-'; }

}  // namespace

bool IsAllPages(const std::wstring& text) {
    if (text.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        const wchar_t c = text[i];
        const wchar_t upper = (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
        if (upper != L"ALL"[i]) return false;
    }
    return true;
}

long getPageNum(const std::wstring& text, size_t from, size_t to) {
    if (to > text.size()) to = text.size();
    if (from >= to) return 0;
    if (to - from > kMaxDigits) return -1;
    long number = 0;
    for (size_t i = from; i < to; ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9') return -1;
        number = number * 10 + (c - L'0');
    }
    return number;
}

bool isPageRangeValid(const std::wstring& text, int pageCount) {
    if (text.empty() || IsAllPages(text)) return true;
    long previous = 0;
    int dashesInGroup = 0;
    size_t start = 0;
    // Runs one step past the last character, so the end of the text closes the final number as a
    // separator would.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && !IsSeparator(text[i])) continue;
        if (i == start) return false;  // an empty number: leading, trailing or doubled separator
        const long number = getPageNum(text, start, i);
        if (number < 1 || number > pageCount || number <= previous) return false;
        previous = number;
        if (!end) {
            if (text[i] == L'-') {
                // A comma resets the count, so "1-3,5-7" passes while "1-3-5" fails at its second
                // dash.
                if (++dashesInGroup > 1) return false;
            } else {
                dashesInGroup = 0;
            }
        }
        start = i + 1;
    }
    return true;
}

void getPagesIndex(const std::wstring& text, int pageCount, std::vector<int>& pages) {
    if (text.empty() || IsAllPages(text)) {
        for (int page = 1; page <= pageCount; ++page) pages.push_back(page);
        return;
    }
    long previous = 0;
    wchar_t previousSeparator = 0;
    // Writes the earlier number once the next is known, because the separator between them decides
    // how. For "1,3,5-7" the four calls add nothing, 1, 3, then 5 and 6; the push after the last
    // call adds 7.
    auto apply = [&](long number) {
        if (previousSeparator == L',') {
            pages.push_back(static_cast<int>(previous));
        } else if (previousSeparator == L'-' && previous < number) {
            for (long page = previous; page < number; ++page) pages.push_back(static_cast<int>(page));
        }
    };
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsSeparator(text[i])) continue;
        const long number = getPageNum(text, start, i);
        apply(number);
        previous = number;
        previousSeparator = text[i];
        start = i + 1;
    }
    const long last = getPageNum(text, start, text.size());
    apply(last);
    pages.push_back(static_cast<int>(last));
}
