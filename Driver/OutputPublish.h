#pragma once
// Where a job builds its output and how the output reaches its destination. Every type writes into a
// folder of its own inside the private temporary folder, under a short name (so that no library's
// temporary name beside it can grow too long), and the finished file or folder is then moved to the
// destination in one step that never replaces anything there.

#include <string>

#include "Driver/DestinationName.h"

struct SOutputStage {
    std::wstring folder;  // the stage's own folder inside the private temporary folder
    std::wstring output;  // the path the writer is given: folder + "/out" + extension
};

// Makes a fresh stage folder inside tempDir. False when it could not be made.
bool MakeOutputStage(const std::wstring& tempDir, const std::wstring& extension, SOutputStage& stage);

// Removes the stage folder and whatever is left in it.
void RemoveOutputStage(SOutputStage& stage);

// True when the staged output exists: a file, or a folder holding at least one entry.
bool StagedOutputPresent(const std::wstring& output, bool folder);

// What a publication may take the place of at the destination's own name: the job's claim while it
// is untouched, and with emptyFolder an empty folder (the one the window makes for page images).
struct SPublishRules {
    SDestinationClaim claim;
    bool emptyFolder = false;
    std::wstring extension;  // the destination's extension, for the next free name
};

// Moves the staged output to dest, or, when something else got that name meanwhile, to the next free
// name after it (CountedDestinationPath). A rename that refuses to replace is used where the two
// are on one file system; elsewhere the output is first copied beside the destination under a hidden
// name. published is where the output went. False, with the reason, when it could not be placed;
// the staged output is then still in its stage.
bool PublishOutput(const std::wstring& staged, const std::wstring& dest, const SPublishRules& rules,
                   std::wstring& published, std::string& reason);
