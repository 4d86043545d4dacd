#pragma once
// Turns a queued file into the driver's job record, choosing its destination just before the file
// is converted.

#include <string>

#include "Driver/ConvertModule.h"

class PDFFileInfo;

// The window offers no choice of the Word layout: its flowing formats take the first flowing one.
constexpr nsPDFData::EWordOption kWindowWordOption = nsPDFData::emWordOption1;

struct DestinationChoice {
    bool customizedOutputPath = false;  // true: into outputFolder; false: beside each source
    std::wstring outputFolder;
};

// Builds the job of one file: a destination that does not exist yet ("Report(2).docx" when
// "Report.docx" and "Report(1).docx" do), the options of its type and nothing else, its pages, its
// index, its OCR settings and a snapshot of each of its pages' areas, detection flags and image
// rotations, so that later edits of the file's areas do not reach the job. Sets the file's destFilePathName. For page images the destination
// folder is created here (with its parents), as the driver expects it to exist; false when that
// fails (the job is still complete, and the driver then fails the file).
bool BuildTarget(PDFFileInfo& file, const DestinationChoice& choice, ConvertModule::TargetObj& target);
