// Where the document meets its page-image renderer: making and dropping it, page images for image
// output and the cover of page 1.

#include <cmath>
#include <cstdio>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Render/ImageOutputDev.h"

namespace {

// The job's page-image resolution is in dots per inch; the renderer takes a scale in percent of
// one pixel per point (100 is 72 dpi).
int DpiToRendererScale(int dpi) {
    if (dpi <= 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(dpi) * 100.0 / 72.0));
}

}  // namespace

bool CMuInterface::CreatePageImageRenderer() {
    DeletePageImageRenderer();
    auto* renderer = new CXpdfImageOutputDev(m_wstrPath, m_strPassword);
    if (renderer->GetOpenResult() != 0) {
        delete renderer;
        return false;
    }
    m_pImageOutputDev = renderer;
    return true;
}

void CMuInterface::DeletePageImageRenderer() {
    delete m_pImageOutputDev;
    m_pImageOutputDev = nullptr;
}

bool CMuInterface::CapturePageImage(nsPDFData::CTextPage& page, int pageNum, int dpi) {
    bool rendered = false;
    if (m_pImageOutputDev != nullptr) {
        m_pImageOutputDev->SetPageImageRotation(0);
        rendered = m_pImageOutputDev->RenderPageImage(pageNum, DpiToRendererScale(dpi), page.m_vecPageImagePixels,
                                                      page.m_iPageImageWidth, page.m_iPageImageHeight);
    }
    if (!rendered) std::fprintf(stderr, "cannot render page %d\n", pageNum);
    return rendered;
}

bool CMuInterface::CaptureCoverImage(nsPDFData::CTextPage& page, int pageNum, const std::wstring& tempFolder) {
    DiscardPageImage(page);
    if (m_pImageOutputDev == nullptr && !CreatePageImageRenderer()) return false;
    m_pImageOutputDev->SetTempFilePath(tempFolder);
    int width = 0;
    int height = 0;
    page.m_wstrPageImageFile = m_pImageOutputDev->GetCoverImage(pageNum, width, height);
    return !page.m_wstrPageImageFile.empty();
}

void CMuInterface::DiscardPageImage(nsPDFData::CTextPage& page) {
    if (page.m_wstrPageImageFile.empty()) return;
    deleteFile(page.m_wstrPageImageFile);
    page.m_wstrPageImageFile.clear();
}
