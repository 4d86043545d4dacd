// The page reader's page lifetime, Close, temporary files, grid lists and settings.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "PdfCapture/MuInterface.h"
#include "Platform/TempDir.h"
#include "capture_paths.h"
#include "common/helpers_scratch.h"

namespace {

using capture_paths::Fixture;

using helpers_test::Exists;
using helpers_test::ScratchDir;

// The reader's path setters and page fields take wide strings while CreateTempFile and ScratchDir
// give UTF-8 bytes, so the tests convert here before handing a path back.
std::wstring Wide(const std::string& bytes) {
    std::wstring wide;
    utf8string_to_wstring(bytes, wide);
    return wide;
}

bool Measure(const std::wstring&, const std::wstring&, float, bool, bool, float&, float&) {
    return false;
}

// A temporary file made by the reader, for a test to hang on a page or list.
std::string MakeTempFile(CMuInterface& reader, const std::string& suffix) {
    // The checks are EXPECT, not ASSERT, because a googletest ASSERT returns void and cannot be
    // used in a function with a result. A failed creation is therefore reported, and the caller
    // still goes on with whatever the path holds.
    std::string path;
    EXPECT_TRUE(reader.CreateTempFile(suffix, path));
    EXPECT_TRUE(Exists(path));
    return path;
}

// Covers both ways to reach a closed reader: one that was never opened, and one closed after a
// page was read.
TEST(ReaderLifetime, CloseOnAClosedReaderAndTwiceIsHarmless) {
    CMuInterface never;
    never.Close();
    never.Close();

    // The false argument builds a reader without a font matcher, which the tests that do not need
    // one use throughout.
    CMuInterface reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", "owner"), 2);
    reader.Read(1, true, false, false);
    reader.Close();
    EXPECT_EQ(reader.getTextPage(), nullptr);
    EXPECT_FALSE(reader.HasEngineDocument());
    EXPECT_EQ(reader.m_pContext, nullptr);
    EXPECT_EQ(reader.m_pGlyphNames, nullptr);
    EXPECT_TRUE(reader.m_strPassword.empty());
    // By now the context, the page and the glyph names are null, so this call has to get by
    // without any of them.
    reader.Close();
}

// Close drops what belongs to the document and keeps what the caller configured, so one reader can
// go through several documents with a single setup.
TEST(ReaderLifetime, CloseKeepsTheSettings) {
    CMuInterface reader;
    nsPDFData::CGrid area;
    // Type 2 is what makes AddGrid file the area under m_vecImageGrids, counted at the end. The
    // grid lives on the stack, so a Close that deleted its grids would fail here.
    area.m_gridType = 2;
    reader.setType(nsPDFData::emEpub, nsPDFData::emWordOption2);
    reader.setUseOCR(true);
    reader.setOCRLanguage("deu");
    reader.setImageDPI(150);
    reader.setCanReleasePage(false);
    reader.setNeedImage(true);
    reader.setTableToImage(true);
    reader.SetGetStringWidthFunc(&Measure);
    reader.AddGrid(&area);
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    reader.Close();
    EXPECT_EQ(reader.m_fileType, nsPDFData::emEpub);
    EXPECT_EQ(reader.m_wordOption, nsPDFData::emWordOption2);
    EXPECT_TRUE(reader.m_bUseOCR);
    EXPECT_EQ(reader.m_strOCRLanguage, "deu");
    EXPECT_EQ(reader.m_imageDPI, 150);
    EXPECT_FALSE(reader.m_bCanReleasePage);
    EXPECT_TRUE(reader.m_bNeedImage);
    EXPECT_TRUE(reader.m_bTableToImage);
    EXPECT_EQ(reader.m_pfnGetStringWidth, &Measure);
    EXPECT_EQ(reader.m_vecImageGrids.size(), 1u);
}

// Releasing is switched off, so each Read moves the page before it to m_lstKeptPages instead of
// deleting it, and pointers from earlier reads stay valid until Close.
TEST(ReaderLifetime, KeptPagesAndTheirImagesLiveUntilClose) {
    CMuInterface reader(false);
    reader.setCanReleasePage(false);
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    std::vector<nsPDFData::CTextPage*> pages;
    std::vector<std::string> images;
    for (int n = 1; n <= 3; ++n) {
        nsPDFData::CTextPage* page = reader.Read(n, true, false, false);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(reader.getTextPage(), page);
        images.push_back(MakeTempFile(reader, ".tiff"));
        // A page deletes the image file named here when it is itself deleted, so the file's
        // existence tells from outside whether the page is still alive.
        page->m_wstrPageImageFile = Wide(images.back());
        pages.push_back(page);
    }
    // Three reads leave two entries: pages 1 and 2 are in the list, while page 3 is still the
    // current page that getTextPage returns.
    EXPECT_EQ(reader.m_lstKeptPages.size(), 2u);
    for (const std::string& image : images) EXPECT_TRUE(Exists(image));
    // The kept pages are still whole (ASan reports any use after free here).
    for (int n = 0; n < 3; ++n) EXPECT_EQ(pages[n]->m_layout.siz.sx, 300.0f);

    // Close has to free the current page as well as the kept ones. Page 3 is not in the list, so
    // its image would survive if the list alone were emptied.
    reader.Close();
    EXPECT_TRUE(reader.m_lstKeptPages.empty());
    for (const std::string& image : images) EXPECT_FALSE(Exists(image)) << image;
}

// With the default setting a Read deletes the page before it, so the pointer in first must not be
// used after page 2 is read.
TEST(ReaderLifetime, ReleasedPagesGoAtTheNextRead) {
    CMuInterface reader(false);
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    nsPDFData::CTextPage* first = reader.Read(1, true, false, false);
    const std::string image = MakeTempFile(reader, ".tiff");
    first->m_wstrPageImageFile = Wide(image);
    reader.Read(2, true, false, false);
    EXPECT_FALSE(Exists(image));
    EXPECT_TRUE(reader.m_lstKeptPages.empty());
}

// Crop files are tracked by path in m_lstTempCropFiles, apart from any page. The test adds its own
// paths to that list and checks both events that empty it.
TEST(ReaderLifetime, OpenAndCloseDeleteTheDocumentsTemporaryFiles) {
    CMuInterface reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    const std::string crop = MakeTempFile(reader, ".jpg");
    reader.m_lstTempCropFiles.push_back(crop);

    // There is no Close in between: Open itself has to clear away the previous document's files
    // before it takes the new one.
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    EXPECT_FALSE(Exists(crop));
    EXPECT_TRUE(reader.m_lstTempCropFiles.empty());

    const std::string later = MakeTempFile(reader, ".jpg");
    reader.m_lstTempCropFiles.push_back(later);
    reader.Close();
    EXPECT_FALSE(Exists(later));
}

TEST(ReaderLifetime, TemporaryFilesAreMadeFreshInsideTheTemporaryFolder) {
    ScratchDir dir;
    CMuInterface reader(false);
    // The folder is stored just as given, without an added slash, yet the paths made from it have
    // one between folder and file name.
    reader.SetTempFilePath(Wide(dir.path));
    EXPECT_EQ(reader.m_strTempPath, dir.path);
    std::string a, b;
    ASSERT_TRUE(reader.CreateTempFile(".jpg", a));
    ASSERT_TRUE(reader.CreateTempFile(".jpg", b));
    EXPECT_NE(a, b);
    for (const std::string& path : {a, b}) {
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a test for a prefix.
        EXPECT_EQ(path.rfind(dir.path + "/", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
    }
    std::string refused;
    // The suffix becomes part of the path, so one with separators and dots could lead out of the
    // folder. It is refused, and the output string stays empty.
    EXPECT_FALSE(reader.CreateTempFile("/../x.jpg", refused));
    EXPECT_TRUE(refused.empty());

    // Without a folder of its own the reader writes into the process's private folder.
    CMuInterface fresh(false);
    std::string inPrivate;
    ASSERT_TRUE(fresh.CreateTempFile(".tmp", inPrivate));
    std::string privateFolder;
    wstring_to_utf8string(nsPlatform::GetTempDir(), privateFolder);
    EXPECT_EQ(inPrivate.rfind(privateFolder, 0), 0u) << inPrivate;
    // This file lies outside the scratch folder and hangs on no page or crop list, so the test
    // removes it by hand.
    std::remove(inPrivate.c_str());
}

TEST(ReaderPages, PagesCarryBoundsCallbackAndImageAreas) {
    CMuInterface reader(false);
    nsPDFData::CGrid imageArea, tableArea;
    imageArea.m_gridType = 2;
    reader.SetGetStringWidthFunc(&Measure);
    reader.AddGrid(&imageArea);
    reader.AddGrid(&tableArea);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    // Page 2 is read on purpose: the page number checked below stays 0 even so, which shows that
    // Read does not copy its argument into it.
    nsPDFData::CTextPage* page = reader.Read(2, true, false, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_layout.pos.x, 0.0f);
    EXPECT_EQ(page->m_layout.pos.y, 0.0f);
    EXPECT_EQ(page->m_layout.siz.sx, 612.0f);
    EXPECT_EQ(page->m_layout.siz.sy, 792.0f);
    EXPECT_EQ(page->m_pfnGetStringWidth, &Measure);
    // Of the two grids added, the one of type 2 reaches the page; tableArea, left at its default
    // type, does not.
    EXPECT_EQ(page->m_vecAreas, std::vector<nsPDFData::CGrid*>{&imageArea});
    EXPECT_EQ(page->m_iPageNum, 0);  // the writers take the position from the driver
}

TEST(ReaderPages, AMissingPageComesBackEmptyAndTheNextOneReads) {
    CMuInterface reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    // Pages count from 1 and the document has two, so 3 lies past the end and 0 and -1 lie before
    // the start.
    for (int bad : {3, 0, -1}) {
        testing::internal::CaptureStderr();
        nsPDFData::CTextPage* page = reader.Read(bad, true, false, false);
        // The engine may add its own message first.
        const std::string err = testing::internal::GetCapturedStderr();
        // The expected text must be the end of what was captured. For page 3 it is 19 characters
        // long, so the last 19 are compared. The size test comes first because the unsigned
        // subtraction would wrap on shorter output.
        const std::string expected = "cannot load page " + std::to_string(bad) + "\n";
        EXPECT_TRUE(err.size() >= expected.size() && err.compare(err.size() - expected.size(), expected.size(), expected) == 0)
            << err;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_layout.siz.sx, 0.0f);
        EXPECT_TRUE(page->m_lstTexts.empty());
    }
    // A failed page leaves the document open, and the result can be dereferenced without a check
    // because Read gives an empty page rather than null.
    EXPECT_EQ(reader.Read(1, true, false, false)->m_layout.siz.sx, 612.0f);
}

// Opening patches nothing; the count goes from 0 to 1 when the page that uses the font is loaded.
TEST(ReaderPages, LoadingAPagePatchesItsFontsForThisDocument) {
    CMuInterface reader;
    ASSERT_EQ(reader.Open(Fixture("glyphnames.pdf"), "", ""), 1);
    ASSERT_NE(reader.m_pGlyphNames, nullptr);
    EXPECT_EQ(reader.m_pGlyphNames->PatchedCount(), 0u);
    reader.Read(1, true, false, false);
    EXPECT_EQ(reader.m_pGlyphNames->PatchedCount(), 1u);
    EXPECT_TRUE(reader.m_pGlyphNames->m_decision.bCheck);

    // Another document starts with a decision of its own.
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    EXPECT_EQ(reader.m_pGlyphNames->PatchedCount(), 0u);
}

// Each thread builds its own reader and shares nothing with the other but the failure counter,
// which is atomic for that reason.
TEST(ReaderPages, ReadersOnTwoThreadsKeepTheirOwnDocuments) {
    std::atomic<int> failures{0};
    auto readAll = [&failures](const std::string& file, int pages, float width) {
        CMuInterface reader;
        for (int round = 0; round < 5; ++round) {
            // A failed Open does not end the round, since Read on a closed reader still gives a
            // page, of width 0. For the two-page file that would count three failures: one for the
            // open and one for each page.
            if (reader.Open(Fixture(file), "user", "") != pages) ++failures;
            for (int n = 1; n <= pages; ++n)
                if (reader.Read(n, true, false, false)->m_layout.siz.sx != width) ++failures;
            reader.Close();
        }
    };
    std::thread a(readAll, "enc_aes256.pdf", 2, 612.0f);
    std::thread b(readAll, "three_pages.pdf", 3, 300.0f);
    // Both joins must come before the counter is read, and before it goes out of scope, because
    // the threads hold a reference to it.
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(ReaderGrids, AllocAddClearDelete) {
    CMuInterface reader(false);
    nsPDFData::CGrid* grid = reader.AllocGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_layout.pos.x, 0.0f);
    EXPECT_EQ(grid->m_layout.siz.sy, 0.0f);
    EXPECT_EQ(grid->m_pageNum, -1);
    EXPECT_EQ(grid->m_gridType, 1);
    EXPECT_TRUE(grid->m_lstHoriLines.empty() && grid->m_lstVertLines.empty());
    EXPECT_TRUE(grid->m_lstRealHoriLines.empty() && grid->m_lstRealVertLines.empty());
    EXPECT_EQ(grid->m_pLeftLine, nullptr);
    EXPECT_EQ(grid->m_pTopLine, nullptr);
    EXPECT_EQ(grid->m_pRightLine, nullptr);
    EXPECT_EQ(grid->m_pBottomLine, nullptr);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    EXPECT_FALSE(grid->m_bFromTable);

    nsPDFData::CGrid* image = reader.AllocGrid();
    image->m_gridType = 2;
    nsPDFData::CGrid* other = reader.AllocGrid();
    other->m_gridType = 3;
    // AddGrid sorts by m_gridType: 1 goes to the table grids, 2 to the image grids, and 3 to
    // neither. A null grid is ignored.
    reader.AddGrid(grid);
    reader.AddGrid(image);
    reader.AddGrid(other);
    reader.AddGrid(nullptr);
    EXPECT_EQ(reader.m_vecTableGrids, std::vector<nsPDFData::CGrid*>{grid});
    EXPECT_EQ(reader.m_vecImageGrids, std::vector<nsPDFData::CGrid*>{image});

    // Clearing frees nothing: the grids stay usable (ASan reports otherwise) and are the caller's.
    reader.ClearGrids();
    EXPECT_TRUE(reader.m_vecTableGrids.empty());
    EXPECT_TRUE(reader.m_vecImageGrids.empty());
    // Writing to the grid after ClearGrids is the actual check that it was not freed.
    grid->m_layout = nsPDFData::CLayout(1, 2, 3, 4);
    // Every grid from AllocGrid is deleted by the caller, including the one of type 3 that no list
    // took. The lists are cleared first, so they hold no pointers to deleted grids.
    reader.DeleteGrid(grid);
    reader.DeleteGrid(image);
    reader.DeleteGrid(other);
    reader.DeleteGrid(nullptr);
}

TEST(ReaderSettings, FoldersAreStoredWhole) {
    CMuInterface reader(false);
    // The path mixes a space, a Latin letter and two Chinese characters. Converting the stored
    // UTF-8 back must give the same text, trailing slash included.
    const std::wstring data = L"/opt/Programme/\u00DCbersicht \u6587\u5B57/Resource/";
    reader.SetDataPath(data);
    std::wstring back;
    utf8string_to_wstring(reader.m_strDataPath, back);
    EXPECT_EQ(back, data);

    reader.SetTempFilePath(L"/tmp/caf\u00E9/");
    EXPECT_EQ(reader.m_wstrTempPath, L"/tmp/caf\u00E9/");
    // The temporary path is kept in both forms; U+00E9 becomes the two bytes C3 A9 in the UTF-8
    // one.
    EXPECT_EQ(reader.m_strTempPath, "/tmp/caf\xC3\xA9/");

    // A reader without a font matcher takes the coverage callback without one.
    reader.SetGetFontCanTakeString(nullptr);
    EXPECT_EQ(reader.m_pFontMatcher, nullptr);
    CMuInterface withMatcher;
    EXPECT_NE(withMatcher.m_pFontMatcher, nullptr);
}

}  // namespace
