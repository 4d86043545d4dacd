/*
 * Turns the user's choices for one file into a job for the conversion driver. The destination
 * type's row decides which choices count: its flags gate the copying, and options the type does
 * not take keep their defaults. The page records are fetched while the job is built, so the worker
 * later reads a snapshot and not the owner's live data.
 */
#include "Driver/JobBuilder.h"

#include <string.h>

#include "Driver/DestinationName.h"

SJobChoices::~SJobChoices() {
    // A plain memset before destruction could be optimized away; explicit_bzero is not.
    explicit_bzero(userPassword.data(), userPassword.size());
    explicit_bzero(ownerPassword.data(), ownerPassword.size());
}

namespace {

std::shared_ptr<const SJobPages> SnapshotPages(const SJobChoices& choices) {
    auto pages = std::make_shared<SJobPages>();
    pages->autoDetect = choices.autoDetect;
    // A page listed twice is asked for once: pages 3, 1, 3 give two records. Without a callback
    // the snapshot still carries autoDetect.
    if (choices.pageRecord)
        for (const int32_t page : choices.pages)
            if (pages->pages.count(page) == 0) pages->pages.emplace(page, choices.pageRecord(page));
    return pages;
}

}  // namespace

ConvertModule::TargetObj BuildJob(const nsPDFData::SDestinationType& row, const SJobChoices& choices) {
    ConvertModule::TargetObj job;
    job.m_wstrSrcFile = choices.source;
    job.m_wstrDestFile = choices.destination;
    job.m_wstrDestDir = ParentFolder(choices.destination);
    job.m_vecPages = choices.pages;
    job.m_strUserPassword = choices.userPassword;
    job.m_strOwnerPassword = choices.ownerPassword;
    job.m_fileType = row.type;
    job.m_fileIndex = choices.fileIndex;
    job.m_destClaim = choices.claim;
    job.m_pages = SnapshotPages(choices);

    nsPipeline::SReadSettings& read = job.m_read;
    if (row.ocrAllowed || (choices.ocrForPages && row.writer == nsPDFData::EWriter::Pages)) {
        read.useOCR = choices.useOCR;
        // Kept with OCR off too; a read looks at it only with OCR on.
        read.ocrLanguage = choices.ocrLanguage;
    }
    if (row.takesWordOption) {
        // The second flowing layout would give an empty body: it is read and written as the first.
        const nsPDFData::EWordOption layout =
            choices.wordOption == nsPDFData::emWordOption2 ? nsPDFData::emWordOption1 : choices.wordOption;
        // Reader and writer must get the same layout, so both take the mapped value.
        read.wordOption = layout;
        job.m_wordWriterOption.layout = layout;
    }
    // A resolution of 0 or less leaves the read settings' default.
    if (row.savesPageImages && choices.imageDPI > 0) read.imageDPI = choices.imageDPI;

    if (row.sheet) job.m_excelOption = choices.sheet;
    if (row.takesPageBanners) job.m_textOption.pageBanners = choices.pageBanners;
    if (row.book) {
        // Without a title the book is named after its file: "/out/Report.epub" gives "Report".
        job.m_bookOption.title = choices.bookTitle ? *choices.bookTitle : NameWithoutExtension(choices.destination);
        job.m_bookOption.blankLines = choices.book.m_bAddWhiteLine;
        job.m_epubOption.m_bNeedImage = choices.book.m_bNeedImage;
        job.m_epubOption.m_bTableToImage = choices.book.m_bTableToImage;
    }
    if (row.savesPageImages) {
        job.m_imageFormat = choices.imageFormat;
        job.m_imageQuality = choices.imageQuality;
    }
    if (row.textInTextBoxes) job.m_pagesOption.textInTextBoxes = choices.textInTextBoxes;
    if (row.takesNumbersOptions) job.m_numbersOption = choices.numbers;
    return job;
}
