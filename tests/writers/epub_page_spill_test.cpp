// Long books keep their rendered pages in spill files until the final write: every page comes back
// as it went in, the spill never reaches the book, and a spill lost on the way fails the book.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/CommonFunction/FileHelpers.h"
#include "EpubLib/EpubPageSpill.h"
#include "EpubLib/HtmlPageWriter.h"
#include "writers/epub_kit.h"

namespace {

using docx_kit::ZipArchive;
using epub_kit::EpubJob;
using nsEPubWriter::CPageMarkupSpill;
using nsEPubWriter::kPagesPerSpill;

// Page d's markup: empty for every seventh page, otherwise of a length that varies with d.
std::string Markup(size_t d) {
    // Pages 3, 10, 17 and so on are empty. Taking one must succeed with an empty string, which is
    // different from a failed read.
    if (d % 7 == 3) return {};
    return "<p>" + std::to_string(d) + std::string(d % 13, 'x') + "</p>\n";
}

TEST(EpubPageSpill, EveryPageComesBackAsItWentIn) {
    // The counts lie on both sides of the spill point, where a page could be lost or doubled
    // between file and memory. The last one needs several spill files plus a partly filled rest.
    for (size_t pages : {size_t{0}, size_t{1}, kPagesPerSpill - 1, kPagesPerSpill, kPagesPerSpill + 1,
                         3 * kPagesPerSpill + 17}) {
        SCOPED_TRACE(pages);
        helpers_test::ScratchDir scratch;
        const std::wstring dir = scratch.wat("spill");
        CPageMarkupSpill spill;
        spill.Reset(dir);
        for (size_t d = 0; d < pages; ++d) spill.Add(Markup(d));
        EXPECT_EQ(spill.Count(), pages);
        // The folder appears when the page that completes the first batch is added. A shorter book
        // stays in memory and leaves nothing on disk.
        EXPECT_EQ(fileExist(dir), pages >= kPagesPerSpill) << "pages past the first spill point are on disk";
        std::string markup;
        for (size_t d = 0; d < pages; ++d) {
            ASSERT_TRUE(spill.Take(d, markup)) << d;
            EXPECT_EQ(markup, Markup(d)) << d;
        }
        // Indexes start at 0, so the page count itself is the first index out of range.
        EXPECT_FALSE(spill.Take(pages, markup));
        spill.Remove();
        EXPECT_FALSE(fileExist(dir));
        EXPECT_EQ(spill.Count(), 0u);
    }
}

TEST(EpubPageSpill, ASpillThatCannotBeWrittenOrReadFails) {
    helpers_test::ScratchDir scratch;
    {
        SCOPED_TRACE("the spill folder cannot be made");
        CPageMarkupSpill spill;
        // The parent folder "missing" was not created, so the spill folder cannot be made inside
        // it.
        spill.Reset(scratch.wat("missing/spill"));
        // Exactly one full batch, because nothing is written before that and the failure could not
        // show.
        for (size_t d = 0; d < kPagesPerSpill; ++d) spill.Add(Markup(d));
        EXPECT_TRUE(spill.Failed());
        std::string markup;
        EXPECT_FALSE(spill.Take(0, markup));
    }
    {
        SCOPED_TRACE("a spill file is gone at the final write");
        const std::wstring dir = scratch.wat("gone");
        CPageMarkupSpill spill;
        spill.Reset(dir);
        // Five pages more than a batch: page 0 is then on disk while the last five are still in
        // memory.
        for (size_t d = 0; d < kPagesPerSpill + 5; ++d) spill.Add(Markup(d));
        ASSERT_FALSE(spill.Failed());
        deletePathDir(dir);
        std::string markup;
        EXPECT_FALSE(spill.Take(0, markup));
        // The failure was not known until Take tried to read the file, and it is then kept for the
        // caller to query.
        EXPECT_TRUE(spill.Failed());
    }
}

std::unique_ptr<nsPDFData::CTextPage> NumberedPage(int d) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(epub_kit::Flow(
        {epub_kit::Section({pb::Line({pb::Word(L"P" + std::to_wstring(d), nsPDFData::CLayout(10, 100, 30, 12))})})}));
    return page;
}

TEST(EpubPageSpill, LongBookHoldsNoSpillAndFailsWhenItsSpillIsLost) {
    std::vector<std::unique_ptr<nsPDFData::CTextPage>> owned;
    std::vector<const nsPDFData::CTextPage*> pages;
    for (int d = 1; d <= 130; ++d) {
        owned.push_back(NumberedPage(d));
        // The job takes plain pointers, so the owning vector has to outlive both runs below, which
        // use the same pages.
        pages.push_back(owned.back().get());
    }
    {
        EpubJob job;
        job.Run(pages);
        ASSERT_TRUE(job.ok);
        ZipArchive book(job.out);
        for (const auto& entry : book.entries) EXPECT_EQ(entry.first.find("Spill"), std::string::npos) << entry.first;
        const std::string last = book.Text("OEBPS/Text/3.html");
        EXPECT_NE(last.find("P101"), std::string::npos);
        EXPECT_NE(last.find("P130"), std::string::npos);
        // The working folder, with the spill in it, is removed once the book is written.
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir())));
    }
    {
        EpubJob job;
        // The steps are run one by one here, so that the spill can be deleted after the last page
        // and before the final write. With 130 pages part of the book is on disk by then.
        job.Init(static_cast<int>(pages.size()));
        int position = 1;
        for (const nsPDFData::CTextPage* page : pages) job.writer.WritePage(page, position++);
        deletePathDir(docx_kit::Wide(job.BookDir() + "/PageSpill"));
        EXPECT_FALSE(job.writer.WriteHtmlFile(L""));
        // A failed write leaves neither a partial book nor the working folder behind.
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.out)));
        EXPECT_FALSE(fileExist(docx_kit::Wide(job.BookDir())));
    }
}

}  // namespace
