#pragma once
// Paths in the capture tests: fixture files by name, the real-world PDFs of the corpus (tests/corpus),
// and path conversions that keep a file name's bytes as the reader does.

#include <cstdio>
#include <string>
#include <vector>

#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"

namespace capture_paths {

// A file of the test fixture folder.
inline std::wstring Fixture(const std::string& name) {
    std::wstring path;
    utf8string_to_wstring(std::string(VELMORA_FIXTURES_DIR) + "/" + name, path);
    return path;
}

// A path as bytes, and bytes as a path, as the reader converts them.
inline std::string Utf8(const std::wstring& path) {
    std::string bytes;
    PathToBytes(path, bytes);
    return bytes;
}

inline std::wstring Wide(const std::string& bytes) {
    std::wstring path;
    PathFromBytes(bytes, path);
    return path;
}

// Every ".pdf" of the real-world corpus (tests/corpus, not its bench/ folder), as full paths.
inline std::vector<std::string> CorpusPdfs() {
    const std::string dir = VELMORA_CORPUS_DIR;
    std::vector<std::string> files;
    if (FILE* pipe = popen(("ls '" + dir + "' 2>/dev/null").c_str(), "r")) {
        char name[1024];
        while (std::fgets(name, sizeof name, pipe) != nullptr) {
            std::string n(name);
            n.erase(n.find_last_not_of("\n") + 1);
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".pdf") == 0) {
                files.push_back(dir + "/" + n);
            }
        }
        pclose(pipe);
    }
    return files;
}

}  // namespace capture_paths
