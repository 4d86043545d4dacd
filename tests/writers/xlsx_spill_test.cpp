// Long workbooks: both spreadsheet writers move their shared strings to spill files every few pages and
// stream them into the part; the items keep their order across spill points and nothing is left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Writers/Package/PageSpill.h"
#include "writers/xlsx_kit.h"
#include "XlsxLib/XlsxAndCsvFileConvert.h"

namespace {

using namespace xlsx_kit;

// Builds count pages, each with one word, "w1" on the first and "wN" on the last. One word a page
// makes one shared string a page, so the number in an item tells which page it came from.
std::vector<std::unique_ptr<nsPDFData::CTextPage>> NumberedPages(int count)
{
    std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
    for (int k = 1; k <= count; ++k) {
        const std::wstring text = L"w" + std::to_wstring(k);
        pages.push_back(PageOf({{W(text, 50, 40, 30)}}));
    }
    return pages;
}

// The same texts in narrow form. The numbering has to start at 1 and use the "w" prefix just as
// NumberedPages does, since the tests compare the two lists item by item.
std::vector<std::string> Expected(int count)
{
    std::vector<std::string> texts;
    for (int k = 1; k <= count; ++k) texts.push_back("w" + std::to_string(k));
    return texts;
}

// stat succeeds for a folder as well as for a file, so the same check serves for the temporary
// folder.
bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Page counts around the spill points, and a count past two of them.
const int kCounts[] = {nsWriters::kPagesPerSpill - 1, nsWriters::kPagesPerSpill, nsWriters::kPagesPerSpill + 1,
                       2 * nsWriters::kPagesPerSpill + 7};

TEST(XlsxSpill, PositionWriterKeepsItemOrderAcrossSpills)
{
    for (const int count : kCounts) {
        for (const bool allInOne : {false, true}) {
            XlsxJob job;
            job.option.m_bAllInOneSheet = allInOne;
            auto pages = NumberedPages(count);
            // The list holds plain pointers; pages keeps the ownership and has to stay alive until
            // Run returns.
            std::vector<const nsPDFData::CTextPage*> list;
            for (const auto& page : pages) list.push_back(page.get());
            job.Run(list);
            ASSERT_TRUE(job.ok) << count << " " << allInOne;
            const std::string strings = job.Part("xl/sharedStrings.xml");
            // The whole list is compared, so a lost, doubled or swapped item at a spill point
            // fails, not just a wrong total.
            EXPECT_EQ(All(strings, "<t[^>]*>(w\\d+)</t>"), Expected(count)) << count << " " << allInOne;
            EXPECT_EQ(First(strings, "uniqueCount=\"(\\d+)\""), std::to_string(count));
            // This writer puts a line break before the closing tag, hence seven characters; the
            // table writer below ends in the six characters of the tag alone.
            EXPECT_EQ(strings.substr(strings.size() - 7), "\n</sst>");
            EXPECT_FALSE(job.zip.Has("PagesFile/1.tmp"));
            EXPECT_FALSE(Exists(job.scratch.at("tmp/TempCreateDir"))) << count;
        }
    }
}

TEST(XlsxSpill, TableWriterKeepsItemOrderAcrossSpills)
{
    for (const int count : kCounts) {
        for (const bool allInOne : {false, true}) {
            ScratchDir scratch;
            ::mkdir(scratch.at("tmp").c_str(), 0700);
            CXlsxAndCsvFileConvert writer;
            // The layout flag is passed together with its negation, so the two are never equal in
            // these jobs.
            writer.InitXlsxAndCsvFileConvert(count, scratch.wat("tmp"), ResourceDir(), scratch.wat("out.xlsx"),
                                             &pb::FakeMeasure::Measure, allInOne, !allInOne, false, true,
                                             nsPDFData::emXlsx, true, false, 1, false);
            auto pages = NumberedPages(count);
            // Pages are numbered from 1, while the vector counts from 0.
            for (size_t k = 0; k < pages.size(); ++k) writer.WritePage(*pages[k], static_cast<int>(k + 1));
            ASSERT_TRUE(writer.WriteFile(scratch.wat(""))) << count << " " << allInOne;
            // The writer is closed before the archive is opened and before the temporary folder is
            // looked for.
            writer.Close();
            const ZipArchive zip(scratch.at("out.xlsx"));
            const std::string strings = zip.Text("xl/sharedStrings.xml");
            EXPECT_EQ(All(strings, "<t[^>]*>(w\\d+)</t>"), Expected(count)) << count << " " << allInOne;
            EXPECT_EQ(First(strings, "uniqueCount=\"(\\d+)\""), std::to_string(count));
            EXPECT_EQ(strings.substr(strings.size() - 6), "</sst>");
            EXPECT_FALSE(zip.Has("PagesFile/1.tmp"));
            EXPECT_FALSE(Exists(scratch.at("tmp/TempCreateDir"))) << count;
        }
    }
}

}  // namespace
