/*
 * Turns command-line text into checked numbers and page lists. ParsePages splits the list at
 * commas and reads both ends of a range through ParseInt, whose empty result rejects the whole
 * list.
 */
#include "tools/ArgParse.h"

namespace nsTools {

std::optional<int> ParseInt(const std::string& text, int low, int high) {
    // Nine digits reach at most 999999999, so the sum below cannot overflow a 32-bit int.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool ParsePages(const std::string& written, int pageCount, std::vector<int32_t>& pages, std::string& error) {
    pages.clear();
    std::string text;
    // Blanks go even between digits: "1 2" becomes page 12.
    for (char c : written)
        if (c != ' ' && c != '\t') text += c;
    if (text == "All" || text == "all") {
        for (int p = 1; p <= pageCount; ++p) pages.push_back(p);
        return true;
    }
    size_t start = 0;
    // With <=, the empty item after a trailing comma is still read and refused: "1," has size 2
    // and start reaches 2.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        const size_t dash = item.find('-');
        std::optional<int> first = ParseInt(dash == std::string::npos ? item : item.substr(0, dash), 1, 99999999);
        std::optional<int> last = dash == std::string::npos ? first : ParseInt(item.substr(dash + 1), 1, 99999999);
        if (!first || !last || *first > *last) {
            pages.clear();
            error = "invalid page list \"" + text + "\"";
            return false;
        }
        // Checked before expanding, so "1-99999999" never fills the vector.
        if (*last > pageCount) {
            pages.clear();
            error = "page " + std::to_string(*last) + " is beyond the document's " + std::to_string(pageCount) +
                    " page(s)";
            return false;
        }
        // Order and repeats are kept: "3,1-3" gives 3, 1, 2, 3.
        for (int p = *first; p <= *last; ++p) pages.push_back(p);
        start = comma + 1;
    }
    return true;
}

}  // namespace nsTools
