#pragma once
// The shared-string items of a long workbook: collected as its pages are written, moved to spill files
// inside the package folder every few pages, and streamed into "xl/sharedStrings.xml" at the final write,
// so memory holds the items of a few pages only. The part is byte for byte the one built in memory.

#include <cstdint>
#include <string>

#include "Writers/Package/PageSpill.h"

namespace nsXlsxPackage {

class CSharedStringsSpill {
public:
    // Forgets the items, the spill files and any failure (a new workbook).
    void Reset();
    void Append(const std::wstring& items) { m_spill.body += items; }
    // After the page at this 1-based position: every few pages the items so far go to a spill file.
    void AfterPage(const std::wstring& packageDir, int position);
    // The part with count items, streamed from the spill files and the items still in memory; the
    // spill folder goes. False when a spill or the part could not be written.
    bool WritePart(const std::wstring& packageDir, int64_t count, bool indent) const;

    nsWriters::CPageSpill m_spill;
};

}  // namespace nsXlsxPackage
