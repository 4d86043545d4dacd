#pragma once
// The writer each destination type is written by, chosen also by the OCR flag and the spreadsheet
// detect method, and the job description the driver hands it.

#include <memory>

#include "Driver/ConvertModule.h"
#include "Writers/JobWriter.h"

// What every writer is given besides the job's own fields.
struct JobWriterContext {
    int pageCount = 0;                  // number of selected pages
    std::wstring tempPath;              // the private temporary folder
    std::wstring resourcePath;          // the application resource folder
    GetStringWidthFunc measure = nullptr;
};

// The writer of the job's type, or null for types 7 (nothing is written) and 8 (the driver saves
// page images itself) and for types outside 1-13.
std::unique_ptr<CJobWriter> MakeJobWriter(ConvertModule& module, const ConvertModule::TargetObj& job);

// The job as its writer sees it.
SJobDescription DescribeJob(const ConvertModule::TargetObj& job, const JobWriterContext& context);
