// The velmora-convert tool, run as a child process with fixed arguments, and the naming rule it
// shares with the window.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Driver/DestinationName.h"
#include "driver_fakes.h"

namespace driver_test {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string LastLine() const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        const size_t nl = s.rfind('\n');
        return nl == std::string::npos ? s : s.substr(nl + 1);
    }
};

std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return text;
}

// Runs the tool with exactly these arguments and the given extra environment entries.
ToolRun RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> argvStrings = {VELMORA_CONVERT_TOOL};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "VELMORA_USER_PASSWORD=", 22) != 0 && std::strncmp(*e, "VELMORA_OWNER_PASSWORD=", 23) != 0)
            envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    ToolRun run;
    std::thread errReader([&] { run.err = Drain(errPipe[0]); });
    run.out = Drain(outPipe[0]);
    errReader.join();
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ConvertTool, HelpDocumentsEveryArgument) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option :
         {"--type", "--out", "--pages", "--ocr", "--word-option", "--page-numbers", "--image-format", "--dpi",
          "--quality", "--excel-method", "--all-in-one-sheet", "--keep-attributes", "--tables-only",
          "--numbers-table-option", "--one-page-one-sheet", "--cells-to-numbers", "--epub-title",
          "--epub-blank-lines", "--epub-images", "--epub-tables-as-images", "--no-auto-detect", "--help",
          "VELMORA_USER_PASSWORD", "VELMORA_OWNER_PASSWORD", "INPUT.pdf"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(ConvertTool, MissingInputFileFailsAndWritesNothing) {
    ScratchDir dir;
    for (const char* type : {"1", "4", "8"}) {
        const ToolRun run = RunTool({"--type", type, "--out", dir.S(), dir.S("missing.pdf")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.LastLine(), "failed");
        EXPECT_NE(run.err.find("not found"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("missing.pdf"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(dir.S())) << "type " << type;
    }
}

TEST(ConvertTool, BadArgumentsFail) {
    ScratchDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--type", "14", "x.pdf"}, {"--type", "7", "x.pdf"}, {"--bogus", "x.pdf"},
          {"--image-format", "webp", "x.pdf"}, {"--ocr", "xx", "x.pdf"}, {"--quality", "0", "x.pdf"}, {}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.LastLine(), "failed");
        EXPECT_FALSE(run.err.empty());
    }
}

TEST(ConvertTool, PasswordsAreNeverPrinted) {
    ScratchDir dir;
    const std::string input = std::string(VELMORA_FIXTURES_DIR) + "/enc_aes256.pdf";
    const ToolRun run = RunTool({"--out", dir.S(), input},
                                {"VELMORA_USER_PASSWORD=pw-Xq7-user", "VELMORA_OWNER_PASSWORD=pw-Xq7-owner"});
    EXPECT_NE(run.status, -1);
    EXPECT_EQ(run.out.find("pw-Xq7"), std::string::npos);
    EXPECT_EQ(run.err.find("pw-Xq7"), std::string::npos);
    const std::string last = run.LastLine();
    EXPECT_TRUE(last == "failed" || last.rfind("succeeded ", 0) == 0) << last;
}

TEST(DestinationName, ExtensionsNamesAndTheCounterRule) {
    const std::pair<int, std::wstring> extensions[] = {
        {1, L".docx"}, {2, L".pptx"}, {3, L".xlsx"}, {4, L""},      {5, L".txt"},      {6, L".epub"}, {7, L""},
        {8, L""},      {9, L".rtf"},  {10, L".doc"}, {11, L".pages"}, {12, L".numbers"}, {13, L".key"}, {0, L""}};
    for (const auto& [type, ext] : extensions) EXPECT_EQ(DestinationExtension(type), ext) << type;

    EXPECT_EQ(NameWithoutExtension(L"/a/b/Report.pdf"), L"Report");
    EXPECT_EQ(NameWithoutExtension(L"/a/b.c/Report"), L"Report");
    EXPECT_EQ(NameWithoutExtension(L"/a/.hidden"), L".hidden");
    EXPECT_EQ(NameWithoutExtension(L"x.tar.pdf"), L"x.tar");

    ScratchDir dir;
    const std::wstring base = dir.W("Report");
    EXPECT_EQ(FreeDestinationPath(base, L".docx"), base + L".docx");
    MakeDestination(base + L".docx", false);
    EXPECT_EQ(FreeDestinationPath(base, L".docx"), base + L"(1).docx");
    MakeDestination(base + L"(1).docx", false);
    EXPECT_EQ(FreeDestinationPath(base, L".docx"), base + L"(2).docx");
    // A folder takes a name as well as a file does.
    MakeDestination(base, true);
    EXPECT_EQ(FreeDestinationPath(base, L""), base + L"(1)");
}

}  // namespace
}  // namespace driver_test
