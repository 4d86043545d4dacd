// The EPUB book's cover of page 1: "cover.jpg" from the page render.

#include <cstring>
#include <new>
#include <string>

#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Jpeg/JPEGFilter.h"
#include "PdfCapture/Regions/ImageRegions.h"
#include "PdfCapture/Regions/PictureFiles.h"
#include "PdfCapture/Render/RenderEngine.h"

namespace nsCapture {

bool SetCoverImage(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& /*page*/) {
    const std::string& folder = files.epubFolder;
    if (folder.empty() || picture.m_pData == nullptr || picture.m_nByteCount == 0) return false;
    const std::string path = folder.back() == '/' ? folder + "cover.jpg" : folder + "/cover.jpg";

    // The encoder replaces the pixels it is given, and the render may still be cut after this.
    nsPDFData::CImage cover;
    cover.m_pData = new (std::nothrow) unsigned char[picture.m_nByteCount];
    if (cover.m_pData == nullptr) return false;
    std::memcpy(cover.m_pData, picture.m_pData, picture.m_nByteCount);
    cover.m_nByteCount = picture.m_nByteCount;
    cover.m_fPixelWidth = picture.m_fPixelWidth;
    cover.m_fPixelHeight = picture.m_fPixelHeight;

    CJPEGFilter filter;
    if (!filter.setTempFilePathName(path.c_str(), static_cast<int>(path.size()))) return false;
    return filter.transformImage(&cover) && filter.m_bFileWritten;
}

bool SetCoverImage(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page) {
    nsPDFData::CImage picture;
    if (!nsRender::PixmapToImage(ctx, render, picture)) return false;
    return SetCoverImage(files, picture, page);
}

}  // namespace nsCapture
