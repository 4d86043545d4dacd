#pragma once
// One open PDF document: opening and closing it with its passwords, loading its pages for a capture,
// the page links it files while its pages are read, the page renderings (page images, OCR input and
// covers) and the picture files cut from its pages. What a page read makes of a captured page (the
// page model, the analysis passes, the layout) is composed above the capture (Pipeline/); this class
// knows nothing of it.
//
// Every document has an engine context of its own; nothing made in one document's context (fonts,
// images, pixmaps) is ever handed to another. The process-wide capture state is guarded by the
// capture lock: the page read takes it around its captures, and the document asserts it where it
// touches that state.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "PdfCapture/Fonts/FontMatcher.h"
#include "PdfCapture/Regions/PictureFiles.h"

namespace nsPDFData {
class CTextPage;
class CLayout;
class WexelLink;
}  // namespace nsPDFData

namespace nsCapture {
class CGlyphNameMapping;
}

// The page-image renderer (platform rendering for image output and covers, engine rendering for
// OCR). Only the document holds it.
class CXpdfImageOutputDev;

// Engine handles, declared as the engine declares them.
struct fz_context;
struct fz_page;
struct pdf_document;

class CMuInterface {
public:
    // How a document is opened.
    struct SOpenOptions {
        // Image output: the engine judges the file (password, readability), then only the renderer
        // holds it.
        bool pageImagesOnly = false;
        // Pages are read by OCR: the renderer is made beside the engine document.
        bool ocr = false;
        // The font matcher's glyph-coverage callback (ignored without a matcher).
        GetFontCanTakeStringFunc fontCoverage = nullptr;
    };

    // What the recognition of one page needs besides the page.
    struct SOcrCapture {
        nsPDFData::EFileType type = nsPDFData::emFileTypeNone;
        std::string language = "eng";
        std::string dataPath;      // UTF-8 folder holding "tessdata/"
        std::wstring tempFolder;   // where the rendering is written for the engine; empty: private folder
        int rotation = 0;          // degrees the page image is turned
    };

    CMuInterface();
    // createFontMatcher false: captured words keep the PDF's own font names.
    explicit CMuInterface(bool createFontMatcher);
    ~CMuInterface();
    CMuInterface(const CMuInterface&) = delete;
    CMuInterface& operator=(const CMuInterface&) = delete;

    // Opens the document: its page count, or -1 (engine cannot start; "cannot initialise context"
    // on standard error), -4 (wrong or missing password), -5 (not a readable PDF, or any engine
    // error). Uses the user password when it is not empty, else the owner password. A document that
    // is still open is closed first. After a negative result no document is held.
    int Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword,
             const SOpenOptions& options);
    // Whether the document opens with these passwords, with the codes of Open, in a private engine
    // context; the document is untouched and no lock is taken.
    static int TryPassword(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword);
    // Releases everything that belongs to the open document (renderer, temporary crops, links,
    // engine document and context) and wipes the stored password. Nothing happens on a closed one.
    void Close();

    // True while an engine document is open.
    bool HasEngineDocument() const { return m_pDocument != nullptr; }
    // Number of pages of the open engine document (the size of the link lists), 0 when closed.
    int PageCount() const { return static_cast<int>(m_vecLinkLists.size()); }
    // Whether a password is held for the open document (none once it is closed).
    bool HoldsPassword() const { return !m_strPassword.empty(); }
    // The path Open was given last.
    const std::wstring& Path() const { return m_wstrPath; }

    // ---- Capture of one page (the capture lock held) ----------------------------------------------

    // Loads 1-based page pageNum of the engine document, patches the glyph-name tables of the fonts
    // it uses and takes its bounds (rotated size in points, origin 0, 0). On failure writes "cannot
    // load page N" to standard error, leaves page null and returns false; bounds are then zero.
    bool LoadEnginePage(int pageNum, fz_page*& page, nsPDFData::CLayout& bounds);
    // Drops a page from LoadEnginePage (null is ignored) and sets the pointer to null.
    void DropEnginePage(fz_page*& page);
    // The engine context of the open document (null when closed), its glyph-name tables (null when
    // closed) and the font matcher (null for a document made without one).
    fz_context* Context() const { return m_pContext; }
    const nsCapture::CGlyphNameMapping* GlyphNames() const { return m_pGlyphNames.get(); }
    CFontMatcher* FontMatcher() const { return m_pFontMatcher.get(); }

    // EPUB: files ahead the anchors of every page link that points at an earlier page, reading the
    // link annotations of the given 1-based pages (every page when none are given) once per open
    // document; later calls do nothing. A page places its anchors when it is read, so without this a
    // link back to a page already written would have no anchor.
    void FileBackwardLinks(const std::vector<int>& pages);
    // The link-binding step of a page read: the page's own links bound to their anchors, then the
    // links that target this page.
    void BindLinks(fz_page* enginePage, nsPDFData::CTextPage& page, int pageNum);

    // Image output: renders the page at dpi (dots per inch) into the page's own pixels, kept in
    // memory for the writer. A page that cannot be rendered keeps none ("cannot render page N" on
    // standard error); false then.
    bool CapturePageImage(nsPDFData::CTextPage& page, int pageNum, int dpi);
    // OCR: renders the page, recognises it into the page and deletes the rendering again. False,
    // with "cannot render page N" on standard error, when the page cannot be rendered.
    bool CaptureOCRPage(nsPDFData::CTextPage& page, int pageNum, const SOcrCapture& ocr);
    // Attaches a cover image of the 1-based page (a JPEG made by the page-image renderer, which is
    // created for the open document when there is none yet, in tempFolder) to the page as its image
    // file; the page deletes it. An image file the page held before is deleted first. False, and the
    // page without an image file, when the cover cannot be made.
    bool CaptureCoverImage(nsPDFData::CTextPage& page, int pageNum, const std::wstring& tempFolder);
    // Deletes the page's image file from disk and clears its path, so nothing later (a writer's
    // thumbnail copy, the page's destructor) refers to a file that is gone.
    static void DiscardPageImage(nsPDFData::CTextPage& page);

    // Where the pictures cut from this document's pages go (crops are deleted by Close).
    nsCapture::SPictureFiles& PictureFiles() { return m_pictures; }
    const nsCapture::SPictureFiles& PictureFiles() const { return m_pictures; }

    // Whether the page-image renderer is made (for the tests of its lifetime).
    bool HasRenderer() const { return m_pImageOutputDev != nullptr; }

private:
    // Makes m_pImageOutputDev for m_wstrPath and m_strPassword (image output and OCR). False when
    // the renderer cannot open or unlock the file.
    bool CreatePageImageRenderer();
    // Deletes m_pImageOutputDev (with the renderer's copy of the password) and sets it to null.
    void DeletePageImageRenderer();

    std::wstring m_wstrPath;                              // path of the open document
    std::string m_strPassword;                            // password handed to the engine; wiped by Close
    CXpdfImageOutputDev* m_pImageOutputDev = nullptr;     // page-image renderer (owned), or null
    std::unique_ptr<CFontMatcher> m_pFontMatcher;         // null for a document made without one
    fz_context* m_pContext = nullptr;                     // this document's engine context, or null
    pdf_document* m_pDocument = nullptr;                  // the open engine document, or null
    // Glyph-name tables and decision of the open document; made after the document, destroyed
    // before it is dropped.
    std::unique_ptr<nsCapture::CGlyphNameMapping> m_pGlyphNames;
    nsCapture::SPictureFiles m_pictures;
    std::vector<std::list<nsPDFData::WexelLink*>> m_vecLinkLists;  // page links per target page (owned)
    int m_nextBookmarkId = 1;                             // page-link bookmark ids of the document
    bool m_bBackwardLinksFiled = false;                   // FileBackwardLinks ran for the open document
};
