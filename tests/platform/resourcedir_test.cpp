/*
 * Checks what nsPlatform::GetResourceDir returns for three setups: an override in
 * VELMORA_RESOURCE_DIR, no usable override in the build tree, and an executable sitting in an
 * installed layout. The first two run in this process, with ResourceEnv changing the variable and
 * putting it back. The third copies the running binary into a scratch prefix and starts the copy
 * with a filter that selects only ResourceDirChild. That child writes its answer to the file named
 * in VELMORA_RESOURCEDIR_REPORT, and the parent compares it after the child has ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Common/CommonFunction/StringConvert.h"
#include "Platform/ResourceDir.h"
#include "common/helpers_scratch.h"

extern char** environ;

namespace {

using helpers_test::ReadBytes;
using helpers_test::ScratchDir;
using helpers_test::WriteBytes;

// Gives the folder as UTF-8 bytes, so the \xC3\xA9 case also checks the round trip through the
// wide string.
std::string ResourceDirBytes()
{
    std::string bytes;
    wstring_to_utf8string(nsPlatform::GetResourceDir(), bytes);
    return bytes;
}

// Sets or clears VELMORA_RESOURCE_DIR for one scope.
class ResourceEnv {
public:
    explicit ResourceEnv(const char* value)
    {
        // The old value is copied because the later setenv or unsetenv may invalidate the pointer
        // from getenv.
        if (const char* old = std::getenv("VELMORA_RESOURCE_DIR")) m_old = old, m_had = true;
        if (value)
            ::setenv("VELMORA_RESOURCE_DIR", value, 1);
        else
            ::unsetenv("VELMORA_RESOURCE_DIR");
    }
    ~ResourceEnv()
    {
        if (m_had)
            ::setenv("VELMORA_RESOURCE_DIR", m_old.c_str(), 1);
        else
            ::unsetenv("VELMORA_RESOURCE_DIR");
    }

private:
    std::string m_old;
    // Tells a variable that was set but empty from one that was not set; m_old is empty in both
    // cases.
    bool m_had = false;
};

TEST(ResourceDir, EnvironmentOverrideEndsInSlash)
{
    struct Case {
        const char* value;
        const char* expected;
    } const cases[] = {
        {"/opt/res", "/opt/res/"},
        {"/opt/res/", "/opt/res/"},
        {"/opt/R\xC3\xA9s", "/opt/R\xC3\xA9s/"},
    };
    for (const Case& c : cases) {
        ResourceEnv env(c.value);
        EXPECT_EQ(ResourceDirBytes(), c.expected) << c.value;
    }
}

TEST(ResourceDir, FallsBackToTheSourceTree)
{
    // Null unsets the variable and "" sets it to nothing; both must count as no override.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        ResourceEnv env(value);
        // The test binary lives in the build tree, which has no share/velmora/ beside it.
        EXPECT_EQ(ResourceDirBytes(), std::string(VELMORA_SOURCE_DIR) + "/Resource/");
    }
}

// Run as a separate process by the next test, from an installed-looking copy of this binary.
TEST(ResourceDirChild, ReportsTheLookup)
{
    const char* report = std::getenv("VELMORA_RESOURCEDIR_REPORT");
    if (report == nullptr) GTEST_SKIP() << "only run by ResourceDir.InstalledDataFolderBesideTheExecutable";
    WriteBytes(report, ResourceDirBytes());
}

TEST(ResourceDir, InstalledDataFolderBesideTheExecutable)
{
    ScratchDir prefix;
    ASSERT_EQ(::mkdir(prefix.at("bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(prefix.at("share").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(prefix.at("share/velmora").c_str(), 0755), 0);
    std::error_code ec;
    std::filesystem::copy_file("/proc/self/exe", prefix.at("bin/velmora-test"), ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(::chmod(prefix.at("bin/velmora-test").c_str(), 0755), 0);

    const std::string envReport = "VELMORA_RESOURCEDIR_REPORT=" + prefix.at("report");
    std::vector<std::string> env = {envReport};
    // Dropping the inherited override makes the child search by its own location.
    // VELMORA_TEST_ENVIRONMENT is passed on, which keeps TestEnvironment from setting the override
    // again.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "VELMORA_RESOURCE_DIR=", 21) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change from here until the spawn.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string exe = prefix.at("bin/velmora-test");
    const char* argv[] = {exe.c_str(), "--gtest_filter=ResourceDirChild.ReportsTheLookup", nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A skipped test also exits with 0, so only the report below proves that the lookup ran.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes(prefix.at("report")), prefix.at("share/velmora/"));
}

}  // namespace
