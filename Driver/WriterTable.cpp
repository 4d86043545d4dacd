/*
 * Turns a job into the job writer that will serve it. The job's file type gives a writer kind
 * through the destination table, the row of that kind picks a slot of the writer set, and the
 * slot's writer is wrapped together with the job's options. Writers are built on first use and
 * shared by later jobs. The EPUB job writer keeps a reference into the set, so the set has to
 * outlive it.
 */
#include "Driver/WriterTable.h"

#include <array>

#include "Common/BaseData/DestinationTypes.h"
#include "DocxLib/DocxGenerate/DocxWriter.h"
#include "DocxLib/DocxJobWriter.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "DocxLibOld/DocxJobWriterOld.h"
#include "EpubLib/EpubJobWriter.h"
#include "EpubLib/HtmlWriter.h"
#include "KeynoteLib/KeynoteJobWriter.h"
#include "KeynoteLib/KeynoteWriter.h"
#include "NumbersLib/NumbersJobWriter.h"
#include "NumbersLib/NumbersWriter.h"
#include "PagesLib/PagesJobWriter.h"
#include "PagesLib/PagesJobWriterOld.h"
#include "PagesLib/PagesWriter.h"
#include "PagesLib/PagesWriterOld.h"
#include "PptxLib/PptxJobWriter.h"
#include "PptxLib/PptxWriter.h"
#include "RtfLib/RTFWriter.h"
#include "RtfLib/RtfJobWriter.h"
#include "RtfLibOld/RTFWriterOld.h"
#include "RtfLibOld/RtfJobWriterOld.h"
#include "XlsxLib/SheetJobWriter.h"
#include "XlsxLib/XlsxAndCsvFileConvert.h"
#include "XlsxLib/XlsxGenerator.h"

// A writer handed in wins and is not owned; otherwise one is made on the first call and returned
// again on later calls. The body sits here because make_unique needs the full class, which the
// header only forward-declares.
template <class T>
T& SWriterSet::Slot<T>::Get() {
    if (given != nullptr) return *given;
    if (!made) made = std::make_unique<T>();
    return *made;
}

// Constructor and destructor are defaulted here, not in the header, because destroying the
// unique_ptr members needs the complete writer types.
SWriterSet::SWriterSet() = default;
SWriterSet::~SWriterSet() = default;

namespace {

using nsPDFData::EWriter;
using Job = ConvertModule::TargetObj;
using MakeFunc = std::unique_ptr<CJobWriter> (*)(SWriterSet& w, const Job& job);

// A row holds a plain function pointer, so its lambda can capture nothing and gets the set and the
// job as arguments.
struct SWriterRow {
    EWriter writer;
    MakeFunc make;
};

// One row a writer kind, in the order of EWriter. OCR pages go to the legacy writers where a kind
// has one.
const std::array<SWriterRow, 10> kWriters = {{
    {EWriter::None, nullptr},
    {EWriter::Word,
     [](SWriterSet& w, const Job& job) {
         return job.m_read.useOCR ? nsDocxWriterOld::MakeDocxJobWriterOld(w.docxOld.Get(), job.m_wordWriterOption, true)
                              : nsDocxWriter::MakeDocxJobWriter(w.docx.Get(), job.m_wordWriterOption, false);
     }},
    {EWriter::Presentation,
     [](SWriterSet& w, const Job&) { return PptxWriter::MakePptxJobWriter(w.pptx.Get()); }},
    {EWriter::Sheet,
     [](SWriterSet& w, const Job& job) {
         // Method 1 alone selects the table writer; any other value falls through to the position
         // writer.
         return job.m_excelOption.m_detectMethod == 1
                    ? MakeTableSheetJobWriter(w.sheetByTables.Get(), job.m_fileType, job.m_excelOption)
                    : MakePositionSheetJobWriter(w.sheetByPositions.Get(), job.m_fileType, job.m_excelOption);
     }},
    {EWriter::Text,
     [](SWriterSet& w, const Job& job) {
         // Plain text shares the docxOld slot with OCR Word jobs, so one instance serves both.
         // Here the OCR flag is passed on and does not choose the writer.
         return nsDocxWriterOld::MakeTextJobWriter(w.docxOld.Get(), job.m_textOption, job.m_read.useOCR);
     }},
    {EWriter::Book,
     [](SWriterSet& w, const Job& job) {
         return nsEPubWriter::MakeEpubJobWriter(w.book.Get(), job.m_bookOption, job.m_read.useOCR);
     }},
    {EWriter::Rtf,
     [](SWriterSet& w, const Job& job) {
         return job.m_read.useOCR ? MakeRtfJobWriterOld(w.rtfOld.Get()) : MakeRtfJobWriter(w.rtf.Get());
     }},
    {EWriter::Pages,
     [](SWriterSet& w, const Job& job) {
         return job.m_read.useOCR ? nsPagesWriterOld::MakePagesJobWriterOld(w.pagesOld.Get(), job.m_pagesOption)
                              : nsPagesWriter::MakePagesJobWriter(w.pages.Get(), job.m_pagesOption);
     }},
    {EWriter::Numbers,
     [](SWriterSet& w, const Job& job) {
         return nsNumbersWriter::MakeNumbersJobWriter(w.numbers.Get(), job.m_numbersOption);
     }},
    {EWriter::Keynote,
     [](SWriterSet& w, const Job&) { return nsKeynoteWriter::MakeKeynoteJobWriter(w.keynote.Get()); }},
}};

}  // namespace

std::unique_ptr<CJobWriter> MakeJobWriter(SWriterSet& writers, const Job& job) {
    const EWriter writer = nsPDFData::DestinationTypeOf(job.m_fileType).writer;
    // Rows are matched by kind, not indexed, so a shifted row cannot select the wrong writer. A
    // row without a function and a kind without a row both give null.
    for (const SWriterRow& row : kWriters)
        if (row.writer == writer) return row.make != nullptr ? row.make(writers, job) : nullptr;
    return nullptr;
}

JobWriterMaker WriterTableMaker() {
    // The set cannot be copied, so the closure holds it by shared pointer: copies of the maker
    // reuse the same writers, and the set lives until the last copy is gone.
    auto writers = std::make_shared<SWriterSet>();
    return [writers](const Job& job) { return MakeJobWriter(*writers, job); };
}
