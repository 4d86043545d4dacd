#include "DocxLib/DocxJobWriter.h"

#include "DocxLib/DocxGenerate/DocxWriter.h"

namespace nsDocxWriter {

namespace {

class CDocxJobWriter : public CJobWriter {
public:
    explicit CDocxJobWriter(CDocxWriter& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_job = job;
        m_writer.initConvert(job.pageCount, job.fileType, job.wordOption, job.destFile, job.resourcePath,
                             job.tempPath, job.showPageNumber, job.measure);
        m_writer.useLessWhitespace = job.useOCR;
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.writeDocxFile(m_job.destDir); }

private:
    CDocxWriter& m_writer;
    SJobDescription m_job;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeDocxJobWriter(CDocxWriter& writer) { return std::make_unique<CDocxJobWriter>(writer); }

}  // namespace nsDocxWriter
