/*
 * Checks the life of the program's temporary folder: one private folder per process, removed at
 * normal exit, and left behind by a killed program until a later one clears it. Since removal
 * happens as a process ends, RunChild starts this same binary again with its own $TMPDIR and a
 * filter for TempDirChild. The child fills its folder, writes the folder's path to a report file
 * and then exits or kills itself; the parent reads the report and looks at what is left on disk.
 * The last test calls the clean-up directly on hand-made folders to pin which ones it may delete.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/file.h>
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
    // Sized before the threads start, so each thread writes its own element and no lock is needed.
    std::vector<std::wstring> seen(16);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = nsPlatform::GetTempDir(); });
    for (std::thread& t : threads) t.join();
    // A set keeps one copy of equal paths, so size 1 means that all 16 calls agreed.
    EXPECT_EQ(std::set<std::wstring>(seen.begin(), seen.end()).size(), 1u);

    const std::wstring dir = seen[0];
    ASSERT_GE(dir.size(), 2u);
    EXPECT_EQ(dir.back(), L'/');
    // Together with the check above, this demands exactly one closing slash; the size check before
    // them keeps the index in range.
    EXPECT_NE(dir[dir.size() - 2], L'/');
    struct stat st;
    ASSERT_EQ(::lstat(Utf8(dir).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 takes in the setuid, setgid and sticky bits too, so the mode must be 0700 and
    // nothing more.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

// Only slashes at the seam are merged: "/tmp/v//" with "//EPubDir/" gives "/tmp/v/EPubDir/",
// keeping the name's own last slash. An empty folder adds no slash, because that would turn a
// relative name into an absolute path.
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

// Runs TempDirChild.FillsTheFolderAndExits in a new process with $TMPDIR set; true when it ended as
// asked (normally, or killed).
bool RunChild(const std::string& tmpdir, const std::string& report, const std::string& outside, bool killed)
{
    const std::string envTmp = "TMPDIR=" + tmpdir;
    const std::string envReport = "VELMORA_TEMPDIR_REPORT=" + report;
    const std::string envOutside = "VELMORA_TEMPDIR_OUTSIDE=" + outside;
    std::vector<std::string> env = {envTmp, envReport, envOutside};
    if (killed) env.emplace_back("VELMORA_TEMPDIR_KILLED=1");
    // The inherited TMPDIR is left out so that the child sees only the value set above.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The first argument is just a label; the path given to posix_spawn decides which program
    // runs.
    const char* argv[] = {"unit_common", "--gtest_filter=TempDirChild.FillsTheFolderAndExits", nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The result is kept rather than tested at once, so the file actions are destroyed on failure
    // as well.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, const_cast<char**>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: pid holds a child's id only after a successful spawn.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return false;
    // Only death by SIGKILL counts here; a normal exit means the child never reached its kill, and
    // another signal means it crashed.
    if (killed) return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Run as a separate process by the next test: makes the folder, fills it, and ends normally.
TEST(TempDirChild, FillsTheFolderAndExits)
{
    const char* report = std::getenv("VELMORA_TEMPDIR_REPORT");
    const char* outside = std::getenv("VELMORA_TEMPDIR_OUTSIDE");
    // In an ordinary run of the whole suite these variables are unset, and the test skips itself.
    if (report == nullptr || outside == nullptr) GTEST_SKIP() << "only run by TempDir.RemovedWhenTheProgramEnds";
    const std::string dir = Utf8(nsPlatform::GetTempDir());
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(::mkdir((dir + "EPubDir").c_str(), 0700), 0);
    WriteBytes(dir + "EPubDir/page.html", "<html/>");
    // One link lies in a subfolder and one at the top, both leading to the parent's outside
    // folder. A clean-up that followed either would delete keep.txt there.
    ASSERT_EQ(::symlink(outside, (dir + "EPubDir/link").c_str()), 0);
    ASSERT_EQ(::symlink(outside, (dir + "toplink").c_str()), 0);
    WriteBytes(report, dir);
    if (std::getenv("VELMORA_TEMPDIR_KILLED") != nullptr) ::kill(::getpid(), SIGKILL);  // no clean-up runs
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
        ASSERT_TRUE(RunChild(c.tmpdir, report, scratch.at("outside"), false)) << c.label;

        // Read before the unlink at the end of the loop, which makes each case depend on a report
        // from its own child.
        const std::string made = ReadBytes(report);
        // rfind with position 0 can match only at the start, so 0 means that the path begins with
        // the expected prefix.
        EXPECT_EQ(made.rfind(c.expected, 0), 0u) << c.label << ": " << made;
        EXPECT_EQ(made.size(), c.expected.size() + 7) << made;  // six random characters and "/"
        EXPECT_FALSE(Exists(made)) << c.label << ": " << made;
        // The full listing shows three things at once: tmp is empty again, the linked outside
        // folder kept its file, and the unusable "missing" folder was not created.
        EXPECT_EQ(ListTree(scratch.path), (Names{"outside/", "outside/keep.txt", "report", "tmp/"})) << c.label;
        ::unlink(report.c_str());
    }
}

TEST(TempDir, KilledProgramsFolderIsRemovedByTheNextProgram)
{
    ScratchDir scratch;
    ASSERT_EQ(::mkdir(scratch.at("tmp").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(scratch.at("outside").c_str(), 0700), 0);
    const std::string report = scratch.at("report");
    ASSERT_TRUE(RunChild(scratch.at("tmp"), report, scratch.at("outside"), true));
    // The path must be taken now, since the second child writes to the same report file.
    const std::string killed = ReadBytes(report);
    ASSERT_TRUE(Exists(killed + "EPubDir/page.html")) << "a killed program cannot clean up";

    ASSERT_TRUE(RunChild(scratch.at("tmp"), report, scratch.at("outside"), false));
    EXPECT_FALSE(Exists(killed));
    // An empty parent means that the second program removed its own folder as well as the killed
    // one's.
    EXPECT_EQ(ListTree(scratch.at("tmp")), Names{});
}

TEST(TempDir, RemovesOnlyFoldersWhoseProgramEnded)
{
    ScratchDir scratch;
    // What each entry under the parent is made as, and whether the clean-up may remove it.
    enum Kind { FreeLock, HeldLock, NoLock, Link };
    // The names matter as much as the locks: "aB3dE9" has six characters after the prefix, while
    // "longer1" has seven and must stay although its lock is free.
    struct Case {
        const char* name;
        Kind kind;
        bool removed;
    } const cases[] = {
        {"velmora-aB3dE9", FreeLock, true},    // its program ended
        {"velmora-held01", HeldLock, false},   // its program still runs
        {"velmora-new001", NoLock, false},     // still being made, or not ours
        {"velmora-link01", Link, false},       // a link is never followed
        {"velmora-longer1", FreeLock, false},  // not a name we make
        {"other-aB3dE9", FreeLock, false},
    };
    ASSERT_EQ(::mkdir(scratch.at("target").c_str(), 0700), 0);
    // A free lock makes the link's target look abandoned, so the target survives only if the link
    // itself is passed over.
    WriteBytes(scratch.at("target/.owner-lock"), "");
    WriteBytes(scratch.at("target/keep.txt"), "kept");
    // These descriptors stay open until the checks are done, because closing one would release its
    // lock and make the folder look abandoned.
    std::vector<int> held;
    for (const Case& c : cases) {
        const std::string folder = scratch.at(c.name);
        if (c.kind == Link) {
            ASSERT_EQ(::symlink(scratch.at("target").c_str(), folder.c_str()), 0);
            continue;
        }
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        WriteBytes(folder + "/page.html", "<html/>");
        if (c.kind == NoLock) continue;
        WriteBytes(folder + "/.owner-lock", "");
        if (c.kind == HeldLock) {
            const int fd = ::open((folder + "/.owner-lock").c_str(), O_RDONLY | O_CLOEXEC);
            // An flock belongs to the open file description, so a separate open of the same file
            // finds it taken even within this process.
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            held.push_back(fd);
        }
    }
    nsPlatform::RemoveAbandonedTempDirs(scratch.path);
    for (const Case& c : cases) EXPECT_EQ(Exists(scratch.at(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(Exists(scratch.at("target/keep.txt")));
    for (int fd : held) ::close(fd);
}

}  // namespace
