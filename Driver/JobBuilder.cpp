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
    if (row.takesWordOption) job.m_wordOption = choices.wordOption;
    if (row.sheet) job.m_excelOption = choices.sheet;
    if (row.takesPageBanners) job.m_bShowPageNumber = choices.pageBanners;
    if (row.book) {
        job.m_wstrTitle = choices.bookTitle ? *choices.bookTitle : NameWithoutExtension(choices.destination);
        job.m_epubOption = choices.book;
    }
    if (row.savesPageImages) {
        job.m_imageDPI = choices.imageDPI;
        job.m_imageFormat = choices.imageFormat;
        job.m_imageQuality = choices.imageQuality;
    }
    if (row.textInTextBoxes) job.m_bPagesUseTextbox = choices.textInTextBoxes;
    if (row.takesNumbersOptions) job.m_numbersOption = choices.numbers;
    return job;
}
