// The velmora-convert tool, run as a child process with fixed arguments, and the naming rule it
// shares with the window.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/mount.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Driver/DestinationName.h"
#include "Driver/OutputPublish.h"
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

// How the tool is started besides its arguments.
struct ToolSetup {
    std::vector<std::string> env;    // extra NAME=VALUE entries
    std::vector<std::string> unset;  // names taken out of the inherited environment
    std::string cwd;                 // working folder; the test's own when empty
    // Called on each line of standard error as it arrives, with the tool's process id.
    std::function<void(const std::string& line, pid_t pid)> onErrLine;
    bool errOnTerminal = false;      // standard error is a pseudo-terminal (80 columns)
    rlim_t addressSpace = 0;         // the tool's address-space limit in bytes; none when 0
    std::function<void(pid_t pid)> onStarted;  // called once the tool runs
    std::string tool;                // the executable run; the built tool when empty
};

std::string Drain(int fd, const std::function<void(const std::string&)>& onLine = {}) {
    std::string text;
    size_t lineStart = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a pseudo-terminal ends with EIO once the tool has gone
        text.append(buffer, static_cast<size_t>(n));
        for (size_t nl; onLine && (nl = text.find('\n', lineStart)) != std::string::npos; lineStart = nl + 1)
            onLine(text.substr(lineStart, nl - lineStart));
    }
    close(fd);
    return text;
}

std::vector<std::string> ChildEnvironment(const ToolSetup& setup) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool keep = entry.rfind("VELMORA_USER_PASSWORD=", 0) != 0 && entry.rfind("VELMORA_OWNER_PASSWORD=", 0) != 0;
        for (const std::string& name : setup.unset) keep = keep && entry.rfind(name + "=", 0) != 0;
        // A variable the test sets replaces the inherited one: getenv reads the first of two entries.
        for (const std::string& set : setup.env) keep = keep && entry.rfind(set.substr(0, set.find('=') + 1), 0) != 0;
        if (keep) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), setup.env.begin(), setup.env.end());
    // Tesseract's own threads only thrash when test suites run side by side.
    envStrings.emplace_back("OMP_THREAD_LIMIT=1");
    return envStrings;
}

// Runs the tool with exactly these arguments.
ToolRun RunTool(const std::vector<std::string>& args, const ToolSetup& setup) {
    std::vector<std::string> argvStrings = {setup.tool.empty() ? std::string(VELMORA_CONVERT_TOOL) : setup.tool};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = ChildEnvironment(setup);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    int errFd = -1;
    pid_t pid = -1;
    if (setup.errOnTerminal) {
        struct winsize size {};
        size.ws_col = 80;
        size.ws_row = 24;
        pid = forkpty(&errFd, nullptr, nullptr, &size);
        close(errPipe[0]);
    } else {
        pid = fork();
        errFd = errPipe[0];
    }
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        if (!setup.errOnTerminal) dup2(errPipe[1], STDERR_FILENO);
        if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) _exit(126);
        if (setup.addressSpace > 0) {
            const struct rlimit limit = {setup.addressSpace, setup.addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    if (setup.onStarted) setup.onStarted(pid);
    ToolRun run;
    std::thread errReader([&] {
        run.err = Drain(errFd, [&](const std::string& line) {
            if (setup.onErrLine) setup.onErrLine(line, pid);
        });
    });
    run.out = Drain(outPipe[0]);
    errReader.join();
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ToolRun RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    ToolSetup setup;
    setup.env = env;
    return RunTool(args, setup);
}

std::string Fixture(const std::string& name) { return std::string(VELMORA_FIXTURES_DIR) + "/" + name; }

// long_book_links.pdf with a page between its first and second whose drawing never ends (it is cut
// off at the work bound after seconds): a run stopped or signalled once the first page has been read
// is still converting when the signal lands, however fast the other pages go.
std::string SlowBookIn(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string book = folder + "/long_book_links.pdf";
    const std::string command = "qpdf --empty --pages '" + Fixture("long_book_links.pdf") + "' 1 '" +
                                Fixture("hostile/forms_twice_deep.pdf") + "' 1 '" + Fixture("long_book_links.pdf") +
                                "' 2-z -- '" + book + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return book;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder's entries, sorted.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool HaveSystemLanguageData(const char* code) {
    return std::filesystem::exists(std::string("/usr/share/tesseract-ocr/5/tessdata/") + code + ".traineddata");
}

TEST(ConvertTool, HelpDocumentsEveryArgument) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option :
         {"--type", "--out", "--pages", "--ocr", "--word-option", "--page-numbers", "--image-format", "--dpi",
          "--quality", "--excel-method", "--all-in-one-sheet", "--keep-attributes", "--tables-only",
          "--numbers-table-option", "--one-page-one-sheet", "--cells-to-numbers", "--epub-title",
          "--epub-blank-lines", "--epub-images", "--epub-tables-as-images", "--pages-flow", "--no-auto-detect", "--help",
          "--verbose", "VELMORA_USER_PASSWORD", "VELMORA_OWNER_PASSWORD", "TESSDATA_PREFIX", "INPUT.pdf...",
          "succeeded PATH", "failed", "canceled", "SIGINT", "SIGTERM", "Exit status"})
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
         {std::vector<std::string>{"--type", "14", "x.pdf"}, {"--type", "7", "x.pdf"}, {"--type", "html", "x.pdf"},
          {"--type", "docxx", "x.pdf"}, {"--type", "", "x.pdf"}, {"--bogus", "x.pdf"},
          {"--image-format", "webp", "x.pdf"}, {"--ocr", "xx", "x.pdf"}, {"--quality", "0", "x.pdf"}, {}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.LastLine(), "failed");
        EXPECT_FALSE(run.err.empty());
    }
}

// The image and archive modules are opened on first use from beside the program before anywhere
// else: a copy of the tool beside files that are no modules fails exactly the jobs that need one,
// saying which file, writes nothing for them, and runs the others as if the modules were not there.
TEST(ConvertTool, ABrokenModuleFailsOnlyTheJobsThatNeedIt) {
    ScratchDir dir;
    ToolSetup setup;
    setup.tool = dir.S("velmora-convert");
    std::filesystem::copy_file(VELMORA_CONVERT_TOOL, setup.tool);
    for (const char* module : {"velmora_zip.so", "velmora_image.so"}) {
        std::ofstream(dir.S(module)) << "not a shared object";
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* said;  // on standard error; empty when the job succeeds
    };
    const Case cases[] = {
        {"archive", {"--type", "docx"}, "Archives cannot be written: the archive module "},
        {"package folder", {"--type", "pages"}, "Archives cannot be written: the archive module "},
        {"gif page images", {"--type", "images", "--image-format", "gif"}, "Images cannot be written: the image module "},
        {"plain text", {"--type", "txt"}, ""},
        {"png page images", {"--type", "images", "--image-format", "png"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = dir.S(std::string("out-") + c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", out, Fixture("three_pages.pdf")});
        const ToolRun run = RunTool(args, setup);
        if (*c.said == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.LastLine().rfind("succeeded ", 0), 0u) << run.out;
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.LastLine(), "failed");
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(dir.S()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("cannot be loaded"), std::string::npos) << run.err;
        EXPECT_TRUE(!std::filesystem::exists(out) || std::filesystem::is_empty(out)) << out;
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

// Standard output carries the result line only, whatever the page count; the notifications go to
// standard error with --verbose (two per page and the result), and without a terminal nothing else does.
TEST(ConvertTool, OneResultLinePerFileOnStandardOutput) {
    struct Case {
        const char* name;
        bool verbose;
        size_t errLines;
    };
    for (const Case& c : {Case{"quiet", false, 0}, Case{"verbose", true, 7}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::vector<std::string> args = {"--type", "5", "--out", dir.S(), Fixture("three_pages.pdf")};
        if (c.verbose) args.insert(args.begin(), "--verbose");
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "succeeded " + dir.S("three_pages.txt") + "\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.S("three_pages.txt")));
        EXPECT_EQ(Count(run.err, "\n"), c.errLines) << run.err;
        EXPECT_EQ(Count(run.err, "notifyConvertState Type=3 Index=1"), c.verbose ? 6u : 0u) << run.err;
    }
}

// A scan converted to plain text without OCR writes no file: that is a failure, and the reason
// points at --ocr.
TEST(ConvertTool, ScanWithoutOcrFails) {
    ScratchDir dir;
    const ToolRun run = RunTool({"--type", "5", "--out", dir.S(), Fixture("scan_page.pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "failed\n");
    EXPECT_NE(run.err.find("no page of"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--ocr LANG"), std::string::npos) << run.err;
    EXPECT_TRUE(Entries(dir.S()).empty());
}

// With no language data below the resource folder, OCR takes the data Debian's packages install:
// run from the build folder with no resource folder named, and with a resource folder that holds
// no "tessdata/".
TEST(ConvertTool, OcrReadsTheInstalledLanguageData) {
    if (!HaveSystemLanguageData("eng")) GTEST_SKIP() << "tesseract-ocr-eng is not installed";
    ScratchDir dir;
    std::filesystem::create_directories(dir.S("resources"));
    const std::string buildFolder = std::filesystem::path(VELMORA_CONVERT_TOOL).parent_path().parent_path();
    struct Case {
        const char* name;
        std::vector<std::string> env;
    };
    for (const Case& c : {Case{"from the build folder", {}},
                          Case{"resource folder without tessdata", {"VELMORA_RESOURCE_DIR=" + dir.S("resources")}}}) {
        SCOPED_TRACE(c.name);
        ToolSetup setup;
        setup.env = c.env;
        setup.unset = {"VELMORA_RESOURCE_DIR", "TESSDATA_PREFIX"};
        setup.cwd = buildFolder;
        const ToolRun run = RunTool({"--type", "5", "--ocr", "eng", "--out", dir.S(), Fixture("scan_page.pdf")}, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string txt = dir.S("scan_page.txt");
        EXPECT_EQ(run.out, "succeeded " + txt + "\n");
        const std::string text = ReadFile(txt);
        EXPECT_NE(text.find("Scanned words"), std::string::npos) << text;
        EXPECT_NE(text.find("need OCR to be read"), std::string::npos) << text;
        EXPECT_EQ(run.err.find("Error during processing"), std::string::npos) << run.err;
        std::filesystem::remove(txt);
    }
}

// Language data nowhere to be found: every file fails before a page is read, and the reason names
// the language and the Debian package to install.
TEST(ConvertTool, MissingLanguageDataNamesThePackage) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.S("resources"));
    std::filesystem::create_directories(dir.S("no-tessdata"));
    std::filesystem::create_directories(dir.S("out"));
    for (const char* language : {"eng", "swe"}) {
        SCOPED_TRACE(language);
        ToolSetup setup;
        setup.env = {"VELMORA_RESOURCE_DIR=" + dir.S("resources"), "TESSDATA_PREFIX=" + dir.S("no-tessdata")};
        const ToolRun run = RunTool({"--type", "1", "--ocr", language, "--out", dir.S("out"), Fixture("scan_page.pdf"),
                                     Fixture("three_pages.pdf")},
                                    setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "failed\nfailed\n");
        EXPECT_NE(run.err.find(std::string("tesseract-ocr-") + language), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("\"") + language + "\""), std::string::npos) << run.err;
        EXPECT_TRUE(Entries(dir.S("out")).empty());
    }
}

// Two different documents named report.pdf, in dir/a and dir/b, and an empty dir/out.
void TwoSourcesOfOneName(const ScratchDir& dir) {
    std::filesystem::create_directories(dir.S("a"));
    std::filesystem::create_directories(dir.S("b"));
    std::filesystem::create_directories(dir.S("out"));
    std::filesystem::copy_file(Fixture("three_pages.pdf"), dir.S("a/report.pdf"));
    std::filesystem::copy_file(Fixture("text_two_pages.pdf"), dir.S("b/report.pdf"));
}

// Several inputs: one job list, one result line per input in the order given, a file that cannot be
// converted in between included; two sources of the same name get two destinations.
TEST(ConvertTool, SeveralInputsGiveOneLineEachInOrder) {
    ScratchDir dir;
    TwoSourcesOfOneName(dir);

    const ToolRun two = RunTool({"--type", "5", "--out", dir.S("out"), dir.S("a/report.pdf"), dir.S("b/report.pdf")});
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.out, "succeeded " + dir.S("out/report.txt") + "\nsucceeded " + dir.S("out/report(1).txt") + "\n");
    EXPECT_NE(ReadFile(dir.S("out/report.txt")).find("Page three"), std::string::npos);
    EXPECT_NE(ReadFile(dir.S("out/report(1).txt")).find("Alpha Beta Gamma Delta"), std::string::npos);

    // Beside each source; the missing file in the middle fails in its place, the run exits 1.
    const ToolRun three =
        RunTool({"--type", "5", dir.S("a/report.pdf"), dir.S("missing.pdf"), dir.S("b/report.pdf")});
    EXPECT_EQ(three.status, 1);
    EXPECT_EQ(three.out, "succeeded " + dir.S("a/report.txt") + "\nfailed\nsucceeded " + dir.S("b/report.txt") + "\n");
    EXPECT_NE(three.err.find("missing.pdf"), std::string::npos) << three.err;
    EXPECT_EQ(Entries(dir.S("a")), (std::vector<std::string>{"report.pdf", "report.txt"}));
    EXPECT_EQ(Entries(dir.S("b")), (std::vector<std::string>{"report.pdf", "report.txt"}));
}

// SIGINT, SIGTERM or SIGHUP (a closed terminal) during the first of two files cancels both: two
// "canceled" lines, exit 2, and neither the first file's images or CSV files written so far nor the
// names reserved for both stay behind.
TEST(ConvertTool, SignalCancelsTheRunAndRemovesPartialOutput) {
    const std::vector<std::string> images = {"--type", "8", "--dpi", "1200"};
    const std::vector<std::string> csv = {"--type", "4"};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const auto& [typeArgs, first] : {std::pair{images, "three_pages.pdf"}, std::pair{csv, "long_book_links.pdf"}}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " type " + typeArgs[1]);
            ScratchDir dir;
            ScratchDir sources;
            const std::string firstInput =
                std::string(first) == "long_book_links.pdf" ? SlowBookIn(sources.S("in")) : Fixture(first);
            ToolSetup setup;
            bool sent = false;
            setup.onErrLine = [&](const std::string& line, pid_t pid) {
                // The first page has been read: it is being written.
                if (!sent && line.rfind("notifyConvertState Type=3", 0) == 0) {
                    sent = true;
                    kill(pid, signal);
                }
            };
            std::vector<std::string> args = {"--verbose", "--out", dir.S()};
            args.insert(args.end(), typeArgs.begin(), typeArgs.end());
            args.push_back(firstInput);
            args.push_back(Fixture("text_two_pages.pdf"));
            const ToolRun run = RunTool(args, setup);
            EXPECT_TRUE(sent);
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_EQ(run.out, "canceled\ncanceled\n");
            EXPECT_TRUE(Entries(dir.S()).empty()) << Entries(dir.S()).front();
        }
    }
}

// Hostile pages. An engine error part-way through a page keeps what was drawn before it and says
// so; a page whose drawing never ends is left out with the reason. The inline image asks the engine
// for 3.6 GB, which a machine short of memory refuses: the limit makes this one such.
TEST(ConvertTool, HostilePagesKeepWhatWasDrawnOrSayWhyTheyAreLeftOut) {
    struct Case {
        const char* fixture;
        bool kept;            // the words before the fault reach the text
        const char* message;  // on standard error
        rlim_t addressSpace;
    };
    for (const Case& c : {Case{"nested_forms_deep", true, "page 1 was cut short", 0},
                          Case{"inline_image_huge", true, "page 1 was cut short", rlim_t{2} << 30},
                          Case{"forms_twice_deep", false, "page 1 left out: drawing it takes more than", 0}}) {
        SCOPED_TRACE(c.fixture);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers reserve far more address space than any limit leaves.
        if (c.addressSpace > 0) continue;
#endif
        ScratchDir dir;
        ToolSetup setup;
        setup.addressSpace = c.addressSpace;
        const ToolRun run =
            RunTool({"--type", "5", "--out", dir.S(), Fixture("hostile/" + std::string(c.fixture) + ".pdf")}, setup);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.kept) {
            const std::string txt = dir.S(std::string(c.fixture) + ".txt");
            EXPECT_EQ(run.out, "succeeded " + txt + "\n") << run.err;
            EXPECT_NE(ReadFile(txt).find("Words drawn before the"), std::string::npos);
        } else {
            EXPECT_EQ(run.out, "failed\n") << run.err;
        }
    }
}

// SIGTERM while the engine is deep in a page that would take minutes: the run ends promptly, as
// canceled, before the page's bound of work is reached, and leaves no temporary folder or output.
TEST(ConvertTool, SigtermStopsAPageTheEngineIsStillInterpreting) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.S("tmp"));
    std::filesystem::create_directories(dir.S("out"));
    ToolSetup setup;
    setup.env = {"TMPDIR=" + dir.S("tmp")};
    std::thread signaler;
    setup.onStarted = [&](pid_t pid) {
        // Well after the file opened and well before the page's bound of work is reached.
        signaler = std::thread([pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            kill(pid, SIGTERM);
        });
    };
    const ToolRun run = RunTool({"--type", "1", "--out", dir.S("out"), Fixture("hostile/forms_twice_deep.pdf")}, setup);
    signaler.join();
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "canceled\n");
    EXPECT_EQ(run.err.find("left out"), std::string::npos) << run.err;
    EXPECT_TRUE(Entries(dir.S("out")).empty());
    EXPECT_TRUE(Entries(dir.S("tmp")).empty()) << Entries(dir.S("tmp")).front();
}

// A page 75000 times its declared size, read by OCR: the legacy Word and RTF writers fill the gap
// between its two lines with at most a page's height of spacers, not millions of them.
TEST(ConvertTool, HugeGapsOfAnOcrPageStayBounded) {
    if (!HaveSystemLanguageData("eng")) GTEST_SKIP() << "tesseract-ocr-eng is not installed";
    for (const char* type : {"docx", "rtf"}) {
        SCOPED_TRACE(type);
        ScratchDir dir;
        ToolSetup setup;
        // Unbounded, the Word writer needs gigabytes for the gap: it would fail rather than swap.
        setup.addressSpace = rlim_t{3} << 30;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        setup.addressSpace = 0;
#endif
        const ToolRun run =
            RunTool({"--type", type, "--ocr", "eng", "--out", dir.S(), Fixture("hostile/user_unit_page.pdf")}, setup);
        const std::string result = dir.S(std::string("user_unit_page.") + type);
        ASSERT_EQ(run.out, "succeeded " + result + "\n") << run.err;
        EXPECT_LT(std::filesystem::file_size(result), 1u << 20);
    }
}

// On a terminal, standard error shows one line redrawn in place: the file, the page and the
// percentage, up to 100 %. Standard output still holds the result only.
TEST(ConvertTool, ProgressBarOnATerminal) {
    ScratchDir dir;
    ToolSetup setup;
    setup.errOnTerminal = true;
    const ToolRun run = RunTool({"--type", "5", "--out", dir.S(), Fixture("text_two_pages.pdf")}, setup);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "succeeded " + dir.S("text_two_pages.txt") + "\n");
    for (const char* part : {"\rtext_two_pages.pdf  page 1 of 2  [", "page 2 of 2", "] 50 %", "] 100 %", "\x1b[K"})
        EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    EXPECT_EQ(run.err.find("notifyConvertState"), std::string::npos);
    // Redrawn in place: the bar's states are separated by carriage returns, not by new lines.
    EXPECT_LE(Count(run.err, "\n"), 1u) << run.err;
    EXPECT_GE(Count(run.err, "\r"), 4u) << run.err;
}

// A type given by its name converts exactly as the same type given by its number.
TEST(ConvertTool, TypeNameActsAsItsNumber) {
    const std::string input = std::string(VELMORA_FIXTURES_DIR) + "/three_pages.pdf";
    for (const auto& [name, number, file] : {std::tuple<const char*, const char*, const char*>{"txt", "5", "three_pages.txt"},
                                             {"docx", "1", "three_pages.docx"}}) {
        ScratchDir byName, byNumber;
        const ToolRun a = RunTool({"--type", name, "--out", byName.S(), input});
        const ToolRun b = RunTool({"--type", number, "--out", byNumber.S(), input});
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.LastLine(), "succeeded " + byName.S(file)) << name;
        EXPECT_EQ(b.LastLine(), "succeeded " + byNumber.S(file)) << number;
    }
}

// The "index.xml" of a Pages package (or another entry of an archive), or empty when it cannot be read.
std::string PagesIndex(const std::string& path, const char* entry = "index.xml") {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (z == nullptr) return std::string();
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(z, entry, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        bytes.resize(st.size);
        if (zip_file_t* f = zip_fopen(z, entry, 0)) {
            if (zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size)) bytes.clear();
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return bytes;
}

// Pages text goes into positioned text boxes by default and into the body with --pages-flow.
TEST(ConvertTool, PagesFlowPutsTheTextInTheBody) {
    const std::string input = std::string(VELMORA_FIXTURES_DIR) + "/three_pages.pdf";
    for (const bool flow : {false, true}) {
        ScratchDir dir;
        std::vector<std::string> args = {"--type", "pages", "--out", dir.S(), input};
        if (flow) args.insert(args.begin(), "--pages-flow");
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.LastLine(), "succeeded " + dir.S("three_pages.pages"));
        const std::string index = PagesIndex(dir.S("three_pages.pages"));
        const size_t body = index.rfind("<sf:text-storage sf:kind=\"body\"");  // after the templates
        ASSERT_NE(body, std::string::npos) << flow;
        // a word run in the body exists only when the text flows there
        EXPECT_EQ(index.find("<sf:span", body) != std::string::npos, flow) << flow;
        EXPECT_EQ(index.find("sf:kind=\"textbox\"") != std::string::npos, !flow) << flow;
    }
}

// --ocr reaches Pages (the legacy writer reads the recognised words) and is still ignored, with a
// warning, for the types that take no OCR.
TEST(ConvertTool, OcrIsPassedThroughForPagesOnly) {
    if (!HaveSystemLanguageData("eng")) GTEST_SKIP() << "tesseract-ocr-eng is not installed";
    struct Case {
        const char* type;
        const char* out;
        bool ocr;
    };
    for (const Case& c : {Case{"pages", "scan_page.pages", true}, Case{"key", "scan_page.key", false}}) {
        SCOPED_TRACE(c.type);
        ScratchDir dir;
        ToolSetup setup;
        setup.env = {"OMP_THREAD_LIMIT=1"};
        const ToolRun run = RunTool({"--type", c.type, "--ocr", "eng", "--out", dir.S(), Fixture("scan_page.pdf")}, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("OCR is not used") != std::string::npos, !c.ocr) << run.err;
        if (c.ocr) {
            const std::string index = PagesIndex(dir.S(c.out));
            EXPECT_NE(index.find("Scanned"), std::string::npos) << index.substr(0, 2000);
        }
    }
}

const char* const kEveryType[] = {"1", "2", "3", "4", "5", "6", "8", "9", "10", "11", "12", "13"};

// Whether the file is a zip archive whose every entry reads back whole.
bool ZipReadsBack(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (z == nullptr) return false;
    bool whole = zip_get_num_entries(z, 0) > 0;
    for (zip_int64_t i = 0; whole && i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 ? zip_fopen_index(z, i, 0) : nullptr;
        if (f == nullptr) {
            whole = false;
            break;
        }
        std::string bytes(st.size, '\0');
        whole = zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return whole;
}

// The names of a zip archive's entries, sorted; empty when it cannot be opened.
std::vector<std::string> ZipEntryNames(const std::string& path) {
    std::vector<std::string> names;
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (z == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr) names.emplace_back(name);
    }
    zip_discard(z);
    std::sort(names.begin(), names.end());
    return names;
}

// A small file system of its own, mounted over a scratch folder and unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        m_mounted = mount("tmpfs", m_dir.S().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) umount2(m_dir.S().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }
    std::string S() const { return m_dir.S(); }

private:
    ScratchDir m_dir;
    bool m_mounted = false;
};

// A temporary folder that fills up part way through a document with pictures: every run either
// fails, leaving nothing behind, or succeeds with every part and picture a roomy run writes.
TEST(ConvertTool, AFullTemporaryFolderFailsTheFileInsteadOfDroppingAPart) {
    const std::string source = Fixture("../corpus/ocrmypdf__lichtenstein.pdf");
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "the corpus is not there";
    {
        SmallDisk probe("64k");
        if (!probe.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    }
    // Sizes at which the package, a picture cut by the capture or a picture copied into the
    // package runs out of room (each type meets at least one of them).
    const char* const sizes[] = {"96k", "128k", "192k", "256k", "384k"};
    for (const char* type : {"docx", "pptx", "xlsx", "epub", "pages", "numbers", "key"}) {
        SCOPED_TRACE(type);
        ScratchDir roomy;
        const ToolRun base = RunTool({"--type", type, "--out", roomy.S(), source});
        ASSERT_EQ(base.out.rfind("succeeded ", 0), 0u) << base.err;
        const std::vector<std::string> parts = ZipEntryNames(base.out.substr(10, base.out.size() - 11));
        ASSERT_FALSE(parts.empty());
        for (const char* size : sizes) {
            SCOPED_TRACE(size);
            SmallDisk disk(size);
            ASSERT_TRUE(disk.mounted());
            ScratchDir out;
            const ToolRun run = RunTool({"--type", type, "--out", out.S(), source}, {"TMPDIR=" + disk.S()});
            if (run.out.rfind("succeeded ", 0) == 0) {
                EXPECT_EQ(ZipEntryNames(run.out.substr(10, run.out.size() - 11)), parts);
            } else {
                EXPECT_EQ(run.out, "failed\n") << run.err;
                EXPECT_TRUE(Entries(out.S()).empty());
            }
            EXPECT_TRUE(Entries(disk.S()).empty());
        }
    }
}

// A document with no page to convert, or none that could be loaded, fails in every type with its
// reason, and nothing is left in the output folder.
TEST(ConvertTool, DocumentsWithoutAPageToConvertFailInEveryType) {
    const std::pair<const char*, const char*> cases[] = {{"no_pages.pdf", "the document has no pages"},
                                                         {"no_page_tree.pdf", "the document has no pages"},
                                                         {"broken_pages.pdf", "no page of the document could be read"}};
    for (const auto& [file, reason] : cases) {
        for (const char* type : kEveryType) {
            SCOPED_TRACE(std::string(file) + " type " + type);
            ScratchDir dir;
            const ToolRun run = RunTool({"--type", type, "--out", dir.S(), Fixture(file)});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "failed\n");
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
            EXPECT_TRUE(Entries(dir.S()).empty());
        }
    }
}

// One broken page of three: the other two are written, in each type.
TEST(ConvertTool, OneBrokenPageOfThreeWritesTheOthers) {
    for (const char* type : kEveryType) {
        SCOPED_TRACE(std::string("type ") + type);
        ScratchDir dir;
        const ToolRun run = RunTool({"--type", type, "--out", dir.S(), Fixture("one_broken_page.pdf")});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(Entries(dir.S()).size(), 1u);
        const std::string out = dir.S(Entries(dir.S()).front());
        EXPECT_EQ(run.out, "succeeded " + out + "\n");
        if (std::string(type) == "5") {
            const std::string text = ReadFile(out);
            EXPECT_NE(text.find("First whole page"), std::string::npos) << text;
            EXPECT_NE(text.find("Third whole page"), std::string::npos) << text;
        } else if (std::string(type) == "8") {
            EXPECT_EQ(Entries(out), (std::vector<std::string>{"1.jpg", "3.jpg"}));
        } else if (std::string(type) == "4") {
            EXPECT_EQ(Entries(out).size(), 3u);
        } else if (std::string(type) != "9" && std::string(type) != "10") {
            EXPECT_TRUE(ZipReadsBack(out));
        }
    }
}

// The second flowing layout is written as the first: the document holds the page's text.
TEST(ConvertTool, WordOptionTwoWritesTheText) {
    for (const char* type : {"1", "9"}) {
        SCOPED_TRACE(type);
        ScratchDir one, two;
        const ToolRun a = RunTool({"--type", type, "--word-option", "1", "--out", one.S(), Fixture("three_pages.pdf")});
        const ToolRun b = RunTool({"--type", type, "--word-option", "2", "--out", two.S(), Fixture("three_pages.pdf")});
        ASSERT_EQ(b.status, 0) << b.err;
        ASSERT_EQ(a.status, 0) << a.err;
        const std::string name = Entries(two.S()).front();
        if (std::string(type) == "9") {
            EXPECT_NE(ReadFile(two.S(name)).find("three"), std::string::npos);
            EXPECT_EQ(ReadFile(two.S(name)), ReadFile(one.S(name)));
        } else {
            EXPECT_NE(PagesIndex(two.S(name), "word/document.xml").find("three"), std::string::npos);
        }
    }
}

// --out is made with its parents; one that is a file, or cannot be made, fails every input.
TEST(ConvertTool, OutFolderIsMadeOrEveryInputFails) {
    ScratchDir dir;
    const ToolRun made = RunTool({"--type", "5", "--out", dir.S("a/b/c"), Fixture("three_pages.pdf")});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "succeeded " + dir.S("a/b/c/three_pages.txt") + "\n");
    MakeDestination(dir.W("file"), false);
    for (const auto& [out, reason] : {std::pair<std::string, std::string>{dir.S("file"), "is not a folder"},
                                      {dir.S("file/sub"), "cannot create the folder"}}) {
        SCOPED_TRACE(out);
        const ToolRun run = RunTool({"--type", "5", "--out", out, Fixture("three_pages.pdf"), Fixture("text_two_pages.pdf")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "failed\nfailed\n");
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(dir.S("file")), "x");
}

// Any well-formed language code is taken; one whose data is not installed names its package.
TEST(ConvertTool, OcrTakesAnyLanguageCodeAndNamesAMissingPackage) {
    ScratchDir dir;
    ToolSetup setup;
    setup.env = {"VELMORA_RESOURCE_DIR=" + dir.S()};
    const ToolRun missing = RunTool({"--type", "5", "--ocr", "chi_sim", "--out", dir.S(), Fixture("scan_page.pdf")}, setup);
    EXPECT_EQ(missing.out, "failed\n");
    EXPECT_NE(missing.err.find("tesseract-ocr-chi-sim"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find("unknown OCR language"), std::string::npos) << missing.err;
    for (const char* bad : {"eng+fra", "../eng", "osd"}) {
        const ToolRun run = RunTool({"--type", "5", "--ocr", bad, "--out", dir.S(), Fixture("scan_page.pdf")}, setup);
        EXPECT_EQ(run.out, "failed\n") << bad;
        EXPECT_NE(run.err.find("no OCR language code"), std::string::npos) << bad << run.err;
    }
}

// Eight runs at once, one input, one folder: eight distinct whole documents, one line each.
TEST(ConvertTool, ConcurrentRunsNeverOverwriteEachOther) {
    ScratchDir dir;
    std::vector<ToolRun> runs(8);
    std::vector<std::thread> threads;
    for (ToolRun& run : runs)
        threads.emplace_back([&] { run = RunTool({"--type", "1", "--out", dir.S(), Fixture("three_pages.pdf")}); });
    for (std::thread& t : threads) t.join();
    std::vector<std::string> named;
    for (const ToolRun& run : runs) {
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.out.rfind("succeeded ", 0), 0u) << run.out;
        named.push_back(run.out.substr(10, run.out.size() - 11));
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(std::unique(named.begin(), named.end()), named.end()) << "two runs reported one name";
    EXPECT_EQ(Entries(dir.S()).size(), 8u);
    for (const std::string& name : named) EXPECT_TRUE(ZipReadsBack(name)) << name;
}

// Two documents of one name, converted to CSV into one folder at the same time: two whole folders.
TEST(ConvertTool, ConcurrentFolderOutputsStayApart) {
    ScratchDir dir;
    TwoSourcesOfOneName(dir);
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove_all(dir.S("out"));
        std::filesystem::create_directories(dir.S("out"));
        ToolRun a, b;
        std::thread ta([&] { a = RunTool({"--type", "4", "--out", dir.S("out"), dir.S("a/report.pdf")}); });
        std::thread tb([&] { b = RunTool({"--type", "4", "--out", dir.S("out"), dir.S("b/report.pdf")}); });
        ta.join();
        tb.join();
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        const std::string folderA = a.out.substr(10, a.out.size() - 11), folderB = b.out.substr(10, b.out.size() - 11);
        EXPECT_NE(folderA, folderB);
        EXPECT_EQ(Entries(folderA), (std::vector<std::string>{"Page1.csv", "Page2.csv", "Page3.csv"}));
        EXPECT_EQ(Entries(folderB), (std::vector<std::string>{"Page1.csv", "Page2.csv"}));
        EXPECT_NE(ReadFile(folderA + "/Page3.csv").find("Page three"), std::string::npos);
        EXPECT_NE(ReadFile(folderB + "/Page1.csv").find("quick brown fox"), std::string::npos);
    }
}

// A file put at the destination's name while the run converts is left as it is; the output takes
// the next free name.
TEST(ConvertTool, FileCreatedAtTheDestinationDuringTheRunIsLeftAlone) {
    for (const char* type : {"1", "4"}) {
        SCOPED_TRACE(type);
        ScratchDir dir;
        const std::string extension = std::string(type) == "1" ? ".docx" : "";
        const std::string taken = dir.S("long_book_links" + extension);
        ToolSetup setup;
        bool placed = false;
        setup.onErrLine = [&](const std::string& line, pid_t pid) {
            if (placed || line.rfind("notifyConvertState Type=3", 0) != 0) return;
            // Held still while the name is taken over: the first page has just been read.
            kill(pid, SIGSTOP);
            placed = true;
            std::filesystem::remove_all(taken);
            MakeDestination(std::wstring(taken.begin(), taken.end()), false);
            kill(pid, SIGCONT);
        };
        ScratchDir sources;
        const std::string book = SlowBookIn(sources.S("in"));
        const ToolRun run = RunTool({"--verbose", "--type", type, "--out", dir.S(), book}, setup);
        ASSERT_TRUE(placed);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFile(taken), "x");
        const std::string next = dir.S("long_book_links(1)" + extension);
        EXPECT_EQ(run.out, "succeeded " + next + "\n");
        EXPECT_TRUE(std::filesystem::exists(next));
    }
}

// A private temporary folder on another file system than the destination: the output is copied
// beside the destination under a hidden name, then moved into place; nothing else is left there.
TEST(ConvertTool, OutputBuiltOnAnotherFileSystemIsMovedIntoPlace) {
    ScratchDir dir;
    struct stat shm {}, scratch {};
    if (stat("/dev/shm", &shm) != 0 || stat(dir.S().c_str(), &scratch) != 0 || shm.st_dev == scratch.st_dev)
        GTEST_SKIP() << "no second file system for the temporary folder";
    ToolSetup setup;
    setup.env = {"TMPDIR=/dev/shm"};
    for (const auto& [type, name] : {std::pair<const char*, const char*>{"1", "three_pages.docx"}, {"4", "three_pages"}}) {
        SCOPED_TRACE(type);
        const ToolRun run = RunTool({"--type", type, "--out", dir.S(), Fixture("three_pages.pdf")}, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "succeeded " + dir.S(name) + "\n");
    }
    EXPECT_EQ(Entries(dir.S()), (std::vector<std::string>{"three_pages", "three_pages.docx"}));
    EXPECT_EQ(Entries(dir.S("three_pages")), (std::vector<std::string>{"Page1.csv", "Page2.csv", "Page3.csv"}));
    EXPECT_TRUE(ZipReadsBack(dir.S("three_pages.docx")));
}

// Names: a result stays one line whatever the input's name holds; a name that is not UTF-8 fails
// that input alone; a 250-byte destination name is written in every type.
TEST(ConvertTool, NamesWithLineBreaksOddBytesAndFullLength) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.S("out"));
    const std::string odd = dir.S("line\nbreak\\.pdf");
    const std::string latin1 = dir.S("caf\xE9.pdf");
    std::filesystem::copy_file(Fixture("three_pages.pdf"), odd);
    std::filesystem::copy_file(Fixture("three_pages.pdf"), latin1);
    const ToolRun run = RunTool({"--type", "5", "--out", dir.S("out"), odd, latin1, Fixture("text_two_pages.pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "succeeded " + dir.S("out/line\\nbreak\\\\.txt") + "\nfailed\nsucceeded " +
                           dir.S("out/text_two_pages.txt") + "\n");
    EXPECT_NE(run.err.find("not valid UTF-8"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.S("out/line\nbreak\\.txt")));

    // 246 bytes of name and ".pdf": the destinations' names run to 250 bytes and more.
    const std::string longName = dir.S(std::string(246, 'n') + ".pdf");
    std::filesystem::copy_file(Fixture("three_pages.pdf"), longName);
    for (const char* type : kEveryType) {
        SCOPED_TRACE(std::string("type ") + type);
        ScratchDir out;
        const ToolRun one = RunTool({"--type", type, "--out", out.S(), longName});
        EXPECT_EQ(one.status, 0) << one.err;
        ASSERT_EQ(Entries(out.S()).size(), 1u);
        EXPECT_GE(Entries(out.S()).front().size(), 246u);
        EXPECT_EQ(one.out, "succeeded " + out.S(Entries(out.S()).front()) + "\n");
    }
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

// A claim takes the first free name exclusively; publishing replaces only that claim while it is
// untouched, and otherwise moves on to the next free name, never over anything.
TEST(DestinationName, ClaimsAndPublishingNeverReplaceAnotherFile) {
    ScratchDir dir;
    const std::wstring base = dir.W("Report");
    MakeDestination(base + L".docx", false);
    std::wstring claimed;
    SDestinationClaim claim;
    std::string reason;
    ASSERT_TRUE(ClaimFreeDestination(base, L".docx", false, {base + L"(1).docx"}, claimed, claim, reason)) << reason;
    EXPECT_EQ(claimed, base + L"(2).docx") << "existing and taken names are skipped";
    EXPECT_TRUE(ClaimIsUntouched(claimed, claim));

    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::wstring published;
    };
    const Case cases[] = {
        {"untouched claim", [] {}, base + L"(2).docx"},
        {"claim replaced by a user's file",
         [&] {
             std::filesystem::remove(U8(claimed));
             MakeDestination(claimed, false);
         },
         base + L"(1).docx"},  // the first name free on disk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(U8(base + L"(1).docx"));
        std::filesystem::remove(U8(claimed));
        ASSERT_TRUE(ClaimFreeDestination(base, L".docx", false, {base + L"(1).docx"}, claimed, claim, reason));
        c.meanwhile();
        const std::wstring staged = dir.W("staged.docx");
        std::ofstream(U8(staged)) << "output";
        SPublishRules rules;
        rules.claim = claim;
        rules.extension = L".docx";
        std::wstring published;
        ASSERT_TRUE(PublishOutput(staged, claimed, rules, published, reason)) << reason;
        EXPECT_EQ(published, c.published);
        EXPECT_EQ(ReadFile(U8(published)), "output");
        EXPECT_EQ(ReadFile(U8(base + L".docx")), "x");
        if (published != claimed) { EXPECT_EQ(ReadFile(U8(claimed)), "x") << "the user's file stays"; }
    }
    EXPECT_EQ(CountedDestinationPath(dir.W("a(7).docx"), L".docx", 2), dir.W("a(2).docx"));
    EXPECT_EQ(CountedDestinationPath(dir.W("a"), L"", 1), dir.W("a(1)"));
}

}  // namespace
}  // namespace driver_test
