#pragma once
// Removing one grid line from a table area. Every pass that drops grid lines (tidying, editing,
// merging and splitting cells, rebuilding by data) goes through here, so that a line is destroyed
// exactly once and no border pointer of the grid is left naming freed memory.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Unlinks line from both of the grid's line lists (every occurrence) and destroys it once. A border
// pointer that named it is moved to the nearest remaining line of the same list lying within 4 of it
// across its axis (y for top and bottom, x for left and right) and not already the opposite border;
// with none it becomes null. Returns false, and neither touches nor destroys anything, when the line
// is null or not held by the grid (the grid does not own it then).
//
// Only the removed line leaves the lists, so a caller walking one of them keeps a valid iterator by
// taking std::next before the call.
bool RemoveGridLine(nsPDFData::CGrid* grid, nsPDFData::CLineObject* line);

}  // namespace nsAnalysis
