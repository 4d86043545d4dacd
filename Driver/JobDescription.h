#pragma once
// The job as its writer sees it: the driver's job record and what the driver adds to it.

#include <string>

#include "Driver/ConvertModule.h"
#include "Writers/JobWriter.h"

// What every writer is given besides the job's own fields.
struct JobWriterContext {
    int pageCount = 0;                  // number of selected pages
    std::wstring tempPath;              // the private temporary folder
    std::wstring resourcePath;          // the application resource folder
    GetStringWidthFunc measure = nullptr;
};

SJobDescription DescribeJob(const ConvertModule::TargetObj& job, const JobWriterContext& context);
