#pragma once
// What one Word job knows while its pages are written, handed down the page, flow, block and run
// writers of both Word bodies beside the relationship list. Each job starts from a fresh value, so
// nothing of an earlier job (its page count, the page it ended on, that page's margin, its measuring
// callback) reaches the next.

#include "Common/BaseData/DataTypes.h"

namespace nsDocxWriter {

struct CWordJobState {
    int pageCount = 0;               // pages of the job, 0 when not known
    int currentPage = 0;             // 1-based position of the page being written
    float pageMarginStart = 0.0f;    // left page margin of the page being written, points
    GetStringWidthFunc measure = nullptr;  // the job's text measuring (the legacy line layout); may be null
};

// A fresh state for a job of pageCount pages (0 or less: not known) measured with measure.
inline CWordJobState WordJobState(int pageCount, GetStringWidthFunc measure)
{
    CWordJobState job;
    job.pageCount = pageCount > 0 ? pageCount : 0;
    job.measure = measure;
    return job;
}

}  // namespace nsDocxWriter
