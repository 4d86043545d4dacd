#include "PagesLib/PagesJobWriter.h"

#include "PagesLib/PagesWriter.h"

namespace nsPagesWriter {

namespace {

class CPagesJobWriter : public CJobWriter {
public:
    explicit CPagesJobWriter(CPagesWriter& writer) : m_writer(writer) {}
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

std::unique_ptr<CJobWriter> MakePagesJobWriter(CPagesWriter& writer) { return std::make_unique<CPagesJobWriter>(writer); }

}  // namespace nsPagesWriter
