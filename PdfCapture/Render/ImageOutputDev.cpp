/*
 * Turns PDF pages into packed RGB buffers, a cover JPEG or a JPEG for OCR. Page images and covers
 * use the context and document opened by the constructor, while Read draws with the pair passed to
 * it and takes only the rotation and the temporary folder from the object. Each of the three
 * renders through nsRender::RenderPage, copies the samples into memory of its own and drops the
 * pixmap in the context that made it. For OCR the order matters: areas are cropped, then blanked,
 * and only then is the rendering encoded, because encoding replaces its pixels.
 */
#include "PdfCapture/Render/ImageOutputDev.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Jpeg/JPEGFilter.h"
#include "PdfCapture/Render/RenderEngine.h"
#include "PdfCapture/Render/TempImageFile.h"
#include "Platform/ImageWriter.h"

namespace {

// The remainder keeps the sign of its left operand, so 360 is added before the second one: -90
// becomes 270 and 450 becomes 90. Angles off the quarter turns, such as 45, give 0.
int NormalisedRotation(int degrees) {
    const int r = ((degrees % 360) + 360) % 360;
    return r % 90 == 0 ? r : 0;
}

// Points -> int without undefined behaviour for values no page has.
int ClampToInt(double value) {
    // Infinities become 0 like NaN, not the nearest limit; only finite values are clamped.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}

// Writes the RGB image as a JPEG file at pathBytes (made beforehand); the file is removed when the
// encoding fails. The image's pixels are replaced by the JPEG bytes either way.
bool WriteJpegFile(nsPDFData::CImage& image, const std::string& pathBytes) {
    CJPEGFilter filter;
    if (!filter.setTempFilePathName(pathBytes.c_str(), static_cast<int>(pathBytes.size()))) {
        std::remove(pathBytes.c_str());
        return false;
    }
    // Both conditions are needed: a successful transform counts only if the file was written as
    // well.
    if (!filter.transformImage(&image) || !filter.m_bFileWritten) {
        std::remove(pathBytes.c_str());
        return false;
    }
    return true;
}

// Sets a rendered area to (1, 1, 1), so OCR sees a dark block where the picture was.
void BlankArea(nsPDFData::CImage& render, double x0, double y0, double x1, double y1) {
    const int width = static_cast<int>(render.m_fPixelWidth);
    const int height = static_cast<int>(render.m_fPixelHeight);
    // Edges are truncated, and right and bottom are exclusive: x from 12.9 to 40.7 blanks columns
    // 12 to 39. A negative start is moved to 0, and the far edges stop at the image size.
    const int left = x0 < 1.0 ? 0 : ClampToInt(std::trunc(x0));
    const int top = y0 < 1.0 ? 0 : ClampToInt(std::trunc(y0));
    const int right = std::min(ClampToInt(std::trunc(x1)), width);
    const int bottom = std::min(ClampToInt(std::trunc(y1)), height);
    // Also catches areas wholly outside the image. Past this point all four edges are
    // non-negative, which the size_t casts below rely on.
    if (left >= right || top >= bottom) return;
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = top; y < bottom; ++y) {
        unsigned char* row = render.m_pData + static_cast<size_t>(y) * stride;
        std::fill(row + static_cast<size_t>(left) * 3, row + static_cast<size_t>(right) * 3, 1);
    }
}

}  // namespace

CXpdfImageOutputDev::CXpdfImageOutputDev(const std::wstring& path, const std::string& password) {
    m_ctx = nsRender::NewRenderContext();
    if (m_ctx == nullptr) {
        m_iOpenResult = -1;
        return;
    }
    std::string pathBytes;
    // A failure here leaves the context alive and m_doc null; the page calls then refuse to work
    // and the destructor still frees the context.
    if (!PathToBytes(path, pathBytes)) {
        m_iOpenResult = -5;
        return;
    }
    m_iOpenResult = nsRender::OpenRenderDocument(m_ctx, pathBytes, password, &m_doc, &m_iPageCount);
}

CXpdfImageOutputDev::~CXpdfImageOutputDev() {
    if (m_ctx != nullptr) {
        // The document goes first because dropping it needs the context. A null document is
        // accepted, so a failed open needs no separate case.
        fz_drop_document(m_ctx, m_doc);
        fz_drop_context(m_ctx);
    }
}

void CXpdfImageOutputDev::SetTempFilePath(const std::wstring& path) { m_wstrTempPath = path; }

void CXpdfImageOutputDev::SetPageImageRotation(int degrees) { m_iPageImageRotation = degrees; }

bool CXpdfImageOutputDev::RenderPageImage(int page, int resolution, std::vector<unsigned char>& rgb, int& width,
                                          int& height) {
    rgb.clear();
    width = height = 0;
    if (m_doc == nullptr || page < 1 || page > m_iPageCount || resolution <= 0) return false;
    nsRender::RenderedPage rendered;
    if (nsRender::RenderPage(m_ctx, m_doc, page - 1, static_cast<float>(resolution) / 100.0f, 0,
                             nsRender::emRoundNearest, rendered) != nsRender::emRenderOK)
        return false;
    const int w = fz_pixmap_width(m_ctx, rendered.pixmap);
    const int h = fz_pixmap_height(m_ctx, rendered.pixmap);
    const size_t row = static_cast<size_t>(w) * 3u;
    const size_t stride = static_cast<size_t>(fz_pixmap_stride(m_ctx, rendered.pixmap));
    const unsigned char* samples = fz_pixmap_samples(m_ctx, rendered.pixmap);
    // The pixmap is RGB without alpha, so its rows are packed already unless padded.
    bool ok = fz_pixmap_components(m_ctx, rendered.pixmap) == 3 && stride >= row;
    if (ok) {
        // The exception is caught here so that control still reaches the fz_drop_pixmap below;
        // otherwise the pixmap would leak.
        try {
            rgb.resize(row * static_cast<size_t>(h));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (ok) {
        // Without padding one copy takes the whole image. Otherwise each row is copied from its
        // stride offset, leaving the padding behind.
        if (stride == row)
            std::memcpy(rgb.data(), samples, rgb.size());
        else
            for (int y = 0; y < h; ++y)
                std::memcpy(rgb.data() + row * static_cast<size_t>(y), samples + stride * static_cast<size_t>(y), row);
    }
    fz_drop_pixmap(m_ctx, rendered.pixmap);
    if (!ok) {
        rgb.clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

std::wstring CXpdfImageOutputDev::GetCoverImage(int page, int& width, int& height) {
    width = height = 0;
    if (m_doc == nullptr || page < 1 || page > m_iPageCount) return {};
    nsRender::RenderedPage rendered;
    if (nsRender::RenderPage(m_ctx, m_doc, page - 1, kCoverResolution / 100.0f, 0, nsRender::emRoundNearest,
                             rendered) != nsRender::emRenderOK)
        return {};
    nsPDFData::CImage image;
    const bool converted = nsRender::PixmapToImage(m_ctx, rendered.pixmap, image);
    // Dropped before the result is tested, so the pixmap is released whether or not the conversion
    // worked.
    fz_drop_pixmap(m_ctx, rendered.pixmap);
    if (!converted) return {};
    // The size is taken before WriteJpegFile turns the image's pixels into JPEG bytes.
    const int w = static_cast<int>(image.m_fPixelWidth);
    const int h = static_cast<int>(image.m_fPixelHeight);
    std::wstring path;
    std::string pathBytes;
    // The cover belongs with the system's temporary files, not the job's folder.
    if (!nsRender::MakeTempImageFile(std::wstring(), "cover-", ".jpg", path, pathBytes)) return {};
    if (!WriteJpegFile(image, pathBytes)) return {};
    width = w;
    height = h;
    return path;
}

std::wstring CXpdfImageOutputDev::Read(int page, float resolution, fz_context* ctx, fz_document* doc, int& width,
                                       int& height, nsPDFData::CTextPage* textPage, float* usedResolution) {
    width = height = 0;
    // The outputs are cleared before the first check, so every early return reports 0 x 0 and
    // resolution 0.
    if (usedResolution != nullptr) *usedResolution = 0.0f;
    if (ctx == nullptr || doc == nullptr || page < 1 || !std::isfinite(resolution) || resolution <= 0.0f) return {};
    const int rotation = NormalisedRotation(m_iPageImageRotation);
    nsRender::RenderedPage rendered;
    // PDF points are 1/72 inch, so 144 dots per inch means 2 pixels per point. Outward rounding
    // keeps partly covered edge pixels.
    if (nsRender::RenderPage(ctx, doc, page - 1, resolution / 72.0f, rotation, nsRender::emRoundOutward, rendered) !=
        nsRender::emRenderOK)
        return {};
    nsPDFData::CImage render;
    const bool converted = nsRender::PixmapToImage(ctx, rendered.pixmap, render);
    fz_drop_pixmap(ctx, rendered.pixmap);
    if (!converted) return {};
    // Taken from the scale actually used, which may have been capped: if 300 dpi was asked but the
    // scale came out as 2.0, this is 144. Crops, blanking and the returned resolution all follow
    // it.
    const float dpi = rendered.scale * 72.0f;
    const double scale = rendered.scale;
    // The page size stays in points and unturned; TransformImageLayout reads only this width and
    // height and applies the rotation itself.
    const nsPDFData::CLayout pageRect(0.0f, 0.0f, rendered.bounds.x1 - rendered.bounds.x0,
                                      rendered.bounds.y1 - rendered.bounds.y0);

    if (textPage != nullptr) {
        // Every crop is cut before any area is blanked, so overlapping areas still show their picture.
        CJPEGFilter filter;
        for (const nsPDFData::CGrid* area : textPage->m_vecAreas) {
            if (area == nullptr) continue;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            TransformImageLayout(pageRect, rotation, area->m_layout, x0, y0, x1, y1);
            const nsPDFData::CLayout mapped(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                                            static_cast<float>(y1 - y0));
            auto image = std::make_unique<nsPDFData::CImage>();
            image->m_layout = mapped;
            image->m_fPixelWidth = mapped.siz.sx;
            image->m_fPixelHeight = mapped.siz.sy;
            // An area outside the rendering gives no picture rather than an empty one.
            if (!filter.subImage(&render, image.get(), dpi)) continue;
            // The layout is set again after the call, so the crop ends with its rectangle in
            // points of the turned page whatever subImage left there.
            image->m_layout = mapped;
            // A number is taken only once the crop has succeeded, so a skipped area uses none. The
            // list then takes over the pointer that unique_ptr gives up.
            image->m_iGraphicSeq = static_cast<int32_t>(nsCapture::TakeGraphicSeqNum());
            textPage->m_lstImages.push_back(image.release());
        }
        // Areas whose crop was skipped are blanked too; BlankArea cuts them to the rendering.
        for (const nsPDFData::CGrid* area : textPage->m_vecAreas) {
            if (area == nullptr) continue;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            TransformImageLayout(pageRect, rotation, area->m_layout, x0, y0, x1, y1);
            // Converts points to pixels: at scale 2, an area from x 10 to 50 blanks columns 20 to
            // 99.
            BlankArea(render, x0 * scale, y0 * scale, x1 * scale, y1 * scale);
        }
    }

    const int w = static_cast<int>(render.m_fPixelWidth);
    const int h = static_cast<int>(render.m_fPixelHeight);
    std::wstring path;
    std::string pathBytes;
    // The crops are already on textPage here and stay there even if the file cannot be made or
    // written and the returned path is empty.
    if (!nsRender::MakeTempImageFile(m_wstrTempPath, "ocr-", ".tmp", path, pathBytes)) return {};
    if (!WriteJpegFile(render, pathBytes)) return {};
    width = w;
    height = h;
    if (usedResolution != nullptr) *usedResolution = dpi;
    return path;
}

// For a 612 x 792 page and an area with x 100 to 200 and y 50 to 80, a turn of 90 gives x 712 to
// 742 and y 100 to 200, while 270 gives x 50 to 80 and y 412 to 512.
void CXpdfImageOutputDev::TransformImageLayout(const nsPDFData::CLayout& pageRect, int rotation,
                                               const nsPDFData::CLayout& area, int& x0, int& y0, int& x1, int& y1) {
    const double W = pageRect.siz.sx;
    const double H = pageRect.siz.sy;
    const double ax0 = ClampToInt(area.pos.x);
    const double ay0 = ClampToInt(area.pos.y);
    // The far corner is added up before truncation, so position and size do not lose their
    // fractions separately: 10.6 plus 5.6 ends at 16, not 15.
    const double ax1 = ClampToInt(static_cast<double>(area.pos.x) + area.siz.sx);
    const double ay1 = ClampToInt(static_cast<double>(area.pos.y) + area.siz.sy);
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    switch (NormalisedRotation(rotation)) {
    case 90:
        bx0 = H - ay1; bx1 = H - ay0; by0 = ax0; by1 = ax1;
        break;
    case 180:
        bx0 = W - ax1; bx1 = W - ax0; by0 = H - ay1; by1 = H - ay0;
        break;
    case 270:
        bx0 = ay0; bx1 = ay1; by0 = W - ax1; by1 = W - ax0;
        break;
    default:
        bx0 = ax0; bx1 = ax1; by0 = ay0; by1 = ay1;
        break;
    }
    // Sorting the corners keeps x0 <= x1 and y0 <= y1 even for an area of negative size. A
    // fractional page size is truncated here: 595.28 - 200 gives 395.
    x0 = ClampToInt(std::min(bx0, bx1));
    x1 = ClampToInt(std::max(bx0, bx1));
    y0 = ClampToInt(std::min(by0, by1));
    y1 = ClampToInt(std::max(by0, by1));
}
