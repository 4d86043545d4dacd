#pragma once
// Why a file of a run was not converted, in the words the command-line tool prints on standard
// error, so that a row's tooltip and the end report say what the terminal would.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the window can still see of a job once the driver has answered it.
struct JobOutcome {
    std::wstring source;
    std::wstring destination;
    bool noText = false;   // the driver listed the source among the documents without text
    bool usedOcr = false;  // the job read its pages with OCR
    // What opening the source again answered: its page count, or the reader's error (-4 a wrong
    // or missing password, -1 no engine, other negatives not a readable PDF); unknown when empty.
    std::optional<int> reopened;
};

// True when the job left something at its destination: a file, or a folder that holds anything.
bool DestinationWritten(const std::wstring& destination);

// The reason of a job the driver answered as done that left nothing at its destination.
std::wstring NothingWrittenReason(const JobOutcome& job);

// The bytes free to this process on the file system holding a folder; -1 when it cannot be told.
int64_t FreeBytes(const std::wstring& folder);

// The reason of a job the driver answered as failed: what is wrong with its source or its folder
// now, else that the conversion failed. freeBytes measures the folder's file system.
std::wstring FailedJobReason(const JobOutcome& job,
                             const std::function<int64_t(const std::wstring&)>& freeBytes = FreeBytes);
