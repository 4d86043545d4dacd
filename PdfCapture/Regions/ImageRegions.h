#pragma once
// Pictures cut out of a page render: the page's images, the user's image areas, detected tables
// (EPUB) and the covers of page 1.
//
// Every picture a writer places is cut from a render of the page rather than taken from the PDF's
// own image data. The page read renders the page once for its graphics pass (and once more with text
// when it needs areas, tables or the EPUB cover) and hands the render here after the layout passes.
// The cuts are JPEG at quality 100 (CJPEGFilter). Where the picture goes depends on the destination:
// - EPUB: "<n>.jpg" in the EPUB images folder, n counted per document; the image keeps n;
// - Pages, Numbers, Keynote ("iWork naming"): a file of its own in the temporary folder,
//   whose path the image keeps; these live until the next page's division or Close;
// - every other destination: no file, the JPEG lives in the image's data.
// A picture that cannot be delivered that way (its rectangle holds no pixel of the render, the
// encoding fails, or its file cannot be written) is dropped: it consumes no EPUB number, leaves no
// path and no file behind, and never reaches the writers.
//
// The render is a page pixmap whose pixel (0, 0) is the page's top left, made at dpi dots per inch
// (the capture resolution); rectangles are page points. The overloads taking a picture read an RGB
// image made from the render once with nsRender::PixmapToImage, for a caller that cuts several times
// from one render.

#include "Common/BaseData/Graphics.h"

struct fz_context;
struct fz_pixmap;

namespace nsPDFData {
class CTextPage;
}

namespace nsCapture {

struct SPictureFiles;

// Deletes the previous page's iWork crops and resets the picture count of the page, then
// cuts every image of the page's image list, in list order, from the render. Images that cannot be
// delivered are removed from the page.
void DivideImages(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                  bool iWorkNaming, float dpi);
void DivideImages(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                  bool iWorkNaming, float dpi);

// Appends one picture per user image area of the page (m_vecAreas, in order), cut from a render that
// includes text, each with the next graphic identifier. iWork files continue the page's count.
void DivideImagesWithText(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                          bool iWorkNaming, float dpi);
void DivideImagesWithText(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                          bool iWorkNaming, float dpi);

// EPUB, tables as images: appends one picture per table area of the page (m_vecTables, in order),
// numbered and written like every EPUB picture, each with the next graphic identifier.
void DivideImagesWithTable(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                           float dpi);
void DivideImagesWithTable(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                           float dpi);

// EPUB, page 1: writes the whole render as "cover.jpg" in the EPUB images folder. False
// when there is no folder or the file cannot be written (no partial file is left). The page is not
// changed: the cover belongs to the book, so the page must not delete it with its own image file.
bool SetCoverImage(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page);
bool SetCoverImage(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page);

}  // namespace nsCapture
