// Bounded, seeded property run over random ruled grids: lattices with boundary segments missing at
// random (merged cells), dangling and stray lines, near-duplicate lines, removed lines (borders
// included) and a few malformed coordinates, through tidying, boundaries and cell division. The
// sanitizers check memory; the test checks that the cells partition the base cells.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/GridLines.h"
#include "table_grid_support.h"

namespace {

using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using nsPDFData::CGrid;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;

struct Random {
    std::mt19937 rng;
    explicit Random(uint32_t seed) : rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
};

// Lattice positions well apart (more than every tolerance), so that each gives one boundary.
std::vector<float> Lattice(Random& rnd, float start, int cells) {
    std::vector<float> v{start};
    for (int i = 0; i < cells; ++i) v.push_back(v.back() + rnd.Uniform(14, 60));
    return v;
}

// Every base cell in exactly one logic cell, indices 1-based and in range, start cells in row-major
// order, no cell before another's start.
void ExpectPartition(const CLogicTable* table) {
    const auto rows = static_cast<int>(table->m_vecRowBounds.size()) - 1;
    const auto cols = static_cast<int>(table->m_vecColBounds.size()) - 1;
    ASSERT_GE(rows, 1);
    ASSERT_GE(cols, 1);
    std::vector<int> cover(static_cast<size_t>(rows * cols), 0);
    int prevKey = -1;
    for (const nsPDFData::CLogicUnitCell* cell : table->m_vecCells) {
        const auto& s = cell->m_startCell;
        const auto& e = cell->m_endCell;
        ASSERT_GE(s.m_iRowNum, 1);
        ASSERT_GE(s.m_iColNum, 1);
        ASSERT_LE(s.m_iRowNum, e.m_iRowNum);
        ASSERT_LE(s.m_iColNum, e.m_iColNum);
        ASSERT_LE(e.m_iRowNum, rows);
        ASSERT_LE(e.m_iColNum, cols);
        const int key = (s.m_iRowNum - 1) * cols + (s.m_iColNum - 1);
        EXPECT_GT(key, prevKey);
        prevKey = key;
        EXPECT_TRUE(table->GetCellRect(*cell).has_value());
        for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r)
            for (int c = s.m_iColNum; c <= e.m_iColNum; ++c) ++cover[static_cast<size_t>((r - 1) * cols + (c - 1))];
    }
    for (int n : cover) EXPECT_EQ(n, 1);
}

void ExpectSortedBoundaries(const std::vector<float>& b) {
    for (size_t i = 1; i < b.size(); ++i) EXPECT_GT(b[i] - b[i - 1], nsAnalysis::kBoundaryMerge);
}

// A ruled lattice drawn as one segment per cell edge, each inner edge dropped at random; collinear
// neighbours are sometimes joined into one line, sometimes left as pieces.
void DrawLattice(Random& rnd, GridBuilder& b, const std::vector<float>& xs, const std::vector<float>& ys,
                 int dropPercent) {
    b.Frame(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
    for (size_t i = 1; i + 1 < ys.size(); ++i) {
        float from = 0;
        bool open = false;
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            const bool keep = !rnd.Chance(dropPercent);
            if (keep && !open) {
                from = xs[j];
                open = true;
            }
            if (!keep && open) {
                b.H(from, ys[i], xs[j] - from);
                open = false;
            }
            if (keep && open && rnd.Chance(20)) {  // break into pieces
                b.H(from, ys[i], xs[j + 1] - from);
                open = false;
            }
        }
        if (open) b.H(from, ys[i], xs.back() - from);
    }
    for (size_t j = 1; j + 1 < xs.size(); ++j) {
        for (size_t i = 0; i + 1 < ys.size(); ++i) {
            if (!rnd.Chance(dropPercent)) b.V(xs[j], ys[i], ys[i + 1] - ys[i]);
        }
    }
}

// Returns true when it added a line with malformed coordinates.
bool AddNoise(Random& rnd, GridBuilder& b, const std::vector<float>& xs, const std::vector<float>& ys) {
    bool malformed = false;
    const float x0 = xs.front(), x1 = xs.back(), y0 = ys.front(), y1 = ys.back();
    for (int n = rnd.Int(0, 6); n > 0; --n) {
        switch (rnd.Int(0, 5)) {
            case 0:  // stray horizontal anywhere in the area
                b.H(rnd.Uniform(x0 - 10, x1), rnd.Uniform(y0 - 10, y1 + 10), rnd.Uniform(0, 80));
                break;
            case 1:  // stray vertical
                b.V(rnd.Uniform(x0 - 10, x1 + 10), rnd.Uniform(y0 - 10, y1), rnd.Uniform(0, 80));
                break;
            case 2:  // near-duplicate of a lattice row, within the merge distance
                b.H(x0, ys[static_cast<size_t>(rnd.Int(0, static_cast<int>(ys.size()) - 1))] + rnd.Uniform(-4, 4),
                    x1 - x0);
                break;
            case 3:  // dangling from the left border
                b.H(x0, rnd.Uniform(y0, y1), rnd.Uniform(1, 40));
                break;
            case 4:  // dangling from the top border
                b.V(rnd.Uniform(x0, x1), y0, rnd.Uniform(1, 40));
                break;
            default: {  // malformed coordinates
                const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), 1e30f};
                CLineObject* l = rnd.Chance(50) ? b.H(x0, y0 + 5, 20) : b.V(x0 + 5, y0, 20);
                l->m_tableLine.m_ruleLayout.pos.x = bad[rnd.Int(0, 3)];
                if (rnd.Chance(50)) l->m_tableLine.m_ruleLayout.siz.sy = bad[rnd.Int(0, 3)];
                malformed = true;
                break;
            }
        }
    }
    return malformed;
}

// Removes a few lines at random, borders included, as grid editing does.
void RemoveSome(Random& rnd, CGrid* grid) {
    for (int n = rnd.Int(0, 3); n > 0; --n) {
        auto& list = rnd.Chance(50) ? grid->m_lstHoriLines : grid->m_lstVertLines;
        if (list.empty()) continue;
        auto it = list.begin();
        std::advance(it, rnd.Int(0, static_cast<int>(list.size()) - 1));
        EXPECT_TRUE(nsAnalysis::RemoveGridLine(grid, *it));
        ExpectBordersHeld(grid);
    }
}

TEST(GridCellsProperty, FullLatticeGivesItsBoundariesAndSingleCells) {
    Random rnd(20240611u);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const auto xs = Lattice(rnd, rnd.Uniform(0, 300), rnd.Int(1, 7));
        const auto ys = Lattice(rnd, rnd.Uniform(0, 400), rnd.Int(1, 7));
        GridBuilder b;
        DrawLattice(rnd, b, xs, ys, 0);
        std::unique_ptr<CLogicTable> table(nsAnalysis::BuildTableByBorder(b.grid.get()));
        ASSERT_TRUE(table);
        // The far borders sit at start + extent, which may differ from the lattice value by an ulp.
        ASSERT_EQ(table->m_vecColBounds.size(), xs.size());
        ASSERT_EQ(table->m_vecRowBounds.size(), ys.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(table->m_vecColBounds[i], xs[i], 1e-3f);
        for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(table->m_vecRowBounds[i], ys[i], 1e-3f);
        ASSERT_EQ(table->m_vecCells.size(), (xs.size() - 1) * (ys.size() - 1));
        for (const auto* cell : table->m_vecCells) EXPECT_EQ(cell->m_startCell, cell->m_endCell);
    }
}

TEST(GridCellsProperty, CellsPartitionTheBaseCells) {
    Random rnd(7u);
    int tables = 0;
    int merged = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const auto xs = Lattice(rnd, rnd.Uniform(-20, 300), rnd.Int(1, 8));
        const auto ys = Lattice(rnd, rnd.Uniform(-20, 400), rnd.Int(1, 8));
        GridBuilder b;
        DrawLattice(rnd, b, xs, ys, rnd.Int(0, 60));
        const bool malformed = rnd.Chance(50) && AddNoise(rnd, b, xs, ys);
        if (rnd.Chance(25)) RemoveSome(rnd, b.grid.get());
        const bool tidy = rnd.Chance(70);
        std::unique_ptr<CLogicTable> table;
        if (tidy) {
            table.reset(nsAnalysis::BuildTableByBorder(b.grid.get()));
        } else {
            table.reset(nsAnalysis::DivideBaseCellsByBorder(b.grid.get()));
            if (table) nsAnalysis::DivideLogicCells(table.get(), b.grid.get());
        }
        ExpectBordersHeld(b.grid.get());
        // No line is held twice, and none in both lists.
        std::set<const CLineObject*> seen;
        for (const CLineObject* l : b.grid->m_lstHoriLines) EXPECT_TRUE(seen.insert(l).second);
        for (const CLineObject* l : b.grid->m_lstVertLines) EXPECT_TRUE(seen.insert(l).second);
        if (!table) continue;
        ++tables;
        ExpectPartition(table.get());
        const size_t base = (table->m_vecRowBounds.size() - 1) * (table->m_vecColBounds.size() - 1);
        if (table->m_vecCells.size() < base) ++merged;
        // Well-formed grids give ascending boundaries more than 4 apart; malformed ones (lines that
        // cannot be ordered) only need to stay in bounds.
        if (!malformed) {
            ExpectSortedBoundaries(table->m_vecColBounds);
            ExpectSortedBoundaries(table->m_vecRowBounds);
        }
        // Rebuilding from the tidied lines gives the same cells again.
        std::unique_ptr<CLogicTable> again(nsAnalysis::DivideBaseCellsByBorder(b.grid.get()));
        ASSERT_TRUE(again);
        nsAnalysis::DivideLogicCells(again.get(), b.grid.get());
        EXPECT_EQ(gridtest::Spans(again.get()), gridtest::Spans(table.get()));
    }
    // The run exercises what it claims to.
    EXPECT_GT(tables, 400);
    EXPECT_GT(merged, 100);
}

}  // namespace
