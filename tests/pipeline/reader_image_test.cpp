// Image output (type 8) through the page reader: each read only renders its page, in memory, at the
// job's resolution, with the document's password.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "capture/capture_paths.h"
#include "capture/jpeg_test_support.h"

namespace {

using capture_paths::Fixture;
using capture_paths::Utf8;
using capture_paths::Wide;

using jpeg_test::ScratchFolder;

bool Exists(const std::wstring& path) { return std::filesystem::exists(Utf8(path)); }

// A reader for image output whose temporary files go into a scratch folder.
struct ImageReader {
    // The members are built before this body runs, so the scratch folder already exists when its
    // path becomes the reader's temporary folder. The output type is set here too, ahead of any
    // Open in the tests.
    explicit ImageReader(int dpi) {
        reader.setType(nsPDFData::emImage, nsPDFData::emWordOptionNone);
        reader.settings.imageDPI = dpi;
        reader.settings.tempPath = Wide(temp.path);
    }
    // Declared before the reader, so it is destroyed after it: the folder is still there while the
    // reader shuts down.
    ScratchFolder temp;
    reader_test::Reader reader{false};
};

struct SizeCase {
    const char* name;
    const char* fixture;
    // Passed as the first of Open's two password arguments, for the user and the owner password
    // alike; empty for the fixtures opened without one.
    const char* password;
    int page;
    int dpi;
    // For a turned page these are the sides after turning, so the Rotated case expects 792 by 612.
    double widthPt, heightPt;  // the page as shown (crop box, rotation)
};

class ReaderImageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ReaderImageSize, RendersThePageAtTheJobsDotsPerInch) {
    const SizeCase& c = GetParam();
    ImageReader r(c.dpi);
    // The page count differs from fixture to fixture, so any positive result counts as opened; a
    // failed open gives a negative code such as -4.
    ASSERT_GT(r.reader.Open(Fixture(c.fixture), c.password, ""), 0);
    nsPDFData::CTextPage* page = r.reader.Read(c.page, true, false, false);
    ASSERT_NE(page, nullptr);
    const int width = page->m_iPageImageWidth, height = page->m_iPageImageHeight;
    // Three bytes per pixel with no padding between rows: 612 by 792 pixels must give 1,454,112
    // bytes. The casts come before the multiplication so that the product is not computed in int.
    ASSERT_EQ(page->m_vecPageImagePixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height) * 3u);
    // An empty rendering would pass the size check above, since 0 equals 0 * 0 * 3, so the width
    // is checked separately.
    ASSERT_GT(width, 0);
    EXPECT_TRUE(page->m_wstrPageImageFile.empty());
    EXPECT_EQ(r.temp.FileCount(), 0u);  // no temporary file on the way
    // The renderer's scale is a whole percentage of one pixel per point, so the size may be off by
    // half a percent of one pixel per point, plus the pixel rounding.
    const double w = c.widthPt * c.dpi / 72.0;
    // There are 72 points to an inch: at 150 dots per inch, 612 by 792 points become 1275 by 1650
    // pixels.
    const double h = c.heightPt * c.dpi / 72.0;
    // For Letter150 the exact scale is 208.33 percent. Rounded to 208 it gives about 1273 pixels
    // instead of 1275, which is inside the tolerance of 0.005 * 612 + 1 = 4.06.
    EXPECT_NEAR(width, w, 0.005 * c.widthPt + 1.0);
    EXPECT_NEAR(height, h, 0.005 * c.heightPt + 1.0);
    EXPECT_NEAR(static_cast<double>(width) / height, c.widthPt / c.heightPt, 0.01);
    // Only the image: no page content.
    EXPECT_EQ(page->m_layout.siz.sx, 0.0f);
    EXPECT_TRUE(page->m_lstTexts.empty());
    EXPECT_TRUE(page->m_lstImages.empty());
}

// The last argument turns each case's name into the test name, so names must be unique and hold
// only characters that googletest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Pages, ReaderImageSize,
    ::testing::Values(SizeCase{"Letter72", "text_two_pages.pdf", "", 1, 72, 612, 792},
                      SizeCase{"Letter150", "text_two_pages.pdf", "", 2, 150, 612, 792},
                      SizeCase{"Letter96", "text_two_pages.pdf", "", 1, 96, 612, 792},
                      SizeCase{"Rotated", "rotated_page.pdf", "", 1, 72, 792, 612},
                      SizeCase{"SmallPage50", "three_pages.pdf", "", 3, 50, 300, 200},
                      SizeCase{"EncryptedUser", "enc_aes256.pdf", "user", 2, 72, 612, 792},
                      SizeCase{"EncryptedOwner", "enc_rc4_128.pdf", "owner", 1, 100, 612, 792}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(ReaderImage, OcrRequestedStillOnlyRenders) {
    ImageReader r(72);
    r.reader.settings.useOCR = true;
    ASSERT_EQ(r.reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    // Open still returned the page count, so for image output the count does not depend on an
    // engine document, even with OCR switched on.
    EXPECT_FALSE(r.reader.Document().HasEngineDocument());
    nsPDFData::CTextPage* page = r.reader.Read(1, true, false, false);
    EXPECT_FALSE(page->m_vecPageImagePixels.empty());
    EXPECT_TRUE(page->m_lstTexts.empty());
    EXPECT_TRUE(page->m_lstImages.empty());
}

// Pages count from 1, so in a document of two pages 3 is just past the end, and 0 and -1 lie
// before the start.
TEST(ReaderImage, PageBeyondTheDocumentGivesNoImageAndTheNextReadsNormally) {
    ImageReader r(72);
    ASSERT_EQ(r.reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    for (const int bad : {3, 0, -1}) {
        testing::internal::CaptureStderr();
        nsPDFData::CTextPage* page = r.reader.Read(bad, true, false, false);
        // Reading the captured text also ends the capture, which is why each round starts a new
        // one. The comparison is exact: nothing else may be written to stderr.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot render page " + std::to_string(bad) + "\n");
        // A failed read still returns a page object; callers recognise the failure by its empty
        // pixels and zero width.
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->m_vecPageImagePixels.empty());
        EXPECT_EQ(page->m_iPageImageWidth, 0);
    }
    EXPECT_FALSE(r.reader.Read(2, true, false, false)->m_vecPageImagePixels.empty());
}

// A resolution of 0 does not stop the document from opening with its three pages; the failure
// shows only when a page is read.
TEST(ReaderImage, NoResolutionGivesNoImage) {
    ImageReader r(0);
    ASSERT_EQ(r.reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(r.reader.Read(1, true, false, false)->m_vecPageImagePixels.empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot render page 1\n");
}

TEST(ReaderImage, ClosedReaderRendersNothing) {
    ImageReader r(72);
    ASSERT_EQ(r.reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    r.reader.Close();
    EXPECT_FALSE(r.reader.Document().HasRenderer());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(r.reader.Read(1, true, false, false)->m_vecPageImagePixels.empty());
    // The text is dropped, but the call is needed to end the capture and give stderr back.
    testing::internal::GetCapturedStderr();
    // A failed open leaves no renderer either.
    EXPECT_EQ(r.reader.Open(Fixture("enc_aes256.pdf"), "wrong", ""), -4);
    EXPECT_FALSE(r.reader.Document().HasRenderer());
}

TEST(ReaderImage, EachPageKeepsItsOwnRenderingAndNoFileIsMade) {
    ImageReader r(36);
    r.reader.settings.canReleasePage = false;
    ASSERT_EQ(r.reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    std::vector<std::vector<unsigned char>> pixels;
    // push_back copies the pixels out of the page, so the comparisons below do not depend on how
    // long the reader keeps each page.
    for (int p = 1; p <= 3; ++p) pixels.push_back(r.reader.Read(p, true, false, false)->m_vecPageImagePixels);
    for (const auto& rgb : pixels) EXPECT_FALSE(rgb.empty());
    EXPECT_NE(pixels[0], pixels[1]);  // each page drawn, not one buffer reused
    // Counted before Close as well as after, because a file that Close cleans up would go
    // unnoticed in the second count alone.
    EXPECT_EQ(r.temp.FileCount(), 0u);
    r.reader.Close();
    EXPECT_EQ(r.temp.FileCount(), 0u);
}

TEST(ReaderImage, DiscardedPageImageIsGoneAndForgotten) {
    ImageReader r(36);
    ASSERT_EQ(r.reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    nsPDFData::CTextPage* page = r.reader.Read(1, true, false, false);
    // The OCR step's rendering is the page's image file.
    const std::wstring file = Wide(r.temp.path + "/ocr-input.tmp");
    { std::ofstream(Utf8(file)) << "x"; }
    // Reading for image output leaves this name empty, so the test attaches a file by hand to have
    // something to discard.
    page->m_wstrPageImageFile = file;
    ASSERT_TRUE(Exists(file));
    CMuInterface::DiscardPageImage(*page);
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(page->m_wstrPageImageFile.empty());
    // The first call emptied the name, so this one runs on a page without an image file and has to
    // return quietly.
    CMuInterface::DiscardPageImage(*page);  // nothing left to discard
}

}  // namespace
