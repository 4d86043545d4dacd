#pragma once
// Everything one page read is given: the destination and its options, how the page is read (capture
// or OCR), the user's areas of the page, the folders pictures go to and the callbacks the page model
// measures and matches fonts with. A job holds its own value, filled by the job builder; the
// driver completes a copy with its folders and callbacks and changes the per-page parts (areas,
// rotation) before each page. The reader keeps none of it between reads.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CGrid;
}

namespace nsPipeline {

struct SPassTable;

struct SReadSettings {
    nsPDFData::EFileType type = nsPDFData::emFileTypeNone;
    nsPDFData::EWordOption wordOption = nsPDFData::emWordOptionNone;

    // Tables: whether the destination asks for them, the two table-method flags, and the user-table
    // mode (tables only inside the user's table areas).
    bool buildTables = false;
    bool byData = false;
    bool minimunDivide = false;
    bool customizedTable = false;

    // OCR: every page is rendered and recognised in this language, with the language data of
    // ocrDataPath (UTF-8, the folder holding "tessdata/"); the page image turned by rotation degrees.
    bool useOCR = false;
    std::string ocrLanguage = "eng";
    std::string ocrDataPath;
    int pageImageRotation = 0;

    int imageDPI = 0;              // image output: resolution of the page images, dots per inch
    bool canReleasePage = true;    // the previous page goes at this read (else it is kept until Close)
    bool tableToImage = false;     // EPUB: tables cut out as pictures
    bool needImage = false;        // EPUB: the book keeps the page's images

    // The user's areas of the page (not owned): image areas join the page, table areas guide the
    // user-table mode and OCR tables.
    std::vector<nsPDFData::CGrid*> imageAreas;
    std::vector<nsPDFData::CGrid*> tableAreas;

    // The job's 1-based pages (any order); empty for every page. EPUB files the backward links of
    // these pages only.
    std::vector<int> selectedPages;

    std::wstring tempPath;         // temporary folder; empty for the private one
    std::string epubImagePath;     // UTF-8 folder the EPUB writer gave for the book's images

    // The page model's measuring callback (every page carries it) and the font matcher's
    // glyph-coverage callback (taken when the document is opened).
    GetStringWidthFunc measure = nullptr;
    GetFontCanTakeStringFunc fontCoverage = nullptr;

    // The analysis passes to run; null for the default table. Tests hand in their own.
    const SPassTable* passes = nullptr;
};

}  // namespace nsPipeline
