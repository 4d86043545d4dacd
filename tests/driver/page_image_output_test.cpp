// Image output (type 8): the driver saves each rendered page image into the destination folder,
// named by position, in the chosen format, and lets each page's rendering go once it is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "Driver/PageImageOutput.h"
#include "Platform/ImageWriter.h"
#include "Platform/TempDir.h"
#include "driver_fakes.h"

namespace driver_test {
namespace {

using Job = ConvertModule::TargetObj;

// Binary mode and stream buffer iterators keep each byte as it is, including line ends and blanks.
// A missing file gives an empty string, which then fails the comparisons made with it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The error code form does not throw for a missing folder, the result is just empty. Directory
// order is unspecified, so the names are sorted to compare with a fixed list; the order is by
// text, which would put 10.png before 2.png.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// These tests call ConvertModule::Convert() directly and get its result back on the test thread,
// so there is no queue and no waiting. initModule() is not called either, which is why the
// constructor sets the resource path itself.
class PageImageOutputTest : public ::testing::Test {
protected:
    PageImageOutputTest() : module(fakes.Services()) {
        module.m_wstrResourcePath = L"/res/";
        // Each read renders a small noisy page image into the page, the way the reader does.
        fakes.reader.fillPage = [this](nsPDFData::CTextPage& page, int pageNum) {
            // One page image at a time: the previous one must be gone before the next read. The
            // first selected page starts a job, after the reader freed the last job's pages.
            if (pageNum == 5) rendered.clear();
            // Looks back at the pages rendered earlier in this job. While page 9 is read, the
            // pixels of page 5 must already be empty; otherwise the counter goes up. The last page
            // is not covered, as no read follows it.
            for (const nsPDFData::CTextPage* earlier : rendered)
                if (!earlier->m_vecPageImagePixels.empty()) ++imagesAliveAtNextRead;
            if (!renderPages || blankPages.count(pageNum) != 0) return;
            page.m_vecPageImagePixels.resize(40 * 30 * 3);
            // A noisy pattern compresses badly, which lets the JPEG quality show in the file size.
            // The page number shifts it so that pages differ: for page 5 the first bytes are 5,
            // 143 and 30.
            for (size_t i = 0; i < page.m_vecPageImagePixels.size(); ++i)
                page.m_vecPageImagePixels[i] = static_cast<unsigned char>((i * 7919u + pageNum) % 251u);
            page.m_iPageImageWidth = 40;
            // The buffer holds 40 x 30 x 3 = 3600 bytes, while 31 rows would need 3720, so the
            // writer has to refuse the page. With garbagePage at -1 no page is affected.
            page.m_iPageImageHeight = garbagePage == pageNum ? 31 : 30;  // the size does not match the pixels
            rendered.push_back(&page);
        };
    }

    // Also creates the destination folder on disk, so a test that removed the folder gets a fresh
    // one with each new job.
    Job MakeJob(int format) {
        Job job;
        job.m_wstrSrcFile = L"/in/doc.pdf";
        job.m_wstrDestFile = dir.W("doc");
        job.m_wstrDestDir = dir.W();
        // Page numbers differ from positions on purpose: the images must be called 1 and 2, and a
        // file named 5 or 9 would show that the page number was used.
        job.m_vecPages = {5, 9};
        job.m_fileType = nsPDFData::emImage;
        job.m_fileIndex = 1;
        job.m_read.imageDPI = 150;
        job.m_imageFormat = format;
        job.m_imageQuality = 80;
        // The owner creates the folder before the job.
        std::filesystem::create_directories(dir.S("doc"));
        return job;
    }

    // Reads the counter kept by the fillPage callback and does not look at the disk. The counter
    // is not reset between jobs, so in a loop one early failure shows in every later round too.
    void ExpectTemporaryImagesDeleted() {
        EXPECT_EQ(imagesAliveAtNextRead, 0);
    }

    FakeServices fakes;
    ConvertModule module;
    ScratchDir dir;
    NoteRecorder notes;
    std::vector<const nsPDFData::CTextPage*> rendered;  // this job's pages, alive until the reader closes
    bool renderPages = true;
    // The callback looks this up at each read, so a test can change it between two jobs.
    std::set<int> blankPages;  // pages the renderer gives no image for
    int garbagePage = -1;
    int imagesAliveAtNextRead = 0;
};

struct FormatCase {
    int format;
    const char* extension;
    std::vector<std::string> magics;  // any of these starts the file
};

TEST_F(PageImageOutputTest, EachFormatWritesOneFilePerSelectedPageByPosition) {
    // The TIFF entries give their length because they end in a zero byte, which would otherwise be
    // cut off. TIFF and GIF each have two valid beginnings, and either is accepted.
    const FormatCase cases[] = {
        {1, "png", {"\x89PNG\r\n\x1a\n"}},
        {2, "jpg", {"\xFF\xD8\xFF"}},
        {3, "gif", {"GIF87a", "GIF89a"}},
        {4, "bmp", {"BM"}},
        {5, "tiff", {std::string("II*\0", 4), std::string("MM\0*", 4)}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.extension);
        // The log and the kept settings add up over jobs; without clearing both, the counts of one
        // open and two reads would hold for the first format alone.
        fakes.world.log.Clear();
        fakes.reader.ClearKept();
        Job job = MakeJob(c.format);
        ASSERT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertSucceeded);
        const std::string one = std::string("1.") + c.extension, two = std::string("2.") + c.extension;
        EXPECT_EQ(FolderNames(dir.S("doc")), (std::vector<std::string>{one, two}));
        for (const std::string& name : {one, two}) {
            const std::string bytes = ReadBytes(dir.S("doc/" + name));
            // compare() looks at no more than the length of the signature, and a file shorter than
            // that counts as different, so an empty file fails here without an exception.
            EXPECT_TRUE(std::any_of(c.magics.begin(), c.magics.end(),
                                    [&](const std::string& m) { return bytes.compare(0, m.size(), m) == 0; }))
                << name;
        }
        ExpectTemporaryImagesDeleted();
        ASSERT_EQ(fakes.reader.Opens().size(), 1u);
        EXPECT_EQ(fakes.reader.Opens()[0].imageDPI, 150);
        EXPECT_EQ(fakes.world.log.Count("reader.Read(5,1,0,0)"), 1u);
        EXPECT_EQ(fakes.world.log.Count("reader.Read(9,1,0,0)"), 1u);
        const std::vector<nsPipeline::SReadSettings> reads = fakes.reader.Reads();
        ASSERT_EQ(reads.size(), 2u);
        for (const nsPipeline::SReadSettings& read : reads) {
            EXPECT_EQ(read.imageDPI, 150);
            EXPECT_FALSE(read.tempPath.empty());
        }
        // A folder that still held images would send the next format's output to another name, as
        // the test with a foreign file below shows.
        std::filesystem::remove_all(dir.S("doc"));
    }
}

TEST_F(PageImageOutputTest, JpegQualityReachesTheEncoder) {
    Job high = MakeJob(2);
    high.m_imageQuality = 100;
    ASSERT_EQ(ConvertModule::Convert(high, &module), ConvertModule::emConvertSucceeded);
    const size_t highSize = ReadBytes(dir.S("doc/1.jpg")).size();
    // Removing the first result lets the second job write to the same path, so the size read below
    // is that of the new file. Both jobs render the same pixels, which leaves the quality as the
    // difference.
    std::filesystem::remove_all(dir.S("doc"));
    Job low = MakeJob(2);
    low.m_imageQuality = 10;
    ASSERT_EQ(ConvertModule::Convert(low, &module), ConvertModule::emConvertSucceeded);
    EXPECT_LT(ReadBytes(dir.S("doc/1.jpg")).size(), highSize);
}

TEST_F(PageImageOutputTest, FormatOutsideOneToFiveFailsBeforeReading) {
    // 0 and 6 are the direct neighbours of the valid range 1 to 5. The check must come before the
    // reader is opened, and the folder made by MakeJob() has to go as well.
    for (int format : {0, 6, -1}) {
        SCOPED_TRACE(format);
        fakes.world.log.Clear();
        Job job = MakeJob(format);
        EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertFailed);
        EXPECT_EQ(fakes.world.log.Count("reader.Open("), 0u);
        EXPECT_EQ(fakes.world.log.Count("reader.Read("), 0u);
        EXPECT_FALSE(fileExist(job.m_wstrDestFile)) << "the empty folder is not left behind";
    }
}

TEST_F(PageImageOutputTest, FileTheRendererCannotOpenFails) {
    fakes.reader.openResult = 0;
    Job job = MakeJob(1);
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertFailed);
    EXPECT_EQ(fakes.world.log.Count("reader.Read("), 0u);
    EXPECT_FALSE(fileExist(job.m_wstrDestFile));
}

// A page the renderer gives no image for is left out; with no image at all the file fails.
TEST_F(PageImageOutputTest, PagesWithoutImageAreLeftOutAndNoImageFails) {
    struct Case {
        std::set<int> blank;
        std::vector<std::string> images;  // empty: the file fails
    };
    // The numbers keep the place in the selection: with page 5 blank, page 9 is still 2.png and
    // does not move up to 1.png. A blank page does not end the job either, so both pages are read
    // in each case.
    for (const Case& c : {Case{{5, 9}, {}}, Case{{5}, {"2.png"}}, Case{{9}, {"1.png"}}}) {
        SCOPED_TRACE(c.images.empty() ? "none rendered" : c.images.front());
        fakes.world.log.Clear();
        blankPages = c.blank;
        Job job = MakeJob(1);
        EXPECT_EQ(ConvertModule::Convert(job, &module),
                  c.images.empty() ? ConvertModule::emConvertFailed : ConvertModule::emConvertSucceeded);
        EXPECT_EQ(fakes.world.log.Count("reader.Read("), 2u);
        if (c.images.empty()) {
            EXPECT_FALSE(fileExist(job.m_wstrDestFile)) << "the owner's empty folder goes";
            EXPECT_EQ(module.m_strLastFailure, "no page of the document could be read");
        } else {
            EXPECT_EQ(FolderNames(dir.S("doc")), c.images);
        }
        ExpectTemporaryImagesDeleted();
        std::filesystem::remove_all(dir.S("doc"));
    }
}

TEST_F(PageImageOutputTest, UnwritableImageFailsAndRemovesTheImagesAlreadySaved) {
    // Page 5 is good and saved first, then page 9 fails. The failure therefore has an image to
    // clean up, and the folder must be gone afterwards.
    garbagePage = 9;
    Job job = MakeJob(1);
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertFailed);
    EXPECT_FALSE(fileExist(job.m_wstrDestFile));
    ExpectTemporaryImagesDeleted();
    // The reader is closed on the failure path too, and nothing logged comes after it.
    EXPECT_EQ(fakes.world.log.All().back(), "reader.Close()");
}

TEST_F(PageImageOutputTest, CancelRemovesTheImagesAlreadySaved) {
    notes.onNote = [this](const Note& n) {
        // With two pages, 0.5 lies between the first and the second, so one image can already be
        // on disk when the request is made.
        if (n.value == 0.5) module.requestCancel();
    };
    Job job = MakeJob(1);
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertCanceled);
    EXPECT_FALSE(fileExist(job.m_wstrDestFile));
    ExpectTemporaryImagesDeleted();
}

// A folder that holds something is not the owner's fresh one: the images go to the next free name.
TEST_F(PageImageOutputTest, FilesOfTheFolderThatTheJobDidNotWriteStay) {
    Job job = MakeJob(1);
    // MakeJob() has to run first, since it creates the folder this file goes into. The file's
    // content "x" tells it apart from a real image of the same name.
    MakeDestination(dir.W("doc/1.png"), false);
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(FolderNames(dir.S("doc")), std::vector<std::string>{"1.png"});
    EXPECT_EQ(ReadBytes(dir.S("doc/1.png")), "x");
    EXPECT_EQ(module.m_wstrLastDestination, dir.W("doc(1)"));
    EXPECT_EQ(FolderNames(dir.S("doc(1)")), (std::vector<std::string>{"1.png", "2.png"}));
    ExpectTemporaryImagesDeleted();
}

TEST(PageImageFilePath, NamesByPositionWithTheFormatExtension) {
    EXPECT_EQ(PageImageFilePath(L"/out/doc", 3, 1), L"/out/doc/3.png");
    // A slash at the end of the folder is not doubled.
    EXPECT_EQ(PageImageFilePath(L"/out/doc/", 1, 2), L"/out/doc/1.jpg");
    EXPECT_EQ(PageImageFilePath(L"/out/doc", 12, 5), L"/out/doc/12.tiff");
    // An unknown format gives an empty path, not a name without extension.
    EXPECT_EQ(PageImageFilePath(L"/out/doc", 1, 6), L"");
}

}  // namespace
}  // namespace driver_test
