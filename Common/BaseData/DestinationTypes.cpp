/*
 * Builds a constant table of destination types, one row for each, and answers lookups into it by
 * type number, command-line name, window title or popup position. The table is filled once, on the
 * first lookup that reaches it, and afterwards shared read-only, so the row pointers handed out
 * stay valid until the program ends. A lookup by type indexes the table directly and so depends on
 * the rows standing in enum order. The other lookups scan from the front and return the first row
 * that matches. A failed search gives null, except in the one lookup that returns a reference and
 * falls back to an empty row.
 */
#include "Common/BaseData/DestinationTypes.h"

#include <array>

namespace nsPDFData {

namespace {

using L = ELayoutPass;
using O = EOcrPass;
using T = EOcrText;
using W = EWriter;

// Fills just the identifying columns; everything else keeps the defaults of the struct, so a row
// names only the settings in which it differs. The text pointers are stored, not copied, so pass
// string literals or other text that outlives the table.
SDestinationType Row(EFileType type, const char* name, const wchar_t* extension, EWriter writer) {
    SDestinationType row;
    row.type = type;
    row.commandLineName = name;
    row.extension = extension;
    row.writer = writer;
    return row;
}

// Fills the columns for the window. Positions must be unique among the listed rows, because the
// search by position stops at the first match; 0 keeps a row out of the popup.
void Window(SDestinationType& row, const char* title, int position, const wchar_t* shortName, bool ocrOptions,
            EOcrButton ocrButton) {
    row.windowTitle = title;
    row.windowPosition = position;
    row.shortName = shortName;
    row.windowOcrOptions = ocrOptions;
    row.ocrButton = ocrButton;
}

// Row i must hold the type with value i + 1: emXlsx is 3 and sits in t[2]. A new type goes at the
// end, with the array size here and in Table() and the upper bound in FindDestinationType raised
// together.
std::array<SDestinationType, 13> MakeTable() {
    std::array<SDestinationType, 13> t;

    // The reference binds to the array element, not to the temporary from Row(), so the settings
    // below land in the table. The assignment replaces the whole element and therefore has to come
    // before them.
    SDestinationType& docx = t[0] = Row(emDocx, "docx", L".docx", W::Word);
    docx.ocrAllowed = docx.tablePasses = docx.dividesImages = docx.coverOnFirstPage = true;
    docx.layout = L::Flowing;
    docx.ocrTableAreas = true, docx.ocrPass = O::Words, docx.ocrText = T::Positioned, docx.ocrWordFonts = true;
    docx.tracked = true;
    docx.takesWordOption = true;
    Window(docx, "Word Document (.docx)", 1, L"docx", true, EOcrButton::Ocr);

    SDestinationType& pptx = t[1] = Row(emPptx, "pptx", L".pptx", W::Presentation);
    pptx.ocrAllowed = pptx.tablePasses = pptx.dividesImages = pptx.coverOnFirstPage = true;
    pptx.layout = L::Slides;
    pptx.ocrTableAreas = true, pptx.ocrPass = O::Slides, pptx.ocrText = T::Positioned, pptx.ocrWordFonts = true;
    pptx.tracked = pptx.presentation = true;
    Window(pptx, "PowerPoint Presentation (.pptx)", 3, L"pptx", true, EOcrButton::Ocr);

    SDestinationType& xlsx = t[2] = Row(emXlsx, "xlsx", L".xlsx", W::Sheet);
    xlsx.ocrAllowed = xlsx.tablePasses = true;
    xlsx.layout = L::Sheet;
    xlsx.ocrTableAreas = true, xlsx.ocrPass = O::Sheet, xlsx.ocrText = T::Positioned;
    xlsx.sheet = xlsx.tracked = xlsx.keepsPagesWithOCR = true;
    Window(xlsx, "Excel Workbook (.xlsx)", 4, L"xlsx", true, EOcrButton::Ocr);

    // The extension stays empty because the destination is a folder.
    SDestinationType& csv = t[3] = Row(emCsv, "csv", L"", W::Sheet);
    csv.destinationIsFolder = true;
    csv.ocrAllowed = csv.tablePasses = true;
    csv.layout = L::Sheet;
    csv.ocrTableAreas = true, csv.ocrPass = O::Sheet, csv.ocrText = T::Positioned;
    csv.sheet = csv.tracked = csv.keepsPagesWithOCR = true;
    Window(csv, "Comma Separate Values (.csv)", 10, L"csv", true, EOcrButton::Ocr);

    SDestinationType& txt = t[4] = Row(emTxt, "txt", L".txt", W::Text);
    txt.ocrAllowed = true;
    txt.layout = L::Words;
    txt.ocrText = T::Plain;
    txt.tracked = txt.textOnly = true;
    txt.takesPageBanners = true;
    Window(txt, "Plain Text (.txt)", 11, L"txt", true, EOcrButton::Ocr);

    SDestinationType& epub = t[5] = Row(emEpub, "epub", L".epub", W::Book);
    // tablePasses stays false here; book selects the EPUB handling of tables instead.
    epub.ocrAllowed = epub.book = epub.dividesImages = true;
    epub.layout = L::Book;
    epub.ocrTableAreas = true, epub.ocrText = T::Positioned, epub.ocrWordFonts = true;
    Window(epub, "EPUB(.epub)", 8, L"epub", false, EOcrButton::None);

    SDestinationType& html = t[6] = Row(emHtml, "html", L"", W::None);
    // hasWriter defaults to true, so this row has to switch it off explicitly.
    html.hasWriter = false;
    html.ocrAllowed = html.tablePasses = html.dividesImages = true;
    html.layout = L::Book;
    html.ocrTableAreas = true;
    html.tracked = true;
    // Position 0 means that no popup place leads to this row; it is still found by type, name or
    // title.
    Window(html, "Html", 0, L"html", false, EOcrButton::None);

    SDestinationType& image = t[7] = Row(emImage, "images", L"", W::None);
    image.destinationIsFolder = image.dividesImages = image.savesPageImages = true;
    image.tempFolderWithoutOCR = true;
    Window(image, "Image", 12, L"image", false, EOcrButton::Image);

    SDestinationType& rtf = t[8] = Row(emRtf, "rtf", L".rtf", W::Rtf);
    rtf.ocrAllowed = rtf.tablePasses = rtf.dividesImages = true;
    rtf.layout = L::Flowing;
    rtf.ocrTableAreas = true, rtf.ocrPass = O::Words, rtf.ocrText = T::Positioned, rtf.ocrWordFonts = true;
    rtf.tracked = true;
    rtf.takesWordOption = true;
    Window(rtf, "Rich Text Format (.rtf)", 9, L"rtf", true, EOcrButton::Ocr);

    // Same writer and processing settings as the rtf row; only the type, names, extension and
    // popup place differ, so a change to one usually belongs in both.
    SDestinationType& doc = t[9] = Row(emDoc, "doc", L".doc", W::Rtf);
    doc.ocrAllowed = doc.tablePasses = doc.dividesImages = true;
    doc.layout = L::Flowing;
    doc.ocrTableAreas = true, doc.ocrPass = O::Words, doc.ocrText = T::Positioned, doc.ocrWordFonts = true;
    doc.tracked = true;
    doc.takesWordOption = true;
    Window(doc, "Word 97-2004 Document (.doc)", 2, L"doc", true, EOcrButton::Ocr);

    SDestinationType& pages = t[10] = Row(emPages, "pages", L".pages", W::Pages);
    pages.tablePasses = pages.dividesImages = pages.iWorkPictureNames = true;
    pages.layout = L::Pages;
    // OCR pages (the legacy writer) are recognised with word boxes, and their words fitted like Word's.
    pages.ocrTableAreas = true, pages.ocrPass = O::Words, pages.ocrText = T::Positioned, pages.ocrWordFonts = true;
    pages.tempFolderWithoutOCR = true;
    pages.textInTextBoxes = true;
    Window(pages, "iWork Pages (.pages)", 5, L"pages", false, EOcrButton::Ocr);

    SDestinationType& numbers = t[11] = Row(emNumbers, "numbers", L".numbers", W::Numbers);
    numbers.tablePasses = numbers.dividesImages = numbers.iWorkPictureNames = true;
    numbers.layout = L::Words;
    numbers.ocrTableAreas = true, numbers.ocrPass = O::Words;
    numbers.keepsPagesWithOCR = numbers.tempFolderWithoutOCR = true;
    numbers.takesNumbersOptions = true;
    Window(numbers, "iWork Numbers (.numbers)", 6, L"numbers", false, EOcrButton::Ocr);

    // The command-line name is "key", while the file list shows "keynote"; a search by name for
    // "keynote" finds nothing.
    SDestinationType& keynote = t[12] = Row(emKeynote, "key", L".key", W::Keynote);
    keynote.tablePasses = keynote.dividesImages = keynote.iWorkPictureNames = true;
    keynote.layout = L::Words;
    keynote.ocrTableAreas = true, keynote.ocrPass = O::Words;
    keynote.tempFolderWithoutOCR = true;
    Window(keynote, "iWork Keynote (.key)", 7, L"keynote", false, EOcrButton::Ocr);

    return t;
}

// Building inside a function-local static makes the table ready for any caller, even one running
// during static initialisation, and C++ guarantees that it is built only once when threads race.
const std::array<SDestinationType, 13>& Table() {
    static const std::array<SDestinationType, 13> table = MakeTable();
    return table;
}

}  // namespace

const SDestinationType* FindDestinationType(int type) {
    // The check must precede the subtraction: type 0 would otherwise become -1 and turn into a
    // huge index in the cast. Type 13 gives index 12, the last row.
    if (type < emDocx || type > emKeynote) return nullptr;
    return &Table()[static_cast<size_t>(type - 1)];
}

const SDestinationType& DestinationTypeOf(int type) {
    // Holds the struct's defaults, so hasWriter is true even though writer is None; compare type
    // with emFileTypeNone to recognise an unknown type.
    static const SDestinationType kNone;
    const SDestinationType* row = FindDestinationType(type);
    return row != nullptr ? *row : kNone;
}

// Compares the characters exactly, including case: "docx" matches, "DOCX" gives null.
const SDestinationType* FindDestinationTypeByName(const std::string& name) {
    for (const SDestinationType& row : Table())
        if (name == row.commandLineName) return &row;
    return nullptr;
}

// Needs the complete title with its suffix, such as "Plain Text (.txt)", so a title changed in the
// table must change wherever it is passed in.
const SDestinationType* FindDestinationTypeByTitle(const std::string& title) {
    for (const SDestinationType& row : Table())
        if (title == row.windowTitle) return &row;
    return nullptr;
}

const SDestinationType* FindDestinationTypeAtPosition(int position) {
    // Without this check, position 0 would match the html row, which uses 0 for not listed. Popup
    // order differs from type order: position 2 is doc, whose type is 10.
    if (position < 1) return nullptr;
    for (const SDestinationType& row : Table())
        if (row.windowPosition == position) return &row;
    return nullptr;
}

}  // namespace nsPDFData
