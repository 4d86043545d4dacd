/*
 * Puts a CNumbersWriter behind the CJobWriter interface by forwarding each step to it. Init hands
 * over the job's settings, WritePage one page at a time, and FinalWrite the stored destination
 * directory.
 */
#include "NumbersLib/NumbersJobWriter.h"

#include "NumbersLib/NumbersWriter.h"

namespace nsNumbersWriter {

namespace {

class CNumbersJobWriter : public CJobWriter {
public:
    CNumbersJobWriter(CNumbersWriter& writer, const nsPDFData::NumbersConvertOption& options)
        : m_writer(writer), m_options(options) {}
    void Init(const SWriterJob& job) override {
        // FinalWrite takes no arguments, so the directory is kept here; Init has to run before it.
        m_destDir = job.destDir;
        m_writer.InitNumbersConvert(job.pageCount, nsPDFData::emNumbers, job.destFile, job.resourcePath, job.tempPath,
                                    job.measure, m_options);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(page, position, m_options.bReserveTextAttr);
    }
    bool FinalWrite() override { return m_writer.WritePagesFile(m_destDir); }
    void Close() override { m_writer.Close(); }

private:
    // Held by reference, so the writer must outlive this object; the options are copied.
    CNumbersWriter& m_writer;
    nsPDFData::NumbersConvertOption m_options;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeNumbersJobWriter(CNumbersWriter& writer, const nsPDFData::NumbersConvertOption& options) {
    return std::make_unique<CNumbersJobWriter>(writer, options);
}

}  // namespace nsNumbersWriter
