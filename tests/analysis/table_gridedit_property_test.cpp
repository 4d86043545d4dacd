// Bounded, seeded run of random grid-edit sequences on random ruled grids: lines added, deleted
// (borders included), removed by boundary and moved (outer edges included), selections resolved,
// cells merged and split, with valid, out-of-range and stale indices. After every edit the grid
// must hold only its own lines, each once, with border pointers into its own lists, and the table
// rebuilt from it must put every base cell in exactly one logic cell. The sanitizers check memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/GridEdit.h"
#include "table_grid_support.h"

namespace {

using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using nsPDFData::CBaseUnitCellNum;
using nsPDFData::CGrid;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CPoint;
using nsPDFData::CSelectedCellInfo;
using namespace nsAnalysis;

// One engine feeds every draw, so adding, removing or reordering a single call changes all later
// grids and edits of the run. The standard leaves the distribution algorithms to the library, so
// the same seed can give other sequences on another toolchain.
struct Random {
    std::mt19937 rng;
    explicit Random(uint32_t seed) : rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Int includes both ends, so Chance(0) never holds, Chance(100) always does, and Chance(40)
    // holds for the draws 0 to 39.
    bool Chance(int percent) { return Int(0, 99) < percent; }
};

// Frees the old table, so a table or cell pointer taken before the call must not be used after it.
// A null result stays in the grid and ends the caller's step loop.
void Rebuild(CGrid* g) {
    delete g->m_pLogicTable;
    g->m_pLogicTable = DivideBaseCellsByBorder(g);
    if (g->m_pLogicTable != nullptr) DivideLogicCells(g->m_pLogicTable, g);
}

// Gives cells + 1 ascending positions at least 10 apart: 3 cells need 4 boundaries.
std::vector<float> Lattice(Random& rnd, float start, int cells) {
    std::vector<float> v{start};
    for (int i = 0; i < cells; ++i) v.push_back(v.back() + rnd.Uniform(10, 50));
    return v;
}

// Borders and one segment per inner cell edge, some dropped (merged cells), neighbours sometimes
// joined into one line.
void DrawLattice(Random& rnd, GridBuilder& b, const std::vector<float>& xs, const std::vector<float>& ys, int drop) {
    b.Frame(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
    // The outer positions are skipped because Frame has drawn them. With a single row ys has two
    // entries and the loop does not run.
    for (size_t i = 1; i + 1 < ys.size(); ++i) {
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            if (rnd.Chance(drop)) continue;
            // k is the end position of the line. Each further edge it takes in gets no drop draw
            // of its own.
            size_t k = j + 1;
            while (k + 1 < xs.size() && rnd.Chance(50)) ++k;
            b.H(xs[j], ys[i], xs[k] - xs[j]);
            // The loop's own increment then resumes at k. From j = 0 with k = 2, the line covers
            // two edges, j becomes 1 and the next pass starts at 2.
            j = k - 1;
        }
    }
    // Vertical edges stay one line each, so a grid can mix joined rows with segmented columns.
    for (size_t j = 1; j + 1 < xs.size(); ++j) {
        for (size_t i = 0; i + 1 < ys.size(); ++i) {
            if (!rnd.Chance(drop)) b.V(xs[j], ys[i], ys[i + 1] - ys[i]);
        }
    }
}

// Both loops share one set, so a line held twice in a list and a line held in both lists each fail
// at the second insert. The direction flag must also match the list. A failed ASSERT leaves only
// this helper, so the caller has to check for fatal failures.
void ExpectGridSound(const CGrid* g) {
    ExpectBordersHeld(g);
    std::set<const CLineObject*> seen;
    for (const CLineObject* l : g->m_lstHoriLines) {
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(seen.insert(l).second);
        EXPECT_TRUE(l->m_tableLine.m_bHorizontal);
    }
    for (const CLineObject* l : g->m_lstVertLines) {
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(seen.insert(l).second);
        EXPECT_FALSE(l->m_tableLine.m_bHorizontal);
    }
}

void ExpectPartition(const CLogicTable* t) {
    // The cast comes before the subtraction, so an empty boundary list gives -1 and fails the
    // check below instead of wrapping to a huge count.
    const auto rows = static_cast<int>(t->m_vecRowBounds.size()) - 1;
    const auto cols = static_cast<int>(t->m_vecColBounds.size()) - 1;
    ASSERT_GE(rows, 1);
    ASSERT_GE(cols, 1);
    // Counts how many logic cells cover each base cell, row by row. In a table of 3 columns, a
    // cell (2,1)-(2,2) raises entries 3 and 4. At the end 0 means a gap and 2 an overlap.
    std::vector<int> cover(static_cast<size_t>(rows * cols), 0);
    for (const CLogicUnitCell* cell : t->m_vecCells) {
        const auto& s = cell->m_startCell;
        const auto& e = cell->m_endCell;
        // These range checks must come before the counting, as they keep its index inside cover.
        ASSERT_TRUE(1 <= s.m_iRowNum && s.m_iRowNum <= e.m_iRowNum && e.m_iRowNum <= rows);
        ASSERT_TRUE(1 <= s.m_iColNum && s.m_iColNum <= e.m_iColNum && e.m_iColNum <= cols);
        for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r)
            for (int c = s.m_iColNum; c <= e.m_iColNum; ++c) ++cover[static_cast<size_t>((r - 1) * cols + c - 1)];
    }
    for (int n : cover) ASSERT_EQ(n, 1);
}

// A resolved selection is closed: its logic cells lie inside it and cover every base cell of it.
void ExpectSelectionClosed(const CLogicTable* t, const CSelectedCellInfo& sel) {
    const auto& s = sel.m_startUnitCell;
    const auto& e = sel.m_endUnitCell;
    // A negative number marks a corner that did not resolve, and such a selection may hold no
    // cells.
    if (s.m_iRowNum < 0 || s.m_iColNum < 0 || e.m_iRowNum < 0 || e.m_iColNum < 0) {
        EXPECT_TRUE(sel.m_vecLogicCells.empty());
        return;
    }
    for (const CLogicUnitCell* c : sel.m_vecLogicCells) {
        EXPECT_TRUE(s.m_iRowNum <= c->m_startCell.m_iRowNum && c->m_endCell.m_iRowNum <= e.m_iRowNum);
        EXPECT_TRUE(s.m_iColNum <= c->m_startCell.m_iColNum && c->m_endCell.m_iColNum <= e.m_iColNum);
    }
    // The reverse direction: the logic cell owning each selected base cell must be in the list, so
    // a merged cell cannot be left out.
    for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r) {
        for (int c = s.m_iColNum; c <= e.m_iColNum; ++c) {
            const CLogicUnitCell* cell = FindLogicCell(t, r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_NE(std::find(sel.m_vecLogicCells.begin(), sel.m_vecLogicCells.end(), cell),
                      sel.m_vecLogicCells.end());
        }
    }
}

// Null when the chosen list is empty, even if the other one has lines; the caller passes that null
// on as one more delete case.
CLineObject* AnyLine(Random& rnd, CGrid* g) {
    auto& list = rnd.Chance(50) ? g->m_lstHoriLines : g->m_lstVertLines;
    if (list.empty()) return nullptr;
    return *std::next(list.begin(), rnd.Int(0, static_cast<int>(list.size()) - 1));
}

TEST(GridEditProperty, RandomEditSequencesKeepTheGridSound) {
    Random rnd(0x5eed105u);
    int merges = 0, splits = 0, rebuilt = 0, changed = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto xs = Lattice(rnd, rnd.Uniform(0, 200), rnd.Int(1, 5));
        const auto ys = Lattice(rnd, rnd.Uniform(0, 300), rnd.Int(1, 5));
        // Points and line positions are drawn from 10 beyond the lattice on each side, so some
        // fall outside the table.
        const float x0 = xs.front() - 10, x1 = xs.back() + 10, y0 = ys.front() - 10, y1 = ys.back() + 10;
        GridBuilder b;
        DrawLattice(rnd, b, xs, ys, rnd.Int(0, 40));
        CGrid* g = b.grid.get();
        Rebuild(g);
        CSelectedCellInfo sel;  // kept across edits, so it goes stale
        sel.m_pGrid = g;
        for (int step = 0; step < 30 && g->m_pLogicTable != nullptr; ++step) {
            SCOPED_TRACE(step);
            // Fetched anew in each step because Rebuild frees the table. After a step without a
            // rebuild, it still describes the lines as they were before that edit.
            const CLogicTable* t = g->m_pLogicTable;
            const int rows = static_cast<int>(t->m_vecRowBounds.size()) - 1;
            const int cols = static_cast<int>(t->m_vecColBounds.size()) - 1;
            // Packs both list sizes into one number: 5 horizontal and 7 vertical lines give 5007.
            // An edit that only lengthens or shortens lines leaves it unchanged.
            const size_t before = g->m_lstHoriLines.size() * 1000 + g->m_lstVertLines.size();
            const int op = rnd.Int(0, 10);
            switch (op) {
                case 0:
                    if (rnd.Chance(50)) {
                        AddGridLine(g, rnd.Uniform(x0, x1), rnd.Uniform(y0, y1), rnd.Uniform(0, 150),
                                    rnd.Uniform(0, 3));
                    } else {
                        AddGridLine(g, rnd.Uniform(x0, x1), rnd.Uniform(y0, y1), rnd.Uniform(0, 3),
                                    rnd.Uniform(0, 150));
                    }
                    break;
                case 1:
                    if (rnd.Chance(10)) {
                        // The grid never holds this line, so the unique_ptr must stay its only
                        // owner; a delete that freed it would free it twice.
                        std::unique_ptr<CLineObject> foreign(CreateFakeLineObject(x0, y0, 50, 1));
                        DeleteGridLine(g, foreign.get());
                    } else {
                        DeleteGridLine(g, AnyLine(rnd, g));
                    }
                    break;
                case 2:
                    // Only inner boundaries, 1 to rows - 1, can be removed, so the range also
                    // draws invalid indices on both sides. The moves below accept 0 and rows too,
                    // which are the borders.
                    RemoveRow(g, rnd.Int(-1, rows + 1));
                    break;
                case 3:
                    RemoveColumn(g, rnd.Int(-1, cols + 1));
                    break;
                case 4:
                    MoveHorilizeLine(g, rnd.Int(-1, rows + 1), rnd.Uniform(y0, y1));
                    break;
                case 5:
                    MoveVerticalLine(g, rnd.Int(-1, cols + 1), rnd.Uniform(x0, x1));
                    break;
                case 6:
                    sel.m_ptStart = CPoint(rnd.Uniform(x0, x1), rnd.Uniform(y0, y1));
                    sel.m_ptEnd = CPoint(rnd.Uniform(x0, x1), rnd.Uniform(y0, y1));
                    GetSelectedCells(g, &sel);
                    // Checked only here, while the selection and t belong together; after later
                    // edits the selection may legitimately no longer fit.
                    ExpectSelectionClosed(t, sel);
                    break;
                case 7:
                    // Takes the selection in whatever state it is: never resolved, unresolved, or
                    // numbered for an earlier table.
                    MergeSelectedCells(g, &sel);
                    ++merges;
                    break;
                case 8:
                    SplitSelectedCells(g, &sel);
                    ++splits;
                    break;
                case 9: {
                    // Carries unit numbers alone, without grid, points or cells, and its start may
                    // lie after its end.
                    CSelectedCellInfo raw;
                    raw.m_startUnitCell = CBaseUnitCellNum(rnd.Int(-1, rows + 1), rnd.Int(-1, cols + 1));
                    raw.m_endUnitCell = CBaseUnitCellNum(rnd.Int(-1, rows + 1), rnd.Int(-1, cols + 1));
                    if (rnd.Chance(50)) {
                        MergeSelectedCells(g, &raw);
                    } else {
                        SplitSelectedCells(g, &raw);
                    }
                    break;
                }
                default:
                    MergeSelectedRows(g, &sel);
                    break;
            }
            // Edits through raw selections in case 9 are not counted, though they may change the
            // lines too.
            if ((op == 7 || op == 8) && before != g->m_lstHoriLines.size() * 1000 + g->m_lstVertLines.size()) {
                ++changed;
            }
            ExpectGridSound(g);
            // Without this return the loops would go on editing a grid already found broken.
            if (testing::Test::HasFatalFailure()) return;
            // Mostly the page view rebuilds; sometimes the next edit meets the stale table.
            if (rnd.Chance(80)) {
                Rebuild(g);
                // Only the pointers are dropped. The unit numbers stay, so later merges and splits
                // meet indices of an older table.
                sel.m_vecLogicCells.clear();  // cells of the old table are gone
                ++rebuilt;
                if (g->m_pLogicTable != nullptr) ExpectPartition(g->m_pLogicTable);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
    // These minimums catch a run that passes because it did little. If no round ended early, 300
    // rounds of 30 steps over 11 operations would give about 818 merges and as many splits.
    EXPECT_GT(merges, 100);
    EXPECT_GT(splits, 100);
    EXPECT_GT(rebuilt, 1000);
    // Puts the count in the test report, so it can be read when the test passes as well.
    RecordProperty("changed", changed);
    EXPECT_GT(changed, 100) << changed;  // merges and splits that took or restored lines
}

}  // namespace
