// The crop encoder: geometry of crops cut from a page rendering, the JPEG it produces, where the
// JPEG goes (memory, file) and what a failed encoding leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Common/BaseData/Graphics.h"
#include "PdfCapture/Jpeg/JPEGFilter.h"
#include "jpeg_test_support.h"

namespace {

using jpeg_test::Decoded;
using jpeg_test::ScratchFolder;
using nsPDFData::CImage;
using nsPDFData::CLayout;

// An RGB image whose pixel (x, y) is colour(x, y).
template <class F>
void FillImage(CImage& image, int width, int height, F colour) {
    // Lets a test refill the same image without leaking. It also fixes how the pixels are held: as
    // an array from new[], which is how they are allocated two lines further down.
    delete[] image.m_pData;
    // Widening the first factor makes the whole product 64-bit, so large sizes do not overflow
    // int.
    image.m_nByteCount = static_cast<uint64_t>(width) * height * 3;
    image.m_pData = new unsigned char[image.m_nByteCount];
    image.m_fPixelWidth = static_cast<float>(width);
    image.m_fPixelHeight = static_cast<float>(height);
    // One pixel per point, so at 72 dpi a region in points and the same region in pixels have
    // equal numbers.
    image.m_layout = CLayout(0, 0, static_cast<float>(width), static_cast<float>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto c = colour(x, y);
            // Rows follow each other without padding, three bytes to a pixel: in an image 200
            // wide, pixel (3, 1) starts at byte (200 + 3) * 3 = 609.
            unsigned char* p = image.m_pData + (static_cast<size_t>(y) * width + x) * 3;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
}

void FillFlat(CImage& image, int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    FillImage(image, width, height, [&](int, int) { return std::array<unsigned char, 3>{r, g, b}; });
}

// A page rendering in four flat quadrants, so a crop's position shows in its colours.
void FillQuadrants(CImage& image, int width, int height) {
    FillImage(image, width, height, [&](int x, int y) {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        if (!right && !bottom) return std::array<unsigned char, 3>{200, 30, 30};
        if (right && !bottom) return std::array<unsigned char, 3>{30, 200, 30};
        if (!right) return std::array<unsigned char, 3>{30, 30, 200};
        return std::array<unsigned char, 3>{240, 240, 240};
    });
}

// Pseudo-random pixels: compress badly, so the JPEG spans many 4096-byte chunks.
void FillNoise(CImage& image, int width, int height) {
    // A fixed seed gives the same pixels, and so the same JPEG, on each run. The unsigned
    // arithmetic wraps by definition, and the lowest byte of the state is left out because the low
    // bits of such a generator repeat quickly.
    uint32_t state = 12345;
    FillImage(image, width, height, [&](int, int) {
        state = state * 1664525u + 1013904223u;
        return std::array<unsigned char, 3>{static_cast<unsigned char>(state >> 24),
                                            static_cast<unsigned char>(state >> 16),
                                            static_cast<unsigned char>(state >> 8)};
    });
}

// Largest difference over all three channels in the half-open rectangle x0..x1, y0..y1; an empty
// rectangle gives 0. Callers compare it with a small tolerance because JPEG is lossy.
int MaxChannelError(const Decoded& d, const unsigned char expected[3], int x0, int y0, int x1, int y1) {
    int worst = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(d.At(x, y)[c] - expected[c]));
    return worst;
}

struct CropCase {
    const char* name;
    CLayout region;    // points
    float dpi;
    bool ok;
    int pixelWidth;    // expected crop size when ok
    int pixelHeight;
    CLayout snapped;   // expected layout when ok
};

class JpegCropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(JpegCropTest, CutsTheRegionOutOfTheRendering) {
    const CropCase& c = GetParam();
    CImage page;
    FillQuadrants(page, 200, 100);  // 200 x 100 pixels
    CImage target;
    // The layout is both input and output: it names the wanted region before the call and holds
    // the region actually cut after it.
    target.m_layout = c.region;
    // A marker value: on failure it must still be 5, which shows that the target was not partly
    // filled in.
    target.m_fPixelWidth = 5;
    CJPEGFilter filter;
    ASSERT_EQ(filter.subImage(&page, &target, c.dpi), c.ok);
    if (!c.ok) {
        // Untouched: no data, the region and the pixel width as they were.
        EXPECT_EQ(target.m_pData, nullptr);
        EXPECT_EQ(target.m_nByteCount, 0u);
        // NaN never equals itself, so the comparison used for the other cases would fail here even
        // with the layout untouched.
        if (std::isnan(c.region.pos.x))
            EXPECT_TRUE(std::isnan(target.m_layout.pos.x));
        else
            EXPECT_EQ(target.m_layout.pos.x, c.region.pos.x);
        EXPECT_EQ(target.m_layout.siz.sx, c.region.siz.sx);
        EXPECT_EQ(target.m_fPixelWidth, 5.0f);
        return;
    }
    EXPECT_EQ(target.m_fPixelWidth, c.pixelWidth);
    EXPECT_EQ(target.m_fPixelHeight, c.pixelHeight);
    EXPECT_NEAR(target.m_layout.pos.x, c.snapped.pos.x, 1e-4);
    EXPECT_NEAR(target.m_layout.pos.y, c.snapped.pos.y, 1e-4);
    EXPECT_NEAR(target.m_layout.siz.sx, c.snapped.siz.sx, 1e-4);
    EXPECT_NEAR(target.m_layout.siz.sy, c.snapped.siz.sy, 1e-4);
    ASSERT_TRUE(jpeg_test::LooksLikeJpeg(target.m_pData, target.m_nByteCount));
    const Decoded d = jpeg_test::DecodeMemory(target.m_pData, target.m_nByteCount);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, c.pixelWidth);
    EXPECT_EQ(d.height, c.pixelHeight);
    // The crop's middle pixel shows the quadrant the region's middle lies in.
    const double s = c.dpi / 72.0;
    // Converts the middle of the cut region from points to page pixels. For the region at (110,
    // 60), 30 by 20, at 72 dpi this is pixel (125, 70), in the bottom right quadrant of the 200 by
    // 100 page, and it is compared with crop pixel (15, 10).
    const int px = static_cast<int>((c.snapped.pos.x + c.snapped.siz.sx / 2) * s);
    const int py = static_cast<int>((c.snapped.pos.y + c.snapped.siz.sy / 2) * s);
    const unsigned char* want = page.m_pData + (static_cast<size_t>(py) * 200 + px) * 3;
    const unsigned char* got = d.At(d.width / 2, d.height / 2);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 3) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(
    Regions, JpegCropTest,
    ::testing::Values(
        // 10 pt at 120 dpi is 16.67 pixels: rounded up to 17, and the layout snaps to 17 / (5/3).
        CropCase{"TenPointsAt120Dpi", CLayout(0, 0, 10, 10), 120, true, 17, 17, CLayout(0, 0, 10.2f, 10.2f)},
        CropCase{"InsideAt72Dpi", CLayout(110, 60, 30, 20), 72, true, 30, 20, CLayout(110, 60, 30, 20)},
        CropCase{"PastTheRightEdgeIsCut", CLayout(180, 10, 50, 20), 72, true, 20, 20, CLayout(180, 10, 20, 20)},
        CropCase{"PastTheBottomEdgeIsCut", CLayout(10, 90, 20, 50), 72, true, 20, 10, CLayout(10, 90, 20, 10)},
        CropCase{"LeftAndAboveArePulledIn", CLayout(-5, -5, 15, 15), 72, true, 10, 10, CLayout(0, 0, 10, 10)},
        CropCase{"FractionalStartTruncates", CLayout(10.9f, 20.9f, 5, 5), 72, true, 6, 6, CLayout(10, 20, 6, 6)},
        CropCase{"WhollyLeft", CLayout(-30, 10, 20, 10), 72, false, 0, 0, {}},
        CropCase{"WhollyAbove", CLayout(10, -30, 10, 20), 72, false, 0, 0, {}},
        CropCase{"WhollyRight", CLayout(250, 10, 10, 10), 72, false, 0, 0, {}},
        CropCase{"WhollyBelow", CLayout(10, 150, 10, 10), 72, false, 0, 0, {}},
        CropCase{"EmptyRegion", CLayout(10, 10, 0, 10), 72, false, 0, 0, {}},
        CropCase{"NotANumber", CLayout(NAN, 10, 10, 10), 72, false, 0, 0, {}},
        CropCase{"ZeroDpi", CLayout(10, 10, 10, 10), 0, false, 0, 0, {}}),
    [](const ::testing::TestParamInfo<CropCase>& info) { return std::string(info.param.name); });

TEST(JpegFilterTest, SourceWithoutPixelsGivesNoCrop) {
    CJPEGFilter filter;
    CImage empty;
    // Claims 100 by 100 pixels but has no data, so the stated size alone must not be taken as
    // proof of pixels.
    empty.m_fPixelWidth = empty.m_fPixelHeight = 100;
    CImage target;
    target.m_layout = CLayout(0, 0, 10, 10);
    EXPECT_FALSE(filter.subImage(nullptr, &target, 72));
    EXPECT_FALSE(filter.subImage(&empty, &target, 72));
    // A byte count smaller than the stated pixel size is not read past its end.
    CImage shortSource;
    FillFlat(shortSource, 10, 10, 1, 2, 3);
    // The image holds 10 * 10 * 3 = 300 bytes, while the new width asks for 100 * 10 * 3 = 3000.
    shortSource.m_fPixelWidth = 100;
    EXPECT_FALSE(filter.subImage(&shortSource, &target, 72));
    EXPECT_EQ(target.m_pData, nullptr);
}

TEST(JpegFilterTest, MemoryOnlyWithoutAPath) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path.empty());
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);  // a stray relative file would land here
    CJPEGFilter filter;
    CImage image;
    FillQuadrants(image, 40, 30);
    const bool ok = filter.transformImage(&image);
    // Restored before the first assertion on the result: a failing ASSERT returns from the test at
    // once and would leave the whole process in the scratch folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(filter.m_bFileWritten);
    EXPECT_EQ(dir.FileCount(), 0u);
    ASSERT_TRUE(jpeg_test::LooksLikeJpeg(image.m_pData, image.m_nByteCount));
    // The encoder replaces the raw pixels in the image by the JPEG, so the same pointer and byte
    // count now describe compressed data.
    const Decoded d = jpeg_test::DecodeMemory(image.m_pData, image.m_nByteCount);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 40);
    EXPECT_EQ(d.height, 30);
}

// A single pixel is far smaller than the 8 by 8 blocks JPEG works in, so the encoder has to pad
// the block while the header still says 1 by 1.
TEST(JpegFilterTest, OnePixelImageEncodes) {
    CJPEGFilter filter;
    CImage image;
    FillFlat(image, 1, 1, 10, 200, 90);
    ASSERT_TRUE(filter.transformImage(&image));
    ASSERT_TRUE(jpeg_test::LooksLikeJpeg(image.m_pData, image.m_nByteCount));
    const Decoded d = jpeg_test::DecodeMemory(image.m_pData, image.m_nByteCount);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 1);
    EXPECT_EQ(d.height, 1);
}

TEST(JpegFilterTest, HeaderSays72DpiAndQualityIsNearLossless) {
    CJPEGFilter filter;
    CImage image;
    FillFlat(image, 64, 48, 37, 140, 201);
    ASSERT_TRUE(filter.transformImage(&image));
    const unsigned char* j = image.m_pData;
    // The header checks below read up to index 17, so at least 18 bytes must be there.
    ASSERT_GE(image.m_nByteCount, 18u);
    // APP0 "JFIF": units 1 (dots per inch), X and Y density 72.
    EXPECT_EQ(j[2], 0xFF);
    EXPECT_EQ(j[3], 0xE0);
    EXPECT_EQ(std::memcmp(j + 6, "JFIF", 5), 0);
    EXPECT_EQ(j[13], 1);
    // JPEG stores 16-bit values with the high byte first.
    EXPECT_EQ(j[14] * 256 + j[15], 72);
    EXPECT_EQ(j[16] * 256 + j[17], 72);
    const Decoded d = jpeg_test::DecodeMemory(image.m_pData, image.m_nByteCount);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.xres, 72);
    EXPECT_EQ(d.yres, 72);
    const unsigned char flat[3] = {37, 140, 201};
    EXPECT_LE(MaxChannelError(d, flat, 0, 0, d.width, d.height), 3);
}

TEST(JpegFilterTest, FileHoldsExactlyTheJpegAndReplacesOldContent) {
    ScratchFolder dir;
    const std::string path = dir.path + "crop.jpg";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string junk(200000, 'x');  // longer than the JPEG: must not survive past its end
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    CJPEGFilter filter;
    ASSERT_TRUE(filter.setTempFilePathName(path.c_str(), static_cast<int>(path.size())));
    CImage image;
    // Noise barely compresses, so the output passes through the write buffer many times. The size
    // check below makes sure of that by asking for more than 40960 bytes.
    FillNoise(image, 300, 200);  // many 4096-byte chunks
    ASSERT_TRUE(filter.transformImage(&image));
    EXPECT_TRUE(filter.m_bFileWritten);
    const auto bytes = jpeg_test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), image.m_nByteCount);
    EXPECT_GT(bytes.size(), 10 * 4096u);
    // File and memory get the same bytes, so a chunk that is lost, repeated or written twice to
    // one of them shows up here.
    EXPECT_EQ(std::memcmp(bytes.data(), image.m_pData, bytes.size()), 0);
    int w = 0, h = 0, format = 0;
    ASSERT_TRUE(jpeg_test::FileSize(path, w, h, format));
    EXPECT_EQ(format, IFF_JFIF_JPEG);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    // The file(1) cross-check, where the tool is installed.
    if (std::filesystem::exists("/usr/bin/file")) {
        const std::string described = jpeg_test::Describe(path);
        EXPECT_NE(described.find("JPEG image data"), std::string::npos) << described;
        EXPECT_NE(described.find("density 72x72"), std::string::npos) << described;
        EXPECT_NE(described.find("300x200"), std::string::npos) << described;
    }
}

TEST(JpegFilterTest, PathLimits) {
    CJPEGFilter filter;
    // 511 characters plus the terminator is the longest path accepted; 512 is refused rather than
    // shortened. A negative length and a null pointer with a length are refused too, while null
    // with length 0 is a valid way to pass no path.
    const std::string longest(511, 'a');
    EXPECT_TRUE(filter.setTempFilePathName(longest.c_str(), 511));
    EXPECT_EQ(std::strlen(filter.m_szPath), 511u);
    const std::string tooLong(512, 'a');
    EXPECT_FALSE(filter.setTempFilePathName(tooLong.c_str(), 512));
    EXPECT_EQ(filter.m_szPath[0], '\0');  // refused: the old path is gone too
    EXPECT_FALSE(filter.setTempFilePathName("x", -1));
    EXPECT_FALSE(filter.setTempFilePathName(nullptr, 4));
    EXPECT_TRUE(filter.setTempFilePathName(nullptr, 0));
}

TEST(JpegFilterTest, RefusedOrUnwritablePathGivesMemoryOnly) {
    ScratchFolder dir;
    // Three ways to end up without a file: a path refused for its length, and two that are
    // accepted but cannot be opened for writing. In each of them the encoding must still succeed
    // in memory and leave nothing in the folder.
    struct {
        const char* name;
        std::string path;
        bool accepted;
    } cases[] = {
        {"refused", dir.path + std::string(600, 'b') + ".jpg", false},
        {"missing folder", dir.path + "no/such/folder/crop.jpg", true},
        {"a folder", dir.path, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJPEGFilter filter;
        EXPECT_EQ(filter.setTempFilePathName(c.path.c_str(), static_cast<int>(c.path.size())), c.accepted);
        CImage image;
        FillFlat(image, 8, 8, 1, 2, 3);
        ASSERT_TRUE(filter.transformImage(&image));
        EXPECT_FALSE(filter.m_bFileWritten);
        EXPECT_TRUE(jpeg_test::LooksLikeJpeg(image.m_pData, image.m_nByteCount));
        EXPECT_EQ(dir.FileCount(), 0u);
    }
}

// A disk that fills after a given number of bytes.
size_t g_diskRoom = 0;
size_t FullDiskWrite(const void* data, size_t size, FILE* file) {
    // Writes what fits and returns the short count, as fwrite does on a full disk. With room for
    // 6000 bytes the first chunk of 4096 passes and the second stops after 1904.
    const size_t n = std::min(size, g_diskRoom);
    g_diskRoom -= n;
    return std::fwrite(data, 1, n, file);
}

TEST(JpegFilterTest, WriteFailureLeavesNoFileAndNoData) {
    struct {
        const char* name;
        int width, height;
        size_t room;
    } cases[] = {
        {"first chunk", 300, 200, 0},
        {"middle chunk", 300, 200, 6000},
        {"last partial chunk", 8, 8, 100},  // the whole JPEG fits one chunk: fails in the final flush
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const std::string path = dir.path + "crop.jpg";
        CJPEGFilter filter;
        filter.m_pfnFileWrite = FullDiskWrite;
        g_diskRoom = c.room;
        ASSERT_TRUE(filter.setTempFilePathName(path.c_str(), static_cast<int>(path.size())));
        CImage page;
        FillNoise(page, c.width, c.height);
        CImage target;
        target.m_layout = CLayout(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
        // Set beforehand so the test can show that a failed crop clears it; otherwise the image
        // would point to a file that does not exist.
        target.m_strJpegPath = path;
        EXPECT_FALSE(filter.subImage(&page, &target, 72));
        EXPECT_FALSE(filter.m_bFileWritten);
        // In the middle chunk case some bytes have already reached the file, so the filter has to
        // delete it and not just close it.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(target.m_pData, nullptr);
        EXPECT_EQ(target.m_nByteCount, 0u);
        EXPECT_TRUE(target.m_strJpegPath.empty());
        EXPECT_NE(filter.m_szLastError[0], '\0');
        // The filter stays usable: the next region encodes.
        filter.m_pfnFileWrite = nullptr;
        // The path set earlier is still in force and the target still holds its region, so this
        // second call writes the file without further setup.
        EXPECT_TRUE(filter.subImage(&page, &target, 72));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

TEST(JpegFilterTest, ImageTooLargeForJpegFailsCleanly) {
    // A stated size the pixel data does not hold is never read past the data's end.
    CJPEGFilter filter;
    CImage image;
    FillFlat(image, 1, 1, 0, 0, 0);
    // The single pixel has 3 bytes, while the stated size would need 210000.
    image.m_fPixelWidth = 70000;
    image.m_fPixelHeight = 1;
    EXPECT_FALSE(filter.transformImage(&image));
    EXPECT_EQ(image.m_pData, nullptr);
    // Real pixels wider than a JPEG can be: libjpeg's error comes back as false, not a crash.
    CImage wide;
    // One pixel wider than the 65500 that libjpeg allows, with all the data present, so the size
    // check on the bytes passes and libjpeg itself raises the error. Its default handler would end
    // the process; here the call must return, release the pixels and keep the message, which names
    // the limit.
    FillFlat(wide, 65501, 1, 0, 0, 0);
    EXPECT_FALSE(filter.transformImage(&wide));
    EXPECT_EQ(wide.m_pData, nullptr);
    EXPECT_NE(std::strstr(filter.m_szLastError, "65500"), nullptr) << filter.m_szLastError;
}

}  // namespace
