#pragma once
// The page read: one open document (PdfCapture) and the pages read from it. Read captures the page
// (or renders it for page images, or recognises it by OCR) and runs on it what its settings ask:
// conversion into the page model, the destination's analysis passes, link binding, the layout pass
// and the picture cuts.
//
// Three kinds of owner make readers: the conversion driver (driven only from its worker thread),
// the main window (password probes only) and each queued file of the page view (table detection).
// Open, Close, TryPassword and Read are virtual so that the driver can be exercised with a
// recording reader.

#include <list>
#include <string>

#include "PdfCapture/MuInterface.h"
#include "Pipeline/ReadSettings.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsPipeline {

class CPageReader {
public:
    CPageReader() = default;
    // createFontMatcher false: captured words keep the PDF's own font names.
    explicit CPageReader(bool createFontMatcher) : m_document(createFontMatcher) {}
    virtual ~CPageReader();
    CPageReader(const CPageReader&) = delete;
    CPageReader& operator=(const CPageReader&) = delete;

    // Closes what is open and opens the document for reads with these settings (image output and
    // OCR make the renderer; the font matcher takes the coverage callback). The codes of
    // CMuInterface::Open.
    virtual int Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword,
                     const SReadSettings& settings);
    // Whether the document opens with these passwords (CMuInterface::TryPassword).
    virtual int TryPassword(const std::wstring& path, const std::string& userPassword,
                            const std::string& ownerPassword);
    // Frees the pages and closes the document. Nothing happens on a closed reader.
    virtual void Close();

    // Reads the 1-based page into a new page that the reader owns (until the next Read with page
    // release on, or until Close). Never null. Takes the capture lock for the whole call.
    virtual nsPDFData::CTextPage* Read(int pageNum, const SReadSettings& settings);
    // The last page Read produced; still owned by the reader.
    nsPDFData::CTextPage* getTextPage() const { return m_pTextPage; }
    // How many earlier pages are kept while page release is off.
    size_t KeptPageCount() const { return m_lstKeptPages.size(); }
    // A picture of the last page read was cut but its file could not be written.
    bool PictureLost() const { return m_document.PictureFiles().pictureLost; }

    CMuInterface& Document() { return m_document; }
    const CMuInterface& Document() const { return m_document; }

private:
    // Retires the current page by the page-release rule and makes a new current page carrying the
    // measuring callback and the user's image areas.
    nsPDFData::CTextPage* StartNewPage(const SReadSettings& settings);

    CMuInterface m_document;
    nsPDFData::CTextPage* m_pTextPage = nullptr;      // current page (owned)
    std::list<nsPDFData::CTextPage*> m_lstKeptPages;  // pages kept while release is off (owned)
};

}  // namespace nsPipeline
