/*
 * Reads the border values of one side of a table cell and decides which cell gets to style each
 * piece of gridline. A side's values are looked up first and can be tested against the defaults,
 * while the claims object marks the side's unit segments in two flag grids. Those flags are never
 * cleared, so the order of Claim calls decides who wins a shared segment.
 */
#include "Writers/IWork/CellBorders.h"

#include "Common/BaseData/Tables.h"

namespace nsIWork {

// The result points at the colour inside b, so b must outlive it.
SCellEdge CellEdge(const nsPDFData::CUnitCellBorderAttributes& b, ECellEdge which)
{
    switch (which) {
    case ECellEdge::Left: return {&b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth, L"table-border-ver-left-"};
    case ECellEdge::Right: return {&b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth, L"table-border-ver-right-"};
    case ECellEdge::Top: return {&b.m_topColor, b.m_iTopStyle, b.m_fTopWidth, L"table-border-hor-top-"};
    case ECellEdge::Bottom: break;
    }
    return {&b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth, L"table-border-hor-bottom-"};
}

// The comparisons are exact: a width of 1.5 or a non-zero dash already counts as a drawn edge.
bool IsUnsetCellEdge(const SCellEdge& e, ECellEdge which)
{
    const nsPDFData::CColor& c = *e.color;
    const double alpha = which == ECellEdge::Left ? 1.0 : 0.0;
    return c.r == 0.0 && c.g == 0.0 && c.b == 0.0 && c.a == alpha && e.width == 1.0f && e.dash == 0;
}

// A grid of 2 rows and 3 columns gets 2 x 4 = 8 vertical flags and 3 x 3 = 9 horizontal ones.
CCellBorderClaims::CCellBorderClaims(int rows, int columns)
    : m_columns(columns), m_vertical(static_cast<size_t>(rows) * (columns + 1), false),
      m_horizontal(static_cast<size_t>(rows + 1) * columns, false)
{
}

SEdgeSegments CCellBorderClaims::Claim(const STableViewCell& cell, ECellEdge which)
{
    SEdgeSegments s;
    s.vertical = which == ECellEdge::Left || which == ECellEdge::Right;
    s.line = which == ECellEdge::Left ? cell.sc - 1 : which == ECellEdge::Right ? cell.ec
             : which == ECellEdge::Top ? cell.sr - 1 : cell.er;
    const int from = s.vertical ? cell.sr : cell.sc;
    const int to = s.vertical ? cell.er : cell.ec;
    for (int k = from; k <= to; ++k) {
        // Vertical segments are numbered row by row over columns + 1 gridlines, horizontal ones
        // gridline by gridline over the columns.
        const size_t index = s.vertical ? static_cast<size_t>(k - 1) * (m_columns + 1) + s.line
                                        : static_cast<size_t>(s.line) * m_columns + (k - 1);
        std::vector<bool>& flags = s.vertical ? m_vertical : m_horizontal;
        // A segment that is already taken is still listed, with claimed false, so positions and
        // claimed stay parallel and cover the whole edge.
        const bool free = index < flags.size() && !flags[index];
        if (free) flags[index] = true;
        s.positions.push_back(k);
        s.claimed.push_back(free);
    }
    return s;
}

}  // namespace nsIWork
