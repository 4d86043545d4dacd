#pragma once
// Helpers of the RTF writer tests: a group-balance checker and small page-model builders.

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rtftest {

// Walks the RTF groups, skipping escaped characters. Returns an empty string when every group closes
// and none closes below the starting depth; otherwise what went wrong. When fieldText is set, it
// also reports text that stands inside a \field group but outside its \fldrslt. Text standing
// directly in a \shpinst group is always reported.
inline std::string GroupProblem(const std::string& rtf, bool fieldText = true) {
    struct Frame {
        std::string word;  // first control word of the group
        bool inField = false;
        bool inResult = false;
        bool inInst = false;
    };
    std::vector<Frame> stack;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            if (i + 1 < rtf.size() && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const std::string word = rtf.substr(i + 1, j - i - 1);
            if (!stack.empty() && stack.back().word.empty()) {
                stack.back().word = word;
                if (word == "field") stack.back().inField = true;
                if (word == "fldrslt") stack.back().inResult = true;
                if (word == "fldinst") stack.back().inInst = true;
            }
            while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-')) ++j;
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            i = j - 1;
            continue;
        }
        if (c == '{') {
            Frame f;
            if (!stack.empty()) {
                f.inField = stack.back().inField;
                f.inResult = stack.back().inResult;
                f.inInst = stack.back().inInst;
            }
            stack.push_back(f);
            continue;
        }
        if (c == '}') {
            if (stack.empty()) return "a brace closes below the start at " + std::to_string(i);
            stack.pop_back();
            continue;
        }
        // A shape instruction holds only control words and groups: a reader that meets a character
        // there, even a space, drops the properties after it (the below-text one among them).
        if (c != '\n' && c != '\r' && !stack.empty() && stack.back().word == "shpinst")
            return "text inside \\shpinst at " + std::to_string(i);
        if (fieldText && c != ' ' && c != '\n' && !stack.empty() && stack.back().inField && !stack.back().inResult &&
            !stack.back().inInst)
            return "text outside \\fldrslt at " + std::to_string(i);
    }
    if (!stack.empty()) return std::to_string(stack.size()) + " group(s) left open";
    return std::string();
}

inline size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A private folder under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/rtftestXXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made != nullptr ? made : "";
    }
    ~TempDir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

}  // namespace rtftest
