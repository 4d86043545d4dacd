#pragma once
// Page links across the files of a book (internal to the EPUB writer). A page link is written as a
// reference to a fragment of its own file, "#C<n>"; once every page is rendered and grouped, each one
// is pointed at the file that holds anchor n, or loses its element when no page placed that anchor.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace nsEPubLinks {

// Anchor number -> 1-based number of the file holding it.
using AnchorFiles = std::unordered_map<uint32_t, int>;

// Records every target anchor ("<a id=\"C<n>\">") of the markup as lying in the file; an anchor
// already recorded keeps its first file.
void CollectAnchors(const std::string& markup, int file, AnchorFiles& anchors);
// Appends the markup of a page in the given file to out with every page link resolved: a link to an
// anchor of the same file stays, one to another file's anchor names that file ("<j>.html#C<n>"), one
// whose anchor was never placed is written without its element (its words stay).
void AppendResolved(const std::string& markup, int file, const AnchorFiles& anchors, std::string& out);

}  // namespace nsEPubLinks
