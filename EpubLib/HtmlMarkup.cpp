// The fixed parts of a book page and the escaping of page text.
#include "EpubLib/HtmlPageWriter.h"

std::string CHtmlPageWriter::writeHead() {
    std::string head;
    head.reserve(400);
    head += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    head += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"\n";
    head += "\t\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
    head += "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";
    head += "\t<head>\n";
    // XHTML 1.1 has no charset attribute on meta; the http-equiv form is the valid one.
    head += "\t\t<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>\n";
    // A page file has no title of its own: the book's title is in the package's metadata.
    head += "\t\t<title></title>\n";
    head += "\t</head>\n";
    return head;
}

// Text, links and line breaks may not stand directly in an XHTML 1.1 body: one division holds them.
std::string CHtmlPageWriter::writeFileStart() { return writeHead() + "\t<body>\n<div>"; }

std::string CHtmlPageWriter::writeFileEnd() { return "</div>\n\t</body>\n</html>"; }

std::string CHtmlPageWriter::HtmlFilter(std::string text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "&quot;"; continue;
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            default: break;
        }
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are not XML characters either.
        if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}
