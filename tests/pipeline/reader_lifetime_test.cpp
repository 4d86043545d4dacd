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
#include "pipeline/reader_support.h"
#include "Platform/TempDir.h"
#include "capture/capture_paths.h"
#include "common/helpers_scratch.h"

namespace {

using capture_paths::Fixture;

using helpers_test::Exists;
using helpers_test::ScratchDir;

std::wstring Wide(const std::string& bytes) {
    std::wstring wide;
    utf8string_to_wstring(bytes, wide);
    return wide;
}

// Stands in for a text measuring callback. It reports failure and leaves both output values
// unwritten; the tests compare only its address.
bool Measure(const std::wstring&, const std::wstring&, float, bool, bool, float&, float&) {
    return false;
}

// A temporary file made by the reader, for a test to hang on a page or list.
std::string MakeTempFile(reader_test::Reader& reader, const std::string& suffix) {
    std::string path;
    // EXPECT is used because googletest's ASSERT macros return without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(reader.Document().PictureFiles().CreateTempFile(suffix, path));
    EXPECT_TRUE(Exists(path));
    return path;
}

// Covers both ways to reach a closed reader: one that was never opened, and one closed after a
// document was opened and a page read.
TEST(ReaderLifetime, CloseOnAClosedReaderAndTwiceIsHarmless) {
    reader_test::Reader never;
    never.Close();
    never.Close();

    reader_test::Reader reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", "owner"), 2);
    // Gives the reader a current page, so that the null result after Close shows the page was
    // dropped and not merely never set.
    reader.Read(1, true, false, false);
    reader.Close();
    EXPECT_EQ(reader.getTextPage(), nullptr);
    EXPECT_FALSE(reader.Document().HasEngineDocument());
    EXPECT_EQ(reader.Document().Context(), nullptr);
    EXPECT_EQ(reader.Document().GlyphNames(), nullptr);
    EXPECT_FALSE(reader.Document().HoldsPassword());
    reader.Close();
}

// The reader keeps nothing of a read's settings: each read takes the ones it is given, and opening
// and closing leave the caller's value as it was.
TEST(ReaderLifetime, EachReadTakesItsOwnSettings) {
    reader_test::Reader reader;
    nsPDFData::CGrid area;
    // Type 2 puts the grid among the image areas, the ones a page carries in m_vecAreas. The list
    // holds a pointer to this local object, not a copy.
    area.m_gridType = 2;
    reader.setType(nsPDFData::emTxt, nsPDFData::emWordOption2);
    reader.settings.canReleasePage = false;
    reader.settings.measure = &Measure;
    reader.AddGrid(&area);
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    nsPDFData::CTextPage* first = reader.Read(1, true, false, false);
    EXPECT_EQ(first->m_pfnGetStringWidth, &Measure);
    EXPECT_EQ(first->m_vecAreas, std::vector<nsPDFData::CGrid*>{&area});

    // The changes are made between two reads of the same open document, so the second page can
    // only match them if the reader takes its settings anew at each read.
    reader.ClearGrids();
    reader.settings.measure = nullptr;
    nsPDFData::CTextPage* second = reader.Read(2, true, false, false);
    EXPECT_EQ(second->m_pfnGetStringWidth, nullptr);
    EXPECT_TRUE(second->m_vecAreas.empty());
    // The current page is not counted: reading page 2 moved page 1 to the kept ones, and page 2
    // itself is still current.
    EXPECT_EQ(reader.reader.KeptPageCount(), 1u);
    reader.Close();
    EXPECT_EQ(reader.settings.type, nsPDFData::emTxt);
    EXPECT_EQ(reader.settings.wordOption, nsPDFData::emWordOption2);
    EXPECT_FALSE(reader.settings.canReleasePage);
}

TEST(ReaderLifetime, KeptPagesAndTheirImagesLiveUntilClose) {
    reader_test::Reader reader(false);
    reader.settings.canReleasePage = false;
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    std::vector<nsPDFData::CTextPage*> pages;
    std::vector<std::string> images;
    for (int n = 1; n <= 3; ++n) {
        nsPDFData::CTextPage* page = reader.Read(n, true, false, false);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(reader.getTextPage(), page);
        images.push_back(MakeTempFile(reader, ".tiff"));
        // Hanging the file on the page ties its deletion to the page's end, so the files show from
        // outside when the pages are freed.
        page->m_wstrPageImageFile = Wide(images.back());
        pages.push_back(page);
    }
    // Three pages were read with releasing switched off: pages 1 and 2 are kept and page 3 is
    // current, hence 2 and not 3.
    EXPECT_EQ(reader.reader.KeptPageCount(), 2u);
    for (const std::string& image : images) EXPECT_TRUE(Exists(image));
    // The kept pages are still whole (ASan reports any use after free here).
    for (int n = 0; n < 3; ++n) EXPECT_EQ(pages[n]->m_layout.siz.sx, 300.0f);

    reader.Close();
    // Close frees the kept pages and the current one, so the pointers in the pages vector must not
    // be used from here on; only the copied file names are.
    EXPECT_EQ(reader.reader.KeptPageCount(), 0u);
    for (const std::string& image : images) EXPECT_FALSE(Exists(image)) << image;
}

TEST(ReaderLifetime, ReleasedPagesGoAtTheNextRead) {
    reader_test::Reader reader(false);
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    nsPDFData::CTextPage* first = reader.Read(1, true, false, false);
    // The name is held in a string of its own because the next read frees the page, after which
    // its m_wstrPageImageFile can no longer be read.
    const std::string image = MakeTempFile(reader, ".tiff");
    first->m_wstrPageImageFile = Wide(image);
    reader.Read(2, true, false, false);
    EXPECT_FALSE(Exists(image));
    // Page 1 was freed with its image file when page 2 was read, so unlike in the test above
    // nothing moves to the kept pages.
    EXPECT_EQ(reader.reader.KeptPageCount(), 0u);
}

TEST(ReaderLifetime, OpenAndCloseDeleteTheDocumentsTemporaryFiles) {
    reader_test::Reader reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    const std::string crop = MakeTempFile(reader, ".jpg");
    // Entering the path in cropFiles hands the file to the document's clean-up; the test does this
    // itself after creating the file.
    reader.Document().PictureFiles().cropFiles.push_back(crop);

    // There is no Close in between: opening the next document must itself delete the previous
    // one's files and empty the list.
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    EXPECT_FALSE(Exists(crop));
    EXPECT_TRUE(reader.Document().PictureFiles().cropFiles.empty());

    const std::string later = MakeTempFile(reader, ".jpg");
    reader.Document().PictureFiles().cropFiles.push_back(later);
    reader.Close();
    EXPECT_FALSE(Exists(later));
}

TEST(ReaderLifetime, TemporaryFilesAreMadeFreshInsideTheTemporaryFolder) {
    ScratchDir dir;
    reader_test::Reader reader(false);
    reader.settings.tempPath = Wide(dir.path);
    // No document is open at this point. The call is still needed, because setting tempPath alone
    // does not reach the picture files until a read passes it on.
    reader.Read(1, false, false, false);  // a read hands its folder to the picture files
    const nsCapture::SPictureFiles& files = reader.Document().PictureFiles();
    EXPECT_EQ(files.tempFolder, dir.path);
    std::string a, b;
    ASSERT_TRUE(files.CreateTempFile(".jpg", a));
    ASSERT_TRUE(files.CreateTempFile(".jpg", b));
    // Both calls used the same suffix, so the part of the name before it has to differ for the
    // second file not to replace the first.
    EXPECT_NE(a, b);
    for (const std::string& path : {a, b}) {
        // rfind with start position 0 can match only at the very beginning, so this tests for a
        // prefix: the file lies inside the folder.
        EXPECT_EQ(path.rfind(dir.path + "/", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
    }
    std::string refused;
    // The suffix becomes part of a path, so one with separators could lead out of the folder. It
    // is refused and the output string stays empty.
    EXPECT_FALSE(files.CreateTempFile("/../x.jpg", refused));
    EXPECT_TRUE(refused.empty());

    // Without a folder of its own the reader writes into the process's private folder.
    reader_test::Reader fresh(false);
    std::string inPrivate;
    // This reader has had neither a tempPath nor a read, so its picture files fall back to the
    // folder from GetTempDir.
    ASSERT_TRUE(fresh.Document().PictureFiles().CreateTempFile(".tmp", inPrivate));
    std::string privateFolder;
    wstring_to_utf8string(nsPlatform::GetTempDir(), privateFolder);
    EXPECT_EQ(inPrivate.rfind(privateFolder, 0), 0u) << inPrivate;
    // The file lies outside the scratch folder and was not entered in cropFiles, so the test
    // deletes it itself.
    std::remove(inPrivate.c_str());
}

TEST(ReaderPages, PagesCarryBoundsCallbackAndImageAreas) {
    reader_test::Reader reader(false);
    nsPDFData::CGrid imageArea, tableArea;
    // Only this grid gets type 2. tableArea keeps the default type 1, so it goes to the table
    // areas and must not appear in the page's m_vecAreas below.
    imageArea.m_gridType = 2;
    reader.settings.measure = &Measure;
    reader.AddGrid(&imageArea);
    reader.AddGrid(&tableArea);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    nsPDFData::CTextPage* page = reader.Read(2, true, false, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_layout.pos.x, 0.0f);
    EXPECT_EQ(page->m_layout.pos.y, 0.0f);
    EXPECT_EQ(page->m_layout.siz.sx, 612.0f);
    EXPECT_EQ(page->m_layout.siz.sy, 792.0f);
    EXPECT_EQ(page->m_pfnGetStringWidth, &Measure);
    EXPECT_EQ(page->m_vecAreas, std::vector<nsPDFData::CGrid*>{&imageArea});
    // Page 2 was requested, yet the number stays 0: the reader does not fill it in.
    EXPECT_EQ(page->m_iPageNum, 0);  // the writers take the position from the driver
}

TEST(ReaderPages, AMissingPageComesBackEmptyAndTheNextOneReads) {
    reader_test::Reader reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    for (int bad : {3, 0, -1}) {
        testing::internal::CaptureStderr();
        nsPDFData::CTextPage* page = reader.Read(bad, true, false, false);
        // The engine may add its own message first.
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string expected = "cannot load page " + std::to_string(bad) + "\n";
        // Compares only the end of the output. The expected text for page 3 is 19 characters long,
        // so with 40 captured characters the comparison starts at 21. The length is tested first,
        // because the unsigned subtraction would otherwise wrap and compare would throw.
        EXPECT_TRUE(err.size() >= expected.size() && err.compare(err.size() - expected.size(), expected.size(), expected) == 0)
            << err;
        // As with image output, a failed read returns an empty page and not null, here recognised
        // by its zero width.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_layout.siz.sx, 0.0f);
        EXPECT_TRUE(page->m_lstTexts.empty());
    }
    EXPECT_EQ(reader.Read(1, true, false, false)->m_layout.siz.sx, 612.0f);
}

TEST(ReaderPages, LoadingAPagePatchesItsFontsForThisDocument) {
    reader_test::Reader reader;
    ASSERT_EQ(reader.Open(Fixture("glyphnames.pdf"), "", ""), 1);
    ASSERT_NE(reader.Document().GlyphNames(), nullptr);
    // Opening only sets up the patch record with nothing in it; the font is patched by the read
    // that follows, which raises the count from 0 to 1.
    EXPECT_EQ(reader.Document().GlyphNames()->PatchedCount(), 0u);
    reader.Read(1, true, false, false);
    EXPECT_EQ(reader.Document().GlyphNames()->PatchedCount(), 1u);
    EXPECT_TRUE(reader.Document().GlyphNames()->m_decision.bCheck);

    // Another document starts with a decision of its own.
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    // The count is back at 0 although the same reader was used and not closed, so the first
    // document's patches are not carried over.
    EXPECT_EQ(reader.Document().GlyphNames()->PatchedCount(), 0u);
}

TEST(ReaderPages, ReadersOnTwoThreadsKeepTheirOwnDocuments) {
    // Both threads add to this counter, so it is atomic; the result is asserted once, on the main
    // thread, after both have finished.
    std::atomic<int> failures{0};
    auto readAll = [&failures](const std::string& file, int pages, float width) {
        reader_test::Reader reader;
        for (int round = 0; round < 5; ++round) {
            // Both files are opened with the password "user", though only one case needs it; for
            // three_pages.pdf it must do no harm. Over five rounds the threads make 15 and 20
            // checks.
            if (reader.Open(Fixture(file), "user", "") != pages) ++failures;
            for (int n = 1; n <= pages; ++n)
                if (reader.Read(n, true, false, false)->m_layout.siz.sx != width) ++failures;
            reader.Close();
        }
    };
    std::thread a(readAll, "enc_aes256.pdf", 2, 612.0f);
    std::thread b(readAll, "three_pages.pdf", 3, 300.0f);
    // Both threads must be joined before the counter is read and before it goes out of scope,
    // since the lambda holds it by reference.
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(ReaderGrids, AllocAddClearDelete) {
    reader_test::Reader reader(false);
    nsPDFData::CGrid* grid = new nsPDFData::CGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_layout.pos.x, 0.0f);
    EXPECT_EQ(grid->m_layout.siz.sy, 0.0f);
    // A new grid belongs to no page yet: pages count from 1, so -1 cannot be mistaken for one.
    EXPECT_EQ(grid->m_pageNum, -1);
    // The default type 1 is what sends this grid to the table areas below without its type being
    // set.
    EXPECT_EQ(grid->m_gridType, 1);
    EXPECT_TRUE(grid->m_lstHoriLines.empty() && grid->m_lstVertLines.empty());
    EXPECT_TRUE(grid->m_lstRealHoriLines.empty() && grid->m_lstRealVertLines.empty());
    EXPECT_EQ(grid->m_pLeftLine, nullptr);
    EXPECT_EQ(grid->m_pTopLine, nullptr);
    EXPECT_EQ(grid->m_pRightLine, nullptr);
    EXPECT_EQ(grid->m_pBottomLine, nullptr);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    EXPECT_FALSE(grid->m_bFromTable);

    nsPDFData::CGrid* image = new nsPDFData::CGrid();
    image->m_gridType = 2;
    nsPDFData::CGrid* other = new nsPDFData::CGrid();
    other->m_gridType = 3;
    reader.AddGrid(grid);
    reader.AddGrid(image);
    reader.AddGrid(other);
    // Of the four calls only two leave an entry: type 1 goes to the table areas, type 2 to the
    // image areas, while type 3 and null are passed over.
    reader.AddGrid(nullptr);
    EXPECT_EQ(reader.settings.tableAreas, std::vector<nsPDFData::CGrid*>{grid});
    EXPECT_EQ(reader.settings.imageAreas, std::vector<nsPDFData::CGrid*>{image});

    // Clearing frees nothing: the grids stay usable (ASan reports otherwise) and are the caller's.
    reader.ClearGrids();
    EXPECT_TRUE(reader.settings.tableAreas.empty());
    EXPECT_TRUE(reader.settings.imageAreas.empty());
    grid->m_layout = nsPDFData::CLayout(1, 2, 3, 4);
    // Deleted only after ClearGrids, because the lists hold plain pointers that would otherwise
    // point to freed grids.
    delete grid;
    delete image;
    delete other;
}

TEST(ReaderSettings, FoldersAreStoredWhole) {
    reader_test::Reader reader(false);
    const std::wstring data = L"/opt/Programme/\u00DCbersicht \u6587\u5B57/Resource/";
    // The path holds a space, an umlaut and two Chinese characters. It is turned into bytes and
    // back, so a character lost in either direction makes the comparison fail.
    WideStringToMultiBytesString(data, reader.settings.ocrDataPath);
    std::wstring back;
    utf8string_to_wstring(reader.settings.ocrDataPath, back);
    EXPECT_EQ(back, data);

    reader.settings.tempPath = L"/tmp/caf\u00E9/";
    reader.Read(1, false, false, false);
    // The single character U+00E9 becomes the two UTF-8 bytes C3 A9, and the closing slash is
    // kept. Only the stored text is compared; no file is created in that folder.
    EXPECT_EQ(reader.Document().PictureFiles().tempFolder, "/tmp/caf\xC3\xA9/");

    // A reader without a font matcher takes the coverage callback without one.
    reader.settings.fontCoverage = nullptr;
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    EXPECT_EQ(reader.Document().FontMatcher(), nullptr);
    reader_test::Reader withMatcher;
    // The matcher of a default reader is there from construction, before any document is opened.
    EXPECT_NE(withMatcher.Document().FontMatcher(), nullptr);
}

}  // namespace
