#include "Pipeline/PageReader.h"

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "Pipeline/PagePipeline.h"

namespace nsPipeline {

namespace {

// Resolution of the graphics pass of a page read.
constexpr float kReadDpi = 120.0f;

}  // namespace

CPageReader::~CPageReader() { CPageReader::Close(); }

int CPageReader::Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword,
                      const SReadSettings& settings) {
    Close();
    CMuInterface::SOpenOptions options;
    options.pageImagesOnly = nsPDFData::DestinationTypeOf(settings.type).savesPageImages;
    options.ocr = settings.useOCR;
    options.fontCoverage = settings.fontCoverage;
    return m_document.Open(path, userPassword, ownerPassword, options);
}

int CPageReader::TryPassword(const std::wstring& path, const std::string& userPassword,
                             const std::string& ownerPassword) {
    return CMuInterface::TryPassword(path, userPassword, ownerPassword);
}

void CPageReader::Close() {
    delete m_pTextPage;
    m_pTextPage = nullptr;
    // Deleting a page also deletes the page-image file it refers to.
    for (nsPDFData::CTextPage* page : m_lstKeptPages) delete page;
    m_lstKeptPages.clear();
    m_document.Close();
}

nsPDFData::CTextPage* CPageReader::StartNewPage(const SReadSettings& settings) {
    if (m_pTextPage != nullptr) {
        // Spreadsheet writers keep references to every page until their final write.
        if (settings.canReleasePage)
            delete m_pTextPage;
        else
            m_lstKeptPages.push_back(m_pTextPage);
        m_pTextPage = nullptr;
    }
    nsCapture::SPictureFiles& files = m_document.PictureFiles();
    files.cropsOfPage = 0;
    files.pictureLost = false;
    m_pTextPage = new nsPDFData::CTextPage();
    m_pTextPage->m_pfnGetStringWidth = settings.measure;
    m_pTextPage->m_vecAreas = settings.imageAreas;
    return m_pTextPage;
}

nsPDFData::CTextPage* CPageReader::Read(int pageNum, const SReadSettings& settings) {
    nsCapture::CCaptureLock lock;
    nsCapture::ProcessCaptureState().BeginPageCapture(kReadDpi);
    nsPDFData::CTextPage* page = StartNewPage(settings);
    const nsPDFData::SDestinationType& row = nsPDFData::DestinationTypeOf(settings.type);

    // Pictures go where this job's writer wants them; a folder that cannot be carried over exactly
    // is taken as none, so nothing is written to a different place.
    nsCapture::SPictureFiles& files = m_document.PictureFiles();
    files.book = row.book;
    files.epubFolder = settings.epubImagePath;
    if (!PathToBytes(settings.tempPath, files.tempFolder)) files.tempFolder.clear();

    if (row.savesPageImages) {
        m_document.CapturePageImage(*page, pageNum, settings.imageDPI);
    } else if (settings.useOCR) {
        CMuInterface::SOcrCapture ocr;
        ocr.type = settings.type;
        ocr.language = settings.ocrLanguage;
        ocr.dataPath = settings.ocrDataPath;
        ocr.tempFolder = settings.tempPath;
        ocr.rotation = settings.pageImageRotation;
        if (m_document.CaptureOCRPage(*page, pageNum, ocr)) RunOCRPasses(PassesOf(settings), *page, settings);
    } else {
        ReadCapturedPage(m_document, *page, pageNum, settings);
    }
    return page;
}

}  // namespace nsPipeline
