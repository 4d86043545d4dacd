// What a Word job knows while it writes its pages (the page count its links may reach, the page and
// margin being written, its measuring) belongs to that job alone: a job run after another, or
// beside another writer's job, writes what it writes when run alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/BaseData/Tables.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "writers/docx_package_kit.h"
#include "writers/docx_table_support.h"

namespace {

using docx_kit::DocxJob;
using docx_kit::Utf8;
using docx_kit::Wide;
using nsPDFData::CLayout;
using nsPDFData::CTextWord;

bool Has(const std::wstring& s, const std::wstring& what) { return s.find(what) != std::wstring::npos; }

CTextWord* LinkTo(const wchar_t* page)
{
    CTextWord* w = pb::Word(std::wstring(L"to") + page, {40, 60, 20, 12}, 0, pb::Font(L"Arial", 10));
    w->m_iTrailingSpaces = 1;
    w->m_link.m_iKind = 3;
    w->m_link.m_wstrAddress = page;
    return w;
}

// A page whose text starts at textLeft: links to pages 1, 3 and 40, and a table no layout pass
// placed, so its indent is measured from the page's margin.
std::unique_ptr<nsPDFData::CTextPage> LinkPage(float textLeft)
{
    auto page = pb::MakePage();
    page->m_textBounds = CLayout(textLeft, 50, 400, 600);
    nsPDFData::CLogicTable* table = pb::Table(CLayout(300, 100, 50, 10), {100, 110}, {300, 350});
    table->m_vecCells.push_back(docx_table_test::Cell(1, 1, 1, 1).release());
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::Line({LinkTo(L"1"), LinkTo(L"3"), LinkTo(L"40")}), table})}));
    return page;
}

void Init(nsDocxWriter::CWordPackageJob& writer, const DocxJob& job, int pages, GetStringWidthFunc measure)
{
    writer.initConvert(pages, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), docx_kit::ResourceDir(),
                       job.tempRoot, false, measure);
}

// The body of a one-page job of the page, written by a writer that never ran another job.
std::wstring AloneBody(const nsPDFData::CTextPage& page)
{
    DocxJob job;
    nsDocxWriter::CDocxWriter writer;
    Init(writer, job, 1, &pb::FakeMeasure::Measure);
    writer.writePage(page, 1);
    return writer.body;
}

TEST(WordJobState, OnePageJobAfterALongOneLinksAndIndentsAsIfRunAlone)
{
    DocxJob job;
    nsDocxWriter::CDocxWriter writer;
    const auto wide = LinkPage(300.0f);
    Init(writer, job, 60, &pb::FakeMeasure::Measure);
    for (int i = 1; i <= 60; ++i) writer.writePage(*wide, i);
    ASSERT_TRUE(Has(writer.body, L"w:anchor=\"PageMark40\""));
    ASSERT_TRUE(writer.writeDocxFile(job.scratch.wat("")));

    const auto narrow = LinkPage(40.0f);
    Init(writer, job, 1, &pb::FakeMeasure::Measure);
    writer.writePage(*narrow, 1);
    EXPECT_EQ(writer.body, AloneBody(*narrow)) << Utf8(writer.body);
    // Only the one page's bookmark exists; the table stands 300 - (40 - 5.9) pt from the margin.
    EXPECT_TRUE(Has(writer.body, L"w:anchor=\"PageMark1\""));
    EXPECT_FALSE(Has(writer.body, L"PageMark3\""));
    EXPECT_FALSE(Has(writer.body, L"PageMark40\""));
    EXPECT_FLOAT_EQ(writer.jobState.pageMarginStart, 34.1f);
    EXPECT_TRUE(Has(writer.body, L"<w:tblInd  w:w=\"5318\" w:type=\"dxa\"/>")) << Utf8(writer.body);
}

// The driver's two Word writers each keep their own job: starting one does not cut the other's links.
TEST(WordJobState, JobsOfTwoWritersKeepTheirOwnPageCounts)
{
    DocxJob longJob;
    DocxJob shortJob;
    nsDocxWriter::CDocxWriter longWriter;
    nsDocxWriterOld::CDocxWriter shortWriter;
    Init(longWriter, longJob, 60, &pb::FakeMeasure::Measure);
    Init(shortWriter, shortJob, 1, &pb::FakeMeasure::Measure);
    const auto page = LinkPage(40.0f);
    longWriter.writePage(*page, 1);
    EXPECT_TRUE(Has(longWriter.body, L"w:anchor=\"PageMark40\""));
    EXPECT_TRUE(Has(longWriter.body, L"w:anchor=\"PageMark3\""));
    const auto legacyPage = LinkPage(40.0f);
    shortWriter.writePage(*legacyPage, 1);
    EXPECT_FALSE(Has(shortWriter.wordBody, L"PageMark40\""));
    EXPECT_TRUE(Has(shortWriter.wordBody, L"w:anchor=\"PageMark1\""));
}

// Measures as FakeMeasure, Scale times as wide, counting its calls.
template <int Scale>
struct CountingMeasure {
    static inline int calls = 0;
    static bool Measure(const std::wstring& text, const std::wstring& font, float size, bool bold, bool italic,
                        float& width, float& height)
    {
        ++calls;
        const bool ok = pb::FakeMeasure::Measure(text, font, size, bold, italic, width, height);
        width *= static_cast<float>(Scale);
        return ok;
    }
};
using NarrowMeasure = CountingMeasure<1>;
using WideMeasure = CountingMeasure<2>;

// A 100 pt wide page with one line of ten letters at 10 pt: 50 pt of text in 61.2 pt of room, so
// the line is scaled only when its text is measured wider.
std::unique_ptr<nsPDFData::CTextPage> LegacyPage()
{
    auto page = pb::MakePage(100.0f, 792.0f);
    page->m_lstTexts.push_back(
        pb::CapturedFlow({pb::Word(L"abcdefghij", {36, 60, 50, 12}, 0, pb::Font(L"Arial", 10))}));
    return page;
}

std::wstring LegacyBody(nsDocxWriterOld::CDocxWriter& writer, const DocxJob& job, GetStringWidthFunc measure)
{
    Init(writer, job, 1, measure);
    const auto page = LegacyPage();
    writer.writePage(*page, 1);
    return writer.wordBody;
}

TEST(WordJobState, LegacyJobMeasuresWithItsOwnCallback)
{
    DocxJob job;
    nsDocxWriterOld::CDocxWriter writer;
    const std::wstring first = LegacyBody(writer, job, &NarrowMeasure::Measure);
    EXPECT_GT(NarrowMeasure::calls, 0);
    EXPECT_FALSE(Has(first, L"<w:w w:val=")) << Utf8(first);
    ASSERT_TRUE(writer.writeDocxFile(job.scratch.wat("")));

    const int narrowCalls = NarrowMeasure::calls;
    const std::wstring second = LegacyBody(writer, job, &WideMeasure::Measure);
    EXPECT_EQ(NarrowMeasure::calls, narrowCalls);
    EXPECT_GT(WideMeasure::calls, 0);
    EXPECT_TRUE(Has(second, L"<w:w w:val=\"61\" />")) << Utf8(second);

    DocxJob aloneJob;
    nsDocxWriterOld::CDocxWriter alone;
    EXPECT_EQ(second, LegacyBody(alone, aloneJob, &WideMeasure::Measure));
}

}  // namespace
