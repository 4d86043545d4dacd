#pragma once
// The job-writer side both RTF families share: the flowing and the line-exact writer take the same
// calls under the same names, so one adapter serves both.

#include <memory>
#include <string>

#include "Writers/JobWriter.h"

template <class Writer>
class CRtfJobWriterT : public CJobWriter {
public:
    explicit CRtfJobWriterT(Writer& writer) : m_writer(writer) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_writer.initConvert(job.pageCount, job.destFile, job.resourcePath, job.tempPath, job.measure);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override { return m_writer.writeRTFFile(m_destDir); }

private:
    Writer& m_writer;
    std::wstring m_destDir;
};
