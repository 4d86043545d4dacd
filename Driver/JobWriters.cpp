/*
 * Adapts the writers of the format libraries to the CJobWriter interface, so that a driver can run
 * a job of any written type through the same calls: SelectJobWriter, Init, WritePage for each
 * page, FinalWrite and Close. The adapters keep no document state of their own. Each holds
 * references to members of the ConvertModule, so the module has to outlive the adapter, and two
 * adapters over the same member would share one document. Init passes the destination file and
 * FinalWrite the destination folder from the same job, so both calls need the same record.
 */
#include "Driver/JobWriters.h"

#include "Common/CommonFunction/StringConvert.h"
#include "DocxLib/DocxGenerate/DocxWriter.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "EpubLib/HtmlWriter.h"
#include "KeynoteLib/KeynoteWriter.h"
#include "NumbersLib/NumbersWriter.h"
#include "PagesLib/PagesWriter.h"
#include "PagesLib/PagesWriterOld.h"
#include "PdfCapture/MuInterface.h"
#include "PptxLib/PptxWriter.h"
#include "RtfLib/RTFWriter.h"
#include "RtfLibOld/RTFWriterOld.h"
#include "XlsxLib/XlsxAndCsvFileConvert.h"
#include "XlsxLib/XlsxGenerator.h"

namespace {

using TargetObj = ConvertModule::TargetObj;

// Types 1 and 5 through either Word writer; both also get the writer-wide whitespace flag.
template <class Writer>
class CWordJobWriter : public CJobWriter {
public:
    explicit CWordJobWriter(Writer& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        // The file type goes along because the older writer serves plain text as well as Word
        // documents, by way of CTextJobWriter.
        m_writer.initConvert(c.pageCount, job.m_fileType, job.m_wordOption, job.m_wstrDestFile, c.resourcePath,
                             c.tempPath, job.m_bShowPageNumber, c.measure);
        // This is a static call on the newer writer's class, made even when Writer is the older
        // one. It is set to false as well as to true on each Init, so that a job without OCR does
        // not inherit the setting of an OCR job before it.
        nsDocxWriter::CDocxWriter::setUseLessWhitespace(job.m_bUseOCR);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.writePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.writeDocxFile(job.m_wstrDestDir); }

protected:
    // Protected, so that CTextJobWriter can finish the same writer with a different last call.
    Writer& m_writer;
};

// Plain text is collected exactly as a Word document is and differs only in the final call. The
// base is a concrete specialisation and not a dependent one, so m_writer is found here without
// this->.
class CTextJobWriter : public CWordJobWriter<nsDocxWriterOld::CDocxWriter> {
public:
    using CWordJobWriter::CWordJobWriter;
    bool FinalWrite(const TargetObj& job) override { return m_writer.writeTxtFile(job.m_wstrDestDir); }
};

class CPptxJobWriter : public CJobWriter {
public:
    explicit CPptxJobWriter(PptxWriter::CPptxWriter& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        m_writer.initConvert(c.pageCount, job.m_wstrDestFile, c.resourcePath, c.tempPath, c.measure);
        // The writer gets the source page numbers separately, because the position given to
        // WritePage does not carry them: in a job of pages 3 and 7, page 7 arrives at position 2.
        m_writer.setSelectedPages(std::vector<int>(job.m_vecPages.begin(), job.m_vecPages.end()));
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.writePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.createPptxFile(job.m_wstrDestDir); }

private:
    PptxWriter::CPptxWriter& m_writer;
};

// Detect method 1: the tables the page analysis found.
class CTableSheetJobWriter : public CJobWriter {
public:
    explicit CTableSheetJobWriter(CXlsxAndCsvFileConvert& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        // m_bAllInOneSheet is passed twice, as it is and negated, so exactly one of those two
        // arguments is true. m_bWriteTableOnly is passed negated. The file type is needed because
        // this writer serves both workbooks and CSV.
        const nsPDFData::ExcelConvertOption& o = job.m_excelOption;
        // Line breaks kept in cells, no first-word indent, cells aligned left.
        m_writer.InitXlsxAndCsvFileConvert(c.pageCount, c.tempPath, c.resourcePath, job.m_wstrDestFile, c.measure,
                                           o.m_bAllInOneSheet, !o.m_bAllInOneSheet, o.m_bRetainAttr,
                                           !o.m_bWriteTableOnly, job.m_fileType, true, false, 1, false);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.WriteFile(job.m_wstrDestDir); }
    // The base Close does nothing, so writers with per-document state to release need this
    // forwarding.
    void Close() override { m_writer.Close(); }

private:
    CXlsxAndCsvFileConvert& m_writer;
};

// Other detect methods: tables rebuilt from text positions.
class CPositionSheetJobWriter : public CJobWriter {
public:
    explicit CPositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        // The option record goes over whole, while CTableSheetJobWriter takes it apart into single
        // switches.
        m_writer.letsInitialConvert(c.pageCount, job.m_fileType, job.m_excelOption, job.m_wstrDestFile,
                                    c.resourcePath, c.tempPath, c.measure);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.writePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.letsGenerateXlsxFile(job.m_wstrDestDir); }

private:
    XlsxGenerator::XlsxGenerator& m_writer;
};

// The one adapter that works on two objects: the writer that builds the book and the reader that
// has to know where the book's images go.
class CEPubJobWriter : public CJobWriter {
public:
    CEPubJobWriter(nsEPubWriter::CHtmlWriter& writer, CMuInterface& reader) : m_writer(writer), m_reader(reader) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        // The writer settles the image folder and returns it, so its Init has to run before the
        // reader can be told. The reader takes the path as UTF-8, hence the conversion.
        const std::wstring imagesDir = m_writer.Init(c.pageCount, job.m_wstrDestFile, c.tempPath, job.m_wstrTitle);
        m_writer.SetAddWhiteLine(job.m_epubOption.m_bAddWhiteLine);
        std::string imagesDirUtf8;
        wstring_to_utf8string(imagesDir, imagesDirUtf8);
        m_reader.SetEPubImagePath(imagesDirUtf8);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(&page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.WriteHtmlFile(job.m_wstrDestDir); }

private:
    nsEPubWriter::CHtmlWriter& m_writer;
    CMuInterface& m_reader;
};

// One adapter for both RTF writers, which only need to have the same call names and parameters,
// not a common base. RTF and DOC jobs both come here, and the file type is not among the arguments
// of initConvert, so the two run through identical calls.
template <class Writer>
class CRtfJobWriter : public CJobWriter {
public:
    explicit CRtfJobWriter(Writer& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        m_writer.initConvert(c.pageCount, job.m_wordOption, job.m_wstrDestFile, c.resourcePath, c.tempPath,
                             c.measure);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.writePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.writeRTFFile(job.m_wstrDestDir); }

private:
    Writer& m_writer;
};

// Works with either Pages writer as long as their calls keep the same names and parameters; a
// change to one signature has to be made in both. The type is passed as a constant, since
// SelectJobWriter sends no other type here.
template <class Writer>
class CPagesJobWriter : public CJobWriter {
public:
    explicit CPagesJobWriter(Writer& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        m_writer.InitPagesConvert(c.pageCount, nsPDFData::emPages, job.m_wordOption, job.m_wstrDestFile,
                                  c.resourcePath, c.tempPath, c.measure, job.m_bPagesUseTextbox);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.WritePagesFile(job.m_wstrDestDir); }
    void Close() override { m_writer.Close(); }

private:
    Writer& m_writer;
};

// Unlike the other adapters, this one reads the job in WritePage too: the packed options go over
// once at Init, but the text attribute flag accompanies each page. The job passed with the pages
// therefore has to be the one given to Init.
class CNumbersJobWriter : public CJobWriter {
public:
    explicit CNumbersJobWriter(nsNumbersWriter::CNumbersWriter& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        m_writer.InitNumbersConvert(c.pageCount, nsPDFData::emNumbers, job.m_wstrDestFile, c.resourcePath,
                                    c.tempPath, c.measure, PackNumbersConvertOption(job.m_numbersOption));
    }
    void WritePage(const TargetObj& job, const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(page, position, job.m_numbersOption.bReserveTextAttr);
    }
    // WritePagesFile is the Numbers writer's own final call, although the Pages writers have one
    // of the same name.
    bool FinalWrite(const TargetObj& job) override { return m_writer.WritePagesFile(job.m_wstrDestDir); }
    void Close() override { m_writer.Close(); }

private:
    nsNumbersWriter::CNumbersWriter& m_writer;
};

// The plainest adapter: neither a file type nor any format option reaches the writer, only the
// page count, the paths and the measuring function.
class CKeynoteJobWriter : public CJobWriter {
public:
    explicit CKeynoteJobWriter(nsKeynoteWriter::CKeynoteWriter& writer) : m_writer(writer) {}
    void Init(const TargetObj& job, const JobWriterContext& c) override {
        m_writer.InitKeynoteConvert(c.pageCount, job.m_wstrDestFile, c.resourcePath, c.tempPath, c.measure);
    }
    void WritePage(const TargetObj&, const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(page, position);
    }
    bool FinalWrite(const TargetObj& job) override { return m_writer.WriteKeynoteFile(job.m_wstrDestDir); }
    void Close() override { m_writer.Close(); }

private:
    nsKeynoteWriter::CKeynoteWriter& m_writer;
};

}  // namespace

// Chooses by file type first, then by the OCR flag for Word, RTF, DOC and Pages, or by the detect
// method for spreadsheets. A DOC job with OCR, for example, gets CRtfJobWriter over
// m_rtfWriterOld. The caller owns the adapter but not the writer inside it, and has to test for
// null before calling Init.
std::unique_ptr<CJobWriter> SelectJobWriter(ConvertModule& m, const TargetObj& job) {
    const bool ocr = job.m_bUseOCR;
    switch (job.m_fileType) {
        case nsPDFData::emDocx:
            if (ocr) return std::make_unique<CWordJobWriter<nsDocxWriterOld::CDocxWriter>>(m.m_docxWriterOld);
            return std::make_unique<CWordJobWriter<nsDocxWriter::CDocxWriter>>(m.m_docxWriter);
        case nsPDFData::emTxt:
            // Text goes through the older Word writer with or without OCR, so the flag is not
            // consulted.
            return std::make_unique<CTextJobWriter>(m.m_docxWriterOld);
        case nsPDFData::emPptx:
            return std::make_unique<CPptxJobWriter>(m.m_pptxWriter);
        case nsPDFData::emXlsx:
        case nsPDFData::emCsv:
            // Any method other than 1 falls through to the position-based generator, so a new
            // method value lands there unless a case is added. The OCR flag plays no part.
            if (job.m_excelOption.m_detectMethod == 1) return std::make_unique<CTableSheetJobWriter>(m.m_xlsxAndCsvConvert);
            return std::make_unique<CPositionSheetJobWriter>(m.m_xlsxGenerator);
        case nsPDFData::emEpub:
            return std::make_unique<CEPubJobWriter>(m.m_htmlWriter, m.m_muInterface);
        case nsPDFData::emRtf:
        case nsPDFData::emDoc:
            if (ocr) return std::make_unique<CRtfJobWriter<CRTFWriterOld>>(m.m_rtfWriterOld);
            return std::make_unique<CRtfJobWriter<CRTFWriter>>(m.m_rtfWriter);
        case nsPDFData::emPages:
            // The OCR flag alone decides between the two Pages writers; m_bPagesUseTextbox is
            // passed on to either.
            if (ocr) return std::make_unique<CPagesJobWriter<nsPagesWriterOld::CPagesWriter>>(m.m_pagesWriterOld);
            return std::make_unique<CPagesJobWriter<nsPagesWriter::CPagesWriter>>(m.m_pagesWriter);
        case nsPDFData::emNumbers:
            return std::make_unique<CNumbersJobWriter>(m.m_numbersWriter);
        case nsPDFData::emKeynote:
            return std::make_unique<CKeynoteJobWriter>(m.m_keynoteWriter);
        default:
            return nullptr;
    }
}
