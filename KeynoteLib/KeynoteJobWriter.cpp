/*
 * Adapts CKeynoteWriter to the CJobWriter interface by passing each call on. Init must come before
 * FinalWrite, because it stores the destination folder that the final step hands to the writer.
 */
#include "KeynoteLib/KeynoteJobWriter.h"

#include "KeynoteLib/KeynoteWriter.h"

namespace nsKeynoteWriter {

namespace {

class CKeynoteJobWriter : public CJobWriter {
public:
    explicit CKeynoteJobWriter(CKeynoteWriter& writer) : m_writer(writer) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_writer.InitKeynoteConvert(job.pageCount, job.destFile, job.resourcePath, job.tempPath, job.measure);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.WritePage(page, position); }
    bool FinalWrite() override { return m_writer.WriteKeynoteFile(m_destDir); }
    void Close() override { m_writer.Close(); }

private:
    // Borrowed, not owned: the writer must outlive the adapter that MakeKeynoteJobWriter returns.
    CKeynoteWriter& m_writer;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeKeynoteJobWriter(CKeynoteWriter& writer) {
    return std::make_unique<CKeynoteJobWriter>(writer);
}

}  // namespace nsKeynoteWriter
