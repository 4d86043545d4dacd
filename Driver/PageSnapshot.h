#pragma once
// What a job knows of its file's pages from the moment it is built: the user's areas of each page,
// whether automatic table detection is on for it, and the rotation of its page image. The job owns
// copies of the areas, so the preview may go on editing the file's own while the job runs, and the
// worker never asks the window about a page.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Common/BaseData/Tables.h"

// One page as it was when the job was built.
struct SPageSnapshot {
    // Copies of the page's areas (table areas of kind 1, image areas of kind 2), in the file's
    // order. The reads only look at them.
    std::vector<std::unique_ptr<nsPDFData::CGrid>> areas;
    bool autoDetect = true;      // automatic table detection on for the page
    int32_t imageRotation = 0;   // degrees the user turned the page image (pages read by OCR)
};

// The pages of one job. A page it does not hold has no areas, detection on and no rotation, as a
// page the user never touched.
struct SJobPages {
    bool autoDetect = false;  // the file allows automatic table detection per page
    std::map<int32_t, SPageSnapshot> pages;  // by 1-based page number

    const SPageSnapshot& Of(int32_t page) const;
};

// A snapshot of one page: its own copies of the areas (null ones left out).
SPageSnapshot SnapshotPage(const std::vector<nsPDFData::CGrid*>& areas, bool autoDetect, int32_t imageRotation);
