// Cutting the page's pictures out of a page render and naming them for the destination.

#include "PdfCapture/Regions/ImageRegions.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Jpeg/JPEGFilter.h"
#include "PdfCapture/Regions/PictureFiles.h"
#include "PdfCapture/Render/RenderEngine.h"

namespace nsCapture {

namespace {

enum class ENaming { Memory, EPub, IWork };

void RemoveFile(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path), ec);
}

// folder + "/" + name, with exactly one separator; empty without a folder.
std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

ENaming NamingFor(const SPictureFiles& files, bool iWorkNaming) {
    if (files.book) return ENaming::EPub;
    return iWorkNaming ? ENaming::IWork : ENaming::Memory;
}

// Cuts image's rectangle out of picture and delivers it as the naming asks. The EPUB number and
// the iWork path are given only once the file holds the whole JPEG; on any failure the file is gone
// and false is returned.
bool CutRegion(SPictureFiles& files, CJPEGFilter& filter, const nsPDFData::CImage& picture,
               nsPDFData::CImage& image, ENaming naming, float dpi) {
    std::string path;
    if (naming == ENaming::EPub) {
        path = InFolder(files.epubFolder, std::to_string(files.nextEPubImageNum) + ".jpg");
        if (path.empty()) return false;
    } else if (naming == ENaming::IWork) {
        if (!files.CreateTempFile("-" + std::to_string(files.cropsOfPage + 1) + ".jpg", path)) {
            files.pictureLost = true;
            return false;
        }
    }
    // A path the encoder refuses would leave the picture in memory only, which these destinations
    // cannot use.
    if (!filter.setTempFilePathName(path.c_str(), static_cast<int>(path.size()))) {
        RemoveFile(path);
        files.pictureLost = true;
        return false;
    }
    const bool cut = filter.subImage(&picture, &image, dpi);
    if (!cut) {
        RemoveFile(path);
        if (naming != ENaming::Memory && filter.m_bFileFailed) files.pictureLost = true;
        return false;
    }
    if (naming != ENaming::Memory && !filter.m_bFileWritten) {
        RemoveFile(path);
        files.pictureLost = true;
        return false;
    }
    if (naming == ENaming::EPub) {
        image.m_iImageNum = files.nextEPubImageNum++;
    } else if (naming == ENaming::IWork) {
        image.m_strJpegPath = path;
        files.cropFiles.push_back(path);
    }
    ++files.cropsOfPage;
    return true;
}

// A new picture for a region of the page, cut and appended to the page when it can be delivered.
void AppendRegion(SPictureFiles& files, CJPEGFilter& filter, const nsPDFData::CImage& picture,
                  nsPDFData::CTextPage& page, const nsPDFData::CLayout& region, ENaming naming, float dpi) {
    auto image = std::make_unique<nsPDFData::CImage>();
    image->m_layout = region;
    image->m_fPixelWidth = region.siz.sx;
    image->m_fPixelHeight = region.siz.sy;
    if (!CutRegion(files, filter, picture, *image, naming, dpi)) return;
    image->m_iGraphicSeq = TakeGraphicSeqNum();
    page.m_lstImages.push_back(image.release());
}

// The render as packed RGB; an empty picture (nothing can be cut) when it cannot be read.
void ReadRender(fz_context* ctx, fz_pixmap* render, nsPDFData::CImage& picture) {
    if (!nsRender::PixmapToImage(ctx, render, picture)) std::fputs("cannot read the page render\n", stderr);
}

}  // namespace

void DivideImages(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                  bool iWorkNaming, float dpi) {
    // The writer copied the previous page's crops during its page call.
    files.RemoveCrops();

    const ENaming naming = NamingFor(files, iWorkNaming);
    CJPEGFilter filter;
    for (auto it = page.m_lstImages.begin(); it != page.m_lstImages.end();) {
        if (*it != nullptr && CutRegion(files, filter, picture, **it, naming, dpi)) {
            ++it;
            continue;
        }
        delete *it;
        it = page.m_lstImages.erase(it);
    }
}

void DivideImages(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                  bool iWorkNaming, float dpi) {
    nsPDFData::CImage picture;
    ReadRender(ctx, render, picture);
    DivideImages(files, picture, page, iWorkNaming, dpi);
}

void DivideImagesWithText(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                          bool iWorkNaming, float dpi) {
    const ENaming naming = NamingFor(files, iWorkNaming);
    CJPEGFilter filter;
    for (const nsPDFData::CGrid* area : page.m_vecAreas)
        if (area != nullptr) AppendRegion(files, filter, picture, page, area->m_layout, naming, dpi);
}

void DivideImagesWithText(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                          bool iWorkNaming, float dpi) {
    nsPDFData::CImage picture;
    ReadRender(ctx, render, picture);
    DivideImagesWithText(files, picture, page, iWorkNaming, dpi);
}

void DivideImagesWithTable(SPictureFiles& files, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                           float dpi) {
    CJPEGFilter filter;
    for (const nsPDFData::CGrid* table : page.m_vecTables)
        if (table != nullptr) AppendRegion(files, filter, picture, page, table->m_layout, ENaming::EPub, dpi);
}

void DivideImagesWithTable(SPictureFiles& files, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                           float dpi) {
    nsPDFData::CImage picture;
    ReadRender(ctx, render, picture);
    DivideImagesWithTable(files, picture, page, dpi);
}

}  // namespace nsCapture
