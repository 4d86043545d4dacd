#include "XlsxLib/SheetJobWriter.h"

#include "XlsxLib/XlsxAndCsvFileConvert.h"
#include "XlsxLib/XlsxGenerator.h"

namespace {

class CTableSheetJobWriter : public CJobWriter {
public:
    explicit CTableSheetJobWriter(CXlsxAndCsvFileConvert& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_destDir = job.destDir;
        // Line breaks kept in cells, no first-word indent, cells aligned left.
        m_writer.InitXlsxAndCsvFileConvert(job.pageCount, job.tempPath, job.resourcePath, job.destFile, job.measure,
                                           job.allInOneSheet, !job.allInOneSheet, job.retainAttributes,
                                           !job.writeTableOnly, job.fileType, true, false, 1, false);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.WritePage(page, position); }
    bool FinalWrite() override { return m_writer.WriteFile(m_destDir); }
    void Close() override { m_writer.Close(); }

private:
    CXlsxAndCsvFileConvert& m_writer;
    std::wstring m_destDir;
};

class CPositionSheetJobWriter : public CJobWriter {
public:
    explicit CPositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_destDir = job.destDir;
        nsPDFData::ExcelConvertOption option;
        option.m_detectMethod = job.sheetDetectMethod;
        option.m_bAllInOneSheet = job.allInOneSheet;
        option.m_bRetainAttr = job.retainAttributes;
        option.m_bWriteTableOnly = job.writeTableOnly;
        m_writer.letsInitialConvert(job.pageCount, job.fileType, option, job.destFile, job.resourcePath, job.tempPath,
                                    job.measure);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.letsGenerateXlsxFile(m_destDir); }

private:
    XlsxGenerator::XlsxGenerator& m_writer;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeTableSheetJobWriter(CXlsxAndCsvFileConvert& writer) {
    return std::make_unique<CTableSheetJobWriter>(writer);
}

std::unique_ptr<CJobWriter> MakePositionSheetJobWriter(XlsxGenerator::XlsxGenerator& writer) {
    return std::make_unique<CPositionSheetJobWriter>(writer);
}
