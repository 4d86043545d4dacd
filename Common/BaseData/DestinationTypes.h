#pragma once
// The destination types 1-13 in one table, the one place that lists them: for each, its
// command-line name and options, the extension of the file it writes, the writer that writes it,
// and the capture, analysis and job settings it needs. Adding a type is one row here; a type with
// a writer of a new kind also names that writer in the driver's writer table.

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

// The writer a type is written by; types that share a writer share its name. The driver's writer
// table makes each one.
enum class EWriter {
    None,          // nothing is written (type 7) or the driver saves the pages itself (type 8)
    Word,          // the legacy writer takes OCR pages
    Presentation,
    Sheet,         // by the page's tables or by text positions, as the job's detect method says
    Text,
    Book,
    Rtf,           // RTF and DOC; the legacy writer takes OCR pages
    Pages,         // the legacy writer takes OCR pages
    Numbers,
    Keynote,
};

// What the window's OCR options button opens for a type.
enum class EOcrButton {
    None,
    Ocr,    // the OCR options
    Image,  // the page-image options
};

struct SDestinationType {
    EFileType type = emFileTypeNone;
    const char* commandLineName = "";  // the --type name
    const wchar_t* extension = L"";    // the destination's extension; empty for folders and type 7
    bool destinationIsFolder = false;  // CSV and page images write a folder
    bool hasWriter = true;             // type 7 has none and is refused
    EWriter writer = EWriter::None;
    bool ocrAllowed = false;           // pages may be read by OCR

    // Capture and analysis.
    bool tablePasses = false;       // decoration and table passes run (EPUB: see book)
    bool book = false;              // EPUB: tables as pictures, images kept on request, a cover,
                                    // and links back to pages already written
    bool dividesImages = false;     // image regions are cut from the page render
    // Reading page 1 renders the package thumbnail: only for the writers that store one (Word and
    // PowerPoint); the EPUB cover is cut from the page render instead.
    bool coverOnFirstPage = false;
    bool iWorkPictureNames = false; // pictures are named for the iWork packages
    bool savesPageImages = false;   // the page is rendered to an image file (type 8)
    ELayoutPass layout = ELayoutPass::None;
    bool ocrTableAreas = false;     // OCR pages get the user's table areas
    EOcrPass ocrPass = EOcrPass::None;
    EOcrText ocrText = EOcrText::None;
    bool ocrWordFonts = false;      // OCR words get fitted fonts

    // The job.
    bool sheet = false;              // tables only with detect method 1
    bool tracked = false;            // a document without text is reported (without OCR)
    bool keepsPagesWithOCR = false;  // the writer keeps the OCR pages to the end
    bool tempFolderWithoutOCR = false;  // the reader needs the temporary folder without OCR too
    bool presentation = false;       // the presentation height rule is on while the job runs
    bool textOnly = false;           // no file for a document without text is no failure

    // The command line: the options the type takes besides those of sheet, book and page images,
    // and what it always asks.
    bool takesWordOption = false;      // the layout choice of the flowing formats
    bool takesPageBanners = false;     // plain text: page banner lines
    bool takesNumbersOptions = false;  // Numbers: sheets, content, numeric cells, attributes
    bool textInTextBoxes = false;      // Pages: text always goes into text boxes

    // The window.
    const char* windowTitle = "";       // the destination popup's title
    int windowPosition = 0;             // 1-based place in the popup; 0: not listed
    const wchar_t* shortName = L"";     // the file list's name of the type
    bool windowOcrOptions = false;      // the OCR options button is enabled for it
    EOcrButton ocrButton = EOcrButton::None;
};

// The row of the type, or null for types outside 1-13.
const SDestinationType* FindDestinationType(int type);
// The row of the type, or an empty row (no passes, no writer) for types outside 1-13.
const SDestinationType& DestinationTypeOf(int type);
// The row whose command-line name is this, or null.
const SDestinationType* FindDestinationTypeByName(const std::string& name);
// The row whose window title is this, or null.
const SDestinationType* FindDestinationTypeByTitle(const std::string& title);
// The row listed at this 1-based place of the window's popup, or null.
const SDestinationType* FindDestinationTypeAtPosition(int position);

}  // namespace nsPDFData
