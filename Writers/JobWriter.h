#pragma once
// The one interface the driver writes a document through, whatever its format. Each writer's
// library implements it beside its writer and owns the options its writer takes; the driver hands
// every writer the same small job value, so that no writer needs to know the driver.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

// What every writer is told about the job it writes; its own options it was given when made.
struct SWriterJob {
    int pageCount = 0;          // number of selected pages
    std::vector<int> pages;     // the selected pages, 1-based source page numbers in order
    std::wstring destFile;      // the destination file (a folder for CSV)
    std::wstring destDir;       // the folder holding it, given to the final write
    std::wstring tempPath;      // the private temporary folder
    std::wstring resourcePath;  // the application resource folder
    GetStringWidthFunc measure = nullptr;
};

class CJobWriter {
public:
    virtual ~CJobWriter() = default;
    // Starts the document; the writer's state from the previous job is reset. The job is kept for
    // the pages and the final write.
    virtual void Init(const SWriterJob& job) = 0;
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
