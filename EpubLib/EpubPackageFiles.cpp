// The fixed files of an EPUB 2 book and its package document.
#include "EpubLib/EpubPackageFiles.h"

#include <cstdint>
#include <random>

#include "Common/CommonFunction/XmlEscape.h"

namespace nsEPubPackage {

namespace {

// A remainder of up to 20 pages is joined to the file before it; 21 or more get a file of their
// own.
constexpr size_t kPagesPerFile = 50;
constexpr size_t kLargestJoinedRemainder = 20;
const wchar_t* const kOpfNamespace = L"http://www.idpf.org/2007/opf";

}  // namespace

// Draws four 32-bit values, spreads each over four bytes with the low byte first, then overwrites
// the six bits that mark version and variant. The other 122 bits stay random.
std::wstring NewBookId() {
    std::random_device random;
    uint8_t bytes[16];
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        const uint32_t v = random();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    // Only the high half of the byte is replaced: 0xAB becomes 0x4B, so the third group starts
    // with 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    // Only the top two bits are fixed: 0xFF becomes 0xBF, so the fourth group starts with 8, 9, a
    // or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring id;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // Each byte gives two digits, so hyphens before bytes 4, 6, 8 and 10 yield the 8-4-4-4-12
        // grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += L'-';
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
    }
    return id;
}

std::wstring EscapeTitle(const std::wstring& title) {
    std::wstring out;
    // The Word form: a bullet in a title stays a bullet.
    ConvertSpecialCharForWord(title, out);
    return out;
}

// A reading system opens this file first to find the package document, so full-path must match the
// place where that document is stored in the book.
std::wstring ContainerXml() {
    return L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           L"<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
           L"\t<rootfiles>\n"
           L"\t\t<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
           L"\t</rootfiles>\n"
           L"</container>";
}

// Takes the title unescaped and escapes it here; the book id goes in as it stands. Pass the same
// id as to PackageDocument, since the uid below has to equal the package's identifier.
std::wstring TocNcx(const std::wstring& bookId, const std::wstring& title) {
    std::wstring ncx;
    ncx += L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    ncx += L"<!DOCTYPE ncx PUBLIC \"-//NISO//DTD ncx 2005-1//EN\"\n";
    ncx += L"\t\"http://www.daisy.org/z3986/2005/ncx-2005-1.dtd\">\n";
    ncx += L"<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n";
    ncx += L"\t<head>\n";
    ncx += L"\t\t<meta name=\"dtb:uid\" content=\"urn:uuid:" + bookId + L"\" />\n";
    ncx += L"\t\t<meta name=\"dtb:depth\" content=\"0\" />\n";
    ncx += L"\t\t<meta name=\"dtb:totalPageCount\" content=\"0\" />\n";
    ncx += L"\t\t<meta name=\"dtb:maxPageNumber\" content=\"0\" />\n";
    ncx += L"\t</head>\n";
    ncx += L"<docTitle>\n";
    ncx += L"\t<text>" + EscapeTitle(title) + L"</text>\n";
    ncx += L"</docTitle>\n";
    ncx += L"<navMap>\n";
    ncx += L"<navPoint id=\"navPoint-1\" playOrder=\"1\">\n";
    ncx += L"\t<navLabel>\n";
    ncx += L"\t\t<text>begin</text>\n";
    ncx += L"\t</navLabel>\n";
    // The first page file is a fixed target that holds for a book without pages too, because
    // PageFileRanges yields at least one range.
    ncx += L"\t<content src=\"Text/1.html\" />\n";
    ncx += L"</navPoint>\n";
    ncx += L"</navMap>\n";
    ncx += L"</ncx>";
    return ncx;
}

// The ids tie the parts together: the spine and the cover entry refer to manifest items by id, not
// by path, so an id changed in one place must be changed in the other.
std::wstring PackageDocument(const PackageContents& c) {
    std::wstring opf;
    opf += L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    opf += L"<package version=\"2.0\" unique-identifier=\"BookId\" xmlns=\"" + std::wstring(kOpfNamespace) + L"\">\n";
    opf += L"\t<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"" + std::wstring(kOpfNamespace) +
           L"\">\n";
    // The id "BookId" is what the package's unique-identifier attribute points at.
    opf += L"\t\t<dc:identifier opf:scheme=\"UUID\" id=\"BookId\">urn:uuid:" + c.bookId + L"</dc:identifier>\n";
    opf += L"\t\t<dc:language>en</dc:language>\n";
    opf += L"\t\t<dc:title>" + EscapeTitle(c.title) + L"</dc:title>\n";
    // The content is the id of the manifest item added below under the same flag, so the two
    // appear together or not at all.
    if (c.cover) opf += L"\t\t<meta name=\"cover\" content=\"cover.jpg\" />";
    opf += L"\t\t<meta name=\"Quorvel Velmora version\" content=\"5.2.0\" />\n";
    opf += L"\t\t<dc:date opf:event=\"modification\" xmlns:opf=\"" + std::wstring(kOpfNamespace) +
           L"\">2016-12-09</dc:date>\n";
    opf += L"\t</metadata>\n\t<manifest>\n";
    opf += L"\t\t<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n";
    for (int j = 1; j <= c.fileCount; ++j) {
        const std::wstring n = std::to_wstring(j);
        // The leading x is needed because an XML id may not start with a digit.
        opf += L"\t\t<item id=\"x" + n + L".html\" href=\"Text/" + n + L".html\" media-type=\"application/xhtml+xml\"/>\n";
    }
    for (int image : c.images) {
        const std::wstring n = std::to_wstring(image);
        opf += L"\t\t<item id=\"x" + n + L".jpg\" href=\"Images/" + n + L".jpg\" media-type=\"image/jpeg\"/>\n";
    }
    if (c.cover) opf += L"\t\t<item id=\"cover.jpg\" href=\"Images/cover.jpg\" media-type=\"image/jpeg\"/>";
    opf += L"\t</manifest>\n";
    opf += L"\t<spine toc=\"ncx\">\n";
    // The spine sets the reading order, so the files are listed by ascending number, with the ids
    // built exactly as in the manifest.
    for (int j = 1; j <= c.fileCount; ++j) opf += L"\t\t<itemref idref=\"x" + std::to_wstring(j) + L".html\"/>\n";
    opf += L"\t</spine>\n</package>";
    return opf;
}

std::vector<std::pair<size_t, size_t>> PageFileRanges(size_t pageCount) {
    // With 120 pages the remainder of 20 is not above the limit, giving two files, [0, 50) and
    // [50, 120). With 121 pages there are three, the last being [100, 121).
    size_t files = pageCount / kPagesPerFile + (pageCount % kPagesPerFile > kLargestJoinedRemainder ? 1 : 0);
    // Twenty pages or fewer have no earlier file to join and would otherwise get none.
    if (files == 0) files = 1;
    std::vector<std::pair<size_t, size_t>> ranges;
    ranges.reserve(files);
    for (size_t j = 0; j < files; ++j) {
        const size_t first = j * kPagesPerFile;
        // The last file runs to the end of the book, which is how it absorbs a short remainder; it
        // can hold up to 70 pages.
        const size_t end = j + 1 == files ? pageCount : first + kPagesPerFile;
        ranges.emplace_back(first, end);
    }
    return ranges;
}

}  // namespace nsEPubPackage
