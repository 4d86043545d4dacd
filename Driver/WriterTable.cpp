#include "Driver/WriterTable.h"

#include "DocxLib/DocxJobWriter.h"
#include "DocxLibOld/DocxJobWriterOld.h"
#include "EpubLib/EpubJobWriter.h"
#include "KeynoteLib/KeynoteJobWriter.h"
#include "NumbersLib/NumbersJobWriter.h"
#include "PagesLib/PagesJobWriter.h"
#include "PagesLib/PagesJobWriterOld.h"
#include "PptxLib/PptxJobWriter.h"
#include "RtfLib/RtfJobWriter.h"
#include "RtfLibOld/RtfJobWriterOld.h"
#include "XlsxLib/SheetJobWriter.h"

namespace {

using TargetObj = ConvertModule::TargetObj;
using MakeFunc = std::unique_ptr<CJobWriter> (*)(ConvertModule& m, const TargetObj& job);

struct SWriterRow {
    nsPDFData::EFileType type;
    MakeFunc make;  // null: the type has no writer
};

// OCR pages go to the legacy writers where a type has one.
const SWriterRow kWriters[] = {
    {nsPDFData::emDocx,
     [](ConvertModule& m, const TargetObj& job) {
         return job.m_bUseOCR ? nsDocxWriterOld::MakeDocxJobWriterOld(m.m_docxWriterOld)
                              : nsDocxWriter::MakeDocxJobWriter(m.m_docxWriter);
     }},
    {nsPDFData::emPptx, [](ConvertModule& m, const TargetObj&) { return PptxWriter::MakePptxJobWriter(m.m_pptxWriter); }},
    {nsPDFData::emXlsx,
     [](ConvertModule& m, const TargetObj& job) {
         return job.m_excelOption.m_detectMethod == 1 ? MakeTableSheetJobWriter(m.m_xlsxAndCsvConvert)
                                                      : MakePositionSheetJobWriter(m.m_xlsxGenerator);
     }},
    {nsPDFData::emCsv,
     [](ConvertModule& m, const TargetObj& job) {
         return job.m_excelOption.m_detectMethod == 1 ? MakeTableSheetJobWriter(m.m_xlsxAndCsvConvert)
                                                      : MakePositionSheetJobWriter(m.m_xlsxGenerator);
     }},
    {nsPDFData::emTxt,
     [](ConvertModule& m, const TargetObj&) { return nsDocxWriterOld::MakeTextJobWriter(m.m_docxWriterOld); }},
    {nsPDFData::emEpub, [](ConvertModule& m, const TargetObj&) { return nsEPubWriter::MakeEpubJobWriter(m.m_htmlWriter); }},
    {nsPDFData::emHtml, nullptr},
    {nsPDFData::emImage, nullptr},
    {nsPDFData::emRtf,
     [](ConvertModule& m, const TargetObj& job) {
         return job.m_bUseOCR ? MakeRtfJobWriterOld(m.m_rtfWriterOld) : MakeRtfJobWriter(m.m_rtfWriter);
     }},
    {nsPDFData::emDoc,
     [](ConvertModule& m, const TargetObj& job) {
         return job.m_bUseOCR ? MakeRtfJobWriterOld(m.m_rtfWriterOld) : MakeRtfJobWriter(m.m_rtfWriter);
     }},
    {nsPDFData::emPages,
     [](ConvertModule& m, const TargetObj& job) {
         return job.m_bUseOCR ? nsPagesWriterOld::MakePagesJobWriterOld(m.m_pagesWriterOld)
                              : nsPagesWriter::MakePagesJobWriter(m.m_pagesWriter);
     }},
    {nsPDFData::emNumbers,
     [](ConvertModule& m, const TargetObj&) { return nsNumbersWriter::MakeNumbersJobWriter(m.m_numbersWriter); }},
    {nsPDFData::emKeynote,
     [](ConvertModule& m, const TargetObj&) { return nsKeynoteWriter::MakeKeynoteJobWriter(m.m_keynoteWriter); }},
};

}  // namespace

std::unique_ptr<CJobWriter> MakeJobWriter(ConvertModule& m, const TargetObj& job) {
    for (const SWriterRow& row : kWriters)
        if (row.type == job.m_fileType) return row.make != nullptr ? row.make(m, job) : nullptr;
    return nullptr;
}

SJobDescription DescribeJob(const TargetObj& job, const JobWriterContext& context) {
    SJobDescription d;
    d.pageCount = context.pageCount;
    d.pages.assign(job.m_vecPages.begin(), job.m_vecPages.end());
    d.fileType = job.m_fileType;
    d.wordOption = job.m_wordOption;
    d.destFile = job.m_wstrDestFile;
    d.destDir = job.m_wstrDestDir;
    d.title = job.m_wstrTitle;
    d.tempPath = context.tempPath;
    d.resourcePath = context.resourcePath;
    d.measure = context.measure;
    d.useOCR = job.m_bUseOCR;
    d.showPageNumber = job.m_bShowPageNumber;
    d.addWhiteLine = job.m_epubOption.m_bAddWhiteLine;
    d.pagesUseTextbox = job.m_bPagesUseTextbox;
    d.sheetDetectMethod = job.m_excelOption.m_detectMethod;
    d.allInOneSheet = job.m_excelOption.m_bAllInOneSheet;
    d.retainAttributes = job.m_excelOption.m_bRetainAttr;
    d.writeTableOnly = job.m_excelOption.m_bWriteTableOnly;
    const nsPDFData::NumbersConvertOption numbers = PackNumbersConvertOption(job.m_numbersOption);
    d.numbersTable = numbers.bConvertTable;
    d.numbersText = numbers.bConvertText;
    d.numbersImage = numbers.bConvertImage;
    d.numbersOnePageOneSheet = numbers.bOnePageOneSheet;
    d.numbersCellToNumber = numbers.bConvertCellToNumber;
    d.numbersCellToNumber2 = numbers.bConvertCellToNumber2;
    d.numbersKeepTextAttributes = job.m_numbersOption.bReserveTextAttr;
    return d;
}
