#pragma once
// The one interface the driver writes a document through, whatever its format. Each writer's
// library implements it beside its writer; the driver fills the job description from its own job
// record, so that no writer needs to know the driver.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

// What a writer is told about the job it writes.
struct SJobDescription {
    int pageCount = 0;                                        // number of selected pages
    std::vector<int> pages;     // the selected pages, 1-based source page numbers in order
    nsPDFData::EFileType fileType = nsPDFData::emFileTypeNone;
    nsPDFData::EWordOption wordOption = nsPDFData::emWordOptionNone;
    std::wstring destFile;      // the destination file (a folder for CSV)
    std::wstring destDir;       // the folder holding it, given to the final write
    std::wstring title;         // EPUB book title
    std::wstring tempPath;      // the private temporary folder
    std::wstring resourcePath;  // the application resource folder
    GetStringWidthFunc measure = nullptr;
    bool useOCR = false;             // the pages were read by OCR
    bool showPageNumber = false;     // plain text: page banner lines
    bool addWhiteLine = false;       // EPUB: blank line between paragraphs
    bool pagesUseTextbox = false;    // Pages: text in text boxes
    // Spreadsheets.
    int sheetDetectMethod = 0;       // 1: tables as detected on the page; others: by text positions
    bool allInOneSheet = false;
    bool retainAttributes = false;
    bool writeTableOnly = false;
    // Numbers: the writer's six flags and whether text attributes are kept.
    bool numbersTable = false;
    bool numbersText = false;
    bool numbersImage = false;
    bool numbersOnePageOneSheet = false;
    bool numbersCellToNumber = false;
    bool numbersCellToNumber2 = false;
    bool numbersKeepTextAttributes = false;
};

class CJobWriter {
public:
    virtual ~CJobWriter() = default;
    // Starts the document; the writer's state from the previous job is reset. The description is
    // kept for the pages and the final write.
    virtual void Init(const SJobDescription& job) = 0;
    // Hands over one page at its 1-based position among the selected pages.
    virtual void WritePage(const nsPDFData::CTextPage& page, int position) = 0;
    // Writes the document to the destination given at Init; false when that failed.
    virtual bool FinalWrite() = 0;
    // Releases the per-document state where the writer has such a call.
    virtual void Close() {}
    // The folder into which the reader saves the pictures this writer takes, set by Init; empty
    // when the reader keeps its own.
    virtual std::wstring PictureFolder() const { return {}; }
};
