// Page pictures: page images for image output, covers and the OCR rendering, made by a renderer with
// an engine context and document of its own.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PdfCapture/Render/ImageOutputDev.h"
#include "PdfCapture/Render/RenderEngine.h"
#include "Platform/TempDir.h"
#include "capture_paths.h"
#include "jpeg_test_support.h"

namespace {

using capture_paths::Fixture;
using capture_paths::Utf8;
using capture_paths::Wide;

using jpeg_test::Decoded;
using jpeg_test::ScratchFolder;
using nsPDFData::CLayout;

// Drives CXpdfImageOutputDev on fixture files. The constructor opens the document with a password,
// and that instance then makes page images, covers and OCR renderings. Page images land in the
// caller's buffer, while GetCoverImage and Read write a JPEG and return its path, which the caller
// must remove. The temporary folder and the rotation are settings of the renderer, so they have to
// be made before Read. The closing tests call the layers below directly: page rendering, the
// mapping of areas and the limit on scale.
bool IsDark(const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }
// Together with IsDark this leaves a gap from 60 to 240, so a blended pixel on an edge counts as
// neither. Test points therefore belong well inside a shape or well outside it.
bool IsWhite(const unsigned char* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }

// Removes a file the renderer handed over, when the test ends.
struct OwnedFile {
    // Takes the path as soon as the renderer returns it, so the file goes even when a failed
    // ASSERT ends the test early. An empty path means that nothing was made and there is nothing
    // to remove.
    explicit OwnedFile(std::wstring p) : path(std::move(p)) {}
    ~OwnedFile() {
        if (!path.empty()) std::filesystem::remove(Utf8(path));
    }
    std::wstring path;
};

struct OpenCase {
    const char* name;
    const char* fixture;
    const char* password;
    // The expected codes are 0 for an opened document, -4 when the password is missing or wrong,
    // and -5 when the file is damaged or absent.
    int result;
    int pages;
};

class RenderOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(RenderOpenTest, OpensWithTheFilesPassword) {
    const OpenCase& c = GetParam();
    CXpdfImageOutputDev renderer(Fixture(c.fixture), c.password);
    EXPECT_EQ(renderer.GetOpenResult(), c.result);
    EXPECT_EQ(renderer.GetPageCount(), c.pages);
    // The document pointer is set exactly when opening succeeded, so other tests can use it as the
    // sign that the engine may be called.
    EXPECT_EQ(renderer.m_doc != nullptr, c.result == 0);
}

// The last argument names each test after its row. GoogleTest wants those names unique and made of
// letters, digits or underscores, so keep to that when adding rows.
INSTANTIATE_TEST_SUITE_P(
    Files, RenderOpenTest,
    ::testing::Values(OpenCase{"Plain", "text_two_pages.pdf", "", 0, 2},
                      OpenCase{"PlainIgnoresPassword", "text_two_pages.pdf", "whatever", 0, 2},
                      OpenCase{"AesUserPassword", "enc_aes256.pdf", "user", 0, 2},
                      OpenCase{"AesOwnerPassword", "enc_aes256.pdf", "owner", 0, 2},
                      OpenCase{"AesNoPassword", "enc_aes256.pdf", "", -4, 0},
                      OpenCase{"AesWrongPassword", "enc_aes256.pdf", "wrong", -4, 0},
                      OpenCase{"Rc4UserPassword", "enc_rc4_128.pdf", "user", 0, 2},
                      OpenCase{"Rc4NoPassword", "enc_rc4_128.pdf", "", -4, 0},
                      OpenCase{"Garbage", "garbage.pdf", "", -5, 0},
                      OpenCase{"Truncated", "truncated.pdf", "", -5, 0},
                      OpenCase{"Missing", "no_such_file.pdf", "", -5, 0}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// Shares its suite name with the parameterized tests above without a clash, because those run
// under the prefix "Files/".
TEST(RenderOpenTest, NonAsciiPathOpens) {
    ScratchFolder dir;
    // The accented letters are spelled as UTF-8 bytes, so the source encoding doesn't matter. A
    // hex escape runs on for as long as hex digits follow; here "s" and "." end it, but a letter
    // such as "a" would be swallowed.
    const std::string copy = dir.path + "R\xC3\xA9sum\xC3\xA9.pdf";
    std::filesystem::copy_file(std::string(VELMORA_FIXTURES_DIR) + "/three_pages.pdf", copy);
    CXpdfImageOutputDev renderer(Wide(copy), "");
    EXPECT_EQ(renderer.GetOpenResult(), 0);
    EXPECT_EQ(renderer.GetPageCount(), 3);
}

struct PageImageCase {
    const char* name;
    const char* fixture;
    const char* password;
    int page;
    // Not dots per inch: 150 means 1.5 pixels per point, so a width of 612 pt becomes 918 pixels.
    int resolution;  // pixels per 100 points
    int width;
    int height;
};

class PageImageTest : public ::testing::TestWithParam<PageImageCase> {};

TEST_P(PageImageTest, RendersAtTheJobsResolutionInMemory) {
    const PageImageCase& c = GetParam();
    ScratchFolder dir;
    CXpdfImageOutputDev renderer(Fixture(c.fixture), c.password);
    ASSERT_EQ(renderer.GetOpenResult(), 0);
    renderer.SetTempFilePath(Wide(dir.path));
    // Starts at -1 so that the checks below can't pass on values the call left untouched.
    int width = -1, height = -1;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(renderer.RenderPageImage(c.page, c.resolution, rgb, width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // Three bytes a pixel without row padding; At and the comparisons of whole buffers rely on
    // this.
    EXPECT_EQ(rgb.size(), static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 3u);
    EXPECT_EQ(dir.FileCount(), 0u);  // no temporary file on the way
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageImageTest,
    ::testing::Values(
        // Letter at value 150 (1.5 pixels per point, 108 dpi).
        PageImageCase{"Letter150", "text_two_pages.pdf", "", 1, 150, 918, 1188},
        PageImageCase{"LetterSecondPage", "text_two_pages.pdf", "", 2, 150, 918, 1188},
        PageImageCase{"Letter100", "text_two_pages.pdf", "", 1, 100, 612, 792},
        PageImageCase{"LetterRotate90", "rotated_page.pdf", "", 1, 150, 1188, 918},
        PageImageCase{"SmallPage", "three_pages.pdf", "", 3, 150, 450, 300},
        PageImageCase{"RoundsToNearest", "three_pages.pdf", "", 1, 33, 99, 66},
        PageImageCase{"Encrypted", "enc_aes256.pdf", "user", 1, 150, 918, 1188}),
    [](const ::testing::TestParamInfo<PageImageCase>& info) { return std::string(info.param.name); });

// Any failure, including a document that didn't open, comes back as a Decoded whose ok is not set,
// so callers must check ok before reading pixels.
Decoded RenderPageImage(const char* fixture, const char* password, int page, int resolution, ScratchFolder& dir) {
    CXpdfImageOutputDev renderer(Fixture(fixture), password);
    renderer.SetTempFilePath(Wide(dir.path));
    Decoded d;
    if (!renderer.RenderPageImage(page, resolution, d.rgb, d.width, d.height)) return {};
    d.ok = true;
    return d;
}

TEST(PageImageTest, PageRotationTurnsTheContent) {
    // The box in the top-left corner of the unrotated page lands in the top-right corner.
    ScratchFolder dir;
    // At value 100 one pixel is one point, so the coordinates below can be read as points on the
    // turned page.
    const Decoded d = RenderPageImage("rotated_page.pdf", "", 1, 100, dir);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.width, 792);
    ASSERT_EQ(d.height, 612);
    EXPECT_TRUE(IsDark(d.At(767, 50)));   // inside the box: x 742..792, y 0..100
    // This point would be inside the box if the rotation were ignored. The next two lie just
    // outside the turned box, one below it and one to its left.
    EXPECT_TRUE(IsWhite(d.At(25, 25)));
    EXPECT_TRUE(IsWhite(d.At(767, 300)));
    EXPECT_TRUE(IsWhite(d.At(700, 50)));
}

TEST(PageImageTest, EncryptedPageRendersLikeItsPlainOriginal) {
    ScratchFolder dir;
    const Decoded plain = RenderPageImage("text_two_pages.pdf", "", 1, 100, dir);
    const Decoded encrypted = RenderPageImage("enc_aes256.pdf", "owner", 1, 100, dir);
    ASSERT_TRUE(plain.ok);
    ASSERT_TRUE(encrypted.ok);
    size_t dark = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) dark += IsDark(plain.At(x, y));
    // Without this check two blank pages would compare as equal and the test would prove nothing.
    EXPECT_GT(dark, 500u);  // the text is drawn
    EXPECT_EQ(plain.rgb, encrypted.rgb);
}

// Both renderings come from one renderer, so equal pixels also show that the first left nothing
// behind to change the second.
TEST(PageImageTest, ReadingAgainGivesTheSamePixels) {
    CXpdfImageOutputDev renderer(Fixture("three_pages.pdf"), "");
    int w = 0, h = 0;
    std::vector<unsigned char> a, b(7, 1);  // what the buffer held before is replaced
    ASSERT_TRUE(renderer.RenderPageImage(1, 50, a, w, h));
    ASSERT_TRUE(renderer.RenderPageImage(1, 50, b, w, h));
    EXPECT_EQ(a, b);
}

TEST(PageImageTest, HugePageIsScaledDownUnderThePixelCap) {
    // 14400 pt square at value 150 would be 21600 x 21600 pixels (466 Mpx).
    ScratchFolder dir;
    CXpdfImageOutputDev renderer(Fixture("huge_page.pdf"), "");
    ASSERT_EQ(renderer.GetOpenResult(), 0);
    renderer.SetTempFilePath(Wide(dir.path));
    Decoded picture;
    ASSERT_TRUE(renderer.RenderPageImage(1, 150, picture.rgb, picture.width, picture.height));
    const int width = picture.width, height = picture.height;
    EXPECT_EQ(width, height);
    // The lower bound catches a limit that shrinks too much. 9000 squared is 81 million pixels, so
    // the limit must lie above that.
    EXPECT_GT(width, 9000);
    EXPECT_LE(static_cast<double>(width) * height, nsRender::kMaxRenderPixels);
    // The box covers the top-left tenth of the page, scaled with it.
    auto dark = [&](int x, int y) { return IsDark(picture.At(x, y)); };
    auto white = [&](int x, int y) { return IsWhite(picture.At(x, y)); };
    EXPECT_TRUE(dark(width / 20, height / 20));
    // The box ends at a tenth of the width, where scaling may blend the edge. Three pixels to
    // either side stay clear of that.
    EXPECT_TRUE(dark(width / 10 - 3, height / 10 - 3));
    EXPECT_TRUE(white(width / 10 + 3, height / 20));
    EXPECT_TRUE(white(width / 2, height / 2));
}

// A page whose forms draw each other twice over, 40 levels deep, would render for hours: past the
// bound of work the rendering is abandoned and the page has no image; the next page renders again.
TEST(PageImageTest, EndlessDrawingStopsAtTheBoundOfWork) {
    ScratchFolder dir;
    for (const char* name : {"hostile/forms_twice_deep.pdf", "rect_fill_stroke.pdf"}) {
        SCOPED_TRACE(name);
        CXpdfImageOutputDev renderer(Fixture(name), "");
        // Opening succeeds for both files: the cost lies in the drawing. Two drawings at each of
        // 40 levels multiply to 2^40, about a trillion.
        ASSERT_EQ(renderer.GetOpenResult(), 0);
        renderer.SetTempFilePath(Wide(dir.path));
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        // The expected result depends on the name: false and an empty buffer for the deep forms,
        // true and pixels for the ordinary file, which shows that the bound doesn't stop normal
        // work.
        EXPECT_EQ(renderer.RenderPageImage(1, 50, rgb, width, height), std::string(name) != "hostile/forms_twice_deep.pdf");
        EXPECT_EQ(rgb.empty(), std::string(name) == "hostile/forms_twice_deep.pdf");
    }
}

TEST(PageImageTest, NothingForMissingPagesOrUnopenedDocuments) {
    ScratchFolder dir;
    struct {
        const char* fixture;
        const char* password;
        int page;
    } cases[] = {
        {"text_two_pages.pdf", "", 0}, {"text_two_pages.pdf", "", 3}, {"text_two_pages.pdf", "", -1},
        {"enc_aes256.pdf", "", 1},     {"garbage.pdf", "", 1},        {"truncated.pdf", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " page " + std::to_string(c.page));
        CXpdfImageOutputDev renderer(Fixture(c.fixture), c.password);
        renderer.SetTempFilePath(Wide(dir.path));
        int w = -1, h = -1;
        // Starts with three bytes so that the emptiness check shows the failed call cleared the
        // buffer.
        std::vector<unsigned char> rgb(3, 0);
        EXPECT_FALSE(renderer.RenderPageImage(c.page, 150, rgb, w, h));
        EXPECT_TRUE(rgb.empty());
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        w = h = -1;
        EXPECT_TRUE(renderer.GetCoverImage(c.page, w, h).empty());
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        // Read takes the engine context and document as arguments, so it is tried only where
        // opening gave a document. Those rows test the page number alone.
        if (renderer.m_doc != nullptr) {
            w = h = -1;
            EXPECT_TRUE(renderer.Read(c.page, 288.0f, renderer.m_ctx, renderer.m_doc, w, h, nullptr).empty());
            EXPECT_EQ(w, 0);
        }
        EXPECT_EQ(dir.FileCount(), 0u);
    }
}

TEST(PageImageTest, UnwritableFolderGivesNoImage) {
    CXpdfImageOutputDev renderer(Fixture("three_pages.pdf"), "");
    // Read has to write its JPEG into this folder, so it fails here. RenderPageImage writes no
    // file; its failure below comes from the resolution of 0.
    renderer.SetTempFilePath(L"/nonexistent-velmora-folder/");
    int w = -1, h = -1;
    EXPECT_TRUE(renderer.Read(1, 288.0f, renderer.m_ctx, renderer.m_doc, w, h, nullptr).empty());
    EXPECT_EQ(w, 0);
    std::vector<unsigned char> rgb;
    EXPECT_FALSE(renderer.RenderPageImage(1, 0, rgb, w, h));  // no resolution: nothing to draw
}

TEST(CoverImageTest, LetterCoverIsAJpegOf459By594) {
    CXpdfImageOutputDev renderer(Fixture("text_two_pages.pdf"), "");
    int width = 0, height = 0;
    // No temporary folder was set on this renderer, and the cover still gets a path in the
    // platform's temporary directory.
    OwnedFile file(renderer.GetCoverImage(1, width, height));
    ASSERT_FALSE(file.path.empty());
    EXPECT_EQ(width, 459);
    EXPECT_EQ(height, 594);
    const std::string path = Utf8(file.path);
    EXPECT_EQ(path.rfind(Utf8(nsPlatform::GetTempDir()), 0), 0u) << path;
    const auto bytes = jpeg_test::ReadBytes(path);
    ASSERT_TRUE(jpeg_test::LooksLikeJpeg(bytes.data(), bytes.size()));
    const Decoded d = jpeg_test::DecodeMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 459);
    EXPECT_EQ(d.height, 594);
}

// The 1-based page of a fixture, rendered for OCR at 288 dpi by a renderer's own document.
struct OcrRun {
    std::wstring path;
    int width = 0;
    int height = 0;
    // The resolution Read reports having used, which a caller needs to turn pixels back into
    // points. For a Letter page it equals the 288 asked for.
    float used = 0.0f;
};

// The rotation stays on the renderer after the call, so it is set on every run, 0 included. The
// file behind the returned path is the caller's to remove.
OcrRun RunOcr(CXpdfImageOutputDev& renderer, ScratchFolder& dir, int rotation, nsPDFData::CTextPage* page) {
    renderer.SetTempFilePath(Wide(dir.path));
    renderer.SetPageImageRotation(rotation);
    OcrRun run;
    run.path = renderer.Read(1, 288.0f, renderer.m_ctx, renderer.m_doc, run.width, run.height, page, &run.used);
    return run;
}

TEST(OcrRenderTest, SizeFollowsResolutionAndRotation) {
    struct {
        // 288 dpi is 4 pixels per point: 612 gives 2448 and 792 gives 3168. A quarter turn swaps
        // the two, and -90 swaps them just as 270 does.
        int rotation, width, height;
    } cases[] = {{0, 2448, 3168}, {90, 3168, 2448}, {180, 2448, 3168}, {270, 3168, 2448}, {-90, 3168, 2448}};
    CXpdfImageOutputDev renderer(Fixture("text_two_pages.pdf"), "");
    ASSERT_EQ(renderer.GetOpenResult(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        // Declared before the OwnedFile, so it is destroyed after it: the rendered file is removed
        // first and its folder second.
        ScratchFolder dir;
        nsPDFData::CTextPage page;
        const OcrRun run = RunOcr(renderer, dir, c.rotation, &page);
        OwnedFile file(run.path);
        ASSERT_FALSE(run.path.empty());
        EXPECT_EQ(run.width, c.width);
        EXPECT_EQ(run.height, c.height);
        EXPECT_FLOAT_EQ(run.used, 288.0f);
        EXPECT_TRUE(page.m_lstImages.empty());  // no areas: no pictures
        const std::string path = Utf8(run.path);
        // The file carries a .tmp name although its content is JPEG, so the format has to be read
        // from the bytes and not from the extension.
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        const auto bytes = jpeg_test::ReadBytes(path);
        ASSERT_TRUE(jpeg_test::LooksLikeJpeg(bytes.data(), bytes.size()));
        int w = 0, h = 0, format = 0;
        ASSERT_TRUE(jpeg_test::FileSize(path, w, h, format));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(OcrRenderTest, AreasAreCutOutThenBlanked) {
    CXpdfImageOutputDev renderer(Fixture("text_two_pages.pdf"), "");
    ScratchFolder dir;
    nsPDFData::CGrid first, second, outside;
    first.m_layout = CLayout(100, 200, 50, 40);
    second.m_layout = CLayout(300, 500, 20, 10);
    outside.m_layout = CLayout(1000, 1000, 10, 10);  // beyond the page: no picture
    nsPDFData::CTextPage page;
    // The area beyond the page sits between the two good ones, to show that it neither stops the
    // loop nor leaves a gap in the sequence numbers. The grids are declared before the page and
    // outlive it.
    page.m_vecAreas = {&first, &outside, &second};
    const OcrRun run = RunOcr(renderer, dir, 90, &page);
    OwnedFile file(run.path);
    ASSERT_FALSE(run.path.empty());

    ASSERT_EQ(page.m_lstImages.size(), 2u);
    const nsPDFData::CImage* a = page.m_lstImages.front();
    const nsPDFData::CImage* b = page.m_lstImages.back();
    // Turned 90 degrees: (x, y) -> (792 - y, x).
    EXPECT_EQ(a->m_layout.pos.x, 552);
    EXPECT_EQ(a->m_layout.pos.y, 100);
    EXPECT_EQ(a->m_layout.siz.sx, 40);
    EXPECT_EQ(a->m_layout.siz.sy, 50);
    EXPECT_EQ(b->m_layout.pos.x, 282);
    EXPECT_EQ(b->m_layout.pos.y, 300);
    EXPECT_EQ(b->m_iGraphicSeq, a->m_iGraphicSeq + 1);
    // 40 x 50 pt at 4 pixels per point.
    EXPECT_EQ(a->m_fPixelWidth, 160);
    EXPECT_EQ(a->m_fPixelHeight, 200);
    EXPECT_TRUE(a->m_strJpegPath.empty());  // kept in memory
    ASSERT_TRUE(jpeg_test::LooksLikeJpeg(a->m_pData, a->m_nByteCount));
    const Decoded crop = jpeg_test::DecodeMemory(a->m_pData, a->m_nByteCount);
    ASSERT_TRUE(crop.ok);
    EXPECT_EQ(crop.width, 160);
    EXPECT_EQ(crop.height, 200);
    EXPECT_FALSE(IsDark(crop.At(80, 100)));  // cut before the blanking

    const Decoded ocr = jpeg_test::DecodeFile(Utf8(run.path));
    ASSERT_TRUE(ocr.ok);
    // These are the centres of the two turned areas, (572, 125) and (287, 310) in points, times 4
    // for pixels.
    for (const auto& point : {std::pair{572 * 4, 125 * 4}, std::pair{287 * 4, 310 * 4}}) {
        const unsigned char* p = ocr.At(point.first, point.second);
        // Blanked means painted black. A few levels are allowed because the rendering has been
        // through JPEG.
        for (int ch = 0; ch < 3; ++ch) EXPECT_LE(p[ch], 4) << point.first << "," << point.second;
    }
    // Far from the areas the page stays white (its bottom margin, turned to the left edge).
    EXPECT_TRUE(IsWhite(ocr.At(12 * 4, 306 * 4)));
}

TEST(OcrRenderTest, NeedsAnEngineDocument) {
    CXpdfImageOutputDev renderer(Fixture("text_two_pages.pdf"), "");
    int w = -1, h = -1;
    EXPECT_TRUE(renderer.Read(1, 288.0f, nullptr, renderer.m_doc, w, h, nullptr).empty());
    EXPECT_TRUE(renderer.Read(1, 288.0f, renderer.m_ctx, nullptr, w, h, nullptr).empty());
    // NAN compares false with every number, so a plain test for "zero or less" would let it pass;
    // the resolution has to be refused in a way that covers it.
    EXPECT_TRUE(renderer.Read(1, NAN, renderer.m_ctx, renderer.m_doc, w, h, nullptr).empty());
    EXPECT_EQ(w, 0);
}

TEST(OcrRenderTest, HugePageRendersAtALowerResolution) {
    CXpdfImageOutputDev renderer(Fixture("huge_page.pdf"), "");
    nsRender::RenderedPage rendered;
    // 288 dpi would be 57600 pixels square.
    ASSERT_EQ(nsRender::RenderPage(renderer.m_ctx, renderer.m_doc, 0, 4.0f, 0, nsRender::emRoundOutward, rendered),
              nsRender::emRenderOK);
    const int w = fz_pixmap_width(renderer.m_ctx, rendered.pixmap);
    const int h = fz_pixmap_height(renderer.m_ctx, rendered.pixmap);
    // RenderPage hands the pixmap over to the caller, so it is dropped here, after its size has
    // been read. The scale is a plain number and stays usable.
    fz_drop_pixmap(renderer.m_ctx, rendered.pixmap);
    EXPECT_LT(rendered.scale, 4.0f);
    // Multiplied as double because an uncapped result, 57600 x 57600, is about 3.3 billion and
    // would overflow a 32-bit int.
    EXPECT_LE(static_cast<double>(w) * h, nsRender::kMaxRenderPixels);
    // Rounding outward can add up to a pixel to the exact scaled width.
    EXPECT_NEAR(w, 14400 * rendered.scale, 1.0);
    EXPECT_EQ(w, h);
}

struct MapCase {
    int rotation;
    CLayout area;
    // The corners of the mapped area, still in points: the mapping turns the area but doesn't
    // scale it to pixels.
    int x0, y0, x1, y1;
};

TEST(TransformImageLayoutTest, MapsAreasIntoTheTurnedRendering) {
    const CLayout letter(0, 0, 612, 792);
    // For 180 degrees x starts at 612 - 150 = 462 and y at 792 - 240 = 552; for 270 x takes the
    // old y and y starts at 612 - 150 = 462. In the fractional row 100.7 + 49.6 = 150.3 is cut to
    // 150, whereas cutting position and size separately would give 149.
    const MapCase cases[] = {
        {0, CLayout(100, 200, 50, 40), 100, 200, 150, 240},
        {90, CLayout(100, 200, 50, 40), 552, 100, 592, 150},
        {180, CLayout(100, 200, 50, 40), 462, 552, 512, 592},
        {270, CLayout(100, 200, 50, 40), 200, 462, 240, 512},
        {0, CLayout(100.7f, 200.9f, 49.6f, 39.4f), 100, 200, 150, 240},  // corners truncated first
        {45, CLayout(100, 200, 50, 40), 100, 200, 150, 240},             // not a quarter turn: as 0
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.rotation);
        int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
        CXpdfImageOutputDev::TransformImageLayout(letter, c.rotation, c.area, x0, y0, x1, y1);
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST(RenderEngineTest, CapKeepsRendersBounded) {
    struct {
        float w, h, scale;
        bool capped;
    } cases[] = {
        {612, 792, 1.5f, false},
        {612, 792, 4.0f, false},
        {14400, 14400, 1.5f, true},
        {14400, 14400, 4.0f, true},
        {200000, 10, 1.0f, true},  // a long strip: the side limit, not the area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const float s = nsRender::CapRenderScale(c.w, c.h, c.scale);
        if (!c.capped) {
            // Compared exactly: a scale within the limits must come back unchanged, or ordinary
            // pages would lose the resolution they asked for.
            EXPECT_EQ(s, c.scale);
            continue;
        }
        EXPECT_LT(s, c.scale);
        EXPECT_GT(s, 0.0f);
        // Rounding up and adding one allows for edges that fall between pixels, so the limits must
        // hold for the bitmap really allocated and not just for the exact product.
        const double w = std::ceil(c.w * s) + 1, h = std::ceil(c.h * s) + 1;  // room for rounding
        EXPECT_LE(w * h, nsRender::kMaxRenderPixels);
        // Checking the width is enough, as in the capped rows it is at least as large as the
        // height.
        EXPECT_LE(w, nsRender::kMaxRenderSide);
    }
}

}  // namespace
