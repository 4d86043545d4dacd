/*
 * Flattens a job record and the writer context into one plain description, field by field. Options
 * of every format are copied whatever the type, so a reader has to go by fileType to know which of
 * them apply.
 */
#include "Driver/JobDescription.h"

SJobDescription DescribeJob(const ConvertModule::TargetObj& job, const JobWriterContext& context) {
    SJobDescription d;
    d.pageCount = context.pageCount;
    d.pages.assign(job.m_vecPages.begin(), job.m_vecPages.end());
    d.fileType = job.m_fileType;
    d.wordOption = job.m_read.wordOption;
    d.destFile = job.m_wstrDestFile;
    d.destDir = job.m_wstrDestDir;
    d.title = job.m_wstrTitle;
    d.tempPath = context.tempPath;
    d.resourcePath = context.resourcePath;
    d.measure = context.measure;
    d.useOCR = job.m_read.useOCR;
    d.showPageNumber = job.m_bShowPageNumber;
    d.addWhiteLine = job.m_epubOption.m_bAddWhiteLine;
    d.pagesUseTextbox = job.m_bPagesUseTextbox;
    d.sheetDetectMethod = job.m_excelOption.m_detectMethod;
    d.allInOneSheet = job.m_excelOption.m_bAllInOneSheet;
    d.retainAttributes = job.m_excelOption.m_bRetainAttr;
    d.writeTableOnly = job.m_excelOption.m_bWriteTableOnly;
    // The six switches below come from the packed form, the same one CNumbersJobWriter hands to
    // its writer, so both views of a job agree.
    const nsPDFData::NumbersConvertOption numbers = PackNumbersConvertOption(job.m_numbersOption);
    d.numbersTable = numbers.bConvertTable;
    d.numbersText = numbers.bConvertText;
    d.numbersImage = numbers.bConvertImage;
    d.numbersOnePageOneSheet = numbers.bOnePageOneSheet;
    d.numbersCellToNumber = numbers.bConvertCellToNumber;
    d.numbersCellToNumber2 = numbers.bConvertCellToNumber2;
    // Taken from the job itself, as CNumbersJobWriter does for each page.
    d.numbersKeepTextAttributes = job.m_numbersOption.bReserveTextAttr;
    return d;
}
