/*
 * Adapts a caller's CDocxWriter to the driver's job interface: a factory fixes the document type
 * and flags, Init hands them over before the first page, and FinalWrite picks the output by that
 * type.
 */
#include "DocxLibOld/DocxJobWriterOld.h"

#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

namespace nsDocxWriterOld {

namespace {

// The legacy writer makes either document; the type, the layout and the banner flag say which.
struct SLegacyJob {
    nsPDFData::EFileType type = nsPDFData::emDocx;
    nsPDFData::EWordOption layout = nsPDFData::emWordOptionNone;
    // Both factories fill this struct by position, so swapping these two neighbouring flags would
    // still compile.
    bool pageBanners = false;
    bool ocrPages = false;
};

class CDocxJobWriterOld : public CJobWriter {
public:
    CDocxJobWriterOld(CDocxWriter& writer, const SLegacyJob& legacy) : m_writer(writer), m_legacy(legacy) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_writer.initConvert(job.pageCount, m_legacy.type, m_legacy.layout, job.destFile, job.resourcePath,
                             job.tempPath, m_legacy.pageBanners, job.measure);
        m_writer.useLessWhitespace = m_legacy.ocrPages;
    }
    // The driver counts position from 1 over the selected pages: pages 5 and 9 arrive as 1 and 2.
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.writePage(page, position); }
    bool FinalWrite() override {
        // The text branch returns false for an empty body, which the driver accepts when no page
        // had text.
        return m_legacy.type == nsPDFData::emTxt ? m_writer.writeTxtFile(m_destDir) : m_writer.writeDocxFile(m_destDir);
    }

private:
    // Borrowed, so it must outlive this object.
    CDocxWriter& m_writer;
    SLegacyJob m_legacy;
    std::wstring m_destDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeDocxJobWriterOld(CDocxWriter& writer, const nsDocxWriter::SWordOptions& options,
                                                 bool ocrPages) {
    return std::make_unique<CDocxJobWriterOld>(writer, SLegacyJob{nsPDFData::emDocx, options.layout, false, ocrPages});
}

std::unique_ptr<CJobWriter> MakeTextJobWriter(CDocxWriter& writer, const nsTxtWriter::STextOptions& options,
                                              bool ocrPages) {
    return std::make_unique<CDocxJobWriterOld>(
        writer, SLegacyJob{nsPDFData::emTxt, nsPDFData::emWordOptionNone, options.pageBanners, ocrPages});
}

}  // namespace nsDocxWriterOld
