/*
 * Runs the file helpers against real files: the writers for text, bytes, HTML, CSV and appended
 * text, then existence checks, deleting, copying and folder creation. Each test owns a ScratchDir,
 * prepares it with WriteBytes or plain system calls, and passes wide paths from wat to the helper.
 * The outcome is then checked through the narrow paths from at, with ReadBytes and ListTree, so a
 * fault in a helper cannot hide itself. ListTree returns the whole sorted tree, so one comparison
 * shows both what exists and that nothing extra was left.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "Common/CommonFunction/FileHelpers.h"
#include "common/helpers_scratch.h"

namespace {

using helpers_test::Exists;
using helpers_test::ListTree;
using helpers_test::ReadBytes;
using helpers_test::ScratchDir;
using helpers_test::WriteBytes;
using Names = std::vector<std::string>;

// U+FEFF encoded as UTF-8, three bytes long.
const std::string kBom = "\xEF\xBB\xBF";

TEST(HelpersFile, FileFromTextWritesUtf8AndReplaces)
{
    ScratchDir dir;
    // Longer than the text written next, so a writer that did not truncate would leave a tail
    // behind.
    WriteBytes(dir.at("f.xml"), "a much longer previous content");
    EXPECT_TRUE(fileFromString(dir.wat("f.xml"), L"<\u00e9/>"));
    // Four wide characters become five bytes, because U+00E9 is encoded as C3 A9.
    EXPECT_EQ(ReadBytes(dir.at("f.xml")), "<\xC3\xA9/>");

    // Empty text: false, and nothing is created or touched.
    EXPECT_FALSE(fileFromString(dir.wat("f.xml"), std::wstring()));
    EXPECT_EQ(ReadBytes(dir.at("f.xml")), "<\xC3\xA9/>");
    EXPECT_FALSE(fileFromString(dir.wat("new.xml"), std::wstring()));
    EXPECT_EQ(ListTree(dir.path), Names{"f.xml"});
}

TEST(HelpersFile, FileFromBytes)
{
    ScratchDir dir;
    // The explicit length keeps the zero byte in the middle: FF, D8, 00 and the four letters make
    // 7.
    const std::string bytes("\xFF\xD8\0jpeg", 7);
    EXPECT_TRUE(fileFromString(dir.wat("a.jpeg"), bytes.data(), bytes.size()));
    EXPECT_EQ(ReadBytes(dir.at("a.jpeg")), bytes);
    // A valid pointer with a count of zero succeeds and empties the file, whereas the text
    // overload refuses empty text and leaves the file alone.
    EXPECT_TRUE(fileFromString(dir.wat("a.jpeg"), bytes.data(), 0));
    EXPECT_EQ(ReadBytes(dir.at("a.jpeg")), "");
    EXPECT_FALSE(fileFromString(dir.wat("b.jpeg"), nullptr, 3));
}

TEST(HelpersFile, HtmlFiles)
{
    ScratchDir dir;
    EXPECT_FALSE(htmlFileFromString(dir.wat("empty.html"), ""));
    EXPECT_TRUE(htmlFileFromString(dir.wat("p.html"), "<p>\xC3\xA9</p>"));
    EXPECT_EQ(ReadBytes(dir.at("p.html")), "<p>\xC3\xA9</p>");

    // The range reaches past the list and is cut to it: of indexes 0 to 2, starting at 1 leaves
    // "one" and "two".
    EXPECT_TRUE(htmlFileFromStrings(dir.wat("range.html"), {"zero", "one", "two"}, 1, 10));
    EXPECT_EQ(ReadBytes(dir.at("range.html")), "onetwo");
    // A start past the last piece still succeeds and replaces "onetwo" with an empty file. Only
    // the empty list below is refused, and the final listing shows that none.html was not created.
    EXPECT_TRUE(htmlFileFromStrings(dir.wat("range.html"), {"zero", "one"}, 2, 1));
    EXPECT_EQ(ReadBytes(dir.at("range.html")), "");
    EXPECT_FALSE(htmlFileFromStrings(dir.wat("none.html"), {}, 0, 1));

    // Pieces around the internal gathering size stay whole and in order.
    const std::vector<std::string> parts = {std::string(70000, 'a'), "b", std::string(65535, 'c'), "d",
                                            std::string(10, 'e')};
    // The piece "b" and the 65535 letters after it add up to exactly 65536 bytes, while the first
    // piece is longer than that on its own.
    EXPECT_TRUE(htmlFileFromStrings(dir.wat("big.html"), parts, 0, parts.size()));
    EXPECT_EQ(ReadBytes(dir.at("big.html")), parts[0] + parts[1] + parts[2] + parts[3] + parts[4]);
    EXPECT_EQ(ListTree(dir.path), (Names{"big.html", "p.html", "range.html"}));
}

TEST(HelpersFile, CsvIsUtf8WithoutByteOrderMark)
{
    ScratchDir dir;
    EXPECT_FALSE(csvfileFromString(L"", L"a,b"));
    EXPECT_TRUE(csvfileFromString(dir.wat("t.csv"), L"\u00e9,\u5831\r\n"));
    EXPECT_EQ(ReadBytes(dir.at("t.csv")), "\xC3\xA9,\xE5\xA0\xB1\r\n");
    // Unlike fileFromString, empty text is valid here and truncates the file to nothing.
    EXPECT_TRUE(csvfileFromString(dir.wat("t.csv"), L""));
    EXPECT_TRUE(Exists(dir.at("t.csv")));
    EXPECT_EQ(ReadBytes(dir.at("t.csv")), "");
}

TEST(HelpersFile, TextFileAppendsWithOneMarkPerCall)
{
    ScratchDir dir;
    EXPECT_TRUE(textfileFromString(dir.wat("t.txt"), L"one\n"));
    EXPECT_TRUE(textfileFromString(dir.wat("t.txt"), L"\u00e9"));
    EXPECT_EQ(ReadBytes(dir.at("t.txt")), kBom + "one\n" + kBom + "\xC3\xA9");
}

TEST(HelpersFile, WritersReportFailureAndCreateNothing)
{
    ScratchDir dir;
    WriteBytes(dir.at("plain"), "x");
    const std::wstring badPaths[] = {
        dir.wat("missing/f"),                       // no such folder
        dir.wat("plain/f"),                         // parent is a file
        dir.wat("") ,                               // a folder
        dir.wat("a") + std::wstring(1, L'\0') + L"b",  // would be cut short
        dir.wat("a") + std::wstring(1, 0xD800),     // cannot be encoded exactly
    };
    // Every writer meets every path. Had a path been cut at its zero or its surrogate replaced, a
    // stray file such as "a" would show up in the listing below.
    for (const std::wstring& path : badPaths) {
        EXPECT_FALSE(fileFromString(path, L"text"));
        EXPECT_FALSE(fileFromString(path, "b", 1));
        EXPECT_FALSE(htmlFileFromString(path, "h"));
        EXPECT_FALSE(htmlFileFromStrings(path, {"h"}, 0, 1));
        EXPECT_FALSE(csvfileFromString(path, L"c"));
        EXPECT_FALSE(textfileFromString(path, L"t"));
    }
    EXPECT_EQ(ListTree(dir.path), Names{"plain"});
}

TEST(HelpersFile, FileExist)
{
    ScratchDir dir;
    WriteBytes(dir.at("f"), "x");
    // The link's target is never created, so the link itself exists but leads nowhere.
    ASSERT_EQ(::symlink("nowhere", dir.at("dangling").c_str()), 0);
    EXPECT_FALSE(fileExist(L""));
    EXPECT_TRUE(fileExist(dir.wat("f")));
    // The path ends in a slash and names the scratch folder itself: folders count as existing.
    EXPECT_TRUE(fileExist(dir.wat("")));
    EXPECT_FALSE(fileExist(dir.wat("missing")));
    // The answer is about the target, not the link, so a dangling link counts as missing.
    EXPECT_FALSE(fileExist(dir.wat("dangling")));
}

TEST(HelpersFile, DeleteFileRemovesFilesAndLinksOnly)
{
    ScratchDir dir;
    WriteBytes(dir.at("f"), "x");
    WriteBytes(dir.at("target"), "kept");
    ASSERT_EQ(::mkdir(dir.at("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("target", dir.at("link").c_str()), 0);
    EXPECT_TRUE(deleteFile(dir.wat("f")));
    // True does not mean that something was removed: a missing file and a folder both give true,
    // and the folder is still there in the listing below.
    EXPECT_TRUE(deleteFile(dir.wat("missing")));
    EXPECT_TRUE(deleteFile(dir.wat("folder")));
    EXPECT_TRUE(deleteFile(dir.wat("link")));
    EXPECT_EQ(ListTree(dir.path), (Names{"folder/", "target"}));
    EXPECT_EQ(ReadBytes(dir.at("target")), "kept");
}

TEST(HelpersFile, DeletePathDirNeverFollowsLinks)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.at("outside").c_str(), 0700), 0);
    WriteBytes(dir.at("outside/keep.txt"), "kept");
    ASSERT_EQ(::mkdir(dir.at("tree").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.at("tree/sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.at("tree/sub/empty").c_str(), 0700), 0);
    WriteBytes(dir.at("tree/sub/.hidden"), "x");
    WriteBytes(dir.at("tree/a.xml"), "x");
    // Both links inside the tree lead to outside/, by absolute path. Following either one while
    // deleting would destroy keep.txt or its folder.
    ASSERT_EQ(::symlink(dir.at("outside").c_str(), dir.at("tree/sub/dirlink").c_str()), 0);
    ASSERT_EQ(::symlink(dir.at("outside/keep.txt").c_str(), dir.at("tree/filelink").c_str()), 0);
    ASSERT_EQ(::symlink(dir.at("outside").c_str(), dir.at("toplink").c_str()), 0);

    // The trailing slash is accepted, and the hidden file and the nested empty folder must go
    // along with the rest.
    deletePathDir(dir.wat("tree/"));
    EXPECT_EQ(ListTree(dir.path), (Names{"outside/", "outside/keep.txt", "toplink@"}));

    // A link named as the folder to delete is removed itself, also when written with a slash.
    deletePathDir(dir.wat("toplink/"));
    EXPECT_EQ(ListTree(dir.path), (Names{"outside/", "outside/keep.txt"}));

    // A missing path has no effect, while a path that names a plain file removes that file and
    // leaves its folder.
    deletePathDir(dir.wat("missing"));
    deletePathDir(dir.wat("outside/keep.txt"));
    EXPECT_EQ(ListTree(dir.path), Names{"outside/"});
}

TEST(HelpersFile, CopyFile)
{
    ScratchDir dir;
    // The different last three bytes reveal a copy that stops early; the total is 300003 bytes.
    WriteBytes(dir.at("src.jpg"), std::string(300000, 'j') + "end");
    WriteBytes(dir.at("dest.jpg"), "old and longer than nothing");
    ASSERT_EQ(::mkdir(dir.at("into").c_str(), 0700), 0);

    EXPECT_TRUE(copyFile(dir.wat("src.jpg"), dir.wat("dest.jpg")));
    EXPECT_EQ(ReadBytes(dir.at("dest.jpg")), ReadBytes(dir.at("src.jpg")));
    // When the destination is a folder, the copy goes inside it under the source's name.
    EXPECT_TRUE(copyFile(dir.wat("src.jpg"), dir.wat("into")));
    EXPECT_EQ(ReadBytes(dir.at("into/src.jpg")), ReadBytes(dir.at("src.jpg")));
    // Truncating the destination before reading would empty the source here, as both are the same
    // file.
    EXPECT_TRUE(copyFile(dir.wat("src.jpg"), dir.wat("src.jpg")));  // onto itself: content kept
    EXPECT_EQ(ReadBytes(dir.at("src.jpg")).size(), 300003u);

    // Fresh content lets the failing copies below prove that they never truncated the destination.
    WriteBytes(dir.at("dest.jpg"), "untouched");
    EXPECT_FALSE(copyFile(dir.wat("missing.jpg"), dir.wat("dest.jpg")));
    EXPECT_FALSE(copyFile(dir.wat("into"), dir.wat("dest.jpg")));  // a folder is not copied
    EXPECT_EQ(ReadBytes(dir.at("dest.jpg")), "untouched");
    EXPECT_FALSE(copyFile(dir.wat("src.jpg"), dir.wat("missing/dest.jpg")));
    EXPECT_EQ(ListTree(dir.path), (Names{"dest.jpg", "into/", "into/src.jpg", "src.jpg"}));
}

TEST(HelpersFile, CreatePathDirMakesOneLevel)
{
    ScratchDir dir;
    WriteBytes(dir.at("file"), "x");
    EXPECT_TRUE(CreatePathDir(dir.wat("a")));
    EXPECT_TRUE(CreatePathDir(dir.wat("a")));  // existing folder
    // Needs "a" from the calls above, since only the last level is created. With its parent
    // absent, "missing/c" fails and creates neither level.
    EXPECT_TRUE(CreatePathDir(dir.wat("a/b/")));
    EXPECT_FALSE(CreatePathDir(dir.wat("missing/c")));
    EXPECT_FALSE(CreatePathDir(dir.wat("file")));
    EXPECT_FALSE(CreatePathDir(L""));
    EXPECT_EQ(ListTree(dir.path), (Names{"a/", "a/b/", "file"}));
}

}  // namespace
