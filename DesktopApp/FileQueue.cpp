/*
 * Finds files by scanning the display order, so the first match wins. The index searched for is
 * the stored number, which goes stale when files are added, removed or moved until reindexFiles
 * runs.
 */
#include "DesktopApp/FileQueue.h"

PDFFileInfo* FileQueue::selectedFileInfo() const {
    if (selectedRow < 0 || static_cast<size_t>(selectedRow) >= files.size()) return nullptr;
    return files[selectedRow].get();
}

PDFFileInfo* FileQueue::findFileInfoByIndex(uint32_t index) const {
    for (const auto& file : files)
        if (file->index == index) return file.get();
    return nullptr;
}

PDFFileInfo* FileQueue::findFileInfoByName(const std::wstring& path) const {
    for (const auto& file : files)
        if (file->filePathName() == path) return file.get();
    return nullptr;
}

void FileQueue::reindexFiles() {
    for (size_t i = 0; i < files.size(); ++i) files[i]->index = static_cast<uint32_t>(i + 1);
}
