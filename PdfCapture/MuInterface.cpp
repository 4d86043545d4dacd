// The document: construction, opening and closing, password probes.

#include "PdfCapture/MuInterface.h"

#include <cstdio>
#include <string.h>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "PdfCapture/Reader/EnginePageMap.h"

namespace {

void WipeString(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

CMuInterface::CMuInterface() : CMuInterface(true) {}

CMuInterface::CMuInterface(bool createFontMatcher) {
    if (createFontMatcher) m_pFontMatcher = std::make_unique<CFontMatcher>();
}

CMuInterface::~CMuInterface() {
    m_pFontMatcher.reset();
    Close();
}

// ---- Documents -----------------------------------------------------------------------------------

int CMuInterface::Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword,
                       const SOpenOptions& options) {
    Close();
    WipeString(m_strPassword);
    m_wstrPath = path;
    m_strPassword = nsReader::ChoosePassword(userPassword, ownerPassword);
    if (m_pFontMatcher) m_pFontMatcher->SetGetFontCanTakeString(options.fontCoverage);

    std::string pathBytes;
    if (!PathToBytes(path, pathBytes)) {
        WipeString(m_strPassword);
        return nsReader::kCannotOpen;
    }

    if (options.pageImagesOnly) {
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

    if (options.ocr) CreatePageImageRenderer();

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
    // Page loads and link targets then find their page without walking a wide page tree.
    if (nsReader::PageTreeIsWide(m_pContext, m_pDocument)) nsReader::AttachPageMap(m_pContext, m_pDocument);

    {
        // A fresh glyph-name decision for this document. The decision takes part in page captures,
        // so it is replaced only while no capture runs.
        nsCapture::CCaptureLock lock;
        m_pGlyphNames = std::make_unique<nsCapture::CGlyphNameMapping>(m_pContext);
    }
    m_pictures.nextEPubImageNum = 1;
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
    DeletePageImageRenderer();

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

    m_pictures.RemoveCrops();

    WipeString(m_strPassword);
}
