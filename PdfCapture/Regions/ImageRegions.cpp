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
#include "PdfCapture/MuInterface.h"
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

ENaming NamingFor(const CMuInterface& reader, bool iWorkNaming) {
    if (nsPDFData::DestinationTypeOf(reader.m_fileType).book) return ENaming::EPub;
    return iWorkNaming ? ENaming::IWork : ENaming::Memory;
}

// Cuts image's rectangle out of picture and delivers it as the naming asks. The EPUB number and
// the iWork path are given only once the file holds the whole JPEG; on any failure the file is gone
// and false is returned.
bool CutRegion(CMuInterface& reader, CJPEGFilter& filter, const nsPDFData::CImage& picture,
               nsPDFData::CImage& image, ENaming naming, float dpi) {
    std::string path;
    if (naming == ENaming::EPub) {
        path = InFolder(reader.m_strEPubImagePath, std::to_string(reader.m_nextEPubImageNum) + ".jpg");
        if (path.empty()) return false;
    } else if (naming == ENaming::IWork) {
        if (!reader.CreateTempFile("-" + std::to_string(reader.m_cropsOfPage + 1) + ".jpg", path)) {
            reader.m_bPictureLost = true;
            return false;
        }
    }
    // A path the encoder refuses would leave the picture in memory only, which these destinations
    // cannot use.
    if (!filter.setTempFilePathName(path.c_str(), static_cast<int>(path.size()))) {
        RemoveFile(path);
        reader.m_bPictureLost = true;
        return false;
    }
    const bool cut = filter.subImage(&picture, &image, dpi);
    if (!cut) {
        RemoveFile(path);
        if (naming != ENaming::Memory && filter.m_bFileFailed) reader.m_bPictureLost = true;
        return false;
    }
    if (naming != ENaming::Memory && !filter.m_bFileWritten) {
        RemoveFile(path);
        reader.m_bPictureLost = true;
        return false;
    }
    if (naming == ENaming::EPub) {
        image.m_iImageNum = reader.m_nextEPubImageNum++;
    } else if (naming == ENaming::IWork) {
        image.m_strJpegPath = path;
        reader.m_lstTempCropFiles.push_back(path);
    }
    ++reader.m_cropsOfPage;
    return true;
}

// A new picture for a region of the page, cut and appended to the page when it can be delivered.
void AppendRegion(CMuInterface& reader, CJPEGFilter& filter, const nsPDFData::CImage& picture,
                  nsPDFData::CTextPage& page, const nsPDFData::CLayout& region, ENaming naming, float dpi) {
    auto image = std::make_unique<nsPDFData::CImage>();
    image->m_layout = region;
    image->m_fPixelWidth = region.siz.sx;
    image->m_fPixelHeight = region.siz.sy;
    if (!CutRegion(reader, filter, picture, *image, naming, dpi)) return;
    image->m_iGraphicSeq = TakeGraphicSeqNum();
    page.m_lstImages.push_back(image.release());
}

// The render as packed RGB; an empty picture (nothing can be cut) when it cannot be read.
void ReadRender(fz_context* ctx, fz_pixmap* render, nsPDFData::CImage& picture) {
    if (!nsRender::PixmapToImage(ctx, render, picture)) std::fputs("cannot read the page render\n", stderr);
}

}  // namespace

void DivideImages(CMuInterface& reader, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                  bool iWorkNaming, float dpi) {
    // The writer copied the previous page's crops during its page call.
    for (const std::string& file : reader.m_lstTempCropFiles) RemoveFile(file);
    reader.m_lstTempCropFiles.clear();
    reader.m_cropsOfPage = 0;

    const ENaming naming = NamingFor(reader, iWorkNaming);
    CJPEGFilter filter;
    for (auto it = page.m_lstImages.begin(); it != page.m_lstImages.end();) {
        if (*it != nullptr && CutRegion(reader, filter, picture, **it, naming, dpi)) {
            ++it;
            continue;
        }
        delete *it;
        it = page.m_lstImages.erase(it);
    }
}

void DivideImages(CMuInterface& reader, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                  bool iWorkNaming, float dpi) {
    nsPDFData::CImage picture;
    ReadRender(ctx, render, picture);
    DivideImages(reader, picture, page, iWorkNaming, dpi);
}

void DivideImagesWithText(CMuInterface& reader, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                          bool iWorkNaming, float dpi) {
    const ENaming naming = NamingFor(reader, iWorkNaming);
    CJPEGFilter filter;
    for (const nsPDFData::CGrid* area : page.m_vecAreas)
        if (area != nullptr) AppendRegion(reader, filter, picture, page, area->m_layout, naming, dpi);
}

void DivideImagesWithText(CMuInterface& reader, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                          bool iWorkNaming, float dpi) {
    nsPDFData::CImage picture;
    ReadRender(ctx, render, picture);
    DivideImagesWithText(reader, picture, page, iWorkNaming, dpi);
}

void DivideImagesWithTable(CMuInterface& reader, const nsPDFData::CImage& picture, nsPDFData::CTextPage& page,
                           float dpi) {
    CJPEGFilter filter;
    for (const nsPDFData::CGrid* table : page.m_vecTables)
        if (table != nullptr) AppendRegion(reader, filter, picture, page, table->m_layout, ENaming::EPub, dpi);
}

void DivideImagesWithTable(CMuInterface& reader, fz_context* ctx, fz_pixmap* render, nsPDFData::CTextPage& page,
                           float dpi) {
    nsPDFData::CImage picture;
    ReadRender(ctx, render, picture);
    DivideImagesWithTable(reader, picture, page, dpi);
}

}  // namespace nsCapture
