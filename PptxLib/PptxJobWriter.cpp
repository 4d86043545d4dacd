#include "PptxLib/PptxJobWriter.h"

#include "PptxLib/PptxWriter.h"

namespace PptxWriter {

namespace {

class CPptxJobWriter : public CJobWriter {
public:
    explicit CPptxJobWriter(CPptxWriter& writer) : m_writer(writer) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_writer.initConvert(job.pageCount, job.destFile, job.resourcePath, job.tempPath, job.measure);
        // Page jumps land on the slide that shows the target page, or are dropped when it was not converted.
        m_writer.setSelectedPages(job.pages);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.createPptxFile(m_destDir); }

private:
    CPptxWriter& m_writer;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakePptxJobWriter(CPptxWriter& writer) { return std::make_unique<CPptxJobWriter>(writer); }

}  // namespace PptxWriter
