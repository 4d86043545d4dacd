// Where the reader meets its page-image renderer. Until the renderer is linked in, no renderer is
// made: image output produces no page images (the driver then fails the file), and OCR pages are
// read without a rendering.

#include <cassert>
#include <cstdio>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"

bool CMuInterface::CreatePageImageRenderer() {
    assert(m_pImageOutputDev == nullptr);
    return true;
}

void CMuInterface::DeletePageImageRenderer() {
    // Nothing can have made a renderer yet.
    assert(m_pImageOutputDev == nullptr);
    m_pImageOutputDev = nullptr;
}

void CMuInterface::PassTempPathToRenderer() {}

void CMuInterface::ReadPageImage(nsPDFData::CTextPage& /*page*/, int pageNum) {
    std::fprintf(stderr, "page %d: page images cannot be rendered in this build\n", pageNum);
}
