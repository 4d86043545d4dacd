#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Common/CommonFunction/StringConvert.h"
#include "Platform/TempDir.h"
#include "common/helpers_scratch.h"

extern char** environ;

namespace {

using helpers_test::Exists;
using helpers_test::ListTree;
using helpers_test::ReadBytes;
using helpers_test::ScratchDir;
using helpers_test::WriteBytes;
using Names = std::vector<std::string>;

std::string Utf8(const std::wstring& wide)
{
    std::string bytes;
    wstring_to_utf8string(wide, bytes);
    return bytes;
}

TEST(TempDir, OnePrivateFolderSharedByAllThreads)
{
    std::vector<std::wstring> seen(16);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = nsPlatform::GetTempDir(); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(std::set<std::wstring>(seen.begin(), seen.end()).size(), 1u);

    const std::wstring dir = seen[0];
    ASSERT_GE(dir.size(), 2u);
    EXPECT_EQ(dir.back(), L'/');
    EXPECT_NE(dir[dir.size() - 2], L'/');
    struct stat st;
    ASSERT_EQ(::lstat(Utf8(dir).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(TempDir, JoinPathUsesExactlyOneSlash)
{
    struct Case {
        const wchar_t *folder, *name, *joined;
    } const cases[] = {
        {L"/tmp/v", L"EPubDir", L"/tmp/v/EPubDir"},
        {L"/tmp/v/", L"EPubDir", L"/tmp/v/EPubDir"},
        {L"/tmp/v//", L"//EPubDir/", L"/tmp/v/EPubDir/"},
        {L"/", L"tmp", L"/tmp"},
        {L"/tmp/v/", L"", L"/tmp/v/"},
        {L"", L"name", L"name"},
    };
    for (const Case& c : cases) EXPECT_EQ(nsPlatform::JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

// Run as a separate process by the next test: makes the folder, fills it, and ends normally.
TEST(TempDirChild, FillsTheFolderAndExits)
{
    const char* report = std::getenv("VELMORA_TEMPDIR_REPORT");
    const char* outside = std::getenv("VELMORA_TEMPDIR_OUTSIDE");
    if (report == nullptr || outside == nullptr) GTEST_SKIP() << "only run by TempDir.RemovedWhenTheProgramEnds";
    const std::string dir = Utf8(nsPlatform::GetTempDir());
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(::mkdir((dir + "EPubDir").c_str(), 0700), 0);
    WriteBytes(dir + "EPubDir/page.html", "<html/>");
    ASSERT_EQ(::symlink(outside, (dir + "EPubDir/link").c_str()), 0);
    ASSERT_EQ(::symlink(outside, (dir + "toplink").c_str()), 0);
    WriteBytes(report, dir);
}

TEST(TempDir, RemovedWhenTheProgramEnds)
{
    ScratchDir scratch;
    ASSERT_EQ(::mkdir(scratch.at("tmp").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(scratch.at("outside").c_str(), 0700), 0);
    WriteBytes(scratch.at("outside/keep.txt"), "kept");

    struct Case {
        const char* label;
        std::string tmpdir;    // what $TMPDIR is set to
        std::string expected;  // where the folder must be made
    } const cases[] = {
        {"under $TMPDIR", scratch.at("tmp/"), scratch.at("tmp/velmora-")},
        {"$TMPDIR unusable", scratch.at("missing"), "/tmp/velmora-"},
    };
    for (const Case& c : cases) {
        const std::string report = scratch.at("report");
        const std::string envTmp = "TMPDIR=" + c.tmpdir;
        const std::string envReport = "VELMORA_TEMPDIR_REPORT=" + report;
        const std::string envOutside = "VELMORA_TEMPDIR_OUTSIDE=" + scratch.at("outside");
        std::vector<std::string> env = {envTmp, envReport, envOutside};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {"unit_common", "--gtest_filter=TempDirChild.FillsTheFolderAndExits", nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, const_cast<char**>(argv), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.label;

        const std::string made = ReadBytes(report);
        EXPECT_EQ(made.rfind(c.expected, 0), 0u) << c.label << ": " << made;
        EXPECT_EQ(made.size(), c.expected.size() + 7) << made;  // six random characters and "/"
        EXPECT_FALSE(Exists(made)) << c.label << ": " << made;
        EXPECT_EQ(ListTree(scratch.path), (Names{"outside/", "outside/keep.txt", "report", "tmp/"})) << c.label;
        ::unlink(report.c_str());
    }
}

}  // namespace
