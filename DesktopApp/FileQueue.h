#pragma once
// The queued files in display order, and the lookups the run and the page view share.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp/PDFFileInfo.h"

class FileQueue {
public:
    std::vector<std::unique_ptr<PDFFileInfo>> files;  // display order
    int selectedRow = -1;                             // display row of the selection, -1 for none

    bool isFileListEmpty() const { return files.empty(); }
    // The file at the selected row; null when none is selected.
    PDFFileInfo* selectedFileInfo() const;
    // The first file whose index is this; null when none.
    PDFFileInfo* findFileInfoByIndex(uint32_t index) const;
    // The first file whose path is this; null when none.
    PDFFileInfo* findFileInfoByName(const std::wstring& path) const;
    // Numbers every file by its 1-based display position.
    void reindexFiles();
};
