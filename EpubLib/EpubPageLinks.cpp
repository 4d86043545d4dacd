// Page links across the files of a book.
#include "EpubLib/EpubPageLinks.h"

#include <string_view>

namespace nsEPubLinks {

namespace {

constexpr std::string_view kAnchorStart = "<a id=\"C";
constexpr std::string_view kLinkStart = "<a href=\"#C";
constexpr std::string_view kElementEnd = "</a>";

// The decimal number at pos, ended by a quotation mark; false when the text there is anything else.
bool ReadNumber(const std::string& markup, size_t pos, uint32_t& number, size_t& after) {
    uint64_t value = 0;
    size_t i = pos;
    while (i < markup.size() && markup[i] >= '0' && markup[i] <= '9' && i - pos < 10) {
        value = value * 10 + static_cast<uint64_t>(markup[i] - '0');
        ++i;
    }
    if (i == pos || i >= markup.size() || markup[i] != '"' || value > UINT32_MAX) return false;
    number = static_cast<uint32_t>(value);
    after = i;
    return true;
}

}  // namespace

void CollectAnchors(const std::string& markup, int file, AnchorFiles& anchors) {
    for (size_t pos = markup.find(kAnchorStart); pos != std::string::npos;
         pos = markup.find(kAnchorStart, pos + kAnchorStart.size())) {
        uint32_t number = 0;
        size_t after = 0;
        if (ReadNumber(markup, pos + kAnchorStart.size(), number, after)) anchors.emplace(number, file);
    }
}

void AppendResolved(const std::string& markup, int file, const AnchorFiles& anchors, std::string& out) {
    size_t pos = 0;
    for (size_t start = markup.find(kLinkStart); start != std::string::npos; start = markup.find(kLinkStart, pos)) {
        uint32_t number = 0;
        size_t quote = 0;
        // The element is ours: text and addresses reach the markup escaped, so "<a" only starts a tag.
        if (!ReadNumber(markup, start + kLinkStart.size(), number, quote) || quote + 1 >= markup.size() ||
            markup[quote + 1] != '>') {
            out.append(markup, pos, start + kLinkStart.size() - pos);
            pos = start + kLinkStart.size();
            continue;
        }
        const size_t tagEnd = quote + 2;
        out.append(markup, pos, start - pos);
        const auto found = anchors.find(number);
        if (found == anchors.end()) {
            // Links never nest, so the next end tag is this link's own.
            const size_t close = markup.find(kElementEnd, tagEnd);
            if (close == std::string::npos) {
                pos = tagEnd;
                continue;
            }
            out.append(markup, tagEnd, close - tagEnd);
            pos = close + kElementEnd.size();
            continue;
        }
        out += "<a href=\"";
        if (found->second != file) out += std::to_string(found->second) + ".html";
        out += "#C" + std::to_string(number) + "\">";
        pos = tagEnd;
    }
    out.append(markup, pos, std::string::npos);
}

}  // namespace nsEPubLinks
