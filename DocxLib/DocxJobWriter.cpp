/*
 * Adapts a caller's Word writer to the job-writer interface: Init sets the writer up for one job
 * and keeps destDir for FinalWrite, while pages pass straight through in between.
 */
#include "DocxLib/DocxJobWriter.h"

#include "DocxLib/DocxGenerate/DocxWriter.h"

namespace nsDocxWriter {

namespace {

class CDocxJobWriter : public CJobWriter {
public:
    CDocxJobWriter(CDocxWriter& writer, const SWordOptions& options, bool ocrPages)
        : m_writer(writer), m_options(options), m_bOcrPages(ocrPages) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        // Page banners belong to plain text; a Word document has none.
        m_writer.initConvert(job.pageCount, nsPDFData::emDocx, m_options.layout, job.destFile, job.resourcePath,
                             job.tempPath, false, job.measure);
        // Assigned whether the flag is true or false, so a reused writer does not carry over an
        // earlier job's setting.
        m_writer.useLessWhitespace = m_bOcrPages;
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.writeDocxFile(m_destDir); }

private:
    // Held by reference, so the writer must outlive this object; the options are copied.
    CDocxWriter& m_writer;
    SWordOptions m_options;
    bool m_bOcrPages;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeDocxJobWriter(CDocxWriter& writer, const SWordOptions& options, bool ocrPages) {
    return std::make_unique<CDocxJobWriter>(writer, options, ocrPages);
}

}  // namespace nsDocxWriter
