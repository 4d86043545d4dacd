// The package tree of the Word writer: folders and templates, spill files, the document part's
// bytes, the archive and the clean-up, and what happens when a part cannot be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "writers/docx_package_kit.h"

namespace {

using docx_kit::DocxJob;
using docx_kit::Utf8;
using docx_kit::Wide;
using docx_kit::ZipArchive;
using helpers_test::Exists;
using helpers_test::ListTree;
using helpers_test::ReadBytes;
using helpers_test::WriteBytes;

// The document part is compared with this byte for byte, so the order of the namespaces and the
// two line breaks matter. It stops right after "<w:body>"; the line break that follows the last
// page belongs to kTail.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document"
    " xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\""
    " xml:space=\"preserve\">\n<w:body>";
const std::string kTail = "\n</w:body>\n</w:document>";

// Puts a marker in place of each page's body.
class MarkerWriter : public nsDocxWriter::CDocxWriter {
protected:
    // The marker has no line break or blank around it, so a byte that slipped in between two
    // pages, or between a spill file and the next, would show in the comparison. The position is
    // the number handed to writePage, which makes a lost, doubled or misplaced page visible.
    std::wstring getPageBody(const nsPDFData::CTextPage&, int position) override {
        return L"<!--p" + std::to_wstring(position) + L"-->";
    }
};

// Both ends are included: Markers(51, 100) gives fifty markers. The result is what those pages
// should leave behind, in a spill file, in the body or in the document part.
std::string Markers(int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) s += "<!--p" + std::to_string(i) + "-->";
    return s;
}

class PackageTreeTest : public ::testing::Test {
protected:
    // Uses the real templates but a fake text measure, so results do not hang on the fonts of the
    // machine. Tests that need another destination, resource folder or file type call initConvert
    // themselves.
    void Init(int pages, nsPDFData::EWordOption option = nsPDFData::emWordOption1) {
        writer.initConvert(pages, nsPDFData::emDocx, option, Wide(job.out), docx_kit::ResourceDir(), job.tempRoot,
                           false, &pb::FakeMeasure::Measure);
    }
    // The same blank page can serve for each number, because MarkerWriter looks only at the
    // position. Consecutive calls continue one job: pages 1 to 50 and then 51 to 120 act like a
    // single run.
    void WritePages(int first, int last) {
        auto page = pb::MakePage();
        for (int i = first; i <= last; ++i) writer.writePage(*page, i);
    }

    // Declared ahead of the writer, so it is destroyed after it and outlives the writer that works
    // in its folders.
    DocxJob job;
    MarkerWriter writer;
};

// The state straight after initConvert, in byte order, with folders marked by a trailing "/". The
// document part, its relationships and the PagesFile folder are missing on purpose: they come into
// being later, while pages are written or at the final write.
const std::vector<std::string> kTree = {
    "[Content_Types].xml", "_rels/", "_rels/.rels", "docProps/", "docProps/app.xml", "docProps/core.xml",
    "docProps/thumbnail.jpeg", "word/", "word/_rels/", "word/endnotes.xml", "word/fontTable.xml",
    "word/footnotes.xml", "word/media/", "word/media/image/", "word/settings.xml", "word/styles.xml",
    "word/theme/", "word/theme/theme1.xml", "word/webSettings.xml"};

// With or without the trailing "/" the package folder is <T>/QuorvelPDFTempDir, and whatever an
// earlier job (or anyone else) left in it is gone.
TEST_F(PackageTreeTest, InitBuildsTreeAndCopiesTemplates) {
    // The second root is the first one without its last character, the "/". Both passes use the
    // same writer, so the second also shows that a package left by an earlier initConvert is
    // cleared away.
    for (const std::wstring& root : {job.tempRoot, job.tempRoot.substr(0, job.tempRoot.size() - 1)}) {
        std::filesystem::create_directories(job.PackageDir() + "/word");
        // One file that no job would write and one that a job does write: both must go, since
        // whatever stays in the folder could end up in the archive. Comparing the whole listing
        // with kTree catches either.
        WriteBytes(job.PackageDir() + "/planted", "x");
        WriteBytes(job.PackageDir() + "/word/document.xml", "stale");
        writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), docx_kit::ResourceDir(),
                           root, false, &pb::FakeMeasure::Measure);
        EXPECT_EQ(Utf8(writer.packageDir), job.PackageDir());
        EXPECT_EQ(ListTree(job.PackageDir()), kTree);
        // This template changes its name on the way: temp.rels in the resources becomes ".rels" in
        // the package.
        EXPECT_EQ(ReadBytes(job.PackageDir() + "/_rels/.rels"),
                  ReadBytes(VELMORA_SOURCE_DIR "/Resource/DocxRes/_rels/temp.rels"));
        EXPECT_TRUE(writer.m_bPackageReady);
    }
}

TEST_F(PackageTreeTest, InitResetsJobState) {
    Init(3);
    // Makes the state differ from a fresh one before the second initConvert, so each check below
    // would fail if its field were left alone. The page count goes from 3 to 7 and the option from
    // 1 to 3 for the same reason.
    writer.body = L"old";
    writer.relationships.push_back({nsDocxWriter::emRelImage, L"image"});
    writer.writePageNumber = false;
    writer.jobState.currentPage = 3;
    writer.jobState.pageMarginStart = 30.0f;
    writer.initConvert(7, nsPDFData::emDocx, nsPDFData::emWordOption3, Wide(job.out), docx_kit::ResourceDir(),
                       job.tempRoot, true, &pb::FakeMeasure::Measure);
    EXPECT_TRUE(writer.body.empty());
    EXPECT_TRUE(writer.relationships.empty());
    EXPECT_EQ(writer.pageCount, 7);
    EXPECT_TRUE(writer.writePageNumber);
    EXPECT_EQ(writer.options.layout, nsPDFData::emWordOption3);
    // The page count is kept twice, in the writer and in the job state, and both copies have to
    // follow the new job.
    EXPECT_EQ(writer.jobState.pageCount, 7);
    EXPECT_EQ(writer.jobState.currentPage, 0);
    EXPECT_EQ(writer.jobState.pageMarginStart, 0.0f);
    EXPECT_EQ(writer.jobState.measure, &pb::FakeMeasure::Measure);
}

// Pages 1-50 and 51-100 go to spill files; the document part is head, every page in order, tail.
TEST_F(PackageTreeTest, SpillsEveryFiftyPagesAndStreamsThemInOrder) {
    // 120 pages give two full groups of fifty and a rest of 20. After page 50 the body moves to
    // 1.tmp and is emptied, after page 100 to 2.tmp, and pages 101 to 120 stay in memory until the
    // final write.
    Init(120);
    WritePages(1, 50);
    EXPECT_EQ(ReadBytes(job.PackageDir() + "/PagesFile/1.tmp"), Markers(1, 50));
    EXPECT_TRUE(writer.body.empty());
    WritePages(51, 120);
    EXPECT_EQ(ReadBytes(job.PackageDir() + "/PagesFile/2.tmp"), Markers(51, 100));
    // There is no third spill file yet, since the next spill point after page 100 would be page
    // 150.
    EXPECT_FALSE(Exists(job.PackageDir() + "/PagesFile/3.tmp"));
    EXPECT_EQ(Utf8(writer.body), Markers(101, 120));

    ASSERT_TRUE(writer.writeDocxFile(L""));
    ZipArchive zip(job.out);
    ASSERT_TRUE(zip.opened);
    // Joins the three sources in order: 1.tmp with pages 1 to 50, 2.tmp with 51 to 100, then the
    // body with 101 to 120.
    EXPECT_EQ(zip.Text("word/document.xml"), kHead + Markers(1, 120) + kTail);
    // The spill files live inside the package folder, so they must be kept out when that folder is
    // archived; they would be parts that nothing in the package declares.
    for (const std::string& name : zip.Names()) EXPECT_EQ(name.find("PagesFile"), std::string::npos) << name;
}

TEST_F(PackageTreeTest, FiftyPagesLeaveOnlyOneSpillAndAnEmptyBody) {
    // The last page falls exactly on a spill point, so the final write finds an empty body and
    // takes the whole text from 1.tmp. An empty body must neither add a second spill file nor
    // count as a failure.
    Init(50);
    WritePages(1, 50);
    EXPECT_EQ(ListTree(job.PackageDir() + "/PagesFile"), std::vector<std::string>{"1.tmp"});
    EXPECT_TRUE(writer.body.empty());
    ASSERT_TRUE(writer.writeDocxFile(L""));
    EXPECT_EQ(ZipArchive(job.out).Text("word/document.xml"), kHead + Markers(1, 50) + kTail);
}

// A spill point with nothing to write leaves no gap: later spills still reach the document part.
TEST_F(PackageTreeTest, EmptySpillPointDoesNotCutOffLaterPages) {
    // The pages up to 50 give no text, so the body is empty at the first spill point, while pages
    // 51 to 100 fill the second.
    class SilentFirstFifty : public nsDocxWriter::CDocxWriter {
    protected:
        std::wstring getPageBody(const nsPDFData::CTextPage&, int position) override {
            return position <= 50 ? std::wstring() : L"<!--p" + std::to_wstring(position) + L"-->";
        }
    } silent;
    silent.initConvert(101, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), docx_kit::ResourceDir(),
                       job.tempRoot, false, &pb::FakeMeasure::Measure);
    auto page = pb::MakePage();
    // Page 101 adds a rest that stays in memory, so the result needs both the later spill and the
    // body. If reading stopped at the first spill that is missing or empty, only page 101 would be
    // left.
    for (int i = 1; i <= 101; ++i) silent.writePage(*page, i);
    ASSERT_TRUE(silent.writeDocxFile(L""));
    EXPECT_EQ(ZipArchive(job.out).Text("word/document.xml"), kHead + Markers(51, 101) + kTail);
}

TEST_F(PackageTreeTest, DocumentPartBytesAreHeadPagesTail) {
    Init(1);
    WritePages(1, 1);
    ASSERT_TRUE(writer.writeDocxFile(L""));
    const std::string doc = ZipArchive(job.out).Text("word/document.xml");
    EXPECT_EQ(doc, kHead + "<!--p1-->" + kTail);  // no byte-order mark, nothing between the pieces
    // Checks the two pieces by themselves as well, so that a wrong byte can be told apart from a
    // fault in joining them.
    EXPECT_EQ(Utf8(nsDocxWriter::DocumentHead()), kHead);
    EXPECT_EQ(Utf8(nsDocxWriter::DocumentTail()), kTail);
}

// Word option 2 writes no page content, as the page assembly defines it.
TEST(PackageOptionTwo, DocumentPartIsHeadAndTail) {
    DocxJob job;
    auto page = pb::MakePage();
    // The page has text on purpose: the empty body then comes from the option and not from an
    // empty page.
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Hello", {72, 72, 30, 12})}));
    job.Run({page.get()}, nsPDFData::emWordOption2);
    ASSERT_TRUE(job.ok);
    EXPECT_EQ(ZipArchive(job.out).Text("word/document.xml"), kHead + kTail);
}

// The archive: package folder gone, names relative, "[Content_Types].xml" first, byte order.
TEST_F(PackageTreeTest, ArchiveHasRelativeNamesInByteOrderAndFolderIsRemoved) {
    Init(1);
    WritePages(1, 1);
    ASSERT_TRUE(writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.PackageDir()));
    const std::vector<std::string> names = ZipArchive(job.out).Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "[Content_Types].xml");
    // Byte order alone already puts "[Content_Types].xml" first, because "[" sorts ahead of "_",
    // "d" and "w", the first letters of the other names. A sort by locale or without regard to
    // case could move it.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& n : names) {
        EXPECT_NE(n.front(), '/') << n;
        EXPECT_EQ(n.find("QuorvelPDFTempDir"), std::string::npos) << n;
    }
    // These two parts are not in kTree; the job itself makes them, so their presence shows that
    // they were in place before the folder was archived.
    EXPECT_TRUE(ZipArchive(job.out).Has("word/_rels/document.xml.rels"));
    EXPECT_TRUE(ZipArchive(job.out).Has("word/document.xml"));
}

// A ".DS_Store" anywhere in the tree would be a part without a content type.
TEST_F(PackageTreeTest, StrayDsStoreFilesAreNotArchived) {
    Init(1);
    WritePages(1, 1);
    // The files are planted after initConvert has built the tree, at the root and at different
    // depths. Clearing the folder at the start of a job is therefore not enough; they have to be
    // left out at the final write.
    for (const char* at : {"/.DS_Store", "/word/.DS_Store", "/word/media/image/.DS_Store", "/docProps/.DS_Store"})
        WriteBytes(job.PackageDir() + at, "junk");
    ASSERT_TRUE(writer.writeDocxFile(L""));
    for (const std::string& n : ZipArchive(job.out).Names()) EXPECT_EQ(n.find(".DS_Store"), std::string::npos) << n;
}

// The thumbnail is replaced only by a JPEG page image.
TEST_F(PackageTreeTest, ThumbnailTakesOnlyJpegPageImages) {
    const std::string templ = ReadBytes(VELMORA_SOURCE_DIR "/Resource/DocxRes/docProps/thumbnail.jpeg");
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "page image";
    struct Case { std::string bytes; bool replaced; };
    // The JPEG case comes first on purpose. The two cases after it expect the template's bytes
    // again, so they also show that Init puts the template back over the thumbnail the previous
    // pass replaced.
    for (const Case& c : {Case{jpeg, true}, Case{"\x89PNG\r\n\x1a\n....", false}, Case{"", false}}) {
        // Needed in each pass: without it the JPEG of the first case would still be in place when
        // the PNG and the empty file are tried.
        Init(1);
        auto page = pb::MakePage();
        WriteBytes(job.scratch.at("page.img"), c.bytes);
        page->m_wstrPageImageFile = job.scratch.wat("page.img");
        writer.writePage(*page, 1);
        page->m_wstrPageImageFile.clear();  // the page would delete the file
        EXPECT_EQ(ReadBytes(job.PackageDir() + "/docProps/thumbnail.jpeg"), c.replaced ? c.bytes : templ);
    }
}

// Types other than 1 write nothing; the image type keeps the folder for its own use.
TEST_F(PackageTreeTest, OtherTypesWriteNothing) {
    for (nsPDFData::EFileType type : {nsPDFData::emTxt, nsPDFData::emImage}) {
        writer.initConvert(1, type, nsPDFData::emWordOption1, Wide(job.out), docx_kit::ResourceDir(), job.tempRoot,
                           false, &pb::FakeMeasure::Measure);
        // True means that nothing failed, not that a file was made: for these types there is no
        // archive to write, so the destination stays absent.
        EXPECT_TRUE(writer.writeDocxFile(L""));
        EXPECT_FALSE(Exists(job.out));
        EXPECT_EQ(Exists(job.PackageDir()), type == nsPDFData::emImage);
    }
}

// A package that lacks a part is not archived: the final write fails and leaves no destination.
TEST_F(PackageTreeTest, MissingTemplatesFailTheJob) {
    // The resource folder does not exist, so no template can be copied. initConvert itself reports
    // nothing; the result is kept in m_bPackageReady and comes out as the failed final write.
    writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), job.scratch.wat("nores/"),
                       job.tempRoot, false, &pb::FakeMeasure::Measure);
    EXPECT_FALSE(writer.m_bPackageReady);
    // Writing pages stays possible in a job that is already lost, so callers need to check only
    // the result of writeDocxFile.
    WritePages(1, 1);
    EXPECT_FALSE(writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.out));
    // Cleaning up does not depend on success: a failed job removes its package folder too.
    EXPECT_FALSE(Exists(job.PackageDir()));
}

TEST_F(PackageTreeTest, UnwritableDestinationFailsTheJob) {
    // The package is complete here and only the destination is wrong, so the failure comes from
    // making the archive. The parent folder of the destination is not created along the way.
    writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, job.scratch.wat("missing/out.docx"),
                       docx_kit::ResourceDir(), job.tempRoot, false, &pb::FakeMeasure::Measure);
    WritePages(1, 1);
    EXPECT_FALSE(writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.scratch.at("missing")));
    EXPECT_FALSE(Exists(job.PackageDir()));
}

// A spill file that vanished before the final write: the document would be cut short.
TEST_F(PackageTreeTest, LostSpillFileFailsTheJob) {
    // Pages 1 to 50 are in 1.tmp and 51 to 60 in memory. Were the loss overlooked, the result
    // would be a well-formed document of ten pages that nobody could tell from a complete one.
    Init(60);
    WritePages(1, 60);
    std::filesystem::remove(job.PackageDir() + "/PagesFile/1.tmp");
    EXPECT_FALSE(writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.out));
}

// An empty temporary folder never turns into a package folder below the working folder.
TEST_F(PackageTreeTest, EmptyTemporaryFolderMakesNoPackage) {
    writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(job.out), docx_kit::ResourceDir(), L"",
                       false, &pb::FakeMeasure::Measure);
    EXPECT_TRUE(writer.packageDir.empty());
    // A relative path on purpose: joining an empty folder with the name could have made the
    // package folder in the working folder of the test, and clearing it there would delete files
    // of others.
    EXPECT_FALSE(Exists("QuorvelPDFTempDir"));
    WritePages(1, 1);
    EXPECT_FALSE(writer.writeDocxFile(L""));
    EXPECT_FALSE(Exists(job.out));
}

// Slashes at the joint are reduced to one, whichever side they come from: "/t//" and "/word/a.xml"
// give "/t/word/a.xml". An empty folder gives an empty path instead of "x" or "/x", which would
// point into the working folder or the root; the test above relies on that.
TEST(PackagePaths, JoinWithExactlyOneSlash) {
    EXPECT_EQ(nsDocxWriter::JoinPackagePath(L"/t/", L"QuorvelPDFTempDir"), L"/t/QuorvelPDFTempDir");
    EXPECT_EQ(nsDocxWriter::JoinPackagePath(L"/t", L"QuorvelPDFTempDir"), L"/t/QuorvelPDFTempDir");
    EXPECT_EQ(nsDocxWriter::JoinPackagePath(L"/t//", L"/word/a.xml"), L"/t/word/a.xml");
    EXPECT_EQ(nsDocxWriter::JoinPackagePath(L"", L"x"), L"");
    // Number 9 names the same file as the relationship target "media/image/9.jpeg", which is read
    // relative to the "word" folder. If one of the two changes alone, the document loses its
    // pictures.
    EXPECT_EQ(nsDocxWriter::ImagePartPath(L"/p", 9), L"/p/word/media/image/9.jpeg");
    EXPECT_EQ(nsDocxWriter::SpillFilePath(L"/p", 2), L"/p/PagesFile/2.tmp");
}

}  // namespace
