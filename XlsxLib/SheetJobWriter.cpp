/*
 * Adapts the two spreadsheet converters to the CJobWriter interface, so that either can be run
 * through the same calls. The factory functions at the end choose the adapter, and each adapter
 * passes pages straight on to its converter. Init must come first: it sets up the converter and
 * stores the destination that FinalWrite later hands over. The converters are held by reference
 * and stay the caller's, so they must outlive the adapter, while the type and options are copied.
 */
#include "XlsxLib/SheetJobWriter.h"

#include "XlsxLib/XlsxAndCsvFileConvert.h"
#include "XlsxLib/XlsxGenerator.h"

namespace {

class CTableSheetJobWriter : public CJobWriter {
public:
    CTableSheetJobWriter(CXlsxAndCsvFileConvert& writer, nsPDFData::EFileType type,
                         const nsPDFData::ExcelConvertOption& options)
        : m_writer(writer), m_type(type), m_options(options) {}
    // The one-sheet option is passed twice, the second time negated, so exactly one of those two
    // flags is set. The table-only option is passed negated as well.
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        // Line breaks kept in cells, no first-word indent, cells aligned left.
        m_writer.InitXlsxAndCsvFileConvert(job.pageCount, job.tempPath, job.resourcePath, job.destFile, job.measure,
                                           m_options.m_bAllInOneSheet, !m_options.m_bAllInOneSheet,
                                           m_options.m_bRetainAttr, !m_options.m_bWriteTableOnly, m_type, true, false,
                                           1, false);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.WritePage(page, position); }
    bool FinalWrite() override { return m_writer.WriteFile(m_destDir); }
    void Close() override { m_writer.Close(); }

private:
    CXlsxAndCsvFileConvert& m_writer;
    nsPDFData::EFileType m_type;
    nsPDFData::ExcelConvertOption m_options;
    std::wstring m_destDir;
};

// Unlike the table adapter, this one hands the options over whole and does not override Close, so
// the base class's version applies.
class CPositionSheetJobWriter : public CJobWriter {
public:
    CPositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer, nsPDFData::EFileType type,
                            const nsPDFData::ExcelConvertOption& options)
        : m_writer(writer), m_type(type), m_options(options) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_writer.letsInitialConvert(job.pageCount, m_type, m_options, job.destFile, job.resourcePath, job.tempPath,
                                    job.measure);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.letsGenerateXlsxFile(m_destDir); }

private:
    XlsxGenerator::XlsxGenerator& m_writer;
    nsPDFData::EFileType m_type;
    nsPDFData::ExcelConvertOption m_options;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeTableSheetJobWriter(CXlsxAndCsvFileConvert& writer, nsPDFData::EFileType type,
                                                    const nsPDFData::ExcelConvertOption& options) {
    return std::make_unique<CTableSheetJobWriter>(writer, type, options);
}

std::unique_ptr<CJobWriter> MakePositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer,
                                                       nsPDFData::EFileType type,
                                                       const nsPDFData::ExcelConvertOption& options) {
    return std::make_unique<CPositionSheetJobWriter>(writer, type, options);
}
