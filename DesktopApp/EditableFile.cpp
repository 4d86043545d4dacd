/*
 * Checks the run first and the password second: FileForDetection starts from FileForEditing's
 * answer, so an active run or an empty selection gives null in both.
 */
#include "DesktopApp/EditableFile.h"

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/RunController.h"

PDFFileInfo* FileForEditing(const FileQueue& queue, const RunController& run) {
    return run.isConverting() ? nullptr : queue.selectedFileInfo();
}

PDFFileInfo* FileForDetection(const FileQueue& queue, const RunController& run) {
    PDFFileInfo* file = FileForEditing(queue, run);
    if (file != nullptr && file->encrypted && file->userPassword.empty() && file->ownerPassword.empty())
        return nullptr;
    return file;
}
