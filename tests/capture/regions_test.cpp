// Pictures cut out of a page render: naming per destination, dropped crops, user image areas,
// tables as images and the covers of page 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Regions/ImageRegions.h"
#include "PdfCapture/Render/ImageOutputDev.h"
#include "capture_paths.h"
#include "jpeg_test_support.h"

namespace {

using capture_paths::Fixture;
using capture_paths::Utf8;

using jpeg_test::DecodeFile;
using jpeg_test::DecodeMemory;
using jpeg_test::Decoded;
using jpeg_test::LooksLikeJpeg;
using jpeg_test::ScratchFolder;
using nsPDFData::CLayout;

// Cuts pictures out of a page render and checks which ones stay on the text page, what they hold
// and which files appear. Picture rectangles are in points and the render is in pixels, so kDpi
// links the two. Reader carries the state kept from one cutting call to the next: the folders, the
// next EPUB number and the crop list. DivideImages comes first for a page because it starts that
// page's crops anew; the calls for areas and tables then add to them. The last two tests use
// CMuInterface on fixture files, where Open must come before a cover.
constexpr float kDpi = 120.0f;  // the capture resolution: 5 pixels per 3 points

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Sorts the names because directory_iterator gives no fixed order and the tests compare whole
// lists. The order is by text, so a "10.jpg" would come before "2.jpg"; expected lists must be
// written that way.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A white render of a 612 x 792 pt page at 120 dpi with one black block at 100..200 x 100..200 pt.
class Render {
public:
    // Fills the picture as packed RGB, three bytes a pixel with no row padding, so row y starts at
    // byte y * 1020 * 3. The size must agree with the 5/3 scale of kDpi: 612 pt gives 1020 pixels
    // and 792 pt gives 1320.
    Render() {
        picture.m_fPixelWidth = 1020;
        picture.m_fPixelHeight = 1320;
        picture.m_nByteCount = 1020u * 1320u * 3u;
        picture.m_pData = new unsigned char[picture.m_nByteCount];
        std::memset(picture.m_pData, 255, picture.m_nByteCount);
        // The block's edges fall between pixels, at 166.67 and 333.33. Pixels 167 to 332 are
        // painted, those lying wholly inside it, so a crop that starts at 100 pt has one light row
        // and column before the black.
        for (int y = 167; y < 333; ++y)
            std::memset(picture.m_pData + (static_cast<size_t>(y) * 1020 + 167) * 3, 0, (333 - 167) * 3);
        // The render's own layout is in pixels, unlike the layouts given to AddImage, which are in
        // points.
        picture.m_layout = CLayout(0, 0, 1020, 1320);
    }
    nsPDFData::CImage picture;
};

// The page's list takes the raw pointer, and cutting may remove the picture from that list again.
// Tests that look at results afterwards therefore go back to the page instead of keeping the
// pointer returned here.
nsPDFData::CImage* AddImage(nsPDFData::CTextPage& page, const CLayout& where) {
    auto* image = new nsPDFData::CImage();
    image->m_layout = where;
    page.m_lstImages.push_back(image);
    return image;
}

// Copies the pointers so that a test can index them. The copy doesn't follow later changes to the
// page, so take it after the cutting call and not before.
std::vector<nsPDFData::CImage*> Images(const nsPDFData::CTextPage& page) {
    return {page.m_lstImages.begin(), page.m_lstImages.end()};
}

// The picture files of one destination, with scratch folders for the temporary files and EPUB images.
struct Reader {
    // The type decides nothing here but the book flag. Readers for Keynote and Word start out
    // alike, and it is the iWork argument of DivideImages that sends crops to files in the
    // temporary folder or keeps them in memory.
    explicit Reader(nsPDFData::EFileType type) {
        files.book = type == nsPDFData::emEpub;
        files.tempFolder = temp.path;
        files.epubFolder = epub.path;
    }
    ScratchFolder temp;
    ScratchFolder epub;
    nsCapture::SPictureFiles files;
};

// Three pages of two pictures each, two of them off the page, numbered on in reading order.
TEST(Regions, EPubPicturesAreNumberedAcrossPagesOnlyWhenWritten) {
    // One Reader serves all three pages, since the running number lives in its files member. A new
    // one for each page would start again at 1.
    Reader r(nsPDFData::emEpub);
    Render render;
    for (int p = 0; p < 3; ++p) {
        nsPDFData::CTextPage page;
        AddImage(page, CLayout(100, 100, 50, 40));
        if (p == 1) AddImage(page, CLayout(700, 100, 50, 50));  // right of the page: no crop
        AddImage(page, CLayout(300, 500, 30, 30));
        nsCapture::DivideImages(r.files, render.picture, page, false, kDpi);
        const auto images = Images(page);
        // The middle page began with three pictures; the one at x = 700 lies beyond the 612 pt
        // width and is gone. Numbers run 1 and 2, then 3 and 4, then 5 and 6, so the dropped
        // picture leaves no gap.
        ASSERT_EQ(images.size(), 2u);
        EXPECT_EQ(images[0]->m_iImageNum, 2 * p + 1);
        EXPECT_EQ(images[1]->m_iImageNum, 2 * p + 2);
        // An EPUB picture is found by its number, which is also its file name, so no path is
        // recorded. The JPEG bytes stay in memory as well as in the file.
        EXPECT_TRUE(images[0]->m_strJpegPath.empty());
        ASSERT_TRUE(LooksLikeJpeg(images[0]->m_pData, images[0]->m_nByteCount));
    }
    // The counter holds the next free number, one past the six pictures written.
    EXPECT_EQ(r.files.nextEPubImageNum, 7);
    EXPECT_EQ(FilesIn(r.epub.path), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}));
    EXPECT_TRUE(FilesIn(r.temp.path).empty());
    // 50 x 40 pt at 120 dpi, and the block's black shows in it.
    const Decoded first = DecodeFile(r.epub.path + "1.jpg");
    ASSERT_TRUE(first.ok);
    // Horizontally the crop spans 166.67 to 250, widened to 166..250, which is 84 pixels.
    // Vertically it spans 166.67 to 233.33, widened to 166..234, which is 68. Rounding to nearest
    // would give 83 and 66.
    EXPECT_EQ(first.width, 84);
    EXPECT_EQ(first.height, 68);
    // Pixel (10, 10) of the crop is (176, 176) of the render, inside the block. The limit of 30
    // instead of 0 leaves room for JPEG loss.
    EXPECT_LT(first.At(10, 10)[0], 30);
}

TEST(Regions, KeynoteCropsLiveInTheTempFolderUntilTheNextPage) {
    Reader r(nsPDFData::emKeynote);
    Render render;
    nsPDFData::CTextPage first;
    for (int i = 0; i < 3; ++i) AddImage(first, CLayout(100.0f + 100 * i, 100, 40, 40));
    nsCapture::DivideImages(r.files, render.picture, first, true, kDpi);
    std::vector<std::string> paths;
    for (const nsPDFData::CImage* image : first.m_lstImages) {
        ASSERT_TRUE(Exists(image->m_strJpegPath));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the path begins with the temporary folder.
        EXPECT_EQ(image->m_strJpegPath.rfind(r.temp.path, 0), 0u) << image->m_strJpegPath;
        EXPECT_EQ(image->m_iImageNum, 0);
        const Decoded d = DecodeFile(image->m_strJpegPath);
        EXPECT_TRUE(d.ok);
        // Equal widths in points can differ by a pixel: 100..140 pt covers pixels 166..234, which
        // is 68, while 200..240 pt covers 333..400, which is 67.
        EXPECT_GE(d.width, 67);
        EXPECT_LE(d.width, 68);
        paths.push_back(image->m_strJpegPath);
    }
    ASSERT_EQ(paths.size(), 3u);
    // The list keeps the paths in page order, and it is what later tells the next page or
    // RemoveCrops which files to delete.
    EXPECT_EQ(std::list<std::string>(paths.begin(), paths.end()), r.files.cropFiles);
    EXPECT_EQ(r.files.cropsOfPage, 3);

    nsPDFData::CTextPage second;
    AddImage(second, CLayout(10, 10, 20, 20));
    // Cutting the next page first removes the files of the page before and restarts the count, so
    // whoever uses a page's crops must be done with them by then.
    nsCapture::DivideImages(r.files, render.picture, second, true, kDpi);
    for (const std::string& path : paths) EXPECT_FALSE(Exists(path)) << path;
    ASSERT_EQ(second.m_lstImages.size(), 1u);
    EXPECT_TRUE(Exists(second.m_lstImages.front()->m_strJpegPath));
    EXPECT_EQ(r.files.cropsOfPage, 1);
    EXPECT_EQ(FilesIn(r.temp.path).size(), 1u);

    r.files.RemoveCrops();  // what the document's Close does
    EXPECT_TRUE(FilesIn(r.temp.path).empty());
}

TEST(Regions, WordPicturesStayInMemory) {
    Reader r(nsPDFData::emDocx);
    Render render;
    nsPDFData::CTextPage page;
    // At 5/3 pixels per point, 90..210 pt is exactly 150..350 pixels, so the width of 200 checked
    // below involves no rounding.
    AddImage(page, CLayout(90, 90, 120, 120));
    nsCapture::DivideImages(r.files, render.picture, page, false, kDpi);
    ASSERT_EQ(page.m_lstImages.size(), 1u);
    const nsPDFData::CImage* image = page.m_lstImages.front();
    ASSERT_TRUE(LooksLikeJpeg(image->m_pData, image->m_nByteCount));
    EXPECT_TRUE(image->m_strJpegPath.empty());
    EXPECT_EQ(image->m_iImageNum, 0);
    // The EPUB counter stays at its starting value, as Word pictures take no number.
    EXPECT_EQ(r.files.nextEPubImageNum, 1);
    EXPECT_TRUE(FilesIn(r.temp.path).empty());
    EXPECT_TRUE(FilesIn(r.epub.path).empty());
    EXPECT_EQ(DecodeMemory(image->m_pData, image->m_nByteCount).width, 200);
}

// A picture that cannot be delivered is dropped, consumes no number and leaves no file or path. One
// whose file could not be written marks the page as having lost a picture; one that cannot be cut
// (or has nowhere to go) does not.
TEST(Regions, PicturesThatCannotBeDeliveredAreDropped) {
    Render render;
    struct Case {
        const char* name;
        nsPDFData::EFileType type;
        bool iWork;
        CLayout where;
        // A value of "-" clears the folder, and any other text replaces it. Both make the EPUB
        // destination unusable, so the test then expects every picture of the page to go.
        std::string epubFolder;  // "" keeps the scratch folder
        bool lost = false;       // the page lost a picture it had
    };
    // The rectangles miss the page by simple sums: -80 + 50 ends at -30, left of the edge; 800
    // starts below 792; -90 + 50 ends at -40, above the top. The inverted one has negative sizes.
    // With the missing folder the picture can be cut but not saved, which is why that row alone
    // sets lost.
    const std::vector<Case> cases = {
        {"EPubLeftOfThePage", nsPDFData::emEpub, false, CLayout(-80, 10, 50, 50), ""},
        {"EPubBelowThePage", nsPDFData::emEpub, false, CLayout(10, 800, 50, 50), ""},
        {"EPubNoFolder", nsPDFData::emEpub, false, CLayout(10, 10, 50, 50), "-"},
        {"EPubFolderMissing", nsPDFData::emEpub, false, CLayout(10, 10, 50, 50), "/nonexistent/velmora/images", true},
        {"PagesAboveThePage", nsPDFData::emPages, true, CLayout(10, -90, 50, 50), ""},
        {"WordInvertedRectangle", nsPDFData::emDocx, false, CLayout(10, 10, -5, -5), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.type);
        if (c.epubFolder == "-")
            r.files.epubFolder = "";
        else if (!c.epubFolder.empty())
            r.files.epubFolder = c.epubFolder;
        nsPDFData::CTextPage page;
        AddImage(page, c.where);
        // This second picture lies well inside the page. It shows whether a failure stays with the
        // one bad picture or, as with an unusable folder, takes its neighbour too.
        AddImage(page, CLayout(300, 300, 20, 20));
        nsCapture::DivideImages(r.files, render.picture, page, c.iWork, kDpi);
        if (c.epubFolder.empty()) {
            ASSERT_EQ(page.m_lstImages.size(), 1u);
            const nsPDFData::CImage* kept = page.m_lstImages.front();
            // The x position tells which of the two survived, since the bad pictures start at -80
            // or 10.
            EXPECT_EQ(kept->m_layout.pos.x, 300.0f);
            if (c.type == nsPDFData::emEpub) {
                EXPECT_EQ(kept->m_iImageNum, 1);
            }
            // The count is of crops kept, not of files: it is 1 for the Word page too, which
            // writes none.
            EXPECT_EQ(r.files.cropsOfPage, 1);
            EXPECT_EQ(FilesIn(c.iWork ? r.temp.path : r.epub.path).size(), c.type == nsPDFData::emDocx ? 0u : 1u);
        } else {
            EXPECT_TRUE(page.m_lstImages.empty());
            EXPECT_EQ(r.files.nextEPubImageNum, 1);
            EXPECT_TRUE(FilesIn(r.epub.path).empty());
        }
        // Of the three destinations only iWork lists its files for later removal. EPUB files
        // belong to the book and must outlast the page.
        EXPECT_EQ(r.files.cropFiles.size(), c.iWork ? 1u : 0u);
        EXPECT_EQ(r.files.pictureLost, c.lost);
    }
}

TEST(Regions, IWorkPathTheEncoderRefusesDropsThePictureAndItsFile) {
    // Each folder name has 240 characters because common file systems allow 255 bytes for one
    // name. Together with the slash they add 481 to the scratch path, so the full path grows long
    // while each part stays legal.
    Reader r(nsPDFData::emNumbers);
    // A temporary folder whose files have names of 512 bytes or more.
    std::string deep = r.temp.path + std::string(240, 'a') + "/" + std::string(240, 'b');
    std::filesystem::create_directories(deep);
    r.files.tempFolder = deep;
    Render render;
    nsPDFData::CTextPage page;
    AddImage(page, CLayout(100, 100, 50, 50));
    nsCapture::DivideImages(r.files, render.picture, page, true, kDpi);
    EXPECT_TRUE(page.m_lstImages.empty());
    // The path must leave the list along with the picture, or a later clean-up would go after a
    // file that doesn't exist.
    EXPECT_TRUE(r.files.cropFiles.empty());
    EXPECT_TRUE(FilesIn(deep).empty());
    EXPECT_TRUE(r.files.pictureLost);
}

// A user image area over text becomes one picture of the text, after the page's other pictures.
TEST(Regions, ImageAreasAreCutFromTheRenderWithText) {
    Reader r(nsPDFData::emPages);
    Render render;
    nsPDFData::CTextPage page;
    AddImage(page, CLayout(400, 400, 30, 30));
    nsCapture::DivideImages(r.files, render.picture, page, true, kDpi);

    nsPDFData::CGrid over, outside, also;
    over.m_gridType = outside.m_gridType = also.m_gridType = 2;
    over.m_layout = CLayout(90, 90, 120, 120);
    outside.m_layout = CLayout(1000, 90, 50, 50);
    also.m_layout = CLayout(10, 10, 20, 20);
    // The null entry and the area at x = 1000, beyond the page, must both be passed over without
    // ending the loop, so a good area is placed after them.
    page.m_vecAreas = {&over, nullptr, &outside, &also};
    nsCapture::DivideImagesWithText(r.files, render.picture, page, true, kDpi);

    const auto images = Images(page);
    ASSERT_EQ(images.size(), 3u);
    const nsPDFData::CImage* area = images[1];
    // At 120 dpi one pixel is 0.6 pt. The position may be off by one pixel and the width by two,
    // one for each edge.
    EXPECT_NEAR(area->m_layout.pos.x, 90.0f, 0.6f);
    EXPECT_NEAR(area->m_layout.siz.sx, 120.0f, 1.2f);
    EXPECT_EQ(area->m_fPixelWidth, 200.0f);
    // The area outside the page came between these two, yet their sequence numbers are
    // consecutive: a skipped area uses none up.
    EXPECT_EQ(images[2]->m_iGraphicSeq, area->m_iGraphicSeq + 1);
    const Decoded d = DecodeFile(area->m_strJpegPath);
    ASSERT_TRUE(d.ok);
    // Pixel (100, 100) of the crop is (250, 250) of the render, in the middle of the block; (2, 2)
    // is (152, 152), before the block starts at 167.
    EXPECT_LT(d.At(100, 100)[0], 30);   // the block
    EXPECT_GT(d.At(2, 2)[0], 225);      // the white around it
    // The iWork files continue the page's count.
    EXPECT_NE(area->m_strJpegPath.find("-2.jpg"), std::string::npos) << area->m_strJpegPath;
    EXPECT_NE(images[2]->m_strJpegPath.find("-3.jpg"), std::string::npos) << images[2]->m_strJpegPath;
    // Three files remain, so cutting the areas did not clear the crop of the DivideImages call
    // before it.
    EXPECT_EQ(r.files.cropFiles.size(), 3u);
    EXPECT_EQ(r.files.cropsOfPage, 3);
    // The grids are locals declared after the page and are destroyed before it. Clearing the list
    // keeps the page from holding pointers to dead objects.
    page.m_vecAreas.clear();
}

TEST(Regions, TablesBecomeEPubPictures) {
    Reader r(nsPDFData::emEpub);
    Render render;
    nsPDFData::CTextPage page;
    AddImage(page, CLayout(400, 400, 30, 30));
    nsCapture::DivideImages(r.files, render.picture, page, false, kDpi);
    // The second table ends at x = -200, left of the page, and gets no picture. The other two
    // follow the page's own picture as numbers 2 and 3.
    for (const CLayout& where : {CLayout(50, 50, 200, 100), CLayout(-300, 0, 100, 100), CLayout(50, 600, 300, 90)}) {
        auto* grid = new nsPDFData::CGrid();
        grid->m_layout = where;
        page.m_vecTables.push_back(grid);
    }
    nsCapture::DivideImagesWithTable(r.files, render.picture, page, kDpi);
    const auto images = Images(page);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[1]->m_iImageNum, 2);
    EXPECT_EQ(images[2]->m_iImageNum, 3);
    EXPECT_NEAR(images[2]->m_layout.pos.y, 600.0f, 0.6f);
    EXPECT_EQ(FilesIn(r.epub.path), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg"}));
}

TEST(Regions, EPubCoverIsTheWholeRenderAndStaysWithTheBook) {
    Reader r(nsPDFData::emEpub);
    Render render;
    {
        // The page lives in an inner scope so that it is gone before the cover is read back. Its
        // cover path stays empty, so destroying it leaves the book's file in place.
        auto page = std::make_unique<nsPDFData::CTextPage>();
        ASSERT_TRUE(nsCapture::SetCoverImage(r.files, render.picture, *page));
        EXPECT_TRUE(page->m_wstrPageImageFile.empty());
    }
    const Decoded cover = DecodeFile(r.epub.path + "cover.jpg");
    ASSERT_TRUE(cover.ok);
    EXPECT_EQ(cover.width, 1020);
    EXPECT_EQ(cover.height, 1320);
    EXPECT_LT(cover.At(250, 250)[0], 30);
    // The render is untouched: it can still be cut.
    ASSERT_TRUE(render.picture.m_pData != nullptr);
    EXPECT_EQ(render.picture.m_nByteCount, 1020u * 1320u * 3u);
    EXPECT_EQ(render.picture.m_pData[0], 255);

    nsPDFData::CTextPage page;
    r.files.epubFolder = "";
    // With no folder, or one that can't be written to, the call reports failure through its
    // result.
    EXPECT_FALSE(nsCapture::SetCoverImage(r.files, render.picture, page));
    r.files.epubFolder = "/nonexistent/velmora/images";
    EXPECT_FALSE(nsCapture::SetCoverImage(r.files, render.picture, page));
}

// The pipeline hands over an engine pixmap; its alpha is dropped before cutting.
TEST(Regions, PixmapRendersAreCutLikePictures) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    ASSERT_NE(ctx, nullptr);
    fz_pixmap* pixmap = nullptr;
    // The last argument asks for an alpha channel, making four bytes a pixel where the cutter
    // works with three. MuPDF reports errors by jumping to fz_catch, so the allocation has to sit
    // inside fz_try.
    fz_try(ctx) { pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 1020, 1320, nullptr, 1); }
    fz_catch(ctx) { pixmap = nullptr; }
    ASSERT_NE(pixmap, nullptr);
    // MuPDF sets the colours to 255 and makes the pixmap opaque, which gives a plain white page.
    fz_clear_pixmap_with_value(ctx, pixmap, 255);

    Reader r(nsPDFData::emEpub);
    nsPDFData::CTextPage page;
    AddImage(page, CLayout(30, 30, 60, 60));
    nsCapture::DivideImages(r.files, ctx, pixmap, page, false, kDpi);
    ASSERT_EQ(page.m_lstImages.size(), 1u);
    // 30..90 pt is 50..150 pixels, so the width is exactly 100.
    EXPECT_EQ(page.m_lstImages.front()->m_fPixelWidth, 100.0f);
    EXPECT_TRUE(nsCapture::SetCoverImage(r.files, ctx, pixmap, page));
    EXPECT_EQ(FilesIn(r.epub.path), (std::vector<std::string>{"1.jpg", "cover.jpg"}));

    // Without a render nothing can be cut: the pictures go.
    AddImage(page, CLayout(10, 10, 60, 60));
    // Whatever the call prints about the absent render is caught and discarded, to keep the test
    // output readable.
    testing::internal::CaptureStderr();
    nsCapture::DivideImages(r.files, ctx, nullptr, page, false, kDpi);
    testing::internal::GetCapturedStderr();
    // The picture cut successfully earlier goes as well as the new one: a call without a render
    // empties the whole list.
    EXPECT_TRUE(page.m_lstImages.empty());

    // The pixmap has to be dropped while its context still exists, since the context does the
    // freeing.
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_context(ctx);
}

TEST(Regions, CoverImageOfPageOneIsAJpegThePageOwns) {
    CMuInterface reader(false);
    auto page = std::make_unique<nsPDFData::CTextPage>();
    EXPECT_FALSE(reader.CaptureCoverImage(*page, 1, L""));  // no document open yet
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", "", {}), 2);

    ASSERT_TRUE(reader.CaptureCoverImage(*page, 1, L""));
    ASSERT_TRUE(reader.HasRenderer());
    const std::string first = Utf8(page->m_wstrPageImageFile);
    int w = 0, h = 0, format = 0;
    ASSERT_TRUE(jpeg_test::FileSize(first, w, h, format));
    EXPECT_EQ(format, IFF_JFIF_JPEG);
    // The cover is made at 0.75 pixels per point: 612 gives 459 and 792 gives 594.
    EXPECT_EQ(w, 459);
    EXPECT_EQ(h, 594);

    // A second cover replaces the first, whose file goes.
    ASSERT_TRUE(reader.CaptureCoverImage(*page, 1, L""));
    const std::string second = Utf8(page->m_wstrPageImageFile);
    EXPECT_NE(second, first);
    EXPECT_FALSE(Exists(first));
    // A page the document does not have leaves the page without a cover.
    EXPECT_FALSE(reader.CaptureCoverImage(*page, 9, L""));
    EXPECT_TRUE(page->m_wstrPageImageFile.empty());
    EXPECT_FALSE(Exists(second));

    ASSERT_TRUE(reader.CaptureCoverImage(*page, 1, L""));
    // The path is copied out first, because it can't be read from the page once the page is
    // destroyed.
    const std::string third = Utf8(page->m_wstrPageImageFile);
    page.reset();  // the page deletes its cover with itself
    EXPECT_FALSE(Exists(third));
    reader.Close();
    EXPECT_FALSE(reader.HasRenderer());
}

TEST(Regions, CoverOfAnEncryptedDocumentUsesItsPassword) {
    CMuInterface reader(false);
    ASSERT_EQ(reader.Open(Fixture("enc_aes256.pdf"), "user", "", {}), 2);
    auto page = std::make_unique<nsPDFData::CTextPage>();
    // The password was given to Open alone. The cover is rendered from a document opened
    // separately, so success here shows that the password was carried over to it.
    ASSERT_TRUE(reader.CaptureCoverImage(*page, 1, L""));
    const std::string cover = Utf8(page->m_wstrPageImageFile);
    EXPECT_NE(jpeg_test::Describe(cover).find("JPEG"), std::string::npos);
    // The cover file goes with the page and not with the reader, so it must be inspected before
    // this point.
    page.reset();
    reader.Close();
    EXPECT_FALSE(Exists(cover));
}

}  // namespace
