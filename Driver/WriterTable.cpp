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

template <class T>
T& SWriterSet::Slot<T>::Get() {
    if (given != nullptr) return *given;
    if (!made) made = std::make_unique<T>();
    return *made;
}

SWriterSet::SWriterSet() = default;
SWriterSet::~SWriterSet() = default;

namespace {

using nsPDFData::EWriter;
using MakeFunc = std::unique_ptr<CJobWriter> (*)(SWriterSet& w, const SJobDescription& job);

struct SWriterRow {
    EWriter writer;
    MakeFunc make;
};

// One row a writer kind, in the order of EWriter. OCR pages go to the legacy writers where a kind
// has one.
const std::array<SWriterRow, 10> kWriters = {{
    {EWriter::None, nullptr},
    {EWriter::Word,
     [](SWriterSet& w, const SJobDescription& job) {
         return job.useOCR ? nsDocxWriterOld::MakeDocxJobWriterOld(w.docxOld.Get())
                           : nsDocxWriter::MakeDocxJobWriter(w.docx.Get());
     }},
    {EWriter::Presentation,
     [](SWriterSet& w, const SJobDescription&) { return PptxWriter::MakePptxJobWriter(w.pptx.Get()); }},
    {EWriter::Sheet,
     [](SWriterSet& w, const SJobDescription& job) {
         return job.sheetDetectMethod == 1 ? MakeTableSheetJobWriter(w.sheetByTables.Get())
                                           : MakePositionSheetJobWriter(w.sheetByPositions.Get());
     }},
    {EWriter::Text,
     [](SWriterSet& w, const SJobDescription&) { return nsDocxWriterOld::MakeTextJobWriter(w.docxOld.Get()); }},
    {EWriter::Book,
     [](SWriterSet& w, const SJobDescription&) { return nsEPubWriter::MakeEpubJobWriter(w.book.Get()); }},
    {EWriter::Rtf,
     [](SWriterSet& w, const SJobDescription& job) {
         return job.useOCR ? MakeRtfJobWriterOld(w.rtfOld.Get()) : MakeRtfJobWriter(w.rtf.Get());
     }},
    {EWriter::Pages,
     [](SWriterSet& w, const SJobDescription& job) {
         return job.useOCR ? nsPagesWriterOld::MakePagesJobWriterOld(w.pagesOld.Get())
                           : nsPagesWriter::MakePagesJobWriter(w.pages.Get());
     }},
    {EWriter::Numbers,
     [](SWriterSet& w, const SJobDescription&) { return nsNumbersWriter::MakeNumbersJobWriter(w.numbers.Get()); }},
    {EWriter::Keynote,
     [](SWriterSet& w, const SJobDescription&) { return nsKeynoteWriter::MakeKeynoteJobWriter(w.keynote.Get()); }},
}};

}  // namespace

std::unique_ptr<CJobWriter> MakeJobWriter(SWriterSet& writers, const SJobDescription& job) {
    const EWriter writer = nsPDFData::DestinationTypeOf(job.fileType).writer;
    for (const SWriterRow& row : kWriters)
        if (row.writer == writer) return row.make != nullptr ? row.make(writers, job) : nullptr;
    return nullptr;
}

JobWriterMaker WriterTableMaker() {
    auto writers = std::make_shared<SWriterSet>();
    return [writers](const SJobDescription& job) { return MakeJobWriter(*writers, job); };
}
