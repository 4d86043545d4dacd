#pragma once
// The fixed files of an EPUB 2 book and its package document (internal to the EPUB writer).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace nsEPubPackage {

// A fresh version-4 UUID in its lower-case text form (8-4-4-4-12 hexadecimal digits).
std::wstring NewBookId();
// The title as XML text: & < > " ' escaped, characters XML does not allow left out.
std::wstring EscapeTitle(const std::wstring& title);

// "META-INF/container.xml".
std::wstring ContainerXml();
// "OEBPS/toc.ncx": one entry, "begin", pointing at the first page file.
std::wstring TocNcx(const std::wstring& bookId, const std::wstring& title);

struct PackageContents {
    std::wstring bookId;
    std::wstring title;
    int fileCount = 1;        // page files "Text/1.html" .. "Text/<fileCount>.html"
    std::vector<int> images;  // numbers of the "Images/<n>.jpg" files in the book, ascending
    bool cover = false;       // "Images/cover.jpg" is in the book
};
// "OEBPS/content.opf".
std::wstring PackageDocument(const PackageContents& contents);

// The pages of each page file as index ranges [first, end): files of fifty pages, the last twenty or
// fewer joining the file before them; always at least one file (empty for a book without pages).
std::vector<std::pair<size_t, size_t>> PageFileRanges(size_t pageCount);

}  // namespace nsEPubPackage
