// The package writers' last step: streaming spill files back into a part with a checked read, and
// archiving the package only when every piece of it was written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Writers/Package/SpillParts.h"
#include "package_kit.h"

namespace {

using helpers_test::Exists;
using helpers_test::ReadBytes;
using helpers_test::ScratchDir;
using helpers_test::WriteBytes;

TEST(PackageSpillParts, PartIsHeadSpillFilesAndTailInOrder)
{
    ScratchDir dir;
    std::vector<std::wstring> files;
    // The é is written as one wide character and must come out of the part as the two UTF-8 bytes
    // c3 a9, so the final comparison covers the encoding as well as the order.
    ASSERT_TRUE(nsWriters::SpillToFile(dir.wat("a.xml"), L"<a>\u00e9</a>", files));
    ASSERT_TRUE(nsWriters::SpillToFile(dir.wat("b.xml"), L"<b/>", files));
    ASSERT_EQ(files.size(), 2u);
    {
        // The inner scope closes the stream, which flushes it; without that, ReadBytes below could
        // see a part that is still incomplete.
        std::ofstream out(dir.at("part.xml"), std::ios::binary);
        EXPECT_TRUE(nsWriters::WriteUtf8(out, L"<head>"));
        for (const std::wstring& f : files) EXPECT_TRUE(nsWriters::AppendFileTo(out, f));
        // Writing empty text has to report success and add no bytes between the last spill file
        // and the tail.
        EXPECT_TRUE(nsWriters::WriteUtf8(out, L""));
        EXPECT_TRUE(nsWriters::WriteUtf8(out, L"</head>"));
    }
    EXPECT_EQ(ReadBytes(dir.at("part.xml")), "<head><a>\xc3\xa9</a><b/></head>");
}

TEST(PackageSpillParts, UnreadableOrUnwritableSpillFilesAreReported)
{
    ScratchDir dir;
    // On Linux a folder can be opened for reading and fails only at the read itself, so this case
    // needs more than a check that the file opened.
    std::filesystem::create_directory(dir.at("folder.xml"));
    // Zero bytes copied is a success here, although inserting an empty stream buffer with << would
    // set failbit on the output.
    WriteBytes(dir.at("empty.xml"), "");
    struct Case {
        const char* name;
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {"missing file", dir.at("missing.xml"), false},
        {"a folder in the file's place", dir.at("folder.xml"), false},
        {"empty file", dir.at("empty.xml"), true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh stream, so an error state left by one failure cannot decide the
        // next result.
        std::ofstream out(dir.at("part.xml"), std::ios::binary | std::ios::trunc);
        std::wstring wide;
        utf8string_to_wstring(c.path, wide);
        EXPECT_EQ(nsWriters::AppendFileTo(out, wide), c.ok) << c.name;
    }

    // A spill file that cannot be written still takes its place in the list, so the page order holds.
    std::vector<std::wstring> files;
    EXPECT_FALSE(nsWriters::SpillToFile(dir.wat("no/such/folder.xml"), L"x", files));
    EXPECT_FALSE(nsWriters::SpillToFile(L"", L"x", files));
    // The list started empty, so both entries come from the failed calls, the one with the empty
    // path included.
    EXPECT_EQ(files.size(), 2u);
}

TEST(PackageSpillParts, PackageArchivedOnlyWhenComplete)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "complete" : "a piece failed");
        ScratchDir dir;
        std::filesystem::create_directories(dir.at("pkg/spill"));
        WriteBytes(dir.at("pkg/index.xml"), "<doc/>");
        WriteBytes(dir.at("pkg/spill/1.xml"), "<page/>");
        // The folder's contents are the same in both rounds; only the flag differs, so with false
        // it alone must hold back the archive.
        EXPECT_EQ(nsWriters::FinishSpilledPackage(dir.wat("pkg"), L"spill", dir.wat("out.zip"), ok), ok);
        EXPECT_EQ(Exists(dir.at("out.zip")), ok);
        if (ok) {
            const package_kit::ZipArchive zip(dir.at("out.zip"));
            // This also proves the archive opened: a ZipArchive that failed to open has no
            // entries, and the name loop below would then pass without checking anything.
            EXPECT_EQ(zip.Text("index.xml"), "<doc/>");
            for (const std::string& name : zip.Names()) EXPECT_EQ(name.find("spill"), std::string::npos) << name;
        }
        EXPECT_FALSE(Exists(dir.at("pkg")));  // the working folder goes whatever happened
    }
    {
        SCOPED_TRACE("archive cannot be written");
        ScratchDir dir;
        std::filesystem::create_directories(dir.at("pkg/spill"));
        WriteBytes(dir.at("pkg/index.xml"), "<doc/>");
        // The folder "missing" does not exist, so the call must return false even though every
        // piece was reported written.
        EXPECT_FALSE(nsWriters::FinishSpilledPackage(dir.wat("pkg"), L"spill", dir.wat("missing/out.zip"), true));
        EXPECT_FALSE(Exists(dir.at("pkg")));
    }
}

}  // namespace
