#pragma once
// XHTML markup of one analysed page for the EPUB writer: the page's reflowed sections as runs of
// escaped text with bold, italic and link elements, its images placed among the sections, a line
// break after every paragraph. The package writer joins the markup of several pages into one file.
//
// The operations keep no state between calls. Besides returning the markup, a page call raises the
// book's image count and hands the page's incoming page links back to the reader: the links whose
// anchors it places leave the page's list, the others are moved on to the next page.

#include <list>
#include <string>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {
class CTextPage;
class CImage;
}  // namespace nsPDFData

class CHtmlPageWriter {
public:
    CHtmlPageWriter() = delete;

    // The page's markup (UTF-8). writeHead puts the document head and the body start before it,
    // writeEnd the body end and the document end after it; addWhiteLine doubles every paragraph
    // break. imageDir is the book's images folder: an image is written only when its numbered file
    // lies there. imageCount becomes the largest image number placed, when that is higher.
    static std::string WritePage(const nsPDFData::CTextPage* page, int& imageCount, bool writeHead, bool writeEnd,
                                 bool addWhiteLine, const std::wstring& imageDir);
    // The document head (XML declaration, document type, html start, head element).
    static std::string writeHead();
    // What comes before the first page of a file: the head, the body start and the division that
    // holds the body.
    static std::string writeFileStart();
    // What follows the last page of a file: the division, body and document ends.
    static std::string writeFileEnd();
    // Escapes " & < > and leaves out the characters XML does not allow (controls other than tab, line
    // feed and carriage return; U+FFFE, U+FFFF).
    static std::string HtmlFilter(std::string text);
    // Takes the next image to place before the area out of images (sorted by top edge) and returns
    // it, or null when none is due yet.
    static nsPDFData::CImage* FindImage(nsPDFData::CLayout area, std::list<nsPDFData::CImage*>& images);
};

// The order FindImage picks among its candidates: the leftmost first.
bool SortImagesByXPos(const nsPDFData::CImage* a, const nsPDFData::CImage* b);
