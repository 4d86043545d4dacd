#include "EpubLib/EpubJobWriter.h"

#include "EpubLib/HtmlWriter.h"

namespace nsEPubWriter {

namespace {

class CEpubJobWriter : public CJobWriter {
public:
    explicit CEpubJobWriter(CHtmlWriter& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_destDir = job.destDir;
        m_imagesDir = m_writer.Init(job.pageCount, job.destFile, job.tempPath, job.title);
        m_writer.SetAddWhiteLine(job.addWhiteLine);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override { m_writer.WritePage(&page, position); }
    bool FinalWrite() override { return m_writer.WriteHtmlFile(m_destDir); }
    // The book's image folder: the reader saves the pages' pictures straight into it.
    std::wstring PictureFolder() const override { return m_imagesDir; }

private:
    CHtmlWriter& m_writer;
    std::wstring m_destDir;
    std::wstring m_imagesDir;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeEpubJobWriter(CHtmlWriter& writer) { return std::make_unique<CEpubJobWriter>(writer); }

}  // namespace nsEPubWriter
