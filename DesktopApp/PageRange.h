#pragma once
// The page-range grammar of a queued file: "All" in any letter case or an empty text for every page,
// otherwise strictly increasing 1-based page numbers separated by "," and "-" ("1,3,5-7").

#include <string>
#include <vector>

// The number written in text[from, to): -1 when a character is not an ASCII digit or the stretch
// holds more than 9 digits (no page count comes near, and longer numbers would overflow); 0 for an
// empty stretch.
long getPageNum(const std::wstring& text, size_t from, size_t to);

// True when the text is "", "All" in any case, or a valid list of pages within 1..pageCount.
bool isPageRangeValid(const std::wstring& text, int pageCount);

// Appends the pages the text names to pages. Meant for texts that passed isPageRangeValid; a range
// "a-b" with b not above a gives only b.
void getPagesIndex(const std::wstring& text, int pageCount, std::vector<int>& pages);

// True for a text equal to "ALL" ignoring case.
bool IsAllPages(const std::wstring& text);
