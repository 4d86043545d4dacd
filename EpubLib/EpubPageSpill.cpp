/*
 * Keeps rendered pages in memory until a full chunk has gathered, then writes them to one spill
 * file and releases them. Take serves spilled pages by loading one chunk at a time and the rest
 * from memory. A failed write or read is remembered, and every later Take is refused until the
 * next Reset.
 */
#include "EpubLib/EpubPageSpill.h"

#include <cstdio>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Writers/Package/PackageTree.h"

namespace nsEPubWriter {

// Touches no files; the largest size_t marks that no chunk is loaded.
void CPageMarkupSpill::Reset(const std::wstring& spillDir) {
    m_wstrDir = spillDir;
    m_nCount = 0;
    m_nSpilled = 0;
    m_vecHeld.clear();
    m_vecSizes.clear();
    m_nLoaded = static_cast<size_t>(-1);
    m_vecChunk.clear();
    m_bFailed = false;
}

std::wstring CPageMarkupSpill::SpillPath(size_t k) const {
    return nsWriters::JoinPackagePath(m_wstrDir, std::to_wstring(k) + L".tmp");
}

void CPageMarkupSpill::Add(std::string markup) {
    m_vecHeld.push_back(std::move(markup));
    ++m_nCount;
    // After a failure pages are still counted and held, but no further spill is tried.
    if (m_vecHeld.size() < kPagesPerSpill || m_bFailed) return;
    std::string bytes;
    size_t size = 0;
    for (const std::string& page : m_vecHeld) size += page.size();
    bytes.reserve(size);
    for (const std::string& page : m_vecHeld) {
        bytes += page;
        m_vecSizes.push_back(page.size());
    }
    // An empty chunk still gets its file: the final write reads one file per spilled chunk.
    const bool ok = CreatePathDir(m_wstrDir) && fileFromString(SpillPath(m_nSpilled / kPagesPerSpill), bytes.data(),
                                                               bytes.size());
    if (!ok) {
        m_bFailed = true;
        return;
    }
    m_nSpilled += m_vecHeld.size();
    m_vecHeld.clear();
}

// The file has no separators, so the recorded sizes alone cut it back into pages. Only full chunks
// are spilled, so a spilled chunk has all its sizes.
bool CPageMarkupSpill::LoadChunk(size_t k) {
    m_vecChunk.clear();
    m_nLoaded = k;
    std::string pathBytes;
    if (!PathToBytes(SpillPath(k), pathBytes)) return false;
    std::FILE* f = std::fopen(pathBytes.c_str(), "rb");
    if (f == nullptr) return false;
    bool ok = true;
    for (size_t d = k * kPagesPerSpill; ok && d < (k + 1) * kPagesPerSpill; ++d) {
        std::string page(m_vecSizes[d], '\0');
        ok = page.empty() || std::fread(page.data(), 1, page.size(), f) == page.size();
        m_vecChunk.push_back(std::move(page));
    }
    std::fclose(f);
    return ok;
}

bool CPageMarkupSpill::Take(size_t d, std::string& markup) {
    markup.clear();
    if (m_bFailed || d >= m_nCount) return false;
    // With 120 pages added, 100 are spilled, and page 110 is the held page at index 10.
    if (d >= m_nSpilled) {
        markup.swap(m_vecHeld[d - m_nSpilled]);
        return true;
    }
    const size_t k = d / kPagesPerSpill;
    if (k != m_nLoaded && !LoadChunk(k)) {
        m_bFailed = true;
        return false;
    }
    // Page 73 is entry 23 of chunk 1. The swap empties the entry, so a page can be taken only
    // once.
    markup.swap(m_vecChunk[d - k * kPagesPerSpill]);
    return true;
}

void CPageMarkupSpill::Remove() {
    if (!m_wstrDir.empty()) deletePathDir(m_wstrDir);
    // The folder path survives the reset, so the next spill can create the folder again.
    const std::wstring dir = m_wstrDir;
    Reset(dir);
}

}  // namespace nsEPubWriter
