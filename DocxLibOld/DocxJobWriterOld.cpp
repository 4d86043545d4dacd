#include "DocxLibOld/DocxJobWriterOld.h"

#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

namespace nsDocxWriterOld {

namespace {

class CDocxJobWriterOld : public CJobWriter {
public:
    CDocxJobWriterOld(CDocxWriter& writer, bool text) : m_writer(writer), m_bText(text) {}
    void Init(const SJobDescription& job) override {
        m_job = job;
        m_writer.initConvert(job.pageCount, job.fileType, job.wordOption, job.destFile, job.resourcePath,
                             job.tempPath, job.showPageNumber, job.measure);
        m_writer.useLessWhitespace = job.useOCR;
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override {
        return m_bText ? m_writer.writeTxtFile(m_job.destDir) : m_writer.writeDocxFile(m_job.destDir);
    }

private:
    CDocxWriter& m_writer;
    bool m_bText;
    SJobDescription m_job;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeDocxJobWriterOld(CDocxWriter& writer) {
    return std::make_unique<CDocxJobWriterOld>(writer, false);
}

std::unique_ptr<CJobWriter> MakeTextJobWriter(CDocxWriter& writer) {
    return std::make_unique<CDocxJobWriterOld>(writer, true);
}

}  // namespace nsDocxWriterOld
