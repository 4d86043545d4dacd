#pragma once
// The writer of each kind the destination table names: one instance of every writer, reused from
// job to job, and the job writer that serves a job through it.

#include <memory>

#include "Driver/ConvertModule.h"

class CRTFWriter;
class CRTFWriterOld;
class CXlsxAndCsvFileConvert;
namespace nsDocxWriter {
class CDocxWriter;
}
namespace nsDocxWriterOld {
class CDocxWriter;
}
namespace PptxWriter {
class CPptxWriter;
}
namespace XlsxGenerator {
class XlsxGenerator;
}
namespace nsPagesWriter {
class CPagesWriter;
}
namespace nsPagesWriterOld {
class CPagesWriter;
}
namespace nsNumbersWriter {
class CNumbersWriter;
}
namespace nsKeynoteWriter {
class CKeynoteWriter;
}
namespace nsEPubWriter {
class CHtmlWriter;
}

using JobWriterMaker = ConvertModule::JobWriterMaker;

// One writer of each kind. A slot holds the writer handed in, else one made when a job first
// needs it and kept for the jobs after.
struct SWriterSet {
    template <class T>
    struct Slot {
        T* given = nullptr;
        std::unique_ptr<T> made;
        T& Get();
    };

    SWriterSet();
    ~SWriterSet();
    SWriterSet(const SWriterSet&) = delete;
    SWriterSet& operator=(const SWriterSet&) = delete;

    Slot<nsDocxWriter::CDocxWriter> docx;
    Slot<nsDocxWriterOld::CDocxWriter> docxOld;  // OCR Word pages and plain text
    Slot<PptxWriter::CPptxWriter> pptx;
    Slot<CXlsxAndCsvFileConvert> sheetByTables;
    Slot<XlsxGenerator::XlsxGenerator> sheetByPositions;
    Slot<nsEPubWriter::CHtmlWriter> book;
    Slot<CRTFWriter> rtf;
    Slot<CRTFWriterOld> rtfOld;
    Slot<nsPagesWriter::CPagesWriter> pages;
    Slot<nsPagesWriterOld::CPagesWriter> pagesOld;
    Slot<nsNumbersWriter::CNumbersWriter> numbers;
    Slot<nsKeynoteWriter::CKeynoteWriter> keynote;
};

// The writer the job's type names in the destination table, chosen also by the OCR flag and the
// spreadsheet detect method, and given its own options of the job; null for types without a writer
// and types outside 1-13.
std::unique_ptr<CJobWriter> MakeJobWriter(SWriterSet& writers, const ConvertModule::TargetObj& job);

// The driver's own maker: MakeJobWriter over a writer set of its own.
JobWriterMaker WriterTableMaker();
