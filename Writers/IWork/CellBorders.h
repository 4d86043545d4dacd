#pragma once
// The borders of an iWork table's cells: an edge's values, whether anything was drawn along it, and
// which gridline segments it claims. Cells earlier in the table's order win a segment that two
// cells share, so each segment carries at most one border style.

#include <vector>

#include "Writers/IWork/TableViews.h"

namespace nsPDFData {
class CColor;
class CUnitCellBorderAttributes;
}  // namespace nsPDFData

namespace nsIWork {

enum class ECellEdge { Left, Right, Top, Bottom };
constexpr ECellEdge kCellEdges[] = {ECellEdge::Left, ECellEdge::Right, ECellEdge::Top, ECellEdge::Bottom};

struct SCellEdge {
    const nsPDFData::CColor* color;
    int dash;
    float width;
    const wchar_t* idPrefix;  // "table-border-ver-left-", ...: the border style's name before its numbers
};

SCellEdge CellEdge(const nsPDFData::CUnitCellBorderAttributes& borders, ECellEdge which);

// An edge nothing was drawn along: black 1 pt solid, opaque on the left and clear on the other
// sides, as the analysis leaves them.
bool IsUnsetCellEdge(const SCellEdge& edge, ECellEdge which);

// One edge's segments along its gridline, in order, and which of them this edge claimed.
struct SEdgeSegments {
    bool vertical = false;
    int line = 0;                 // gridline index: vertical 0..columns, horizontal 0..rows
    std::vector<int> positions;   // rows of a vertical edge, columns of a horizontal one (1-based)
    std::vector<bool> claimed;    // claimed here, not by an earlier edge
};

class CCellBorderClaims {
public:
    CCellBorderClaims(int rows, int columns);
    // Claims the segments of one edge of a cell inside the grid.
    SEdgeSegments Claim(const STableViewCell& cell, ECellEdge which);

private:
    int m_columns;
    std::vector<bool> m_vertical;    // rows x (columns + 1)
    std::vector<bool> m_horizontal;  // (rows + 1) x columns
};

}  // namespace nsIWork
