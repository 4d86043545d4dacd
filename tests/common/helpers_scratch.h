#pragma once
// A private scratch folder per test and small file-system probes that do not go through the code
// under test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/CommonFunction/StringConvert.h"

namespace helpers_test {

class ScratchDir {
public:
    ScratchDir()
    {
        char name[] = "/tmp/velmora-test-XXXXXX";
        if (::mkdtemp(name) != nullptr) path = name;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // name below the folder, as bytes and as a wide string
    std::string at(const std::string& name) const { return path + "/" + name; }
    std::wstring wat(const std::string& name) const
    {
        std::wstring wide;
        utf8string_to_wstring(at(name), wide);
        return wide;
    }

    std::string path;
};

// Every path below root, relative, sorted; folders end in "/", symbolic links in "@".
inline std::vector<std::string> ListTree(const std::string& root)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            rel += "@";
        else if (it->is_directory())
            rel += "/";
        names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace helpers_test
