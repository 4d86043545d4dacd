// Where the reader meets its page-image renderer: making and dropping it, and the image branch of
// Read (type 8), which only renders the page.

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
    PassTempPathToRenderer();
    return true;
}

void CMuInterface::DeletePageImageRenderer() {
    delete m_pImageOutputDev;
    m_pImageOutputDev = nullptr;
}

void CMuInterface::PassTempPathToRenderer() {
    if (m_pImageOutputDev != nullptr) m_pImageOutputDev->SetTempFilePath(m_wstrTempPath);
}

void CMuInterface::ReadPageImage(nsPDFData::CTextPage& page, int pageNum) {
    bool rendered = false;
    if (m_pImageOutputDev != nullptr) {
        m_pImageOutputDev->SetPageImageRotation(0);
        rendered = m_pImageOutputDev->RenderPageImage(pageNum, DpiToRendererScale(m_imageDPI), page.m_vecPageImagePixels,
                                                      page.m_iPageImageWidth, page.m_iPageImageHeight);
    }
    if (!rendered) std::fprintf(stderr, "cannot render page %d\n", pageNum);
}

void CMuInterface::DiscardPageImage(nsPDFData::CTextPage& page) {
    if (page.m_wstrPageImageFile.empty()) return;
    deleteFile(page.m_wstrPageImageFile);
    page.m_wstrPageImageFile.clear();
}
