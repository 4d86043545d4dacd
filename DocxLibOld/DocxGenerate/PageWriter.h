#pragma once
// Page-level output of the legacy writer: the plain text of a page (TxtWriter.cpp), and the Word
// body of a page with its pictures (LegacyPageWriter.cpp).

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"

namespace nsPDFData {
class CImage;
class CTextPage;
}  // namespace nsPDFData

namespace nsDocxWriterOld {

using nsDocxWriter::CRelationshipList;
using nsDocxWriter::GraphicsImageObject;

class CPageWriter {
public:
    // The page's plain text: its banner line when page banners are on (pageNumber is the page's
    // 1-based position among the converted pages), then one line per block of every flow, an empty
    // line after each flow, and one line per floating text box. Lines end in "\r\n".
    static std::wstring getPageTextString(const nsPDFData::CTextPage& page, int pageNumber, bool banners);

    // The page's Word body: one drawing paragraph with the graphics and pictures in painting order
    // (white backgrounds first) and the floating text boxes, then the text (option 3: one text box
    // per block, closed by the page's closing section; otherwise flowing sections whose lines sit at
    // their measured positions). Every page carries its "PageMark<pageNumber>" bookmark, and
    // pageNumber becomes the job's current page. firstPage: the document's first page, whose
    // sections are all continuous. Line rectangles and font names of the page are adjusted in place.
    static std::wstring getPageString(nsPDFData::CTextPage& page, CRelationshipList& relationships,
                                      nsDocxWriter::CWordJobState& job, const std::wstring& packageDir, bool lastPage,
                                      int pageNumber, nsPDFData::EWordOption wordOption, bool firstPage);
    // The page's graphics and images in drawing order, with their behind-the-text flags.
    static std::vector<GraphicsImageObject> sortedDrawings(const nsPDFData::CTextPage& page,
                                                           const std::vector<nsPDFData::CLayout>& textRects,
                                                           nsPDFData::EWordOption wordOption);
    // A filled, unstroked graphic painted pure white: a page or box background.
    static bool isWhiteBackground(const nsPDFData::CGraphicsLine& graphic);

    static bool isCross(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b);
    static bool isCrossText(const nsPDFData::CLayout& rect, const std::vector<nsPDFData::CLayout>& list);
    // Page images are not written by this writer.
    static void getPageImages(const nsPDFData::CTextPage& page, const std::wstring& folder, int number);
};

class CImageWriter {
public:
    // One picture: its JPEG goes into the package, the result is a bare w:pict element (empty when
    // the picture is left out).
    static std::wstring writeImage(const nsPDFData::CImage& image, CRelationshipList& relationships,
                                   const std::wstring& packageDir, bool behindText);
};

}  // namespace nsDocxWriterOld
