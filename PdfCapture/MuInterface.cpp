// The reader's document access: construction, settings, opening and closing documents, password
// probes, the grid lists and the temporary files the reader owns.

#include "PdfCapture/MuInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string.h>
#include <unistd.h>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "Platform/TempDir.h"

namespace {

void WipeString(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

void RemoveFileBytes(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path), ec);
}

}  // namespace

CMuInterface::CMuInterface() : CMuInterface(true) {}

CMuInterface::CMuInterface(bool createFontMatcher) {
    if (createFontMatcher) m_pFontMatcher = std::make_unique<CFontMatcher>();
}

CMuInterface::~CMuInterface() {
    m_pFontMatcher.reset();
    // Not virtual here: a derived reader is already gone, this releases what the base holds.
    CMuInterface::Close();
}

// ---- Settings ------------------------------------------------------------------------------------

void CMuInterface::setType(nsPDFData::EFileType type, nsPDFData::EWordOption wordOption) {
    m_fileType = type;
    m_wordOption = wordOption;
}

void CMuInterface::setUseOCR(bool useOCR) { m_bUseOCR = useOCR; }
void CMuInterface::setOCRLanguage(const std::string& language) { m_strOCRLanguage = language; }
void CMuInterface::setPageImageRotation(int degrees) { m_pageImageRotation = degrees; }
void CMuInterface::setCustomizedTable(bool customizedTable) { m_bCustomizedTable = customizedTable; }
void CMuInterface::setImageDPI(int dpi) { m_imageDPI = dpi; }
void CMuInterface::setCanReleasePage(bool canRelease) { m_bCanReleasePage = canRelease; }
void CMuInterface::setTableToImage(bool tableToImage) { m_bTableToImage = tableToImage; }
void CMuInterface::setNeedImage(bool needImage) { m_bNeedImage = needImage; }

void CMuInterface::setSelectedPages(const std::vector<int>& pages) {
    m_vecSelectedPages = pages;
    std::sort(m_vecSelectedPages.begin(), m_vecSelectedPages.end());
    m_vecSelectedPages.erase(std::unique(m_vecSelectedPages.begin(), m_vecSelectedPages.end()),
                             m_vecSelectedPages.end());
}

void CMuInterface::SetTempFilePath(const std::wstring& path) {
    m_wstrTempPath = path;
    PathToBytes(path, m_strTempPath);
    PassTempPathToRenderer();
}

void CMuInterface::SetDataPath(const std::wstring& path) { WideStringToMultiBytesString(path, m_strDataPath); }
void CMuInterface::SetGetStringWidthFunc(GetStringWidthFunc func) { m_pfnGetStringWidth = func; }

void CMuInterface::SetGetFontCanTakeString(GetFontCanTakeStringFunc func) {
    m_pfnGetFontCanTakeString = func;
    if (m_pFontMatcher) m_pFontMatcher->SetGetFontCanTakeString(func);
}

void CMuInterface::SetEPubImagePath(const std::string& path) { m_strEPubImagePath = path; }

// ---- Documents -----------------------------------------------------------------------------------

int CMuInterface::Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword) {
    Close();
    WipeString(m_strPassword);
    m_wstrPath = path;
    m_strPassword = nsReader::ChoosePassword(userPassword, ownerPassword);

    std::string pathBytes;
    if (!PathToBytes(path, pathBytes)) {
        WipeString(m_strPassword);
        return nsReader::kCannotOpen;
    }

    if (nsPDFData::DestinationTypeOf(m_fileType).savesPageImages) {
        // The renderer alone would report a wrong password or an unreadable file as a document of
        // no pages, which the driver would take for success: let the engine judge the file first.
        const int pages = nsReader::ProbeEngineDocument(pathBytes, m_strPassword);
        if (pages == nsReader::kNoEngine) std::fputs("cannot initialise context\n", stderr);
        if (pages < 0 || !CreatePageImageRenderer()) {
            Close();
            return pages < 0 ? pages : nsReader::kCannotOpen;
        }
        return pages;
    }

    if (m_bUseOCR) CreatePageImageRenderer();

    m_pContext = nsReader::NewEngineContext();
    if (m_pContext == nullptr) {
        std::fputs("cannot initialise context\n", stderr);
        Close();
        return nsReader::kNoEngine;
    }

    const int pages = nsReader::OpenEngineDocument(m_pContext, pathBytes, m_strPassword, m_pDocument);
    if (pages < 0) {
        Close();
        return pages;
    }

    {
        // A fresh glyph-name decision for this document. The decision takes part in page captures,
        // so it is replaced only while no capture runs.
        nsCapture::CCaptureLock lock;
        m_pGlyphNames = std::make_unique<nsCapture::CGlyphNameMapping>(m_pContext);
    }
    m_nextEPubImageNum = 1;
    m_vecLinkLists.assign(static_cast<size_t>(pages), {});
    m_nextBookmarkId = 1;
    m_bBackwardLinksFiled = false;
    return pages;
}

int CMuInterface::TryPassword(const std::wstring& path, const std::string& userPassword,
                              const std::string& ownerPassword) {
    std::string pathBytes;
    if (!PathToBytes(path, pathBytes)) return nsReader::kCannotOpen;
    return nsReader::ProbeEngineDocument(pathBytes, nsReader::ChoosePassword(userPassword, ownerPassword));
}

void CMuInterface::Close() {
    delete m_pTextPage;
    m_pTextPage = nullptr;

    DeletePageImageRenderer();

    // Deleting a page also deletes the page-image file it refers to.
    for (nsPDFData::CTextPage* page : m_lstKeptPages) delete page;
    m_lstKeptPages.clear();

    for (std::list<nsPDFData::WexelLink*>& links : m_vecLinkLists)
        for (nsPDFData::WexelLink* link : links) delete link;
    m_vecLinkLists.clear();

    // The glyph-name tables hold fonts of the document's context: they go before the document.
    m_pGlyphNames.reset();
    if (m_pContext != nullptr) {
        nsReader::DropEngineDocument(m_pContext, m_pDocument);
        fz_drop_context(m_pContext);
        m_pContext = nullptr;
    }

    for (const std::string& file : m_lstTempCropFiles) RemoveFileBytes(file);
    m_lstTempCropFiles.clear();
    m_cropsOfPage = 0;

    WipeString(m_strPassword);
}

// ---- Grid lists ----------------------------------------------------------------------------------

void CMuInterface::AddGrid(nsPDFData::CGrid* grid) {
    if (grid == nullptr) return;
    if (grid->m_gridType == 2)
        m_vecImageGrids.push_back(grid);
    else if (grid->m_gridType == 1)
        m_vecTableGrids.push_back(grid);
}

void CMuInterface::ClearGrids() {
    m_vecImageGrids.clear();
    m_vecTableGrids.clear();
}

nsPDFData::CGrid* CMuInterface::AllocGrid() { return new nsPDFData::CGrid(); }

void CMuInterface::DeleteGrid(nsPDFData::CGrid* grid) { delete grid; }

// ---- Temporary files -----------------------------------------------------------------------------

bool CMuInterface::CreateTempFile(const std::string& suffix, std::string& path) {
    path.clear();
    std::string folder = m_strTempPath;
    if (folder.empty() && !PathToBytes(nsPlatform::GetTempDir(), folder)) return false;
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    if (suffix.find('/') != std::string::npos) return false;

    std::string name = folder + "vm-XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return false;
    close(fd);
    path = std::move(name);
    return true;
}
