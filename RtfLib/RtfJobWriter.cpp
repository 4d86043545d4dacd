#include "RtfLib/RtfJobWriter.h"

#include "RtfLib/RTFWriter.h"

namespace {

class CRtfJobWriter : public CJobWriter {
public:
    explicit CRtfJobWriter(CRTFWriter& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_destDir = job.destDir;
        m_writer.initConvert(job.pageCount, job.wordOption, job.destFile, job.resourcePath, job.tempPath, job.measure);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.writeRTFFile(m_destDir); }

private:
    CRTFWriter& m_writer;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeRtfJobWriter(CRTFWriter& writer) { return std::make_unique<CRtfJobWriter>(writer); }
