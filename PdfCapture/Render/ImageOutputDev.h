#pragma once
// Pages as pictures: page images for image output, the document's cover image, and the page
// rendering that OCR reads.
//
// The renderer owns an engine context and a document of its own, opened with the file's password,
// so page images and covers need none of the capture state and no capture lock. The reader makes
// one per open document and uses it on its own thread only. Page images stay in memory; the cover
// and the OCR input are temporary files named by mkstemp, owned by the caller (the page deletes its
// image file, the reader deletes the OCR input after recognition).

#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {
class CTextPage;
}

class CXpdfImageOutputDev {
public:
    // Cover images are drawn at 0.75 pixels per point (459 x 594 for a Letter page).
    static constexpr int kCoverResolution = 75;

    // Opens the document at path with the password (used only here, not kept). GetOpenResult tells
    // how that went; a renderer that could not open its document yields nothing from its page calls.
    CXpdfImageOutputDev(const std::wstring& path, const std::string& password);
    ~CXpdfImageOutputDev();
    CXpdfImageOutputDev(const CXpdfImageOutputDev&) = delete;
    CXpdfImageOutputDev& operator=(const CXpdfImageOutputDev&) = delete;

    // 0 opened; -1 the engine context could not be made; -4 the document needs a password and the
    // given one does not open it; -5 the file cannot be opened as a PDF (missing, damaged, path not
    // representable).
    int GetOpenResult() const { return m_iOpenResult; }
    // Page count of the document; 0 when it is not open.
    int GetPageCount() const { return m_iPageCount; }
    // Folder for page images and OCR input; empty: the process's private temporary folder.
    void SetTempFilePath(const std::wstring& path);
    // Clockwise turn of the OCR rendering: 0, 90, 180 or 270 (anything else counts as 0).
    void SetPageImageRotation(int degrees);

    // Page image for image output: the 1-based page at resolution / 100 pixels per point (150 gives
    // 918 x 1188 for a Letter page), with the page's own rotation, as packed RGB rows (3 bytes per
    // pixel, top row first) in rgb. False (rgb empty, size 0 x 0) when the page does not exist or
    // cannot be rendered. A page above the pixel cap comes out scaled down.
    bool RenderPageImage(int page, int resolution, std::vector<unsigned char>& rgb, int& width, int& height);

    // Cover image of the 1-based page at kCoverResolution, written as a JPEG file (quality 100) in
    // the private temporary folder. Path and pixel size, or an empty path and 0 x 0 on failure.
    std::wstring GetCoverImage(int page, int& width, int& height);

    // OCR rendering of the 1-based page of the given engine document at resolution dots per inch,
    // turned by the page image rotation. The page's image areas (m_vecAreas, in points) are first cut
    // out as in-memory JPEG images appended to textPage's images with consecutive graphic sequence
    // numbers, then blanked to (1, 1, 1) in the rendering; the rendering is written as a JPEG file
    // whose name ends in ".tmp". Returns that path and the pixel size, or an empty path on failure.
    // A page above the pixel cap is rendered at a lower resolution, returned in usedResolution: the
    // pixel size then corresponds to that resolution, not the asked one. textPage may be null.
    std::wstring Read(int page, float resolution, fz_context* ctx, fz_document* doc, int& width, int& height,
                      nsPDFData::CTextPage* textPage, float* usedResolution = nullptr);

    // Maps an area (points, page not rotated) into a rendering turned by rotation, in points:
    // the corners are truncated to integers, turned, and their bounding box taken.
    // 90: (x, y) -> (H - y, x); 180: (W - x, H - y); 270: (y, W - x); W, H from pageRect.
    static void TransformImageLayout(const nsPDFData::CLayout& pageRect, int rotation, const nsPDFData::CLayout& area,
                                     int& x0, int& y0, int& x1, int& y1);

    fz_context* m_ctx = nullptr;     // owned
    fz_document* m_doc = nullptr;    // owned; null when opening failed
    int m_iOpenResult = -5;
    int m_iPageCount = 0;
    std::wstring m_wstrTempPath;     // folder for page images and OCR input
    int m_iPageImageRotation = 0;    // degrees, OCR rendering only
};
