#include "Driver/PageSnapshot.h"

const SPageSnapshot& SJobPages::Of(int32_t page) const {
    static const SPageSnapshot kUntouched;
    const auto it = pages.find(page);
    return it != pages.end() ? it->second : kUntouched;
}

SPageSnapshot SnapshotPage(const std::vector<nsPDFData::CGrid*>& areas, bool autoDetect, int32_t imageRotation) {
    SPageSnapshot page;
    page.autoDetect = autoDetect;
    page.imageRotation = imageRotation;
    page.areas.reserve(areas.size());
    for (const nsPDFData::CGrid* area : areas)
        // The area and its grid lines: all a read looks at (it builds its own tables from them).
        if (area != nullptr) page.areas.push_back(std::make_unique<nsPDFData::CGrid>(area));
    return page;
}
