// The one job builder: which of the user's choices a job of each destination type takes.

#include "Driver/JobBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

using nsPDFData::DestinationTypeOf;

// Every choice set away from its default, so that a job taking one shows it.
void ChooseEverything(SJobChoices& c) {
    c.source = L"/in/Doc.pdf";
    // The folder and the default book title are expected to come from this path: "/out" and
    // "Doc(1)". The source is named plain "Doc", so a title taken from the wrong path shows up.
    c.destination = L"/out/Doc(1).ext";
    c.claim.held = true;
    // Descending on purpose: a job that sorted its pages would fail the comparison with {3, 1}.
    c.pages = {3, 1};
    c.userPassword = "user";
    c.ownerPassword = "owner";
    c.fileIndex = 4;
    // The third option reaches the job unchanged, whereas the second would arrive as the first and
    // blur the check.
    c.wordOption = nsPDFData::emWordOption3;
    c.sheet.m_detectMethod = 1;
    c.sheet.m_bAllInOneSheet = c.sheet.m_bRetainAttr = c.sheet.m_bWriteTableOnly = true;
    c.pageBanners = true;
    // These three part ways in the job: the white line flag is read back as
    // m_bookOption.blankLines, the other two from m_epubOption.
    c.book.m_bAddWhiteLine = c.book.m_bNeedImage = c.book.m_bTableToImage = true;
    c.imageDPI = 150;
    c.imageFormat = 1;
    c.imageQuality = 80;
    c.textInTextBoxes = true;
    c.numbers.bOnePageOneSheet = c.numbers.bConvertCellToNumber = c.numbers.bReserveTextAttr = true;
    c.numbers.tableOption = 2;
    c.useOCR = true;
    // Differs from "eng", the language a job holds when its type does not take the OCR choices.
    c.ocrLanguage = "deu";
    c.autoDetect = true;
}

// One caller of the builder: its setting of the Pages rule and the outcome expected for each type.
struct BuilderCase {
    const char* name;
    bool ocrForPages;                  // the command line's Pages rule
    std::set<int> ocrTypes;            // types whose job reads by OCR
};

class JobBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

// Builds one job per type from the same full set of choices. Each expectation names the types that
// take a choice and the default for the others, so a choice that leaks into a foreign type fails
// just as one that gets lost.
TEST_P(JobBuilderTest, EachTypeTakesItsOwnChoicesOnly) {
    const BuilderCase& bc = GetParam();
    for (int type = 1; type <= 13; ++type) {
        // Names the type in a failure message, since all 13 share the same expectations.
        SCOPED_TRACE(type);
        SJobChoices choices;
        ChooseEverything(choices);
        choices.ocrForPages = bc.ocrForPages;
        const ConvertModule::TargetObj job = BuildJob(DestinationTypeOf(type), choices);

        EXPECT_EQ(job.m_fileType, type);
        EXPECT_EQ(job.m_wstrSrcFile, L"/in/Doc.pdf");
        EXPECT_EQ(job.m_wstrDestFile, L"/out/Doc(1).ext");
        // No choice holds the folder; it is the destination path up to the last slash, without
        // that slash.
        EXPECT_EQ(job.m_wstrDestDir, L"/out");
        EXPECT_TRUE(job.m_destClaim.held);
        EXPECT_EQ(job.m_vecPages, (std::vector<int32_t>{3, 1}));
        EXPECT_EQ(job.m_strUserPassword, "user");
        EXPECT_EQ(job.m_strOwnerPassword, "owner");
        EXPECT_EQ(job.m_fileIndex, 4u);
        // Must be an ASSERT: the next lines dereference the pointer.
        ASSERT_NE(job.m_pages, nullptr);
        EXPECT_TRUE(job.m_pages->autoDetect);
        // The choices carry no pageRecord callback here, so nothing is snapshotted, while the
        // file-wide autoDetect still arrives.
        EXPECT_TRUE(job.m_pages->pages.empty()) << "no page records given";
        EXPECT_FALSE(job.m_read.byData);
        EXPECT_FALSE(job.m_read.minimunDivide);

        // Types 8, 12 and 13 are in neither caller's set, so they must read without OCR although
        // useOCR is on. Type 11 depends on ocrForPages.
        const bool ocr = bc.ocrTypes.count(type) > 0;
        EXPECT_EQ(job.m_read.useOCR, ocr);
        EXPECT_EQ(job.m_read.ocrLanguage, ocr ? "deu" : "eng");

        // The three types that take the word option; the reader's copy and the writer's copy have
        // to agree.
        const bool word = type == 1 || type == 9 || type == 10;
        EXPECT_EQ(job.m_read.wordOption, word ? nsPDFData::emWordOption3 : nsPDFData::emWordOptionNone);
        EXPECT_EQ(job.m_wordWriterOption.layout, word ? nsPDFData::emWordOption3 : nsPDFData::emWordOptionNone);
        const bool sheet = type == 3 || type == 4;
        EXPECT_EQ(job.m_excelOption.m_detectMethod, sheet ? 1 : 0);
        EXPECT_EQ(job.m_excelOption.m_bAllInOneSheet, sheet);
        EXPECT_EQ(job.m_excelOption.m_bRetainAttr, sheet);
        EXPECT_EQ(job.m_excelOption.m_bWriteTableOnly, sheet);
        EXPECT_EQ(job.m_textOption.pageBanners, type == 5);
        // With no bookTitle chosen, the title is the destination's file name less its extension:
        // "/out/Doc(1).ext" gives "Doc(1)".
        EXPECT_EQ(job.m_bookOption.title, type == 6 ? L"Doc(1)" : L"");
        EXPECT_EQ(job.m_bookOption.blankLines, type == 6);
        EXPECT_EQ(job.m_epubOption.m_bNeedImage, type == 6);
        EXPECT_EQ(job.m_epubOption.m_bTableToImage, type == 6);
        EXPECT_EQ(job.m_read.imageDPI, type == 8 ? 150 : 0);
        EXPECT_EQ(job.m_imageFormat, type == 8 ? 1 : 0);
        EXPECT_EQ(job.m_imageQuality, type == 8 ? 80 : 0);
        EXPECT_EQ(job.m_pagesOption.textInTextBoxes, type == 11);
        EXPECT_EQ(job.m_numbersOption.bOnePageOneSheet, type == 12);
        EXPECT_EQ(job.m_numbersOption.tableOption, type == 12 ? 2 : 0);
        EXPECT_EQ(job.m_numbersOption.bConvertCellToNumber, type == 12);
        EXPECT_EQ(job.m_numbersOption.bReserveTextAttr, type == 12);
    }
}

// The two sets differ in type 11 alone, which pins the effect of ocrForPages to that type.
INSTANTIATE_TEST_SUITE_P(
    Callers, JobBuilderTest,
    ::testing::Values(BuilderCase{"Window", false, {1, 2, 3, 4, 5, 6, 7, 9, 10}},
                      BuilderCase{"CommandLine", true, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

TEST(JobBuilder, GivenBookTitleAndOcrOff) {
    SJobChoices choices;
    ChooseEverything(choices);
    choices.bookTitle = L"My Book";
    choices.useOCR = false;
    // Type 6 takes both the title and the OCR choices, so one job shows that a given title wins
    // over the file name and that switching OCR off leaves the language alone.
    const ConvertModule::TargetObj book = BuildJob(DestinationTypeOf(6), choices);
    EXPECT_EQ(book.m_bookOption.title, L"My Book");
    EXPECT_FALSE(book.m_read.useOCR);
    EXPECT_EQ(book.m_read.ocrLanguage, "deu") << "kept with OCR off; a read looks at it only with OCR on";
}

// For 14 the lookup yields an entry of type emFileTypeNone. The choices are all set, so the
// defaults below prove that none of them was taken.
TEST(JobBuilder, ATypeOutsideTheTableCarriesNoOptions) {
    SJobChoices choices;
    ChooseEverything(choices);
    const ConvertModule::TargetObj job = BuildJob(DestinationTypeOf(14), choices);
    EXPECT_EQ(job.m_fileType, nsPDFData::emFileTypeNone);
    EXPECT_FALSE(job.m_read.useOCR);
    EXPECT_EQ(job.m_read.wordOption, nsPDFData::emWordOptionNone);
    EXPECT_EQ(job.m_wordWriterOption.layout, nsPDFData::emWordOptionNone);
    EXPECT_EQ(job.m_bookOption.title, L"");
}

// The second flowing layout would give an empty body: the Word writers and the reader are both
// told the first.
TEST(JobBuilder, SecondFlowingLayoutGoesToTheWordWritersAsTheFirst) {
    using nsPDFData::EWordOption;
    // Only the first element spells out the pair type; the braced ones after it cannot be deduced
    // by themselves.
    for (const auto& [given, written] : {std::pair<EWordOption, EWordOption>{nsPDFData::emWordOption1,
                                                                             nsPDFData::emWordOption1},
                                         {nsPDFData::emWordOption2, nsPDFData::emWordOption1},
                                         {nsPDFData::emWordOption3, nsPDFData::emWordOption3}}) {
        for (int type : {1, 9, 10}) {
            SCOPED_TRACE("option " + std::to_string(given) + " type " + std::to_string(type));
            SJobChoices choices;
            ChooseEverything(choices);
            choices.wordOption = given;
            const ConvertModule::TargetObj job = BuildJob(DestinationTypeOf(type), choices);
            EXPECT_EQ(job.m_wordWriterOption.layout, written);
            EXPECT_EQ(job.m_read.wordOption, written);
        }
    }
}

TEST(JobBuilder, SecondFlowingLayoutIsSettledAsTheFirst) {
    using nsPDFData::EWordOption;
    // Also covers no option at all, which must stay none and not fall to the first layout.
    for (const auto& [given, taken] : {std::pair<EWordOption, EWordOption>{nsPDFData::emWordOptionNone, nsPDFData::emWordOptionNone},
                                       {nsPDFData::emWordOption1, nsPDFData::emWordOption1},
                                       {nsPDFData::emWordOption2, nsPDFData::emWordOption1},
                                       {nsPDFData::emWordOption3, nsPDFData::emWordOption3}}) {
        SJobChoices choices;
        choices.wordOption = given;
        EXPECT_EQ(BuildJob(DestinationTypeOf(1), choices).m_read.wordOption, taken) << given;
    }
}

// The window's records: each of the job's pages is taken once, as it stands when the job is built,
// into the job's own copies; the file's areas may change or go afterwards.
TEST(JobBuilder, SnapshotsEachPageOfTheJobOnce) {
    // Owns the areas, as the window would; the job must not depend on them once it is built.
    std::map<int, std::vector<std::unique_ptr<nsPDFData::CGrid>>> record;
    auto add = [&record](int page, int kind, float x) {
        auto grid = std::make_unique<nsPDFData::CGrid>();
        grid->m_pageNum = page;
        grid->m_gridType = kind;
        grid->m_layout = nsPDFData::CLayout(x, 0.0f, 5.0f, 5.0f);
        record[page].push_back(std::move(grid));
    };
    add(3, 1, 10.0f);
    add(3, 2, 20.0f);
    add(2, 1, 30.0f);  // not a page of the job
    // Pages the builder asked for, in order, to show both the sequence and the absence of repeats.
    std::vector<int> asked;
    SJobChoices choices;
    ChooseEverything(choices);  // pages 3 and 1
    // Page 3 is listed twice, yet the callback is expected to run for 3 and 1 only.
    choices.pages = {3, 1, 3};
    // Hands out plain pointers into the record. Page 3 answers with two areas, detection off and a
    // rotation of 90; page 1 has no areas, detection on and no rotation.
    choices.pageRecord = [&](int32_t page) {
        asked.push_back(page);
        std::vector<nsPDFData::CGrid*> areas;
        for (const auto& grid : record[page]) areas.push_back(grid.get());
        return SnapshotPage(areas, page != 3, page == 3 ? 90 : 0);
    };
    const ConvertModule::TargetObj job = BuildJob(DestinationTypeOf(1), choices);
    EXPECT_EQ(asked, (std::vector<int>{3, 1}));

    // The preview moves page 3's table area and clears the page.
    record[3][0]->m_layout.pos.x = 99.0f;
    // Destroys the grids themselves. A job holding pointers would now read freed memory, and one
    // sharing the layout would have seen 99 instead of 10.
    record[3].clear();

    ASSERT_NE(job.m_pages, nullptr);
    // Two snapshots for the three listed pages, as the repeated 3 shares one.
    EXPECT_EQ(job.m_pages->pages.size(), 2u);
    const SPageSnapshot& three = job.m_pages->Of(3);
    // Stops the test before the indexing below if an area is missing.
    ASSERT_EQ(three.areas.size(), 2u);
    EXPECT_EQ(three.areas[0]->m_gridType, 1);
    EXPECT_EQ(three.areas[0]->m_pageNum, 3);
    EXPECT_EQ(three.areas[0]->m_layout.pos.x, 10.0f);
    EXPECT_EQ(three.areas[1]->m_gridType, 2);
    EXPECT_EQ(three.areas[1]->m_layout.pos.x, 20.0f);
    EXPECT_FALSE(three.autoDetect);
    EXPECT_EQ(three.imageRotation, 90);
    const SPageSnapshot& one = job.m_pages->Of(1);
    EXPECT_TRUE(one.areas.empty());
    EXPECT_TRUE(one.autoDetect);
    // A page the job does not convert is untouched in it.
    EXPECT_TRUE(job.m_pages->Of(2).areas.empty());
    // The record does hold an area for page 2, but Of still answers with no areas, detection on
    // and no rotation.
    EXPECT_TRUE(job.m_pages->Of(2).autoDetect);
    EXPECT_EQ(job.m_pages->Of(2).imageRotation, 0);
}

}  // namespace
