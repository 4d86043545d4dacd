/*
 * Builds package folders, archives them with writeZipFile and inspects the result from outside the
 * helper. ReadArchive lists the entries through libzip, UnzipTest lets the unzip program judge the
 * archive, and one test compares raw header bytes. MakePackage supplies the folder for the
 * ordering and compression test. The other tests cover overwriting, failures that must leave the
 * disk as it was, and names with spaces, shell characters and non-ASCII letters. Comparing
 * ListTree before and after reveals stray or temporary files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/ZipWriter.h"
#include "common/helpers_scratch.h"

// POSIX leaves this declaration to the program. It stands outside the unnamed namespace because
// inside it would declare a different variable.
extern char** environ;

namespace {

using helpers_test::Exists;
using helpers_test::ListTree;
using helpers_test::ReadBytes;
using helpers_test::ScratchDir;
using helpers_test::WriteBytes;
using Names = std::vector<std::string>;

// One entry as read back: data is the uncompressed content, and folder names end in a slash.
struct ArchivedEntry {
    std::string name;
    zip_uint16_t method;
    std::string data;
};

// Reads the archive back with libzip, in the order of its central directory.
std::vector<ArchivedEntry> ReadArchive(const std::string& path)
{
    std::vector<ArchivedEntry> entries;
    int error = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive fails here instead of
    // giving odd entries later.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        // ADD_FAILURE is used because the ASSERT macros only work in functions that return void.
        // The caller then gets an empty list.
        ADD_FAILURE() << "cannot open " << path << ": " << error;
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        // The string is given its full size first, since zip_fread writes straight into its
        // buffer.
        ArchivedEntry entry{st.name, st.comp_method, std::string(st.size, '\0')};
        if (st.size > 0) {
            zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
            EXPECT_EQ(zip_fread(file, entry.data.data(), st.size), static_cast<zip_int64_t>(st.size));
            zip_fclose(file);
        }
        entries.push_back(entry);
    }
    // Closes the archive without writing anything back to it.
    zip_discard(zip);
    return entries;
}

Names EntryNames(const std::vector<ArchivedEntry>& entries)
{
    Names names;
    for (const ArchivedEntry& e : entries) names.push_back(e.name);
    return names;
}

// Runs "unzip -tq ARCHIVE" without a shell; returns its exit status.
int UnzipTest(const std::string& archive)
{
    const char* argv[] = {"unzip", "-tq", archive.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null to keep the test log readable.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "unzip", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly. A result of -1 covers both a program that
    // could not be started and one that did not exit normally, so comparing with 0 fails in either
    // case.
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// An EPUB-like package with the odd things a package folder can hold.
void MakePackage(const ScratchDir& dir, const std::string& root)
{
    ASSERT_EQ(::mkdir(dir.at(root).c_str(), 0700), 0);
    // Parents come before their children, because mkdir creates a single level.
    for (const char* folder : {"META-INF", "OEBPS", "OEBPS/Text", "OEBPS/Empty", "a", "a/.deep"})
        ASSERT_EQ(::mkdir(dir.at(root + "/" + folder).c_str(), 0700), 0);
    WriteBytes(dir.at(root + "/mimetype"), "application/epub+zip");
    WriteBytes(dir.at(root + "/META-INF/container.xml"), "<container/>");
    std::string page = "<html>";
    // Heavy repetition makes this page shrink under deflate, in contrast to the noise below.
    for (int i = 0; i < 500; ++i) page += "<p>the same paragraph again</p>";
    WriteBytes(dir.at(root + "/OEBPS/Text/1.html"), page + "</html>");
    std::string noise;
    unsigned seed = 12345;
    // A fixed seed gives the same bytes on every run, and unsigned arithmetic wraps by definition.
    // The top 8 bits of each step hardly compress, so this file is expected to be stored.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    WriteBytes(dir.at(root + "/OEBPS/noise.bin"), noise);
    WriteBytes(dir.at(root + "/.DS_Store"), "finder");
    WriteBytes(dir.at(root + "/a-b"), "sorts before a/");
    WriteBytes(dir.at(root + "/a/.deep/kept"), "hidden below the top is kept");
    WriteBytes(dir.at("outside.txt"), "must not be archived");
    ASSERT_EQ(::symlink(dir.at("outside.txt").c_str(), dir.at(root + "/OEBPS/link.txt").c_str()), 0);
}

TEST(HelpersZip, PackageEntriesOrderAndCompression)
{
    ScratchDir dir;
    MakePackage(dir, "book");
    const Names before = ListTree(dir.path);
    ASSERT_TRUE(writeZipFile(dir.wat("book"), dir.wat("book.epub"), L"unused"));

    EXPECT_EQ(UnzipTest(dir.at("book.epub")), 0);
    const std::vector<ArchivedEntry> entries = ReadArchive(dir.at("book.epub"));
    // mimetype comes first, and the rest follows in byte order, with capitals before small letters
    // and "a-b" before "a/" because '-' is 0x2D and '/' is 0x2F. The top-level .DS_Store and the
    // symbolic link are missing, while the hidden folder a/.deep is kept and empty folders have
    // entries of their own.
    EXPECT_EQ(EntryNames(entries), (Names{"mimetype", "META-INF/", "META-INF/container.xml", "OEBPS/",
                                          "OEBPS/Empty/", "OEBPS/Text/", "OEBPS/Text/1.html",
                                          "OEBPS/noise.bin", "a-b", "a/", "a/.deep/", "a/.deep/kept"}));
    for (const ArchivedEntry& e : entries) {
        // Deflate where it pays; stored where it would not make the file smaller.
        if (e.name == "OEBPS/Text/1.html") {
            EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name;
        } else if (e.name == "mimetype" || e.name.back() == '/' || e.name == "OEBPS/noise.bin") {
            EXPECT_EQ(e.method, ZIP_CM_STORE) << e.name;
        }
        if (e.name == "mimetype") {
            EXPECT_EQ(e.data, "application/epub+zip");
        }
    }

    // The archive opens with the stored mimetype and no extra field: the layout EPUB readers sniff.
    const std::string head = ReadBytes(dir.at("book.epub")).substr(0, 58);
    // A local file header has 30 fixed bytes, then the name (8) and, with no extra field, the data
    // (20), which makes the 58 bytes read. The method lies at offset 8 and the extra field length
    // at 28.
    EXPECT_EQ(head.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(head.substr(8, 2), std::string("\0\0", 2));    // method: stored
    EXPECT_EQ(head.substr(28, 2), std::string("\0\0", 2));   // extra field length
    EXPECT_EQ(head.substr(30), "mimetypeapplication/epub+zip");
    // Nothing besides the archive appeared; the package folder is untouched.
    Names expected = before;
    expected.push_back("book.epub");
    // ListTree sorts its result, and "book.epub" belongs before "book/" because '.' precedes '/'.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListTree(dir.path), expected);
}

TEST(HelpersZip, OverwritingLeavesNoOldEntries)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.at("old").c_str(), 0700), 0);
    WriteBytes(dir.at("old/stale.xml"), "stale");
    WriteBytes(dir.at("old/shared.xml"), "old");
    ASSERT_TRUE(writeZipFile(dir.wat("old"), dir.wat("out.docx")));
    ASSERT_EQ(EntryNames(ReadArchive(dir.at("out.docx"))), (Names{"shared.xml", "stale.xml"}));

    ASSERT_EQ(::mkdir(dir.at("new").c_str(), 0700), 0);
    WriteBytes(dir.at("new/shared.xml"), "new");
    // The folder is written with a trailing slash this time, which must not change the entry
    // names.
    ASSERT_TRUE(writeZipFile(dir.wat("new/"), dir.wat("out.docx")));
    const std::vector<ArchivedEntry> entries = ReadArchive(dir.at("out.docx"));
    ASSERT_EQ(EntryNames(entries), Names{"shared.xml"});
    // shared.xml was in both packages, so its content shows that the entry comes from the second
    // one.
    EXPECT_EQ(entries[0].data, "new");

    // Something that is not an archive at all is replaced too.
    WriteBytes(dir.at("junk.zip"), "not a zip file");
    ASSERT_TRUE(writeZipFile(dir.wat("new"), dir.wat("junk.zip")));
    EXPECT_EQ(EntryNames(ReadArchive(dir.at("junk.zip"))), Names{"shared.xml"});
}

TEST(HelpersZip, FailuresReturnFalseAndLeaveNothingBehind)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.at("pkg").c_str(), 0700), 0);
    WriteBytes(dir.at("pkg/a.xml"), "<a/>");
    ASSERT_EQ(::mkdir(dir.at("emptypkg").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.at("taken").c_str(), 0700), 0);
    WriteBytes(dir.at("plain"), "x");
    // Three of the cases below aim at this archive with a package that cannot be used. Its content
    // must survive them, so failing after truncating it would be caught at the end.
    WriteBytes(dir.at("existing.zip"), "previous content");
    const Names before = ListTree(dir.path);

    struct Case {
        const char* label;
        std::wstring folder, archive;
    } const cases[] = {
        {"destination folder missing", dir.wat("pkg"), dir.wat("missing/out.zip")},
        {"destination parent is a file", dir.wat("pkg"), dir.wat("plain/out.zip")},
        {"destination is a folder", dir.wat("pkg"), dir.wat("taken")},
        {"package folder missing", dir.wat("nothing"), dir.wat("existing.zip")},
        {"package folder is a file", dir.wat("plain"), dir.wat("existing.zip")},
        {"nothing to archive", dir.wat("emptypkg"), dir.wat("existing.zip")},
        {"unencodable destination", dir.wat("pkg"), dir.wat("x") + std::wstring(1, 0xDC00)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(writeZipFile(c.folder, c.archive)) << c.label;
        // Compared after each case, so a leftover temporary file is reported under the label that
        // caused it.
        EXPECT_EQ(ListTree(dir.path), before) << c.label;
    }
    EXPECT_EQ(ReadBytes(dir.at("existing.zip")), "previous content");
}

TEST(HelpersZip, UnusualPathIsUsedExactlyAsNamed)
{
    ScratchDir dir;
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // Running the odd name through a shell would execute "touch x" and leave a file in the current
    // folder, so that folder is listed as well.
    const Names cwdListing = ListTree(cwd);

    // The same names are spelled twice, as UTF-8 bytes for the probes and as wide text for the
    // helpers. A conversion error in a helper then shows up as a mismatch.
    const std::string folder = "R\xC3\xA9sum\xC3\xA9 \xE5\xA0\xB1\xE5\x91\x8A";
    const std::string name = folder + "/a b;$(touch x).docx";
    const std::wstring wideFolder = dir.wat("") + L"R\u00e9sum\u00e9 \u5831\u544a";
    const std::wstring wideName = wideFolder + L"/a b;$(touch x).docx";

    ASSERT_TRUE(CreatePathDir(wideFolder));
    ASSERT_TRUE(fileFromString(wideName, L"<w:document/>"));
    EXPECT_EQ(ListTree(dir.path), (Names{folder + "/", name}));
    EXPECT_EQ(ReadBytes(dir.at(name)), "<w:document/>");

    // Zip the folder holding that file into an archive with the same odd name beside it.
    const std::wstring wideArchive = dir.wat("") + L"a b;$(touch x).docx";
    ASSERT_TRUE(writeZipFile(wideFolder, wideArchive));
    EXPECT_EQ(ListTree(dir.path), (Names{folder + "/", name, "a b;$(touch x).docx"}));
    // The entry is named relative to the zipped folder, so the folder's own name does not appear.
    EXPECT_EQ(EntryNames(ReadArchive(dir.at("a b;$(touch x).docx"))), Names{"a b;$(touch x).docx"});

    EXPECT_TRUE(fileExist(wideName));
    EXPECT_TRUE(deleteFile(wideName));
    EXPECT_FALSE(fileExist(wideName));
    // The path names a file, not a folder, and the call removes it all the same.
    deletePathDir(wideArchive);
    EXPECT_EQ(ListTree(dir.path), Names{folder + "/"});
    deletePathDir(wideFolder);
    EXPECT_EQ(ListTree(dir.path), Names{});
    EXPECT_EQ(ListTree(cwd), cwdListing);
    // A relative path, so this looks in the current folder for the file a shell would have made.
    EXPECT_FALSE(Exists("x"));
}

}  // namespace
