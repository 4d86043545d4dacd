#pragma once
// Which queued file the page view's commands may change. During a run the conversion worker reads
// the queued files' areas, flags and rotations without a lock, so every command that changes them
// (drawing, deleting and clearing areas, grid edits, layout copying, detection, analysis,
// rotation, the automatic-detection switch) asks here first and does nothing on null.

class FileQueue;
class PDFFileInfo;
class RunController;

// The selected file; null with no selection or while a run is active.
PDFFileInfo* FileForEditing(const FileQueue& queue, const RunController& run);

// The same for the commands that read the document (detection, area analysis, layout copying, grid
// rebuilding): also null for a protected file whose password has not been entered.
PDFFileInfo* FileForDetection(const FileQueue& queue, const RunController& run);
