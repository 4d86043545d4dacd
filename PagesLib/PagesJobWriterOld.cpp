#include "PagesLib/PagesJobWriterOld.h"

#include "PagesLib/PagesWriterOld.h"

namespace nsPagesWriterOld {

namespace {

class CPagesJobWriterOld : public CJobWriter {
public:
    explicit CPagesJobWriterOld(CPagesWriter& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_destDir = job.destDir;
        m_writer.InitPagesConvert(job.pageCount, nsPDFData::emPages, job.wordOption, job.destFile, job.resourcePath,
                                  job.tempPath, job.measure, job.pagesUseTextbox);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.WritePage(page, position); }
    bool FinalWrite() override { return m_writer.WritePagesFile(m_destDir); }
    void Close() override { m_writer.Close(); }

private:
    CPagesWriter& m_writer;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakePagesJobWriterOld(CPagesWriter& writer) { return std::make_unique<CPagesJobWriterOld>(writer); }

}  // namespace nsPagesWriterOld
