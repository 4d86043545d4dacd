/*
 * Checks how a page-range text is judged and expanded, and how a byte count becomes a size text
 * that can be sorted. isPageRangeValid decides whether a text is acceptable for a page count;
 * getPagesIndex expands a text without judging it, so a caller validates first. getPageNum, which
 * reads one number out of a text, is tried on its own. StringFileSizeSort compares strings of the
 * form FileSizeText makes.
 */
#include <gtest/gtest.h>

#include "DesktopApp/FileSizeText.h"
#include "DesktopApp/PageRange.h"

namespace {

struct RangeCase {
    const wchar_t* text;
    bool valid;
};

// Pages must rise strictly, so 3,2 and the overlap 2-4,3 are refused, and 5-5 fails because a
// stretch must end above its start. 18446744073709551617 is 2^64 + 1 and 4294967297 is 2^32 + 1:
// cut to 64 or 32 bits, both would pass as page 1.
TEST(PageRange, ValidityWithTenPages) {
    const RangeCase cases[] = {
        {L"", true},        {L"All", true},     {L"all", true},     {L"ALL", true},    {L"aLl", true},
        {L"1,3,5-7", true}, {L"1-3,5", true},   {L"10", true},      {L"1-3,5-7", true}, {L"11", false},
        {L"0", false},      {L"3,2", false},    {L"3,1", false},    {L"5-5", false},   {L"2-4,3", false},
        {L"1-3-5", false},  {L"1,,2", false},   {L",1", false},     {L"1-", false},    {L"-1", false},
        {L"1, 2", false},   {L"1a", false},     {L"+1", false},     {L"Al", false},    {L"1,2,", false},
        // Far too many digits: refused, never wrapped round into 1..10.
        {L"1000000000000000000000001", false},
        {L"18446744073709551617", false},
        {L"1,4294967297", false},
        {L"0000000001", false},
    };
    for (const RangeCase& c : cases) EXPECT_EQ(isPageRangeValid(c.text, 10), c.valid) << "'" << c.text << "'";
}

TEST(PageRange, AllAndEmptyAreValidForAnyCount) {
    for (int count : {0, 1, 10}) {
        EXPECT_TRUE(isPageRangeValid(L"All", count));
        EXPECT_TRUE(isPageRangeValid(L"", count));
    }
    std::vector<int> pages;
    getPagesIndex(L"All", 0, pages);
    EXPECT_TRUE(pages.empty());
    // The vector is reused without clearing, which works because the call for a count of 0 added
    // nothing.
    getPagesIndex(L"", 3, pages);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
}

TEST(PageRange, Expansion) {
    struct Case {
        const wchar_t* text;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {L"1,3,5-7", {1, 3, 5, 6, 7}},
        {L"1-3,5", {1, 2, 3, 5}},
        {L"5-3", {3}},  // never validated: a falling range gives its end only
        {L"10", {10}},
        {L"aLL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        std::vector<int> pages{99};  // appended to, not replaced
        getPagesIndex(c.text, 10, pages);
        std::vector<int> expected{99};
        expected.insert(expected.end(), c.pages.begin(), c.pages.end());
        EXPECT_EQ(pages, expected) << "'" << c.text << "'";
    }
}

// The end position is excluded: 3 to 6 of "12,345" reads 345. An empty stretch gives 0; a
// non-digit or a tenth digit gives -1.
TEST(PageRange, PageNumberOfAStretch) {
    EXPECT_EQ(getPageNum(L"12,345", 3, 6), 345);
    EXPECT_EQ(getPageNum(L"12,345", 2, 2), 0);
    EXPECT_EQ(getPageNum(L"1a", 0, 2), -1);
    EXPECT_EQ(getPageNum(L"999999999", 0, 9), 999999999);
    EXPECT_EQ(getPageNum(L"1000000000", 0, 10), -1);
}

// Sizes fill blocks of 4096 bytes, at least one. 1044480 bytes are 255 blocks, 1020 KB; one byte
// more needs 256 blocks, 1024 KB, which reads 1.0 MB.
TEST(FileSizeText, RoundsUpToWholeBlocks) {
    struct Case {
        uint64_t bytes;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"4 KB"},          {1, L"4 KB"},          {4096, L"4 KB"},       {4097, L"8 KB"},
        {1044480, L"1020 KB"}, {1044481, L"1.0 MB"},  {1048576, L"1.0 MB"},  {3000000, L"2.9 MB"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileSizeText(c.bytes), c.text) << c.bytes;
}

TEST(FileSizeText, Order) {
    std::vector<std::wstring> texts{L"900 KB", L"1.0 MB", L"8 KB", L"12 KB", L"2.9 MB"};
    // The unit has to count before the number, or 1.0 MB would sort below 8 KB.
    std::sort(texts.begin(), texts.end(),
              [](const std::wstring& a, const std::wstring& b) { return StringFileSizeSort(a, b) < 0; });
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"8 KB", L"12 KB", L"900 KB", L"1.0 MB", L"2.9 MB"}));
    EXPECT_EQ(StringFileSizeSort(L"8 KB", L"8 KB"), 0);
    EXPECT_EQ(StringFileSizeSort(L"1.0 MB", L"1020 KB"), 1);
    EXPECT_EQ(StringFileSizeSort(L"1020 KB", L"1.0 MB"), -1);
}

}  // namespace
