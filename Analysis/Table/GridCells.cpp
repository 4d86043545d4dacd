#include "Analysis/Table/GridCells.h"

#include <cmath>
#include <iterator>
#include <list>

#include "Analysis/Geometry.h"
#include "Analysis/Table/GridLines.h"
#include "Analysis/Table/Rules.h"

namespace nsAnalysis {

using nsPDFData::CBaseUnitCellNum;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;

namespace {

using LineList = std::list<CLineObject*>;

const CLayout& Pos(const CLineObject* line) { return line->m_tableLine.m_ruleLayout; }

// Both lists in position order. Null entries own nothing and would break the comparators.
void SortGridLines(CGrid* grid) {
    grid->m_lstHoriLines.remove(nullptr);
    grid->m_lstVertLines.remove(nullptr);
    grid->m_lstHoriLines.sort(SortHorilize);
    grid->m_lstVertLines.sort(SortVertical);
}

// A grid line for one list; its direction follows the list, whatever its extent says.
CLineObject* NewGridLine(const CLayout& r, bool bHorizontal) {
    CLineObject* line = CreateFakeLineObject(r.pos.x, r.pos.y, r.siz.sx, r.siz.sy);
    line->m_tableLine.m_bHorizontal = bHorizontal;
    return line;
}

// Which ends of a line meet a perpendicular line. A perpendicular line close to both ends of a very
// short line anchors only its start.
struct Anchors {
    bool start = false;
    bool end = false;
};

// Along is the axis of the line tested (x for a horizontal line). A perpendicular line meets an end
// when it lies within 5 of it along that axis and passes the line's position across it, within 5.
Anchors FindAnchors(const CLayout& line, bool bHorizontal, const LineList& perpendicular) {
    const float start = bHorizontal ? line.pos.x : line.pos.y;
    const float end = bHorizontal ? RightOf(line) : BottomOf(line);
    const float cross = bHorizontal ? line.pos.y : line.pos.x;
    Anchors anchors;
    for (const CLineObject* other : perpendicular) {
        const CLayout& p = Pos(other);
        const float at = bHorizontal ? p.pos.x : p.pos.y;
        const float from = bHorizontal ? p.pos.y : p.pos.x;
        const float to = bHorizontal ? BottomOf(p) : RightOf(p);
        if (!(from - kGridAnchorTolerance < cross && cross < to + kGridAnchorTolerance)) {
            continue;
        }
        if (std::fabs(at - start) <= kGridAnchorTolerance) {
            anchors.start = true;
        } else if (std::fabs(at - end) <= kGridAnchorTolerance) {
            anchors.end = true;
        }
        if (anchors.start && anchors.end) {
            break;
        }
    }
    return anchors;
}

// The two lines parallel to a dangling line that its open end is closed between: q, the nearest
// parallel line at least 5 before it (or, with none, the first parallel line met), and r, the next
// one after q lying less than 5 before it or beyond. Only parallel lines passing the open end (within
// 5) count. self is passed over when skipSelf is set.
struct ClosingPair {
    const CLineObject* q = nullptr;
    const CLineObject* r = nullptr;
};

ClosingPair FindClosingPair(const LineList& parallel, const CLineObject* self, bool skipSelf, bool bHorizontal,
                            float openEnd) {
    const float own = RuleCross(self, bHorizontal);
    ClosingPair pair;
    for (const CLineObject* line : parallel) {
        if (skipSelf && line == self) {
            continue;
        }
        const float start = RuleStart(line, bHorizontal);
        const float length = RuleLength(line, bHorizontal);
        if (!(start - kGridAnchorTolerance < openEnd && start + length > openEnd - kGridAnchorTolerance)) {
            continue;
        }
        if (RuleCross(line, bHorizontal) <= own - kGridAnchorTolerance || pair.q == nullptr) {
            pair.q = line;
            continue;
        }
        pair.r = line;
        break;
    }
    return pair;
}

// Step over one list (horizontal lines when bHorizontal) from its second line up to the far border:
// keep lines anchored at both ends, remove unanchored or short dangling ones, close long dangling
// ones with a perpendicular line. Closing lines go into the other list, so the walked list only
// shrinks while it is walked.
void TidyLines(CGrid* grid, bool bHorizontal) {
    LineList& walked = bHorizontal ? grid->m_lstHoriLines : grid->m_lstVertLines;
    LineList& perpendicular = bHorizontal ? grid->m_lstVertLines : grid->m_lstHoriLines;
    auto it = walked.begin();
    if (it != walked.end()) {
        ++it;
    }
    while (it != walked.end()) {
        CLineObject* line = *it;
        if (line == (bHorizontal ? grid->m_pBottomLine : grid->m_pRightLine)) {
            break;
        }
        auto next = std::next(it);
        while (next != walked.end() && *next == line) {
            ++next;
        }
        const CLayout r = Pos(line);
        const Anchors anchors = FindAnchors(r, bHorizontal, perpendicular);
        const float length = bHorizontal ? r.siz.sx : r.siz.sy;
        if (anchors.start && anchors.end) {
            // A boundary line: kept as it is.
        } else if (!anchors.start && !anchors.end) {
            RemoveGridLine(grid, line);
        } else if (length < kMinDanglingLength) {
            RemoveGridLine(grid, line);
        } else {
            const float openEnd = anchors.start ? (bHorizontal ? RightOf(r) : BottomOf(r))
                                                : (bHorizontal ? r.pos.x : r.pos.y);
            // A dangling horizontal line counts itself among the lines that may close it (it is
            // closed from the nearest line above down to its own level); a vertical one does not.
            const ClosingPair pair = FindClosingPair(walked, line, !bHorizontal, bHorizontal, openEnd);
            if (pair.q != nullptr && pair.r != nullptr) {
                const float from = RuleCross(pair.q, bHorizontal);
                const float to = RuleCross(pair.r, bHorizontal);
                const CLayout closing = bHorizontal
                                            ? CLayout(openEnd, from, kBorderThickness, to - from)
                                            : CLayout(from, openEnd, to - from, kBorderThickness);
                perpendicular.push_back(NewGridLine(closing, !bHorizontal));
                perpendicular.sort(bHorizontal ? SortVertical : SortHorilize);
            }
        }
        it = next;
    }
}

float Middle(const std::vector<float>& bounds, int32_t k) {
    const float lo = bounds[static_cast<size_t>(k - 1)];
    const float hi = bounds[static_cast<size_t>(k)];
    return lo + (hi - lo) * 0.5f;
}

// Boundary positions of one sorted list: a position starts a new boundary when it lies more than 4
// from the previous line's, so a chain of lines each close to the one before stays one boundary.
std::vector<float> Boundaries(const LineList& lines, bool bHorizontal) {
    std::vector<float> bounds;
    float prev = kFirstBoundaryPos;
    for (const CLineObject* line : lines) {
        const float at = RuleCross(line, bHorizontal);
        if (std::fabs(prev - at) > kBoundaryMerge) {
            bounds.push_back(at);
        }
        prev = at;
    }
    return bounds;
}

// True when middle lines between lo and hi (positions across the lines) exist and none of those
// longer than 6 reaches more than 4 into the span from..to along them.
bool NeedCombine(const LineList& lines, bool bHorizontal, float lo, float hi, float from, float to) {
    bool found = false;
    for (const CLineObject* line : lines) {
        if (line == nullptr) {
            continue;
        }
        const float at = RuleCross(line, bHorizontal);
        if (at < lo) {
            continue;
        }
        if (at > hi) {
            break;
        }
        found = true;
        const float start = RuleStart(line, bHorizontal);
        const float length = RuleLength(line, bHorizontal);
        if (length > kMinSeparatingLength && start < to - kCrossingMargin && start + length > from + kCrossingMargin) {
            return false;
        }
    }
    return found;
}

}  // namespace

void BuildTableLines(CGrid* grid) {
    if (grid == nullptr) {
        return;
    }
    SortGridLines(grid);
    TidyLines(grid, true);
    TidyLines(grid, false);
    SortGridLines(grid);
}

CLogicTable* DivideBaseCellsByBorder(CGrid* grid) {
    if (grid == nullptr) {
        return nullptr;
    }
    SortGridLines(grid);
    std::vector<float> cols = Boundaries(grid->m_lstVertLines, false);
    std::vector<float> rows = Boundaries(grid->m_lstHoriLines, true);
    // A user grid never analysed, or one whose lines were all edited away, has no cell to offer.
    if (cols.size() < 2 || rows.size() < 2) {
        return nullptr;
    }
    auto* table = new CLogicTable();
    table->m_layout = CLayout(cols.front(), rows.front(), cols.back() - cols.front(), rows.back() - rows.front());
    table->m_vecRowBounds = std::move(rows);
    table->m_vecColBounds = std::move(cols);
    return table;
}

void DivideLogicCells(CLogicTable* table, CGrid* grid) {
    if (table == nullptr || grid == nullptr || table->m_vecRowBounds.size() < 2 || table->m_vecColBounds.size() < 2) {
        return;
    }
    SortGridLines(grid);
    const auto rows = static_cast<int32_t>(table->m_vecRowBounds.size() - 1);
    const auto cols = static_cast<int32_t>(table->m_vecColBounds.size() - 1);
    BaseCellUse used(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(cols), false));
    for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t c = 1; c <= cols; ++c) {
            if (!used[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]) {
                DivideLogicCellFromBaseCell(table, used, r, c, grid);
            }
        }
    }
}

CLogicUnitCell* DivideLogicCellFromBaseCell(CLogicTable* table, BaseCellUse& used, int32_t row, int32_t col,
                                            const CGrid* grid) {
    if (table == nullptr || grid == nullptr || table->m_vecRowBounds.size() < 2 || table->m_vecColBounds.size() < 2) {
        return nullptr;
    }
    const std::vector<float>& ys = table->m_vecRowBounds;
    const std::vector<float>& xs = table->m_vecColBounds;
    const auto rowCount = static_cast<int64_t>(ys.size()) - 1;
    const auto colCount = static_cast<int64_t>(xs.size()) - 1;
    if (row < 1 || row > rowCount || col < 1 || col > colCount || static_cast<int64_t>(used.size()) != rowCount) {
        return nullptr;
    }
    auto usedRow = [&](int32_t r) -> std::vector<bool>& { return used[static_cast<size_t>(r - 1)]; };
    auto shaped = [&](int32_t r) { return static_cast<int64_t>(usedRow(r).size()) == colCount; };
    if (!shaped(row) || usedRow(row)[static_cast<size_t>(col - 1)]) {
        return nullptr;
    }

    // Down first, judged on the start column alone; then right over the rows taken.
    int32_t endRow = row;
    while (endRow < rowCount && shaped(endRow + 1) &&
           NeedCombineRowByMiddleLines(Middle(ys, endRow), Middle(ys, endRow + 1), xs[static_cast<size_t>(col - 1)],
                                       xs[static_cast<size_t>(col)], grid)) {
        ++endRow;
    }
    int32_t endCol = col;
    while (endCol < colCount && !usedRow(row)[static_cast<size_t>(endCol)] &&
           NeedCombineColumnByMiddleLines(ys[static_cast<size_t>(row - 1)], ys[static_cast<size_t>(endRow)],
                                          Middle(xs, endCol), Middle(xs, endCol + 1), grid)) {
        ++endCol;
    }

    auto* cell = new CLogicUnitCell();
    cell->m_startCell = CBaseUnitCellNum(row, col);
    cell->m_endCell = CBaseUnitCellNum(endRow, endCol);
    table->m_vecCells.push_back(cell);
    for (int32_t r = row; r <= endRow; ++r) {
        for (int32_t c = col; c <= endCol; ++c) {
            usedRow(r)[static_cast<size_t>(c - 1)] = true;
        }
    }
    return cell;
}

bool NeedCombineRowByMiddleLines(float top, float bottom, float left, float right, const CGrid* grid) {
    return grid != nullptr && NeedCombine(grid->m_lstHoriLines, true, top, bottom, left, right);
}

bool NeedCombineColumnByMiddleLines(float top, float bottom, float left, float right, const CGrid* grid) {
    return grid != nullptr && NeedCombine(grid->m_lstVertLines, false, left, right, top, bottom);
}

CLogicTable* BuildTableByBorder(CGrid* grid) {
    if (grid == nullptr) {
        return nullptr;
    }
    BuildTableLines(grid);
    CLogicTable* table = DivideBaseCellsByBorder(grid);
    if (table != nullptr) {
        DivideLogicCells(table, grid);
    }
    return table;
}

}  // namespace nsAnalysis
