#pragma once
// Long documents: the body text of the pages written so far goes to a numbered spill file inside
// the package every kPagesPerSpill pages, so memory holds at most that many pages; the final part
// is then streamed from its head, the spill files in order, the rest of the body and its tail.

#include <string>
#include <vector>

namespace nsWriters {

constexpr int kPagesPerSpill = 50;

// Spill file k of a package folder: packageDir + "/PagesFile/" + k + ".tmp".
std::wstring SpillFilePath(const std::wstring& packageDir, int k);

// The body of a part under construction and the spill files it has written.
class CPageSpill {
public:
    // Forgets the body, the spill list and any failure (a new job).
    void clearPages();
    // After page position (1-based) has been appended to body: every kPagesPerSpill pages the body
    // moves to spill file position / kPagesPerSpill and is cleared. A spill point with nothing to
    // write leaves no file (the spill list, not the files on disk, says what goes into the part).
    void spillAfterPage(const std::wstring& packageDir, int position);
    // Writes partPath: head, every spill file in order, the body left in memory, tail; then removes
    // the spill folder. False when a spill failed earlier or any of it could not be read or written.
    bool writePart(const std::wstring& packageDir, const std::wstring& partPath, const std::wstring& head,
                   const std::wstring& tail) const;

    std::wstring body;               // body text collected since the last spill
    std::vector<int> spillFiles;     // numbers of the spill files written, in order
    bool spillFailed = false;        // a spill file could not be written: the part is incomplete
};

}  // namespace nsWriters
