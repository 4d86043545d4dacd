#include "Driver/JobBuilder.h"

#include <string.h>

#include "Driver/DestinationName.h"

SJobChoices::~SJobChoices() {
    explicit_bzero(userPassword.data(), userPassword.size());
    explicit_bzero(ownerPassword.data(), ownerPassword.size());
}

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
    job.m_bAutoDetect = choices.autoDetect;

    if (row.ocrAllowed || (choices.ocrForPages && row.writer == nsPDFData::EWriter::Pages)) {
        job.m_bUseOCR = choices.useOCR;
        // Kept with OCR off too; the driver reads it only with OCR on.
        job.m_strOCRLanguage = choices.ocrLanguage;
    }
    if (row.takesWordOption) {
        job.m_wordOption = choices.wordOption;
        // The second flowing layout would give an empty body: the Word writers write it as the first.
        job.m_wordWriterOption.layout =
            choices.wordOption == nsPDFData::emWordOption2 ? nsPDFData::emWordOption1 : choices.wordOption;
    }
    if (row.sheet) job.m_excelOption = choices.sheet;
    if (row.takesPageBanners) job.m_textOption.pageBanners = choices.pageBanners;
    if (row.book) {
        job.m_bookOption.title = choices.bookTitle ? *choices.bookTitle : NameWithoutExtension(choices.destination);
        job.m_bookOption.blankLines = choices.book.m_bAddWhiteLine;
        job.m_epubOption.m_bNeedImage = choices.book.m_bNeedImage;
        job.m_epubOption.m_bTableToImage = choices.book.m_bTableToImage;
    }
    if (row.savesPageImages) {
        job.m_imageDPI = choices.imageDPI;
        job.m_imageFormat = choices.imageFormat;
        job.m_imageQuality = choices.imageQuality;
    }
    if (row.textInTextBoxes) job.m_pagesOption.textInTextBoxes = choices.textInTextBoxes;
    if (row.takesNumbersOptions) job.m_numbersOption = choices.numbers;
    return job;
}
