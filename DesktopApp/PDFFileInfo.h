#pragma once
// One PDF file in the main window's queue: where it is, its passwords and pages, the destination
// and its options, the state shown in the list, and per page the user's table and image areas,
// the automatic-detection flag and the page-image rotation. Belongs to the main thread: a job takes
// its own snapshot of the pages when it is built, and the worker never reads the record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Driver/ConvertModule.h"
#include "XlsxLib/ExcelConvertOption.h"

class ISettings;
class ITextMeasure;

namespace nsPDFData {
class CGrid;
class CLayout;
class CLineObject;
class CPoint;
class CSelectedCellInfo;
}  // namespace nsPDFData

namespace nsPipeline {
class CPageReader;
}

// The state column's text; a link is drawn with a single underline in blue and opens the document.
struct StateText {
    std::wstring text;
    bool link = false;
};

// The ten OCR languages, indexed by a record's ocrLanguage; "" outside 0-9.
std::string OcrLanguageCode(int index);

class PDFFileInfo {
public:
    // settings: read once for the new record's spreadsheet detect method ("Detect Method").
    // measure: measures the converted file's name for the state column; null measures nothing
    // (every name then fits). Neither is owned; the measurer must outlive the record.
    explicit PDFFileInfo(const ISettings* settings = nullptr, const ITextMeasure* measure = nullptr);
    // Wipes the passwords and frees every area and the reader.
    ~PDFFileInfo();
    PDFFileInfo(const PDFFileInfo&) = delete;
    PDFFileInfo& operator=(const PDFFileInfo&) = delete;

    // ---- Paths and pages -------------------------------------------------------------------------
    const std::wstring& filePathName() const { return m_filePathName; }
    void setFilePathName(const std::wstring& path);  // also sets fileName
    const std::wstring& fileName() const { return m_fileName; }
    const std::wstring& destFilePathName() const { return m_destFilePathName; }
    void setDestFilePathName(const std::wstring& path);  // also sets destFileName
    const std::wstring& destFileName() const { return m_destFileName; }

    int32_t pageCount() const { return m_pageCount; }
    // Stores the count and appends that many fresh pages (no areas, flag 1, rotation 0) behind the
    // ones already there; a count below 1 appends nothing.
    void setPageCount(int32_t count);

    // "All" when the range text is "ALL" in any case, otherwise "Part" (the list's page column).
    std::wstring convertPages() const;
    const std::wstring& convertRealPages() const { return m_convertPages; }
    void setConvertPages(const std::wstring& text) { m_convertPages = text; }
    // Appends the pages to convert, in range order.
    void getConvertPagesIndex(std::vector<int>& pages) const;

    // ---- State ------------------------------------------------------------------------------------
    int32_t stateIndex() const { return m_stateIndex; }
    // Stores the number and sets the state text: 1 the short name of the destination type,
    // 2 "Waiting", 3 and 4 "Skipped", 5 "Converting", 6 the converted file's name shortened to fit
    // (a link), 7 "Failed". Other numbers are stored and leave the text as it was.
    void setStateIndex(int32_t state);
    const StateText& state() const { return m_state; }
    void setState(const StateText& state) { m_state = state; }
    // Why the file's last job failed (state 7); empty in every other state. setStateIndex clears it.
    const std::wstring& failureReason() const { return m_failureReason; }
    void setFailureReason(const std::wstring& reason) { m_failureReason = reason; }

    int32_t destType() const { return m_destType; }
    // Shows the type's short name; a changed type also sets state 2, so a converted file whose
    // destination changes no longer shows as converted.
    void setDestType(int32_t type);
    // "docx", "pptx", "xlsx", "csv", "txt", "epub", "html", "image", "rtf", "doc", "pages",
    // "numbers", "keynote" for types 1-13; "" otherwise.
    static std::wstring shortNameForType(int32_t type);

    // The converted file's name at a cut level: whole when it has at most 18 - level characters,
    // else its first 8 - level characters, "...", and its last 10.
    std::wstring getShortDestFileName(int cutLevel) const;
    // The width of a text in the list's font, truncated to whole points.
    int GetWidthOfName(const std::wstring& text) const;

    std::string ocrLanguageString() const { return OcrLanguageCode(ocrLanguage); }

    // ---- Plain values (the run reads them, the panels write them) --------------------------------
    std::string userPassword;   // UTF-8; empty when none is known
    std::string ownerPassword;  // UTF-8; empty when none is known
    std::wstring fileSize;      // "8 KB", "1.2 MB"
    uint32_t index = 0;         // 1-based number in the queue; the run names files by it
    bool encrypted = false;     // needs a password to open
    nsPDFData::ExcelConvertOption excelOption;
    bool pagesUseTextbox = true;
    nsPDFData::NumbersConvertOption numbersOption;
    EPUBConvertOption epubOption;
    bool showPageNumber = false;
    int32_t imageDPI = 96;
    int32_t imageQuality = 100;
    int32_t imageFormat = 2;  // 1 PNG, 2 JPEG, 3 GIF, 4 BMP, 5 TIFF
    bool useOCR = false;
    int32_t ocrLanguage = 1;  // index into the OCR language table
    bool m_bEnableAutoDetect = true;  // file-wide switch for automatic table detection

    bool enableAutoDetect() const { return m_bEnableAutoDetect; }
    void setEnableAutoDetect(bool enable) { m_bEnableAutoDetect = enable; }

    // ---- Per page (1-based; pages outside 1..pageCount are ignored) -------------------------------
    int32_t pageImageRotation(int page) const;  // 0 outside the pages
    void setPageImageRotation(int page, int32_t degrees);
    bool autoDetectTable(int page) const;       // true outside the pages

    // ---- Areas ---------------------------------------------------------------------------------------
    // A new empty table area (page -1) for the caller to fill in and hand to addGrid.
    nsPDFData::CGrid* allocGrid();
    // Takes the grid into the list of its page (m_pageNum); a table area turns the page's flag to 0.
    // A grid whose page is outside 1..pageCount is destroyed and false returned.
    bool addGrid(nsPDFData::CGrid* grid);
    // Removes every occurrence of the grid from its page's list and destroys it. A grid the record
    // does not hold is left alone.
    void deleteGrid(nsPDFData::CGrid* grid);
    // Destroys the areas of one page, or of every page for a page below 1.
    void clearGrid(int page);
    // The page's areas (kind 1 tables, kind 2 images), owned by the record; empty outside the pages.
    const std::vector<nsPDFData::CGrid*>& getGrids(int page) const;
    // Replaces the table areas of every other page by copies of this page's, turning their flags
    // to 0; image areas stay.
    void copyLayout(int page);

    // ---- Detection (the reader takes the capture lock itself) -------------------------------------
    // Replaces the page's table areas by the tables recognised on it and turns its flag to 0. When
    // the document cannot be opened (a password still unknown) nothing changes, the reader is
    // dropped so that the next call tries again, and false is returned.
    bool detectTable(int page, bool byData, bool minimumDivide);
    // Analyses one table area again, in place: by its border (false, false), by the data's
    // structure (true, false) or by minimum division (true, true). The page's flag is not changed.
    // A page that cannot be opened or captured leaves the grid as it was (false).
    bool detectTableArea(nsPDFData::CGrid* grid, bool byData, bool minimumDivide);
    // Rebuilds the grid's table from its current lines; captures nothing.
    void rebuildTable(nsPDFData::CGrid* grid);

    // Whether the record holds a reader now (made by the first detection).
    bool hasReader() const { return m_pReader != nullptr; }

private:
    bool validPage(int page) const;
    bool openReader();
    void destroyTableAreas(int page);

    const ITextMeasure* m_measure = nullptr;
    std::wstring m_filePathName;
    std::wstring m_fileName;
    std::wstring m_destFilePathName;
    std::wstring m_destFileName;
    int32_t m_pageCount = 0;
    std::wstring m_convertPages = L"All";
    int32_t m_stateIndex = 1;
    StateText m_state;
    std::wstring m_failureReason;
    int32_t m_destType = 1;

    std::vector<std::vector<nsPDFData::CGrid*>> m_vecGrids;  // per page, owned
    std::vector<int8_t> m_vecAutoDetectTable;                 // per page: 1 automatic, 0 areas
    std::vector<int32_t> m_vecPageImageRotation;              // per page, degrees
    std::unique_ptr<nsPipeline::CPageReader> m_pReader;  // open while it is held
};
