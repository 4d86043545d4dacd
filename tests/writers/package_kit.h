#pragma once
// What the package writers' tests share: UTF-8/wide helpers, the repository's resource folder, a ZIP
// archive reader, and a runner for outside programs (the package linter, the shared package check,
// python readers, LibreOffice) that never goes through a shell.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/helpers_scratch.h"
#include "Common/CommonFunction/StringConvert.h"

extern char** environ;

namespace package_kit {

using helpers_test::ReadBytes;
using helpers_test::ScratchDir;

inline std::string Utf8(const std::wstring& w)
{
    std::string s;
    wstring_to_utf8string(w, s);
    return s;
}

inline std::wstring Wide(const std::string& s)
{
    std::wstring w;
    utf8string_to_wstring(s, w);
    return w;
}

// The repository's resource folder (ends in "/").
inline std::wstring ResourceDir()
{
    const char* env = std::getenv("VELMORA_RESOURCE_DIR");
    return Wide(env != nullptr && *env != '\0' ? std::string(env) : std::string(VELMORA_SOURCE_DIR "/Resource/"));
}

// Entries of a ZIP archive in archive order.
struct ZipArchive {
    explicit ZipArchive(const std::string& path)
    {
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (z == nullptr) return;
        opened = true;
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
            std::string bytes;
            zip_stat_t st;
            if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
                bytes.resize(st.size);
                if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
                    if (st.size > 0) zip_fread(f, bytes.data(), st.size);
                    zip_fclose(f);
                }
            }
            entries.emplace_back(name != nullptr ? name : "", std::move(bytes));
        }
        zip_discard(z);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.first);
        return names;
    }
    bool Has(const std::string& name) const
    {
        for (const auto& e : entries)
            if (e.first == name) return true;
        return false;
    }
    std::string Text(const std::string& name) const
    {
        for (const auto& e : entries)
            if (e.first == name) return e.second;
        return std::string();
    }

    bool opened = false;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Result of an outside program: exit status (-1 when it could not be started) and its output.
struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs argv[0] (looked up in PATH) with the arguments directly, no shell; stdout and stderr go to
// one capture file in the scratch folder.
inline ToolResult RunTool(const std::vector<std::string>& argv, const std::string& captureFile)
{
    ToolResult r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, captureFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.output = ReadBytes(captureFile);
    return r;
}

inline bool HaveProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The conversion tool of this build tree: beside the test binary's folder; empty when it is not built.
inline std::string ConvertTool()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    const std::filesystem::path tool = self.parent_path().parent_path() / "tools" / "velmora-convert";
    return ::access(tool.c_str(), X_OK) == 0 ? tool.string() : std::string();
}

// Debian's interpreter carries the distribution's Python modules (python3-docx); the linter itself
// needs only the standard library.
inline std::string Python()
{
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

inline std::string LinterPath() { return VELMORA_SOURCE_DIR "/tests/tools/ooxml_lint.py"; }
inline std::string IworkLintPath() { return VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py"; }

// Occurrences of `needle` in `hay`, not overlapping.
inline size_t Count(const std::string& hay, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
    return n;
}

// The checks every written iWork document must pass: the iWork lint, and, when `mainPart` is named,
// xmllint on that part.
inline void ExpectIworkChecks(const std::string& path, const ScratchDir& dir, const std::string& mainPart = "")
{
    ToolResult r = RunTool({Python(), IworkLintPath(), path}, dir.at("lint.out"));
    EXPECT_EQ(r.status, 0) << r.output;
    if (mainPart.empty() || !HaveProgram("xmllint")) return;
    const ZipArchive zip(path);
    std::ofstream(dir.at(mainPart), std::ios::binary) << zip.Text(mainPart);
    r = RunTool({"xmllint", "--noout", dir.at(mainPart)}, dir.at("xmllint.out"));
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace package_kit
