/*
 * Checks how BuildTarget turns a file record and a destination choice into a conversion job: the
 * output name, the options of the chosen type and a snapshot of the pages. The paths under /src
 * only supply a name, while the output folders are real temporary ones, because the name counter
 * depends on what is on disk at the moment of the call. The chosen destination goes into the job
 * and back into the record. Since pages are copied into the job, later edits of the record must
 * not reach it.
 */
#include <gtest/gtest.h>

#include "Common/BaseData/Tables.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/TargetBuilder.h"
#include "desktop_fakes.h"

using namespace desktop_test;

namespace {

// The page count of 3 covers the page ranges used below, and the index is a parameter so that a
// test can follow it into the job.
std::unique_ptr<PDFFileInfo> File(const std::wstring& path, int type, uint32_t index = 1) {
    auto file = std::make_unique<PDFFileInfo>();
    file->setFilePathName(path);
    file->setPageCount(3);
    file->setDestType(type);
    file->index = index;
    return file;
}

// ASSERT works only in a function returning void, and a failure here leaves this helper but not
// the calling test.
void Touch(const std::wstring& path) { ASSERT_TRUE(fileFromString(path, "x", 1)); }

TEST(TargetBuilder, TakenNamesGetTheNextFreeCounter) {
    TempFolder out;
    Touch(out / L"Report.docx");
    Touch(out / L"Report(1).docx");
    const DestinationChoice choice{true, out.path()};
    auto file = File(L"/src/Report.pdf", 1);
    ConvertModule::TargetObj job;
    ASSERT_TRUE(BuildTarget(*file, choice, job));
    // Report.docx and Report(1).docx are both taken, so the first free counter is 2.
    EXPECT_EQ(job.m_wstrDestFile, out / L"Report(2).docx");
    EXPECT_EQ(job.m_wstrDestDir, out.path());
    EXPECT_EQ(file->destFilePathName(), out / L"Report(2).docx");
    EXPECT_EQ(file->destFileName(), L"Report(2).docx");

    // The next job counts from 1 again.
    deleteFile(out / L"Report(1).docx");
    // With 1 free again and 2 taken, the result must be 1: the lowest free number wins, not the
    // one after the last used.
    Touch(out / L"Report(2).docx");
    ASSERT_TRUE(BuildTarget(*file, choice, job));
    EXPECT_EQ(job.m_wstrDestFile, out / L"Report(1).docx");

    // An output folder given with a trailing "/" is joined with one "/".
    ASSERT_TRUE(BuildTarget(*file, {true, out.path() + L"/"}, job));
    // The same name comes back because the previous call only chose it and created no document
    // there.
    EXPECT_EQ(job.m_wstrDestFile, out / L"Report(1).docx");
}

TEST(TargetBuilder, PageImagesGetAFreshFolderMadeBeforeTheJob) {
    TempFolder out;
    // An existing folder counts as a taken name just as a file does, which pushes the new folder
    // to Report(1).
    ASSERT_TRUE(CreatePathDir(out / L"Report"));
    auto file = File(L"/src/Report.pdf", 8);
    ConvertModule::TargetObj job;
    ASSERT_TRUE(BuildTarget(*file, {true, out.path()}, job));
    EXPECT_EQ(job.m_wstrDestFile, out / L"Report(1)");
    EXPECT_TRUE(fileExist(out / L"Report(1)"));
    EXPECT_EQ(job.m_read.imageDPI, 96);
    EXPECT_EQ(job.m_imageFormat, 2);
    EXPECT_EQ(job.m_imageQuality, 100);

    // Parents are made too (an output folder that vanished since it was chosen).
    ASSERT_TRUE(BuildTarget(*file, {true, out / L"a/b"}, job));
    // Nothing named Report exists in the new parent, so no counter is added.
    EXPECT_TRUE(fileExist(out / L"a/b/Report"));
}

TEST(TargetBuilder, EpubTitleCarriesTheCounter) {
    TempFolder out;
    Touch(out / L"Report.epub");
    auto file = File(L"/src/Report.pdf", 6);
    ConvertModule::TargetObj job;
    ASSERT_TRUE(BuildTarget(*file, {true, out.path()}, job));
    EXPECT_EQ(job.m_wstrDestFile, out / L"Report(1).epub");
    // The title is the final output name without its extension, so it is known only after the
    // counter has been settled.
    EXPECT_EQ(job.m_bookOption.title, L"Report(1)");
    EXPECT_TRUE(job.m_bookOption.blankLines);
}

TEST(TargetBuilder, BesideTheSourceAndFolderTypes) {
    TempFolder src;
    const std::wstring source = src / L"Report.v2.pdf";
    struct Case {
        int type;
        std::wstring destination;
    };
    // Only the last extension is replaced, so the .v2 part survives. Type 4 writes into a folder
    // and therefore gets the bare name with no extension.
    const Case cases[] = {
        {1, src / L"Report.v2.docx"}, {4, src / L"Report.v2"}, {5, src / L"Report.v2.txt"},
        {13, src / L"Report.v2.key"},
    };
    for (const Case& c : cases) {
        auto file = File(source, c.type);
        ConvertModule::TargetObj job;
        // With the first field false the given folder is ignored and the output goes beside the
        // source.
        ASSERT_TRUE(BuildTarget(*file, {false, L"/unused"}, job));
        EXPECT_EQ(job.m_wstrDestFile, c.destination) << c.type;
        EXPECT_EQ(job.m_wstrDestDir, src.path()) << c.type;
        EXPECT_EQ(job.m_wstrSrcFile, source);
    }
}

TEST(TargetBuilder, OnlyTheTypesOwnOptionsAreSet) {
    TempFolder out;
    // Every type gets the same fully filled record, so an option that leaks into a type it does
    // not belong to shows up as a wrong value below.
    for (int type = 1; type <= 13; ++type) {
        auto file = File(L"/src/Doc.pdf", type, 7);
        file->setConvertPages(L"1,3");
        file->userPassword = "user";
        file->ownerPassword = "owner";
        file->useOCR = true;
        file->ocrLanguage = 3;
        file->m_bEnableAutoDetect = false;
        file->showPageNumber = true;
        ConvertModule::TargetObj job;
        BuildTarget(*file, {true, out.path()}, job);
        SCOPED_TRACE(type);

        EXPECT_EQ(job.m_fileType, type);
        EXPECT_EQ(job.m_fileIndex, 7u);
        // The text range 1,3 arrives as the numbers 1 and 3.
        EXPECT_EQ(job.m_vecPages, (std::vector<int32_t>{1, 3}));
        EXPECT_EQ(job.m_strUserPassword, "user");
        EXPECT_EQ(job.m_strOwnerPassword, "owner");
        ASSERT_NE(job.m_pages, nullptr);
        EXPECT_FALSE(job.m_pages->autoDetect);
        EXPECT_FALSE(job.m_read.byData);
        EXPECT_FALSE(job.m_read.minimunDivide);
        // These four types run without OCR even though the record asks for it. Their language also
        // falls back to eng, while the others turn the record's language index 3 into deu.
        const bool noOcr = type == 8 || type == 11 || type == 12 || type == 13;
        EXPECT_EQ(job.m_read.useOCR, !noOcr);
        EXPECT_EQ(job.m_read.ocrLanguage, noOcr ? "eng" : "deu");

        const bool word = type == 1 || type == 9 || type == 10;
        EXPECT_EQ(job.m_read.wordOption, word ? 1 : 0);
        EXPECT_EQ(job.m_wordWriterOption.layout, word ? 1 : 0);
        EXPECT_EQ(job.m_textOption.pageBanners, type == 5);
        EXPECT_EQ(job.m_read.imageDPI, type == 8 ? 96 : 0);
        EXPECT_EQ(job.m_imageFormat, type == 8 ? 2 : 0);
        EXPECT_EQ(job.m_imageQuality, type == 8 ? 100 : 0);
        // Types 3 and 4 share detection method 2; the remaining types keep 0.
        EXPECT_EQ(job.m_excelOption.m_detectMethod, type == 3 || type == 4 ? 2 : 0);
        EXPECT_EQ(job.m_pagesOption.textInTextBoxes, type == 11);
        EXPECT_EQ(job.m_numbersOption.tableOption, type == 12 ? 1 : 0);
        EXPECT_EQ(job.m_numbersOption.bOnePageOneSheet, type == 12);
        EXPECT_EQ(job.m_epubOption.m_bNeedImage, type == 6);
        EXPECT_EQ(job.m_bookOption.title.empty(), type != 6);
    }
}

TEST(TargetBuilder, OcrLanguageIsSetWithOcrOff) {
    TempFolder out;
    auto file = File(L"/src/Doc.pdf", 1);
    ConvertModule::TargetObj job;
    BuildTarget(*file, {true, out.path()}, job);
    EXPECT_FALSE(job.m_read.useOCR);
    // The language is filled in even when OCR is off, so the field is not left empty; a record
    // with no language chosen gives eng.
    EXPECT_EQ(job.m_read.ocrLanguage, "eng");
}

// The job takes each page of its range from the file as it is then: copies of the areas, the
// page's detection flag and image rotation. What the preview does to the file afterwards stays out.
TEST(TargetBuilder, SnapshotsThePagesOfTheRange) {
    TempFolder out;
    auto file = File(L"/src/Doc.pdf", 1);
    // The range is written backwards on purpose: pages are looked up by number through Of, so
    // their order in the range does not matter to the checks.
    file->setConvertPages(L"3,1");
    // No type is set on this grid, and its snapshot is expected to have type 1: a newly allocated
    // grid is a table area.
    nsPDFData::CGrid* table = file->allocGrid();
    table->m_pageNum = 3;
    table->m_layout = nsPDFData::CLayout(10.0f, 20.0f, 30.0f, 40.0f);
    ASSERT_TRUE(file->addGrid(table));
    nsPDFData::CGrid* image = file->allocGrid();
    image->m_pageNum = 3;
    image->m_gridType = 2;
    ASSERT_TRUE(file->addGrid(image));
    nsPDFData::CGrid* other = file->allocGrid();  // page 2 is not converted
    other->m_pageNum = 2;
    ASSERT_TRUE(file->addGrid(other));
    file->setPageImageRotation(1, 270);

    ConvertModule::TargetObj job;
    ASSERT_TRUE(BuildTarget(*file, {true, out.path()}, job));
    // The record is changed in three ways after the job is built. Moving an area in place would
    // show through a shared pointer, clearing the areas would leave such a pointer dangling, and
    // resetting the rotation would show through a shared page state.
    file->getGrids(3)[0]->m_layout.pos.x = 99.0f;
    file->clearGrid(0);
    file->setPageImageRotation(1, 0);

    ASSERT_NE(job.m_pages, nullptr);
    // This is the flag of the whole file, which stays on although page 3 has its own flag turned
    // off by the table area.
    EXPECT_TRUE(job.m_pages->autoDetect);
    EXPECT_EQ(job.m_pages->pages.size(), 2u);
    const SPageSnapshot& three = job.m_pages->Of(3);
    ASSERT_EQ(three.areas.size(), 2u);
    EXPECT_EQ(three.areas[0]->m_gridType, 1);
    EXPECT_EQ(three.areas[0]->m_layout.pos.x, 10.0f);
    EXPECT_EQ(three.areas[0]->m_layout.siz.sy, 40.0f);
    EXPECT_EQ(three.areas[1]->m_gridType, 2);
    EXPECT_FALSE(three.autoDetect) << "a table area turned the page's detection off";
    EXPECT_EQ(three.imageRotation, 0);
    const SPageSnapshot& one = job.m_pages->Of(1);
    EXPECT_TRUE(one.areas.empty());
    EXPECT_TRUE(one.autoDetect);
    EXPECT_EQ(one.imageRotation, 270);
    // Asking for a page outside the range gives an empty snapshot, even though the record had an
    // area on page 2.
    EXPECT_TRUE(job.m_pages->Of(2).areas.empty());
}

}  // namespace
