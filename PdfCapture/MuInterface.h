#pragma once
// The page reader: one open PDF document, read one page at a time into the page model.
//
// Three kinds of owner make readers: the conversion driver (one for the life of the program, driven
// only from its worker thread), the main window (password probes only) and each queued file of the
// page view (table detection and grid editing). The driver configures the reader for each job with
// the setters, opens the job's document, hands over the user's areas before each read, reads the
// selected pages and closes the document. The operations the driver calls are virtual so that the
// driver can be exercised with a recording reader.
//
// Every reader has an engine context of its own; nothing made in one reader's context (fonts,
// images, pixmaps) is ever handed to another reader. The process-wide capture state is guarded by
// the capture lock, which the reader takes itself where it touches that state: callers never hold
// it around a reader call.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "PdfCapture/Fonts/FontMatcher.h"

namespace nsPDFData {
class CTextPage;
class CGrid;
class CLayout;
class WexelLink;
class CLineObject;
class CSelectedCellInfo;
}  // namespace nsPDFData

namespace nsCapture {
class CGlyphNameMapping;
}

namespace nsPipeline {
struct SPassTable;
}

// The page-image renderer (platform rendering for image output and covers, engine rendering for
// OCR). The reader only holds it; making, using and deleting it go through the renderer hooks below.
class CXpdfImageOutputDev;

// Engine handles, declared as the engine declares them.
struct fz_context;
struct fz_page;
struct pdf_document;

class CMuInterface {
public:
    CMuInterface();
    // createFontMatcher false: captured words keep the PDF's own font names.
    explicit CMuInterface(bool createFontMatcher);
    virtual ~CMuInterface();
    CMuInterface(const CMuInterface&) = delete;
    CMuInterface& operator=(const CMuInterface&) = delete;

    // Settings: each stores its argument for the next Open or Read; none checks its value.
    virtual void setType(nsPDFData::EFileType type, nsPDFData::EWordOption wordOption);
    virtual void setUseOCR(bool useOCR);
    virtual void setOCRLanguage(const std::string& language);
    virtual void setPageImageRotation(int degrees);
    virtual void setCustomizedTable(bool customizedTable);
    virtual void setImageDPI(int dpi);
    virtual void setCanReleasePage(bool canRelease);
    virtual void setTableToImage(bool tableToImage);
    virtual void setNeedImage(bool needImage);
    // The 1-based pages the job reads (any order); empty for every page. EPUB files the backward
    // links of these pages only.
    virtual void setSelectedPages(const std::vector<int>& pages);
    // Stores the folder wide and as UTF-8 (a folder that cannot be carried over exactly is stored
    // empty, so nothing is written to a different place) and hands it to the renderer, if any.
    virtual void SetTempFilePath(const std::wstring& path);
    virtual void SetDataPath(const std::wstring& path);
    virtual void SetGetStringWidthFunc(GetStringWidthFunc func);
    // Hands the glyph-coverage callback to the font matcher; ignored without one.
    virtual void SetGetFontCanTakeString(GetFontCanTakeStringFunc func);
    // Folder (UTF-8) the EPUB writer gave for the book's images; EPUB crops and the cover go there.
    virtual void SetEPubImagePath(const std::string& path);

    // Opens the document: its page count, or -1 (engine cannot start; "cannot initialise context"
    // on standard error), -4 (wrong or missing password), -5 (not a readable PDF, or any engine
    // error). Uses the user password when it is not empty, else the owner password. A reader that
    // is still open is closed first. After a negative result no document is held. For image output
    // (type 8) the document is authenticated by the engine as well, then handed to the renderer.
    virtual int Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword);
    // Whether the document opens with these passwords, with the codes of Open, in a private engine
    // context; the reader is untouched and no lock is taken.
    virtual int TryPassword(const std::wstring& path, const std::string& userPassword,
                            const std::string& ownerPassword);
    // Releases everything that belongs to the open document (pages, renderer, temporary files, links,
    // engine document and context) and wipes the stored password. Settings stay. Nothing happens on
    // a closed reader.
    virtual void Close();

    // Reads the 1-based page into a new page that the reader owns (until the next Read with page
    // release on, or until Close). Never null. Takes the capture lock for the whole call.
    virtual nsPDFData::CTextPage* Read(int pageNum, bool buildTables, bool baseOnData, bool minimunDivide);
    // The last page Read produced; still owned by the reader.
    nsPDFData::CTextPage* getTextPage() const { return m_pTextPage; }

    // Grid lists for the next Read: kind 2 joins the image areas, kind 1 the table areas, other kinds
    // (and null) are ignored. The reader refers to the grids and never frees them.
    virtual void AddGrid(nsPDFData::CGrid* grid);
    virtual void ClearGrids();
    // A new empty table area for the caller, and its disposal (null is ignored).
    nsPDFData::CGrid* AllocGrid();
    void DeleteGrid(nsPDFData::CGrid* grid);

    // ---- Page view: table recognition and grid editing ------------------------------------------
    // Each queued file of the page view has a reader of its own for these; they run on the caller's
    // thread (the main thread, or the table-detection thread) while the driver's reader may be reading
    // another document. They run the analysis library's table builders and grid editors, so they are
    // defined by the composed page read (Pipeline/ReaderTableServices.cpp): link velmora_pipeline to
    // use them. Nothing in the capture calls them.

    // A light capture of 1-based page pageNum for table recognition, into a new page the caller owns
    // (never null): words, lines, graphics, images and decoration lines, captured at 72 dpi without
    // fake-bold detection, with m_iPageNum set. The reader's current page is not touched and the
    // user's image areas are not applied. A page that cannot be loaded ("cannot load page N" on
    // standard error) or interpreted comes back empty. Takes the capture lock for the whole call.
    nsPDFData::CTextPage* RecognizePage(int pageNum);
    // RecognizePage, then whole-page table detection: the page's m_vecTables holds the tables found
    // as new grids (kind 1, with their tables and the page number). The page owns them until the
    // caller takes them out of the list, which it must do before deleting the page to keep them.
    // Takes the capture lock for the whole call.
    nsPDFData::CTextPage* RecognizeTable(int pageNum, bool baseOnData, bool minimunDivide);
    // Builds the table of a user-drawn area on a page from RecognizePage (nsAnalysis::RecognizeTableArea),
    // and rebuilds an area's table from its lines after an edit (nsAnalysis::RebuildTableArea). No lock.
    void RecognizeTableArea(nsPDFData::CTextPage* page, nsPDFData::CGrid* grid, bool baseOnData, bool minimunDivide);
    void RebuildTableArea(nsPDFData::CGrid* grid);
    // Grid editing: each passes its arguments to the nsAnalysis function of the same name (GridEdit.h)
    // and returns its result. They use nothing of the reader, need no open document and take no lock.
    void AddGridLine(nsPDFData::CGrid* grid, float x, float y, float width, float height);
    int GetHorilizeRowPos(nsPDFData::CGrid* grid, float x, float y);
    int GetVerticalColPos(nsPDFData::CGrid* grid, float x, float y);
    void RemoveRow(nsPDFData::CGrid* grid, int index);
    void RemoveColumn(nsPDFData::CGrid* grid, int index);
    void DeleteGridLine(nsPDFData::CGrid* grid, nsPDFData::CLineObject* line);
    void MoveHorilizeLine(nsPDFData::CGrid* grid, int index, float y);
    void MoveVerticalLine(nsPDFData::CGrid* grid, int index, float x);
    void GetSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection);
    void MergeSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection);
    void MergeSelectedRows(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection);
    void SplitSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection);

    // ---- Services for the page pipeline, the renderer and the page view -------------------------

    // True while an engine document is open.
    bool HasEngineDocument() const { return m_pDocument != nullptr; }
    // Number of pages of the open engine document (the size of the link lists), 0 when closed.
    int PageCount() const { return static_cast<int>(m_vecLinkLists.size()); }

    // Loads 1-based page pageNum of the engine document, patches the glyph-name tables of the fonts
    // it uses and takes its bounds (rotated size in points, origin 0, 0). On failure writes "cannot
    // load page N" to standard error, leaves page null and returns false; bounds are then zero.
    // Must be called with the capture lock held (every capture holds it).
    bool LoadEnginePage(int pageNum, fz_page*& page, nsPDFData::CLayout& bounds);
    // Drops a page from LoadEnginePage (null is ignored) and sets the pointer to null.
    void DropEnginePage(fz_page*& page);
    // EPUB: files ahead the anchors of every page link that points at an earlier page, reading the
    // link annotations of the selected pages (every page when none were given) once (the first captured page read does it). A page
    // places its anchors when it is read, so without this a link back to a page already written
    // would have no anchor. Must be called with the capture lock held.
    void FileBackwardLinks();

    // Creates a new, empty file inside the temporary folder (the private folder when none was set),
    // named uniquely with the given suffix (such as ".jpg"), and gives its UTF-8 path. The file is
    // created exclusively, so no planted name is ever followed. False when none can be made.
    bool CreateTempFile(const std::string& suffix, std::string& path);

    // ---- Hooks filled in by the page pipeline and the renderer ----------------------------------
    // Read takes the capture lock, retires the previous page, starts the new one (StartNewPage) and
    // then calls exactly one of the three branches below.

    // Retires the current page by the page-release rule and makes a new current page carrying the
    // measuring callback and the user's image areas. Called by Read under the capture lock.
    nsPDFData::CTextPage* StartNewPage();
    // Whether the graphics pass paints the page render the picture cuts are taken from.
    bool PaintsPage() const;
    // Capture branch (OCR off, type other than 8): capture the page, then hand it to the installed page
    // analysis (PageAnalysis.h) to convert, analyse and lay out. A page that cannot be loaded or
    // interpreted comes back empty (with its bounds when known).
    void ReadCapturedPage(nsPDFData::CTextPage& page, int pageNum, bool buildTables, bool baseOnData,
                          bool minimunDivide);
    // OCR branch: render the page, recognise it and hand it to the installed page analysis for the
    // passes of recognised pages.
    void ReadOCRPage(nsPDFData::CTextPage& page, int pageNum, bool buildTables);
    // Image branch (type 8): render the page at m_imageDPI (dots per inch) into the page's own
    // pixels (m_vecPageImagePixels), kept in memory for the writer. A page that cannot be rendered
    // keeps none ("cannot render page N" on standard error).
    void ReadPageImage(nsPDFData::CTextPage& page, int pageNum);
    // Makes m_pImageOutputDev for m_wstrPath and m_strPassword (image output and OCR). False when
    // the renderer cannot open or unlock the file; Open then fails image output with -5.
    bool CreatePageImageRenderer();
    // Deletes m_pImageOutputDev (with the renderer's copy of the password) and sets it to null.
    void DeletePageImageRenderer();
    // Hands m_wstrTempPath to m_pImageOutputDev when there is one (SetTempFilePath calls it).
    void PassTempPathToRenderer();
    // Deletes the page's image file from disk and clears its path, so nothing later (a writer's
    // thumbnail copy, the page's destructor) refers to a file that is gone. The OCR branch calls it
    // once recognition has read the rendering.
    void DiscardPageImage(nsPDFData::CTextPage& page);

    // ---- Data ------------------------------------------------------------------------------------

    std::wstring m_wstrPath;                              // path of the open document
    std::string m_strPassword;                            // password handed to the engine; wiped by Close
    nsPDFData::CTextPage* m_pTextPage = nullptr;          // current page (owned)
    CXpdfImageOutputDev* m_pImageOutputDev = nullptr;     // page-image renderer (owned), or null
    std::unique_ptr<CFontMatcher> m_pFontMatcher;         // null for a reader made without one
    nsPDFData::EFileType m_fileType = nsPDFData::emFileTypeNone;
    nsPDFData::EWordOption m_wordOption = nsPDFData::emWordOptionNone;
    bool m_bCustomizedTable = false;                      // tables only inside the user's table areas
    int m_imageDPI = 0;                                   // resolution of page images for image output, dots per inch
    fz_context* m_pContext = nullptr;                     // this reader's engine context, or null
    pdf_document* m_pDocument = nullptr;                  // the open engine document, or null
    // Glyph-name tables and decision of the open document; made after the document, destroyed
    // before it is dropped.
    std::unique_ptr<nsCapture::CGlyphNameMapping> m_pGlyphNames;
    bool m_bCanReleasePage = true;                        // free the current page at the next Read
    std::list<nsPDFData::CTextPage*> m_lstKeptPages;      // pages kept while release is off (owned)
    bool m_bUseOCR = false;
    int m_pageImageRotation = 0;                          // degrees, OCR page image
    std::string m_strOCRLanguage = "eng";
    std::vector<nsPDFData::CGrid*> m_vecImageGrids;       // user's image areas (referenced)
    std::vector<nsPDFData::CGrid*> m_vecTableGrids;       // user's table areas (referenced)
    std::list<std::string> m_lstTempCropFiles;            // UTF-8 paths of temporary crops (deleted by Close)
    int m_cropsOfPage = 0;                                // image regions cut from the current page
    // A picture of the current page was cut but its file could not be written (a full disk): the
    // page would go out without it, so the job fails.
    bool m_bPictureLost = false;
    GetStringWidthFunc m_pfnGetStringWidth = nullptr;
    GetFontCanTakeStringFunc m_pfnGetFontCanTakeString = nullptr;
    std::wstring m_wstrTempPath;                          // temporary folder, wide
    std::string m_strTempPath;                            // the same as UTF-8
    std::string m_strDataPath;                            // OCR data folder (holds "tessdata/")
    std::string m_strEPubImagePath;                       // EPUB images folder
    int m_nextEPubImageNum = 1;                           // numbers the EPUB image files of the document
    std::vector<std::list<nsPDFData::WexelLink*>> m_vecLinkLists;  // page links per target page (owned)
    int m_nextBookmarkId = 1;                             // page-link bookmark ids of the document
    bool m_bBackwardLinksFiled = false;                   // FileBackwardLinks ran for the open document
    bool m_bTableToImage = false;                         // EPUB: tables cut out as pictures
    bool m_bNeedImage = false;                            // EPUB: keep the page's images
    std::vector<int> m_vecSelectedPages;                  // the job's pages, ascending; empty: all

    // ---- Page pipeline ---------------------------------------------------------------------------

    // The analysis passes the composed page read runs on this reader's pages; null means its default
    // table (nsPipeline::DefaultPassTable()). Tests hand in their own table to watch the passes. The
    // capture only carries it. Not owned.
    const nsPipeline::SPassTable* m_pPassTable = nullptr;
};
