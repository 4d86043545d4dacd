/*
 * Writes small RGB buffers and image files through SaveRGBImage and SaveImageFile, then reads the
 * results back with Leptonica and compares leading bytes, size and pixels. The fixture gives each
 * test its own temporary directory, so file names can repeat between tests. The format table
 * drives the loops that must hold for each type, while the failure tests also look on disk,
 * because a refused save must leave no file behind. The later tests use a larger, noisy page and
 * take Leptonica's own JPEG encoder as the reference for lossy output.
 */
#include "Platform/ImageWriter.h"

#include "Common/CommonFunction/PathBytes.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ImageWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X characters in
        // place, so it needs this writable string, and dir may take the value only after the call.
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-imagewriter-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The wide form of dir/name (name in UTF-8).
    std::wstring path(const std::string& name) const { return wide(dir / name); }
    // Uses EXPECT because gtest's ASSERT macros return without a value and don't compile in a
    // function that returns one. A failed conversion is recorded and the test goes on with
    // whatever w holds.
    static std::wstring wide(const fs::path& p)
    {
        std::wstring w;
        EXPECT_TRUE(PathFromBytes(p.string(), w));
        return w;
    }

    // Root of the files a test creates; TearDown deletes it with all its contents.
    fs::path dir;
};

// 6 x 4 pixels: left half red, right half blue, bottom row green; few colours, so GIF stays exact.
std::vector<unsigned char> testImage(int width, int height, int stride)
{
    // Padding bytes keep the value 0xEE (238), which no channel of the picture uses, so an encoder
    // that ignored the stride would bring wrong colours into view.
    std::vector<unsigned char> rgb(static_cast<size_t>(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows start every stride bytes, not every 3 * width: with stride 23, pixel (5, 3)
            // begins at 3 * 23 + 15 = 84. The cast makes the row product size_t before it is
            // added.
            unsigned char* p = &rgb[static_cast<size_t>(y) * stride + 3 * x];
            // The bottom row is tested first so that it wins over both halves. For 6 x 4, row 3 is
            // green, and in rows 0 to 2 columns 0-2 are red and 3-5 blue.
            if (y == height - 1) {
                p[0] = 0; p[1] = 200; p[2] = 0;
            } else if (x < width / 2) {
                p[0] = 255; p[1] = 0; p[2] = 0;
            } else {
                p[0] = 0; p[1] = 0; p[2] = 255;
            }
        }
    return rgb;
}

// Returns at most n bytes. A shorter file gives a shorter string and a file that can't be opened
// gives an empty one, since gcount reports what was really read.
std::string readHead(const fs::path& file, size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string head(n, '\0');
    in.read(head.data(), static_cast<std::streamsize>(n));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// rfind with position 0 can match only at the start, so this is a prefix test; a head shorter than
// the signature fails it.
bool hasMagic(int format, const std::string& head)
{
    switch (format) {
    case ImageFormatPNG: return head.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
    case ImageFormatJPEG: return head.rfind("\xFF\xD8\xFF", 0) == 0;
    case ImageFormatGIF: return head.rfind("GIF87a", 0) == 0 || head.rfind("GIF89a", 0) == 0;
    case ImageFormatBMP: return head.rfind("BM", 0) == 0;
    // Both byte orders of TIFF are accepted. The explicit length 4 keeps the NUL inside each
    // signature: built from a plain literal, the first would end after three characters and the
    // second after two.
    case ImageFormatTIFF: return head.rfind(std::string("II*\0", 4), 0) == 0 || head.rfind(std::string("MM\0*", 4), 0) == 0;
    }
    return false;
}

// The pixel at (x, y) of the file as r, g, b.
std::vector<int> pixelOf(const fs::path& file, int x, int y, int* width = nullptr, int* height = nullptr)
{
    // An unreadable file gives an empty vector, which differs from any three-value colour, so the
    // caller's comparison fails. The width and height arguments are then left untouched.
    PIX* pix = pixRead(file.c_str());
    if (!pix)
        return {};
    if (width) *width = pixGetWidth(pix);
    if (height) *height = pixGetHeight(pix);
    l_int32 r = -1, g = -1, b = -1;
    // A colour map is read through: Leptonica's plain conversion takes a 1-bit image as black and white.
    PIX* rgb = pixGetColormap(pix) ? pixRemoveColormap(pix, REMOVE_CMAP_TO_FULL_COLOR) : pixConvertTo32(pix);
    pixGetRGBPixel(rgb, x, y, &r, &g, &b);
    // The conversion hands back a Pix of its own to release, so both handles are destroyed, once
    // each.
    pixDestroy(&rgb);
    pixDestroy(&pix);
    return {r, g, b};
}

// One row of the format table. A new row also needs a case in hasMagic, which otherwise returns
// false and fails the loops that check signatures.
struct FormatCase {
    int format;
    // Expected from ImageFormatExtension, and also used to name the output files.
    const char* extension;
    const char* fileDescription; // what `file` calls it
    // When false, the table-driven tests skip the pixel comparison and check only what lossy
    // compression can't change, such as the size.
    bool lossless;
};

const FormatCase kFormats[] = {
    {ImageFormatPNG, "png", "PNG image data", true},
    {ImageFormatJPEG, "jpg", "JPEG image data", false},
    {ImageFormatGIF, "gif", "GIF image data", true},
    {ImageFormatBMP, "bmp", "PC bitmap", true},
    {ImageFormatTIFF, "tiff", "TIFF image data", true},
};

// The stride is 3 * 6 + 5 = 23, so five filler bytes must be skipped after each row.
TEST_F(ImageWriterTest, EachFormatWritesItsFileTypeWithThePixels)
{
    const int w = 6, h = 4, stride = 3 * w + 5; // padded rows
    std::vector<unsigned char> rgb = testImage(w, h, stride);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.extension);
        EXPECT_STREQ(ImageFormatExtension(c.format), c.extension);
        const fs::path out = dir / (std::string("1.") + c.extension);
        // ASSERT rather than EXPECT, since the reads below need the file; a failure here ends the
        // whole test, including the formats still to come.
        ASSERT_TRUE(SaveRGBImage(rgb.data(), w, h, stride, wide(out), c.format, 80));
        // Eight bytes are enough for the longest signature, that of PNG.
        EXPECT_TRUE(hasMagic(c.format, readHead(out, 8)));

        int rw = 0, rh = 0;
        std::vector<int> topLeft = pixelOf(out, 0, 0, &rw, &rh);
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        // The three samples catch different mistakes: swapped red and blue channels would exchange
        // the first two, and a picture stored upside down would bring green to the top.
        if (c.lossless) {
            EXPECT_EQ(topLeft, (std::vector<int>{255, 0, 0}));
            EXPECT_EQ(pixelOf(out, w - 1, 0), (std::vector<int>{0, 0, 255}));
            EXPECT_EQ(pixelOf(out, 0, h - 1), (std::vector<int>{0, 200, 0}));
        }
    }
}

// A page of one colour (a blank page) is written in every format, and reads back as that colour.
TEST_F(ImageWriterTest, SingleColourImageIsWrittenInEveryFormat)
{
    const int w = 5, h = 3, stride = 3 * w;
    // White and black look the same in any channel order; the third colour has three different
    // values, so a swap shows.
    for (const std::vector<unsigned char>& colour : {std::vector<unsigned char>{255, 255, 255},
                                                     std::vector<unsigned char>{0, 0, 0},
                                                     std::vector<unsigned char>{10, 120, 230}}) {
        std::vector<unsigned char> rgb;
        // Appends three bytes for each of the 15 pixels, 45 in all, which is exactly h * stride
        // with no padding.
        for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), colour.begin(), colour.end());
        for (const FormatCase& c : kFormats) {
            // The blue value tells the three colours apart in a failure message: 255, 0 or 230.
            SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(colour[2]));
            // The name doesn't depend on the colour, so the second and third colours save over an
            // existing file, and the pixel check fails if old content stays.
            const fs::path out = dir / (std::string("plain.") + c.extension);
            ASSERT_TRUE(SaveRGBImage(rgb.data(), w, h, stride, wide(out), c.format, 90));
            int rw = 0, rh = 0;
            const std::vector<int> corner = pixelOf(out, w - 1, h - 1, &rw, &rh);
            EXPECT_EQ(rw, w);
            EXPECT_EQ(rh, h);
            if (c.lossless) { EXPECT_EQ(corner, (std::vector<int>{colour[0], colour[1], colour[2]})); }
        }
    }
}

// The `file` utility agrees with the magic bytes (skipped where it is not installed).
TEST_F(ImageWriterTest, FileUtilityRecognisesEachFormat)
{
    // The shell's exit status tells whether the tool is found; any non-zero result skips the test.
    if (std::system("command -v file >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "file(1) is not installed";
    std::vector<unsigned char> rgb = testImage(6, 4, 18);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.extension);
        const fs::path out = dir / (std::string("page.") + c.extension);
        ASSERT_TRUE(SaveRGBImage(rgb.data(), 6, 4, 18, wide(out), c.format, 80));
        const fs::path report = dir / "file.txt";
        // The -b option leaves the file name out of the report, so the extension in the path can't
        // be mistaken for the tool's verdict. The redirection truncates the report for each
        // format.
        std::string cmd = "file -b '" + out.string() + "' > '" + report.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_NE(readHead(report, 200).find(c.fileDescription), std::string::npos) << readHead(report, 200);
    }
}

// A page image file as the renderer writes it is read and saved in every format.
TEST_F(ImageWriterTest, SavesAnImageFileInEveryFormat)
{
    std::vector<unsigned char> rgb = testImage(6, 4, 18);
    // The source is a PNG, so its pixels are exact and any difference found in a lossless output
    // comes from the conversion.
    const std::wstring src = path("render.png");
    ASSERT_TRUE(SaveRGBImage(rgb.data(), 6, 4, 18, src, ImageFormatPNG, 100));
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.extension);
        // The JPEG pass creates 2.jpg, which the conversion after the loop reads as its source.
        const fs::path out = dir / (std::string("2.") + c.extension);
        ASSERT_TRUE(SaveImageFile(src, wide(out), c.format, 90));
        EXPECT_TRUE(hasMagic(c.format, readHead(out, 8)));
        if (c.lossless) {
            // Top right corner, blue in the test picture.
            EXPECT_EQ(pixelOf(out, 5, 0), (std::vector<int>{0, 0, 255}));
        }
    }
    // A JPEG source (what the renderer writes for OCR and crops) converts too.
    ASSERT_TRUE(SaveImageFile(path("2.jpg"), path("3.png"), ImageFormatPNG, 0));
    EXPECT_TRUE(hasMagic(ImageFormatPNG, readHead(dir / "3.png", 8)));
}

TEST_F(ImageWriterTest, JpegQualityChangesTheSize)
{
    // A noisy picture, so the quantisation tables decide the size.
    const int w = 64, h = 64;
    std::vector<unsigned char> rgb(3 * w * h);
    // A fixed seed gives the same 12288 bytes on each run, so the size comparisons are repeatable.
    unsigned seed = 12345;
    for (unsigned char& v : rgb) {
        // Unsigned overflow wraps modulo 2^32, which this generator relies on. The next line takes
        // bits 16 to 23, because the lowest bits of such a sequence repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        v = static_cast<unsigned char>(seed >> 16);
    }
    // Each quality gets its own file name, so no size is measured on a file left by another call.
    auto sizeAt = [&](int quality) {
        const fs::path out = dir / ("q" + std::to_string(quality) + ".jpg");
        EXPECT_TRUE(SaveRGBImage(rgb.data(), w, h, 3 * w, wide(out), ImageFormatJPEG, quality));
        return fs::file_size(out);
    };
    const auto low = sizeAt(10), mid = sizeAt(50), high = sizeAt(95);
    EXPECT_LT(low, mid);
    EXPECT_LT(mid, high);
    // Out-of-range qualities are clamped to 1 and 100, not refused.
    EXPECT_LE(sizeAt(0), low);
    // The bounds are inclusive: quality 0 must give a file no larger than quality 10 does, and 250
    // one no smaller than 95. A refusal would already fail inside sizeAt.
    EXPECT_GE(sizeAt(250), high);
}

TEST_F(ImageWriterTest, FormatOutsideOneToFiveFailsAndWritesNothing)
{
    std::vector<unsigned char> rgb = testImage(6, 4, 18);
    const std::wstring src = path("src.png");
    // A valid source makes sure that the later SaveImageFile failures are due to the format alone.
    ASSERT_TRUE(SaveRGBImage(rgb.data(), 6, 4, 18, src, ImageFormatPNG, 80));
    // 0 and 6 are the values just outside the accepted range; -1 and 100 lie further off.
    for (int format : {0, 6, -1, 100}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(ImageFormatExtension(format), nullptr);
        EXPECT_FALSE(SaveRGBImage(rgb.data(), 6, 4, 18, path("bad.img"), format, 80));
        EXPECT_FALSE(SaveImageFile(src, path("bad.img"), format, 80));
        // Both calls aim at the same name, so one check covers them: neither may create the file
        // before it rejects the format.
        EXPECT_FALSE(fs::exists(dir / "bad.img"));
    }
}

TEST_F(ImageWriterTest, UnwritableDestinationOrUnreadableSourceFails)
{
    std::vector<unsigned char> rgb = testImage(6, 4, 18);
    const std::wstring src = path("src.png");
    ASSERT_TRUE(SaveRGBImage(rgb.data(), 6, 4, 18, src, ImageFormatPNG, 80));
    // A directory can't be opened as a file for writing, so its path serves as a destination that
    // exists but must fail.
    fs::create_directory(dir / "folder");

    // A missing folder, a folder in place of the file, an empty path.
    for (const std::wstring& dest : {path("missing/1.png"), path("folder"), std::wstring()}) {
        EXPECT_FALSE(SaveRGBImage(rgb.data(), 6, 4, 18, dest, ImageFormatPNG, 80));
        EXPECT_FALSE(SaveImageFile(src, dest, ImageFormatJPEG, 80));
    }
    // A failed save must not create the parent folder on the way.
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // A missing source, and a file that is no image.
    { std::ofstream(dir / "notimage.png") << "not an image"; }
    // The two sources get different destinations, so a stray output shows which of them caused it.
    EXPECT_FALSE(SaveImageFile(path("nosuch.png"), path("a.png"), ImageFormatPNG, 80));
    EXPECT_FALSE(SaveImageFile(path("notimage.png"), path("b.png"), ImageFormatPNG, 80));
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    EXPECT_FALSE(fs::exists(dir / "b.png"));
}

// Each call spoils one argument and keeps the others valid: no data, zero width, negative height,
// and a stride of 17 where six pixels need 18 bytes.
TEST_F(ImageWriterTest, BadBufferIsRefused)
{
    std::vector<unsigned char> rgb = testImage(6, 4, 18);
    EXPECT_FALSE(SaveRGBImage(nullptr, 6, 4, 18, path("a.png"), ImageFormatPNG, 80));
    EXPECT_FALSE(SaveRGBImage(rgb.data(), 0, 4, 18, path("a.png"), ImageFormatPNG, 80));
    EXPECT_FALSE(SaveRGBImage(rgb.data(), 6, -1, 18, path("a.png"), ImageFormatPNG, 80));
    EXPECT_FALSE(SaveRGBImage(rgb.data(), 6, 4, 17, path("a.png"), ImageFormatPNG, 80)); // stride < 3 * width
    EXPECT_FALSE(fs::exists(dir / "a.png"));
}

TEST_F(ImageWriterTest, PathsAreTheUtf8BytesOfTheWideString)
{
    std::vector<unsigned char> rgb = testImage(6, 4, 18);
    fs::create_directory(dir / std::string("Résumé 報告"));
    // The name holds a space, a semicolon and a command substitution. Were it ever passed unquoted
    // through a shell, the command would create a file named x in the working directory, which is
    // checked below.
    const std::wstring dest = path("Résumé 報告/a b;$(touch x).png");
    ASSERT_TRUE(SaveRGBImage(rgb.data(), 6, 4, 18, dest, ImageFormatPNG, 80));
    EXPECT_TRUE(fs::exists(dir / std::string("Résumé 報告/a b;$(touch x).png")));
    ASSERT_TRUE(SaveImageFile(dest, path("Résumé 報告/2.tiff"), ImageFormatTIFF, 80));
    EXPECT_TRUE(fs::exists(dir / std::string("Résumé 報告/2.tiff")));
    EXPECT_FALSE(fs::exists("x"));
    // The iterator doesn't descend, so the count is 1 for the folder itself; a file written under
    // a garbled name beside it would raise it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A path that has no exact UTF-8 form (a lone surrogate) is refused, not written elsewhere.
    std::wstring bad = path("bad");
    // Appended after path() has done its conversion, because the fixture builds wide strings from
    // bytes and is expected to succeed.
    bad.push_back(static_cast<wchar_t>(0xD800));
    bad += L".png";
    EXPECT_FALSE(SaveRGBImage(rgb.data(), 6, 4, 18, bad, ImageFormatPNG, 80));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace

namespace {

// Every pixel of an image file, decoded, as packed RGB rows.
std::vector<unsigned char> decodedPixels(const fs::path& file, int& width, int& height)
{
    std::vector<unsigned char> out;
    // Cleared first, so an unreadable file reports 0 x 0 along with an empty vector.
    width = height = 0;
    PIX* pix = pixRead(file.c_str());
    if (!pix)
        return out;
    PIX* rgb = pixConvertTo32(pix);
    width = pixGetWidth(rgb);
    height = pixGetHeight(rgb);
    // Rows follow each other without padding: pixel (x, y) starts at 3 * (y * width + x). That
    // lets the tests compare whole images with a plain vector comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            l_int32 r = 0, g = 0, b = 0;
            pixGetRGBPixel(rgb, x, y, &r, &g, &b);
            out.insert(out.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                   static_cast<unsigned char>(b)});
        }
    pixDestroy(&rgb);
    pixDestroy(&pix);
    return out;
}

// A rendered-page-like buffer: smooth gradients, sharp text-like edges and noise, rows padded.
std::vector<unsigned char> pagePixels(int w, int h, int stride)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(stride) * h, 0x5A);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            unsigned char* p = &rgb[static_cast<size_t>(y) * stride + 3 * x];
            // Integer division makes cells 3 wide and 5 high, and every seventh diagonal of cells
            // is dark. In the top row, x = 0-2 and x = 21-23 are ink.
            const bool ink = (x / 3 + y / 5) % 7 == 0;
            // At the sizes used here the gradients don't wrap: x reaches 210, giving 45, and y
            // reaches 96, giving 159.
            p[0] = ink ? 10 : static_cast<unsigned char>(255 - x);
            p[1] = ink ? 10 : static_cast<unsigned char>(255 - y);
            p[2] = static_cast<unsigned char>(seed >> 24);
        }
    return rgb;
}

// What a JPEG written at quality q decodes to when the pixels go through the image library's own
// encoder: the page images written before are the reference the direct encoder must match.
std::vector<unsigned char> libraryJpegPixels(const std::vector<unsigned char>& rgb, int w, int h, int stride,
                                             int quality, const fs::path& file)
{
    PIX* pix = pixCreate(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &rgb[static_cast<size_t>(y) * stride + 3 * x];
            pixSetRGBPixel(pix, x, y, p[0], p[1], p[2]);
        }
    FILE* fp = std::fopen(file.c_str(), "wb");
    // The short circuit skips the encoder when the file couldn't be opened. Leptonica returns 0
    // for success, and the last argument 0 asks for a non-progressive JPEG.
    const bool written = fp && pixWriteStreamJpeg(fp, pix, quality, 0) == 0;
    // Closing flushes the buffered bytes, which must happen before decodedPixels opens the file by
    // name.
    if (fp)
        std::fclose(fp);
    pixDestroy(&pix);
    if (!written)
        return {};
    int rw = 0, rh = 0;
    return decodedPixels(file, rw, rh);
}

} // namespace

// PNG must give back the exact input. JPEG can't, so its decoded pixels are compared with those of
// Leptonica's encoder at the same quality; both files go through the same decoder, so only the
// encoding can differ.
TEST_F(ImageWriterTest, PageImagePixelsSurviveEncodingExactlyOrAsTheLibraryEncodes)
{
    // 211 is 26 * 8 + 3 and 97 is 12 * 8 + 1, so blocks at the right and bottom edges are
    // incomplete. The stride is 640 for 633 bytes of pixels.
    const int w = 211, h = 97, stride = 3 * w + 7; // odd sizes: partial JPEG blocks, padded rows
    const std::vector<unsigned char> rgb = pagePixels(w, h, stride);
    std::vector<unsigned char> packed;
    // Drops the seven filler bytes of each row to match the layout decodedPixels returns.
    for (int y = 0; y < h; ++y)
        packed.insert(packed.end(), rgb.begin() + y * stride, rgb.begin() + y * stride + 3 * w);

    const fs::path png = dir / "1.png";
    ASSERT_TRUE(SaveRGBImage(rgb.data(), w, h, stride, wide(png), ImageFormatPNG, 0));
    int rw = 0, rh = 0;
    EXPECT_EQ(decodedPixels(png, rw, rh), packed);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);

    const fs::path jpg = dir / "1.jpg";
    ASSERT_TRUE(SaveRGBImage(rgb.data(), w, h, stride, wide(jpg), ImageFormatJPEG, 75));
    const std::vector<unsigned char> ours = decodedPixels(jpg, rw, rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    EXPECT_EQ(ours, libraryJpegPixels(rgb, w, h, stride, 75, dir / "library.jpg"));
    EXPECT_NE(ours, packed); // lossy indeed: the comparison above is not vacuous
}

TEST_F(ImageWriterTest, EncodedPageImageThatCannotBeWrittenFailsAndLeavesNothing)
{
    const std::vector<unsigned char> rgb = pagePixels(40, 30, 120);
    fs::create_directory(dir / "locked");
    // Without write permission the folder can be entered and listed, but no file can be created in
    // it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Finds out by trying: if the probe file can be created, permissions aren't enforced for this
    // process. The stream closes when the lambda returns.
    const bool root = [&] { std::ofstream probe(dir / "locked" / "probe"); return probe.good(); }();
    for (int format : {ImageFormatPNG, ImageFormatJPEG}) {
        SCOPED_TRACE(format);
        for (const fs::path& dest : {dir / "missing" / "1.img", dir / "locked" / "1.img"}) {
            if (root && dest.parent_path() == dir / "locked")
                continue; // permissions do not bind root
            EXPECT_FALSE(SaveRGBImage(rgb.data(), 40, 30, 120, wide(dest), format, 80)) << dest;
            EXPECT_FALSE(fs::exists(dest)) << dest;
        }
    }
    // Write permission must be back before the probe can be deleted; removing a probe that was
    // never created does nothing.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    fs::remove(dir / "locked" / "probe");
}
