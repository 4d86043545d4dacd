/*
 * Turns edits made against the current table into changes of the grid's two line lists. The table
 * is only read here: its boundary vectors keep their old values after an edit, so an index or
 * selection taken from them matches the lines again only once the table is rebuilt. Row and column
 * work share helpers that take a direction flag and compare a line's position across its axis with
 * a boundary. Their walks stop early, so each list is sorted before it is walked. GetSelectedCells
 * turns the drag points into a cell range, which merging and splitting validate again before they
 * use it.
 */
#include "Analysis/Table/GridEdit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>

#include "Analysis/Table/GridLines.h"
#include "Analysis/Table/Rules.h"

namespace nsAnalysis {

using nsPDFData::CBaseUnitCellNum;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CPoint;
using nsPDFData::CSelectedCellInfo;

namespace {

using LineList = std::list<CLineObject*>;

constexpr float kTol = kGridEditTolerance;

// One direction of the grid: its lines and the table boundaries they give (horizontal lines give
// the row boundaries Y, vertical lines the column boundaries X).
struct Axis {
    // Both members are references into the grid and its table, so an Axis must not outlive either
    // of them.
    LineList& lines;
    const std::vector<float>& bounds;
    bool bHorizontal;
};

Axis RowAxis(CGrid* grid, const CLogicTable* table) { return {grid->m_lstHoriLines, table->m_vecRowBounds, true}; }
Axis ColAxis(CGrid* grid, const CLogicTable* table) { return {grid->m_lstVertLines, table->m_vecColBounds, false}; }

// Stable sort across the lines; null entries own nothing and would break the comparators.
void SortAcross(LineList& lines, bool bHorizontal) {
    lines.remove(nullptr);
    lines.sort(bHorizontal ? SortHorilize : SortVertical);
}

// Writers of the rule rectangle along (start, length) and across (position) a line's own axis.
void SetCross(CLineObject* line, bool bHorizontal, float at) {
    CLayout& r = line->m_tableLine.m_ruleLayout;
    (bHorizontal ? r.pos.y : r.pos.x) = at;
}
void SetSpan(CLineObject* line, bool bHorizontal, float start, float end) {
    CLayout& r = line->m_tableLine.m_ruleLayout;
    (bHorizontal ? r.pos.x : r.pos.y) = start;
    (bHorizontal ? r.siz.sx : r.siz.sy) = end - start;
}
float RuleEnd(const CLineObject* line, bool bHorizontal) {
    return RuleStart(line, bHorizontal) + RuleLength(line, bHorizontal);
}

// A new grid line of one direction whatever its extent says: the list decides direction.
CLineObject* NewLine(float x, float y, float w, float h, bool bHorizontal) {
    CLineObject* line = CreateFakeLineObject(x, y, w, h);
    // Overrides the width test of CreateFakeLineObject, which would call a 1.5 wide horizontal
    // piece vertical and a 3 wide vertical piece horizontal.
    line->m_tableLine.m_bHorizontal = bHorizontal;
    return line;
}

// Returns the first inner boundary in range, which need not be the nearest: with boundaries 0,
// 100, 106, 200 and at = 103.5 the answer is 1, although 106 is closer. Writing the loop condition
// as i + 1 < size also keeps an empty vector from wrapping around.
int32_t InnerBoundaryAt(const std::vector<float>& bounds, float at) {
    for (size_t i = 1; i + 1 < bounds.size(); ++i) {
        if (std::fabs(bounds[i] - at) < kTol) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Walks the sorted lines and destroys those lying on one inner boundary. The outer edges are
// refused, since index must lie in 1..count - 2.
void RemoveBoundaryLines(CGrid* grid, const Axis& axis, int32_t index) {
    // Signed 64-bit arithmetic lets an empty vector give an upper limit of -2, which rejects every
    // index, where unsigned arithmetic would wrap to a huge limit.
    const auto count = static_cast<int64_t>(axis.bounds.size());
    if (index < 1 || index > count - 2) {
        return;
    }
    const float a = axis.bounds[static_cast<size_t>(index)];
    SortAcross(axis.lines, axis.bHorizontal);
    for (auto it = axis.lines.begin(); it != axis.lines.end();) {
        CLineObject* line = *it;
        const float at = RuleCross(line, axis.bHorizontal);
        // Taken before the removal, because RemoveGridLine erases the node that it points to.
        auto next = std::next(it);
        if (std::fabs(at - a) < kTol) {
            // Lines before the boundary and out of tolerance are passed over, and the first one
            // beyond it ends the walk. For a boundary at 100, lines at 97 and 103 are removed, 96
            // is skipped and 104 stops the loop.
            RemoveGridLine(grid, line);
        } else if (!(at < a)) {
            break;
        }
        it = next;
    }
}

// Sets the lines on one boundary to a new position, outer edges included. The boundary vector
// keeps the old value, so a second call with the same index before a rebuild looks for lines at
// the old place.
void MoveBoundaryLines(const Axis& axis, int32_t index, float to) {
    const auto count = static_cast<int64_t>(axis.bounds.size());
    if (index < 0 || index > count - 1) {
        return;
    }
    const float a = axis.bounds[static_cast<size_t>(index)];
    SortAcross(axis.lines, axis.bHorizontal);
    // Changing a position does not move the list node, so the walk stays valid, but the list may
    // be out of order afterwards. Helpers that rely on the order sort it again first.
    for (CLineObject* line : axis.lines) {
        const float at = RuleCross(line, axis.bHorizontal);
        if (std::fabs(at - a) < kTol) {
            SetCross(line, axis.bHorizontal, to);
        } else if (at > a + kTol) {
            break;
        }
    }
}

// The selected block of the grid's current table, or false when the selection is no valid range of
// it (a -1 left by an unresolved corner, or indices of a table since rebuilt smaller).
struct Block {
    int32_t sr, er, sc, ec;
    float xL, xR, yT, yB;
};

// Checks the selection against the current table and fills block with the cell range and its edge
// coordinates. On false, block is left untouched and must not be used.
bool SelectedBlock(const CGrid* grid, const CSelectedCellInfo* selection, Block& block) {
    if (grid == nullptr || selection == nullptr || grid->m_pLogicTable == nullptr) {
        return false;
    }
    const CLogicTable* table = grid->m_pLogicTable;
    // With no boundaries this gives -1 rows, so the range test below fails for any selection.
    const auto rows = static_cast<int64_t>(table->m_vecRowBounds.size()) - 1;
    const auto cols = static_cast<int64_t>(table->m_vecColBounds.size()) - 1;
    const CBaseUnitCellNum& s = selection->m_startUnitCell;
    const CBaseUnitCellNum& e = selection->m_endUnitCell;
    if (s.m_iRowNum < 1 || s.m_iRowNum > e.m_iRowNum || e.m_iRowNum > rows || s.m_iColNum < 1 ||
        s.m_iColNum > e.m_iColNum || e.m_iColNum > cols) {
        return false;
    }
    block.sr = s.m_iRowNum;
    block.er = e.m_iRowNum;
    block.sc = s.m_iColNum;
    block.ec = e.m_iColNum;
    // Cell n lies between boundaries n - 1 and n, so the near edge uses start - 1 and the far edge
    // uses end. Rows 2..3 therefore span Y[1] to Y[3].
    block.xL = table->m_vecColBounds[static_cast<size_t>(block.sc - 1)];
    block.xR = table->m_vecColBounds[static_cast<size_t>(block.ec)];
    block.yT = table->m_vecRowBounds[static_cast<size_t>(block.sr - 1)];
    block.yB = table->m_vecRowBounds[static_cast<size_t>(block.er)];
    return true;
}

// Clears the lines of one direction out of the block: lo..hi is the block across the lines, from..to
// along them. Lines wholly inside go; lines reaching out are cut back to the block's edges, and a
// line running through the block on both sides leaves one piece on each side.
void MergeLines(CGrid* grid, LineList& lines, bool bHorizontal, float lo, float hi, float from, float to) {
    SortAcross(lines, bHorizontal);
    for (auto it = lines.begin(); it != lines.end();) {
        CLineObject* line = *it;
        auto next = std::next(it);
        const float at = RuleCross(line, bHorizontal);
        // Lines closer than 4 to the block's outer edges are kept, because they separate the
        // merged cell from its neighbours. With lo = 100 and hi = 200, only positions from 104 to
        // 196 are handled.
        if (at > hi - kTol) {
            break;
        }
        const float start = RuleStart(line, bHorizontal);
        const float end = RuleEnd(line, bHorizontal);
        // A line must overlap the block by at least 4 along its length. One that merely touches or
        // slightly overshoots an edge belongs to the neighbouring cells and is left alone.
        if (at >= lo + kTol && start <= to - kTol && end >= from + kTol) {
            // The tolerance works outwards here, so for a block from 100 to 300 a line from 97 to
            // 303 counts as wholly inside and is removed instead of leaving stubs of 3.
            const bool startsInside = start >= from - kTol;
            const bool endsInside = end <= to + kTol;
            if (startsInside && endsInside) {
                RemoveGridLine(grid, line);
            } else if (endsInside) {
                SetSpan(line, bHorizontal, start, from);
            } else if (startsInside) {
                SetSpan(line, bHorizontal, to, end);
            } else {
                // The line runs through the block: for 50..400 across a block 100..300, a new line
                // takes 50..100 and the existing object keeps 300..400. The new piece must be
                // built first, while the rectangle still holds the old start.
                const CLayout& r = line->m_tableLine.m_ruleLayout;
                CLineObject* before = bHorizontal ? NewLine(r.pos.x, r.pos.y, from - start, r.siz.sy, true)
                                                  : NewLine(r.pos.x, r.pos.y, r.siz.sx, from - start, false);
                // Inserting in front of the current node keeps the list sorted, as both pieces
                // share one position, and the walk never visits the new piece.
                lines.insert(it, before);
                SetSpan(line, bHorizontal, to, end);
            }
        }
        it = next;
    }
}

// Restores the line on inner boundary g across the block from..to: a piece ending at the block's
// near edge (A) and one starting at its far edge (B) are extended or joined, or a new line is made.
void SplitAt(CGrid* grid, LineList& lines, bool bHorizontal, float g, float from, float to) {
    CLineObject* a = nullptr;
    CLineObject* b = nullptr;
    // Needs the list sorted across, since the loop stops at the first line beyond the boundary.
    for (CLineObject* line : lines) {
        const float at = RuleCross(line, bHorizontal);
        if (at > g + kTol) {
            break;
        }
        if (std::fabs(at - g) > kTol) {
            continue;
        }
        // One short line can sit at both edges of a narrow block; it serves as A only, so that the
        // join below never frees the line it extends.
        if (a == nullptr && std::fabs(RuleEnd(line, bHorizontal) - from) < kTol) {
            a = line;
        } else if (b == nullptr && std::fabs(RuleStart(line, bHorizontal) - to) < kTol) {
            b = line;
        }
    }
    if (a == nullptr && b == nullptr) {
        CLineObject* line = bHorizontal ? NewLine(from, g, to - from, kSplitLineThickness, true)
                                        : NewLine(g, from, kSplitLineThickness, to - from, false);
        // The new line goes in at its sorted place, so the next boundary of the same split can
        // walk the list without sorting again.
        auto pos = std::upper_bound(lines.begin(), lines.end(), line, bHorizontal ? SortHorilize : SortVertical);
        lines.insert(pos, line);
    } else if (b == nullptr) {
        // Only the far end moves; the near piece keeps its start outside the block.
        SetSpan(a, bHorizontal, RuleStart(a, bHorizontal), to);
    } else if (a == nullptr) {
        SetSpan(b, bHorizontal, from, RuleEnd(b, bHorizontal));
    } else {
        // Both pieces exist: with A at 20..100 and B at 300..400, B becomes 20..400. The start of
        // A is read here, so A can be freed only afterwards.
        SetSpan(b, bHorizontal, RuleStart(a, bHorizontal), RuleEnd(b, bHorizontal));
        RemoveGridLine(grid, a);
    }
}

}  // namespace

// The line is stored at the given position without snapping to a boundary, and the current table
// does not know it until the rebuild.
CLineObject* AddGridLine(CGrid* grid, float x, float y, float width, float height) {
    if (grid == nullptr || grid->m_pLogicTable == nullptr) {
        return nullptr;
    }
    CLineObject* line = CreateFakeLineObject(x, y, width, height);
    // The new line's own direction flag picks the list, so flag and list agree.
    const bool bHorizontal = line->m_tableLine.m_bHorizontal;
    LineList& lines = bHorizontal ? grid->m_lstHoriLines : grid->m_lstVertLines;
    lines.push_back(line);
    SortAcross(lines, bHorizontal);
    return line;
}

// Both ends of the horizontal extent count as inside. The negated test also turns away an x that
// is not a number.
int32_t GetHorilizeRowPos(const CGrid* grid, float x, float y) {
    if (grid == nullptr || grid->m_pLogicTable == nullptr) {
        return -1;
    }
    const CLogicTable* table = grid->m_pLogicTable;
    const CLayout& r = table->m_layout;
    if (!(r.pos.x <= x && x <= r.pos.x + r.siz.sx)) {
        return -1;
    }
    return InnerBoundaryAt(table->m_vecRowBounds, y);
}

int32_t GetVerticalColPos(const CGrid* grid, float x, float y) {
    if (grid == nullptr || grid->m_pLogicTable == nullptr) {
        return -1;
    }
    const CLogicTable* table = grid->m_pLogicTable;
    const CLayout& r = table->m_layout;
    if (!(r.pos.y <= y && y <= r.pos.y + r.siz.sy)) {
        return -1;
    }
    return InnerBoundaryAt(table->m_vecColBounds, x);
}

void RemoveRow(CGrid* grid, int32_t index) {
    if (grid != nullptr && grid->m_pLogicTable != nullptr) {
        RemoveBoundaryLines(grid, RowAxis(grid, grid->m_pLogicTable), index);
    }
}

void RemoveColumn(CGrid* grid, int32_t index) {
    if (grid != nullptr && grid->m_pLogicTable != nullptr) {
        RemoveBoundaryLines(grid, ColAxis(grid, grid->m_pLogicTable), index);
    }
}

// Whether the grid really held the line is left to RemoveGridLine, which does not free a line
// found in neither list.
void DeleteGridLine(CGrid* grid, CLineObject* line) {
    if (grid == nullptr || line == nullptr || grid->m_pLogicTable == nullptr) {
        return;
    }
    RemoveGridLine(grid, line);
}

void MoveHorilizeLine(CGrid* grid, int32_t index, float y) {
    if (grid != nullptr && grid->m_pLogicTable != nullptr) {
        MoveBoundaryLines(RowAxis(grid, grid->m_pLogicTable), index, y);
    }
}

void MoveVerticalLine(CGrid* grid, int32_t index, float x) {
    if (grid != nullptr && grid->m_pLogicTable != nullptr) {
        MoveBoundaryLines(ColAxis(grid, grid->m_pLogicTable), index, x);
    }
}

// A point above or left of the table is not rejected but falls into the first row or column,
// because only the far boundaries are compared.
CBaseUnitCellNum FindUnitCell(const CLogicTable* table, const CPoint& point) {
    const CBaseUnitCellNum none(-1, -1);
    if (table == nullptr || table->m_vecRowBounds.size() < 2 || table->m_vecColBounds.size() < 2) {
        return none;
    }
    // Yields a cell number counted from 1. With boundaries 0, 20, 50, the value 20 gives 1, 20.5
    // gives 2, -5 gives 1 and 51 gives -1. A value on a shared boundary belongs to the earlier
    // cell.
    auto firstAtOrAfter = [](const std::vector<float>& bounds, float v) -> int32_t {
        for (size_t i = 1; i < bounds.size(); ++i) {
            if (v <= bounds[i]) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    };
    const int32_t row = firstAtOrAfter(table->m_vecRowBounds, point.y);
    const int32_t col = firstAtOrAfter(table->m_vecColBounds, point.x);
    if (row < 0 || col < 0) {
        return none;
    }
    return {row, col};
}

// A linear search over the cells' inclusive ranges, so any base cell of a spanning cell finds that
// same cell. Null entries are skipped.
CLogicUnitCell* FindLogicCell(const CLogicTable* table, int32_t row, int32_t column) {
    if (table == nullptr) {
        return nullptr;
    }
    for (CLogicUnitCell* cell : table->m_vecCells) {
        if (cell != nullptr && cell->m_startCell.m_iRowNum <= row && row <= cell->m_endCell.m_iRowNum &&
            cell->m_startCell.m_iColNum <= column && column <= cell->m_endCell.m_iColNum) {
            return cell;
        }
    }
    return nullptr;
}

void FindUnitCellsInLogicCells(const CLogicTable* table, CBaseUnitCellNum& start, CBaseUnitCellNum& end,
                               std::vector<CLogicUnitCell*>& cells) {
    if (table == nullptr || table->m_vecRowBounds.size() < 2 || table->m_vecColBounds.size() < 2) {
        return;
    }
    // Base cells outside the table have no logic cell, so the walk is bounded by the table: a
    // corrupt range costs nothing.
    const auto rows = static_cast<int32_t>(table->m_vecRowBounds.size() - 1);
    const auto cols = static_cast<int32_t>(table->m_vecColBounds.size() - 1);
    // The walk limits are copied before start and end begin to grow, so base cells gained by
    // widening are not visited in this call. GetSelectedCells repeats the call for that reason.
    const int32_t r0 = std::max(start.m_iRowNum, 1);
    const int32_t r1 = std::min(end.m_iRowNum, rows);
    const int32_t c0 = std::max(start.m_iColNum, 1);
    const int32_t c1 = std::min(end.m_iColNum, cols);
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            CLogicUnitCell* cell = FindLogicCell(table, r, c);
            if (cell == nullptr) {
                continue;
            }
            start.m_iRowNum = std::min(start.m_iRowNum, cell->m_startCell.m_iRowNum);
            start.m_iColNum = std::min(start.m_iColNum, cell->m_startCell.m_iColNum);
            end.m_iRowNum = std::max(end.m_iRowNum, cell->m_endCell.m_iRowNum);
            end.m_iColNum = std::max(end.m_iColNum, cell->m_endCell.m_iColNum);
            // Spanning cells are met once per base cell, and again on repeated calls with the same
            // vector; this test keeps each of them listed once.
            if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
                cells.push_back(cell);
            }
        }
    }
}

void GetSelectedCells(const CGrid* grid, CSelectedCellInfo* selection) {
    if (selection == nullptr) {
        return;
    }
    // Cleared before any early return, so no pointers from an earlier selection remain when a
    // corner cannot be resolved.
    selection->m_vecLogicCells.clear();
    if (grid == nullptr || grid->m_pLogicTable == nullptr) {
        // Cells of a table that is gone must not look like a live selection.
        selection->m_startUnitCell = CBaseUnitCellNum(-1, -1);
        selection->m_endUnitCell = CBaseUnitCellNum(-1, -1);
        return;
    }
    const CLogicTable* table = grid->m_pLogicTable;
    const CPoint& a = selection->m_ptStart;
    const CPoint& b = selection->m_ptEnd;
    // Orders each coordinate separately, so any drag direction works: from (300, 40) to (120, 200)
    // the corners become (120, 40) and (300, 200).
    selection->m_startUnitCell = FindUnitCell(table, CPoint(std::min(a.x, b.x), std::min(a.y, b.y)));
    selection->m_endUnitCell = FindUnitCell(table, CPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    CBaseUnitCellNum& s = selection->m_startUnitCell;
    CBaseUnitCellNum& e = selection->m_endUnitCell;
    if (s.m_iRowNum < 0 || s.m_iColNum < 0 || e.m_iRowNum < 0 || e.m_iColNum < 0) {
        return;
    }
    // Widening only grows the range and a table's cells lie inside it, so this ends.
    for (;;) {
        // One pass can pull in a spanning cell whose other rows touch further spanning cells.
        // Passes repeat until neither corner moves.
        const CBaseUnitCellNum s0 = s;
        const CBaseUnitCellNum e0 = e;
        FindUnitCellsInLogicCells(table, s, e, selection->m_vecLogicCells);
        if (s == s0 && e == e0) {
            break;
        }
    }
}

void MergeSelectedCells(CGrid* grid, const CSelectedCellInfo* selection) {
    Block k{};
    if (!SelectedBlock(grid, selection, k)) {
        return;
    }
    // A block one row high has no row boundary inside it, so there is no horizontal line to clear;
    // the column test below works the same way. A 2 x 2 block clears both directions.
    if (k.sr < k.er) {
        MergeLines(grid, grid->m_lstHoriLines, true, k.yT, k.yB, k.xL, k.xR);
    }
    if (k.sc < k.ec) {
        MergeLines(grid, grid->m_lstVertLines, false, k.xL, k.xR, k.yT, k.yB);
    }
}

void MergeSelectedRows(CGrid* /*grid*/, const CSelectedCellInfo* /*selection*/) {}

void SplitSelectedCells(CGrid* grid, const CSelectedCellInfo* selection) {
    Block k{};
    if (!SelectedBlock(grid, selection, k)) {
        return;
    }
    const CLogicTable* table = grid->m_pLogicTable;
    if (k.sr < k.er) {
        // SplitAt relies on this order and keeps it, so one sort serves all boundaries of the
        // loop.
        SortAcross(grid->m_lstHoriLines, true);
        // Boundary i is the lower edge of row i, so rows 2..4 restore Y[2] and Y[3] and leave the
        // outer edges Y[1] and Y[4] alone.
        for (int32_t i = k.sr; i < k.er; ++i) {
            SplitAt(grid, grid->m_lstHoriLines, true, table->m_vecRowBounds[static_cast<size_t>(i)], k.xL, k.xR);
        }
    }
    if (k.sc < k.ec) {
        SortAcross(grid->m_lstVertLines, false);
        for (int32_t j = k.sc; j < k.ec; ++j) {
            SplitAt(grid, grid->m_lstVertLines, false, table->m_vecColBounds[static_cast<size_t>(j)], k.yT, k.yB);
        }
    }
}

}  // namespace nsAnalysis
