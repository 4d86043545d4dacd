#include "Analysis/Table/GridLines.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "Analysis/Table/Rules.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLineObject;

namespace {

// The replacement for a border that is going away: the closest line of its list within the area
// tolerance across the border's axis. The opposite border is never chosen, so a flat grid does not
// end up with one line serving as both top and bottom.
CLineObject* SurvivingBorder(const std::list<CLineObject*>& lines, const CLineObject* removed,
                             const CLineObject* opposite, bool bHorizontal) {
    const float at = RuleCross(removed, bHorizontal);
    CLineObject* best = nullptr;
    float bestDistance = kAreaTolerance;
    for (CLineObject* line : lines) {
        if (line == nullptr || line == removed || line == opposite) {
            continue;
        }
        const float distance = std::fabs(RuleCross(line, bHorizontal) - at);
        if (distance < bestDistance) {
            best = line;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

bool RemoveGridLine(CGrid* grid, CLineObject* line) {
    if (grid == nullptr || line == nullptr) {
        return false;
    }
    auto& hori = grid->m_lstHoriLines;
    auto& vert = grid->m_lstVertLines;
    const bool inHori = std::find(hori.begin(), hori.end(), line) != hori.end();
    const bool inVert = std::find(vert.begin(), vert.end(), line) != vert.end();
    if (!inHori && !inVert) {
        return false;
    }
    hori.remove(line);
    vert.remove(line);

    // Borders are re-pointed before the line is freed; the search reads its position.
    if (grid->m_pTopLine == line) {
        grid->m_pTopLine = SurvivingBorder(hori, line, grid->m_pBottomLine, true);
    }
    if (grid->m_pBottomLine == line) {
        grid->m_pBottomLine = SurvivingBorder(hori, line, grid->m_pTopLine, true);
    }
    if (grid->m_pLeftLine == line) {
        grid->m_pLeftLine = SurvivingBorder(vert, line, grid->m_pRightLine, false);
    }
    if (grid->m_pRightLine == line) {
        grid->m_pRightLine = SurvivingBorder(vert, line, grid->m_pLeftLine, false);
    }
    delete line;
    return true;
}

}  // namespace nsAnalysis
