#pragma once
// Long books (internal to the EPUB writer): the markup of the rendered pages is kept until the final
// write, when every anchor's file is known. Every kPagesPerSpill pages the pages held go to a spill
// file, so memory holds at most that many pages' markup however long the book is; the final write
// takes the pages back in order.

#include <cstddef>
#include <string>
#include <vector>

namespace nsEPubWriter {

inline constexpr size_t kPagesPerSpill = 50;

class CPageMarkupSpill {
public:
    // A new book: forgets every page and failure; spill files go into spillDir (made on the first
    // spill; removed by Remove).
    void Reset(const std::wstring& spillDir);
    // Appends the next page's markup.
    void Add(std::string markup);
    // Moves page d's markup (0-based) into markup. Pages are taken in ascending order, each once.
    // False when d is out of range or its spill could not be written or read back.
    bool Take(size_t d, std::string& markup);
    // Removes the spill folder and forgets every page.
    void Remove();

    size_t Count() const { return m_nCount; }
    bool Failed() const { return m_bFailed; }

private:
    std::wstring SpillPath(size_t k) const;
    bool LoadChunk(size_t k);

    std::wstring m_wstrDir;
    size_t m_nCount = 0;                    // pages added
    size_t m_nSpilled = 0;                  // pages [0, m_nSpilled) are in spill files, kPagesPerSpill each
    std::vector<std::string> m_vecHeld;     // pages [m_nSpilled, m_nCount)
    std::vector<size_t> m_vecSizes;         // byte size of every spilled page
    size_t m_nLoaded = static_cast<size_t>(-1);  // spill file whose pages m_vecChunk holds
    std::vector<std::string> m_vecChunk;
    bool m_bFailed = false;
};

}  // namespace nsEPubWriter
