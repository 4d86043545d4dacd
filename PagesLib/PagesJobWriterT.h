#pragma once
// The job-writer side both Pages writers share: the legacy writer for OCR pages takes the same calls
// under the same names, so one adapter serves both.

#include <memory>
#include <string>

#include "PagesLib/PagesOptions.h"
#include "Writers/JobWriter.h"

template <class Writer>
class CPagesJobWriterT : public CJobWriter {
public:
    CPagesJobWriterT(Writer& writer, const nsPagesWriter::SPagesOptions& options) : m_writer(writer), m_options(options) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_writer.InitPagesConvert(job.pageCount, nsPDFData::emPages, job.destFile, job.resourcePath, job.tempPath,
                                  job.measure, m_options.textInTextBoxes);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.WritePage(page, position); }
    bool FinalWrite() override { return m_writer.WritePagesFile(m_destDir); }
    void Close() override { m_writer.Close(); }

private:
    Writer& m_writer;
    nsPagesWriter::SPagesOptions m_options;
    std::wstring m_destDir;
};
