#pragma once
// The one builder of a job: from the destination type's row and what the user chose for one file,
// whether in the window or on the command line. The row decides which of the choices the job takes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common/BaseData/DestinationTypes.h"
#include "Driver/ConvertModule.h"
#include "Driver/PageSnapshot.h"

// What the user chose for one file. The caller has picked the destination (and claimed it, if it
// does); everything else is taken from here as the row allows. The passwords are wiped when the
// choices go.
struct SJobChoices {
    SJobChoices() = default;
    SJobChoices(const SJobChoices&) = delete;
    SJobChoices& operator=(const SJobChoices&) = delete;
    ~SJobChoices();

    std::wstring source;              // source PDF
    std::wstring destination;         // a free file name, or a folder for the folder types
    SDestinationClaim claim;          // what reserves the destination, if anything
    std::vector<int32_t> pages;       // 1-based page numbers in conversion order
    std::string userPassword;         // UTF-8, empty when none
    std::string ownerPassword;        // UTF-8, empty when none
    uint32_t fileIndex = 0;           // 1-based position among the run's files

    nsPDFData::EWordOption wordOption = nsPDFData::emWordOptionNone;  // flowing formats
    nsPDFData::ExcelConvertOption sheet;                              // spreadsheets
    bool pageBanners = false;                                         // plain text
    std::optional<std::wstring> bookTitle;  // EPUB; without one, the destination's name
    EPUBConvertOption book;
    int32_t imageDPI = -1;      // page images
    int32_t imageFormat = 0;
    int32_t imageQuality = 0;
    bool textInTextBoxes = false;  // Pages
    nsPDFData::NumbersConvertOption numbers;

    bool useOCR = false;
    std::string ocrLanguage;
    // Pages has no OCR in its row; the command line still reads it by OCR on request, and the
    // legacy Pages writer then takes the pages.
    bool ocrForPages = false;
    bool autoDetect = false;  // the file allows automatic table detection per page
    // How a page of the file stands now (its areas, detection flag and image rotation), where the
    // file has such records (the window's queue); the builder takes each page of the job from it
    // once. Without it every page is as the user left it untouched.
    std::function<SPageSnapshot(int32_t page)> pageRecord;
};

// The job of one file: its identity from the choices, how its pages are read with a snapshot of
// each of them, and of the type's own options only those its row names. For a type outside 1-13
// the job carries no options, and the driver fails it.
ConvertModule::TargetObj BuildJob(const nsPDFData::SDestinationType& row, const SJobChoices& choices);
