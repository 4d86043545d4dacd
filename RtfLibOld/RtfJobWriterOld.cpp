#include "RtfLibOld/RtfJobWriterOld.h"

#include "RtfLibOld/RTFWriterOld.h"

namespace {

class CRtfJobWriterOld : public CJobWriter {
public:
    explicit CRtfJobWriterOld(CRTFWriterOld& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_destDir = job.destDir;
        m_writer.initConvert(job.pageCount, job.wordOption, job.destFile, job.resourcePath, job.tempPath, job.measure);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.writeRTFFile(m_destDir); }

private:
    CRTFWriterOld& m_writer;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeRtfJobWriterOld(CRTFWriterOld& writer) { return std::make_unique<CRtfJobWriterOld>(writer); }
