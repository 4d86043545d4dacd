/*
 * Adapts a reused HTML writer to the driver's job-writer interface. Init has to come first: it
 * starts the book, obtains the picture folder and stores the page list that WritePage consults.
 * Pages then pass straight through, and FinalWrite produces the book in the folder remembered from
 * Init.
 */
#include "EpubLib/EpubJobWriter.h"

#include "EpubLib/HtmlWriter.h"

#include <vector>

#include "Common/BaseData/TextTree.h"

namespace nsEPubWriter {

namespace {

class CEpubJobWriter : public CJobWriter {
public:
    CEpubJobWriter(CHtmlWriter& writer, const SEpubOptions& options, bool ocrPages)
        : m_writer(writer), m_options(options), m_useOCR(ocrPages) {}
    void Init(const SWriterJob& job) override {
        m_destDir = job.destDir;
        m_imagesDir = m_writer.Init(job.pageCount, job.destFile, job.tempPath, m_options.title);
        m_writer.SetAddWhiteLine(m_options.blankLines);
        m_pages = job.pages;
    }
    // The position counts selected pages, so it is mapped back to the file's page number. With
    // pages 3 and 1 selected, the cover is expected at position 2; with pages 2 to 5, at none.
    void WritePage(const nsPDFData::CTextPage& page, int position) override {
        // The reader makes the cover from the document's first page, when that page could be read.
        const bool first = position >= 1 && static_cast<size_t>(position) <= m_pages.size() &&
                           m_pages[static_cast<size_t>(position - 1)] == 1;
        if (first && !m_useOCR && page.m_layout.siz.sx > 0.0f && page.m_layout.siz.sy > 0.0f)
            m_writer.SetCoverExpected(true);
        m_writer.WritePage(&page, position);
    }
    bool FinalWrite() override { return m_writer.WriteHtmlFile(m_destDir); }
    // The book's image folder: the reader saves the pages' pictures straight into it.
    std::wstring PictureFolder() const override { return m_imagesDir; }

private:
    // Not owned; it must outlive this object.
    CHtmlWriter& m_writer;
    SEpubOptions m_options;
    std::wstring m_destDir;
    std::wstring m_imagesDir;
    std::vector<int> m_pages;
    bool m_useOCR = false;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeEpubJobWriter(CHtmlWriter& writer, const SEpubOptions& options, bool ocrPages) {
    return std::make_unique<CEpubJobWriter>(writer, options, ocrPages);
}

}  // namespace nsEPubWriter
