#pragma once
// The destination types 1-13 in one table: for each, its command-line name, the extension of the
// file it writes, and the capture, analysis and job settings it needs. Adding a type is one row
// here and one row in the driver's writer table.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {

// The layout pass a captured page gets.
enum class ELayoutPass {
    None,
    Flowing,  // Word, RTF, DOC: words and paragraphs for word options 1 and 2, tables as blocks for 3
    Slides,   // slide text frames and paragraphs
    Sheet,    // text frames for cells
    Words,    // words only
    Book,     // EPUB sections
    Pages,    // words and Pages paragraphs
};

// The pass an OCR page gets after recognition.
enum class EOcrPass {
    None,
    Words,   // OCR words
    Slides,  // OCR text frames, with the presentation rules
    Sheet,   // OCR text frames
};

// What the recogniser builds from an OCR page.
enum class EOcrText {
    None,        // nothing: the page is left as captured
    Positioned,  // lines at their positions
    Plain,       // plain text
};

struct SDestinationType {
    EFileType type = emFileTypeNone;
    const char* commandLineName = "";  // the --type name
    const wchar_t* extension = L"";    // the destination's extension; empty for folders and type 7
    bool destinationIsFolder = false;  // CSV and page images write a folder
    bool hasWriter = true;             // type 7 has none and is refused
    bool ocrAllowed = false;           // pages may be read by OCR

    // Capture and analysis.
    bool tablePasses = false;       // decoration and table passes run (EPUB: see book)
    bool book = false;              // EPUB: tables as pictures, images kept on request, a cover
    bool dividesImages = false;     // image regions are cut from the page render
    bool coverOnFirstPage = false;  // reading page 1 makes a cover image
    bool iWorkPictureNames = false; // pictures are named for the iWork packages
    bool savesPageImages = false;   // the page is rendered to an image file (type 8)
    ELayoutPass layout = ELayoutPass::None;
    bool ocrTableAreas = false;     // OCR pages get the user's table areas
    EOcrPass ocrPass = EOcrPass::None;
    EOcrText ocrText = EOcrText::None;
    bool ocrWordFonts = false;      // OCR words get fitted fonts

    // The job.
    bool sheet = false;              // tables only with detect method 1; every page kept to the end
    bool tracked = false;            // a document without text is reported (without OCR)
    bool keepsPagesWithOCR = false;  // the writer keeps the OCR pages to the end
    bool tempFolderWithoutOCR = false;  // the reader needs the temporary folder without OCR too
    bool presentation = false;       // the presentation height rule is on while the job runs
    bool textOnly = false;           // no file for a document without text is no failure
};

// The row of the type, or null for types outside 1-13.
const SDestinationType* FindDestinationType(int type);
// The row of the type, or an empty row (no passes, no writer) for types outside 1-13.
const SDestinationType& DestinationTypeOf(int type);
// The row whose command-line name is this, or null.
const SDestinationType* FindDestinationTypeByName(const std::string& name);

}  // namespace nsPDFData
