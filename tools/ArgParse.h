#pragma once
// Argument parsing shared by the command-line tools.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nsTools {

// A whole decimal number of at most nine digits within low..high, or none.
std::optional<int> ParseInt(const std::string& text, int low, int high);

// "All" or comma-separated pages and ranges ("1,3-5"), blanks ignored, each within 1..pageCount.
// On an error the list is empty and error says why.
bool ParsePages(const std::string& written, int pageCount, std::vector<int32_t>& pages, std::string& error);

}  // namespace nsTools
