// Table structure from grid lines: tidying dangling inner lines, row and column boundaries, and
// logic cells grouped across missing boundary lines.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "page_builder.h"
#include "table_grid_support.h"

namespace {

using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using gridtest::Positions;
using gridtest::Span;
using gridtest::Spans;
using nsAnalysis::BuildTableByBorder;
using nsAnalysis::BuildTableLines;
using nsAnalysis::DivideBaseCellsByBorder;
using nsAnalysis::DivideLogicCells;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;

using TablePtr = std::unique_ptr<CLogicTable>;

// Boundaries and cells without tidying, as rebuilding after an edit does.
TablePtr Divide(GridBuilder& b) {
    TablePtr table(DivideBaseCellsByBorder(b.grid.get()));
    if (table) DivideLogicCells(table.get(), b.grid.get());
    return table;
}

TEST(GridCells, FullyRuledThreeByThreeGivesNineSingleCellsInRowMajorOrder) {
    GridBuilder b;
    b.Ruled({100, 160, 220, 280}, {50, 80, 110, 140});
    TablePtr table(BuildTableByBorder(b.grid.get()));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{100, 160, 220, 280}));
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{50, 80, 110, 140}));
    EXPECT_EQ(table->m_type, nsPDFData::CTextBase::emTable);
    EXPECT_TRUE(pb::SameRect(table->m_layout, CLayout(100, 50, 180, 90)));
    std::vector<Span> expected;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) expected.push_back({r, c, r, c});
    EXPECT_EQ(Spans(table.get()), expected);
    const nsPDFData::CLogicUnitCell* first = table->m_vecCells.front();
    EXPECT_EQ(first->m_pContent, nullptr);
    EXPECT_EQ(first->m_link.m_iKind, -1);
    EXPECT_EQ(first->m_attributes.m_fillAttr.m_fillColor.a, 0.0);
    EXPECT_EQ(first->m_attributes.m_borderAttr.m_fLeftWidth, 0.0f);
    // All lines were anchored at both ends: nothing added or removed.
    EXPECT_EQ(b.grid->m_lstHoriLines.size(), 4u);
    EXPECT_EQ(b.grid->m_lstVertLines.size(), 4u);
}

TEST(GridCells, BordersOnlyGiveOneCell) {
    GridBuilder b;
    b.Frame(10, 20, 100, 50);
    TablePtr table(BuildTableByBorder(b.grid.get()));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m_vecColBounds.size(), 2u);
    EXPECT_EQ(table->m_vecRowBounds.size(), 2u);
    EXPECT_EQ(Spans(table.get()), (std::vector<Span>{{1, 1, 1, 1}}));
}

TEST(GridCells, HeaderRowWithoutInnerVerticalsSpansAllColumns) {
    GridBuilder b;
    b.Frame(0, 0, 300, 90);
    b.H(0, 30, 300);
    b.H(0, 60, 300);
    b.V(100, 30, 60);  // inner verticals start below the header
    b.V(200, 30, 60);
    TablePtr table(BuildTableByBorder(b.grid.get()));
    ASSERT_TRUE(table);
    EXPECT_EQ(Spans(table.get()),
              (std::vector<Span>{{1, 1, 1, 3}, {2, 1, 2, 1}, {2, 2, 2, 2}, {2, 3, 2, 3}, {3, 1, 3, 1}, {3, 2, 3, 2},
                                 {3, 3, 3, 3}}));
}

// Three columns (0, 100, 200, 300), three rows (0, 30, 60, 90); the line between rows 1 and 2 runs
// from the left border and ends `shortBy` before the column-2 boundary.
GridBuilder ShortRowLine(float shortBy) {
    GridBuilder b;
    b.Frame(0, 0, 300, 90);
    b.V(100, 0, 90);
    b.V(200, 0, 90);
    b.H(0, 30, 100 - shortBy);
    b.H(0, 60, 300);
    return b;
}

TEST(GridCells, RowLineStoppingShortMergesTheRowsItMisses) {
    const std::vector<Span> merged{{1, 1, 1, 1}, {1, 2, 2, 2}, {1, 3, 2, 3}, {2, 1, 2, 1},
                                   {3, 1, 3, 1}, {3, 2, 3, 2}, {3, 3, 3, 3}};
    {
        // 3 short: still anchored at the column-2 line, so tidying keeps it as it is.
        GridBuilder b = ShortRowLine(3);
        TablePtr table(BuildTableByBorder(b.grid.get()));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->m_vecColBounds.size(), 4u);
        EXPECT_EQ(Spans(table.get()), merged);
    }
    {
        // 10 short, boundaries and cells alone: the same cells.
        GridBuilder b = ShortRowLine(10);
        TablePtr table = Divide(b);
        ASSERT_TRUE(table);
        EXPECT_EQ(Spans(table.get()), merged);
    }
    {
        // 10 short through tidying: the open end is closed upward to the top border by a new vertical
        // line, which adds a column boundary at 90.
        GridBuilder b = ShortRowLine(10);
        TablePtr table(BuildTableByBorder(b.grid.get()));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{0, 90, 100, 200, 300}));
        const nsPDFData::CLineObject* added = nullptr;
        for (const auto* v : b.grid->m_lstVertLines)
            if (v->m_tableLine.m_ruleLayout.pos.x == 90.0f) added = v;
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(pb::SameRect(added->m_tableLine.m_ruleLayout, CLayout(90, 0, 1, 30)));
        EXPECT_FALSE(added->m_tableLine.m_bHorizontal);
    }
}

TEST(GridCells, DanglingInnerLineIsDroppedWhenShortAndClosedWhenLong) {
    {
        GridBuilder b;
        b.Frame(0, 0, 200, 100);
        b.H(0, 40, 200);  // spans the whole width: both ends anchored
        b.H(0, 70, 10);   // touches the left border only, 10 long
        BuildTableLines(b.grid.get());
        EXPECT_EQ(Positions(b.grid->m_lstHoriLines, true), (std::vector<float>{0, 40, 100}));
        EXPECT_EQ(b.grid->m_lstVertLines.size(), 2u);
    }
    {
        GridBuilder b;
        b.Frame(0, 0, 200, 100);
        b.H(0, 40, 200);
        b.H(0, 70, 30);  // 30 long: kept, its right end closed up to the line at 40
        BuildTableLines(b.grid.get());
        EXPECT_EQ(Positions(b.grid->m_lstHoriLines, true), (std::vector<float>{0, 40, 70, 100}));
        EXPECT_EQ(Positions(b.grid->m_lstVertLines, false), (std::vector<float>{0, 30, 200}));
        const auto* added = *std::next(b.grid->m_lstVertLines.begin());
        EXPECT_TRUE(pb::SameRect(added->m_tableLine.m_ruleLayout, CLayout(30, 40, 1, 30)));
        ExpectBordersHeld(b.grid.get());
    }
    {
        // A line anchored nowhere is removed whatever its length.
        GridBuilder b;
        b.Frame(0, 0, 200, 100);
        b.H(50, 50, 100);
        BuildTableLines(b.grid.get());
        EXPECT_EQ(Positions(b.grid->m_lstHoriLines, true), (std::vector<float>{0, 100}));
    }
}

TEST(GridCells, DanglingVerticalLineIsClosedAcrossByItsNeighbours) {
    // A vertical hanging from the top border and ending mid-table at 60: its open bottom end is
    // closed by a horizontal line from the nearest vertical on its left to the nearest on its right.
    GridBuilder b;
    b.Frame(0, 0, 300, 100);
    b.V(100, 0, 100);
    b.V(150, 0, 60);
    b.V(200, 0, 100);
    BuildTableLines(b.grid.get());
    ASSERT_EQ(b.grid->m_lstHoriLines.size(), 3u);
    const auto* added = *std::next(b.grid->m_lstHoriLines.begin());
    EXPECT_TRUE(pb::SameRect(added->m_tableLine.m_ruleLayout, CLayout(100, 60, 100, 1)));
    EXPECT_TRUE(added->m_tableLine.m_bHorizontal);
}

TEST(GridCells, TidyingThresholds) {
    // One row per threshold value: just inside, exactly at, just outside.
    struct Case {
        const char* what;
        float length;   // of an inner horizontal line starting at the left border (x = 0)
        float leftGap;  // its start lies this far right of the left border
        size_t hori;    // horizontal lines after tidying (3 borders+line kept, 2 dropped)
        size_t vert;    // vertical lines after tidying
    };
    const Case cases[] = {
        {"dangling 11.9 long: dropped", 11.9f, 0.0f, 2, 2},
        {"dangling 12 long: kept and closed", 12.0f, 0.0f, 3, 3},
        {"dangling 12.1 long: kept and closed", 12.1f, 0.0f, 3, 3},
        {"start 4.9 from the border: anchored", 40.0f, 4.9f, 3, 3},
        {"start 5 from the border: anchored", 40.0f, 5.0f, 3, 3},
        {"start 5.1 from the border: unanchored, dropped", 40.0f, 5.1f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridBuilder b;
        b.Frame(0, 0, 200, 100);
        b.H(c.leftGap, 50, c.length);
        BuildTableLines(b.grid.get());
        EXPECT_EQ(b.grid->m_lstHoriLines.size(), c.hori);
        EXPECT_EQ(b.grid->m_lstVertLines.size(), c.vert);
    }
}

TEST(GridCells, BoundaryPositions) {
    // Vertical lines at xs plus one at 300; the column boundaries they give.
    struct Case {
        const char* what;
        std::vector<float> xs;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"chain each within 4 of the one before", {10, 13, 16, 19}, {10, 300}},
        {"exactly 4 apart: one boundary", {10, 14}, {10, 300}},
        {"just under 4 apart: one", {10, 13.9375f}, {10, 300}},
        {"just over 4 apart: two", {10, 14.0625f}, {10, 14.0625f, 300}},
        {"5 apart: two", {10, 15}, {10, 15, 300}},
        {"unsorted lines are sorted first", {190, 100, 175, 160}, {100, 160, 175, 190, 300}},
        // The previous position starts at -100: a first line within 4 of it is no boundary.
        {"first line at -96 is taken for the start value", {-96, 50}, {50, 300}},
        {"first line at -95.9 is a boundary", {-95.9f, 50}, {-95.9f, 50, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridBuilder b;
        for (float x : c.xs) b.V(x, 0, 100);
        b.V(300, 0, 100);
        b.H(-200, 0, 500);
        b.H(-200, 100, 500);
        TablePtr table(DivideBaseCellsByBorder(b.grid.get()));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->m_vecColBounds, c.expected);
        EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{0, 100}));
    }
}

TEST(GridCells, RowLineMovedPastAnotherGivesSortedBoundaries) {
    // The row line at 130 was moved to 175 by editing and now lies after the one at 160 in the list.
    GridBuilder b;
    b.Frame(0, 100, 200, 90);
    b.H(0, 175, 200);
    b.H(0, 160, 200);
    TablePtr table = Divide(b);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 160, 175, 190}));
    EXPECT_EQ(table->m_vecCells.size(), 3u);
}

TEST(GridCells, MiddleLineThresholds) {
    // Two columns 0..100 and 100..200, two rows 0..40 and 40..80; the line between the rows covers
    // the first column fully and reaches into the second by `reach` (or is `length` long when short).
    struct Case {
        const char* what;
        float x, w;     // the row line
        bool merged;    // rows of column 2 form one cell
    };
    const Case cases[] = {
        {"reaches 3.9 into column 2: no boundary there", 0, 103.9f, true},
        {"reaches exactly 4: no boundary there", 0, 104.0f, true},
        {"reaches 4.1: boundary", 0, 104.1f, false},
        {"6 long inside column 2: too short to separate", 140, 6.0f, true},
        {"6.1 long inside column 2: separates", 140, 6.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridBuilder b;
        b.Frame(0, 0, 200, 80);
        b.V(100, 0, 80);
        b.H(c.x, 40, c.w);
        TablePtr table = Divide(b);
        ASSERT_TRUE(table);
        bool merged = false;
        for (const Span& s : Spans(table.get()))
            if (s == Span{1, 2, 2, 2}) merged = true;
        EXPECT_EQ(merged, c.merged);
    }
}

TEST(GridCells, CellsGrowDownThenRightAroundMergedBlocks) {
    // 3 x 3 with the middle 2 x 2 block (rows 2-3, columns 2-3) merged: its inner lines are missing.
    GridBuilder b;
    b.Frame(0, 0, 300, 90);
    b.H(0, 30, 300);
    b.H(0, 60, 100);
    b.V(100, 0, 90);
    b.V(200, 0, 30);
    TablePtr table = Divide(b);
    ASSERT_TRUE(table);
    EXPECT_EQ(Spans(table.get()),
              (std::vector<Span>{{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 3}, {2, 1, 2, 1}, {2, 2, 3, 3}, {3, 1, 3, 1}}));
}

TEST(GridCells, FewerThanTwoBoundariesGiveNoTable) {
    // A user area never analysed, one whose lines were all edited away, or lines too close to part.
    {
        GridBuilder b;
        EXPECT_EQ(DivideBaseCellsByBorder(b.grid.get()), nullptr);
        EXPECT_EQ(BuildTableByBorder(b.grid.get()), nullptr);
    }
    {
        GridBuilder b;
        b.H(0, 0, 100);
        b.H(0, 50, 100);
        EXPECT_EQ(DivideBaseCellsByBorder(b.grid.get()), nullptr);
        EXPECT_EQ(BuildTableByBorder(b.grid.get()), nullptr);
    }
    {
        GridBuilder b;
        b.H(0, 0, 100);
        b.H(0, 50, 100);
        b.V(0, 0, 50);
        b.V(3, 0, 50);
        EXPECT_EQ(DivideBaseCellsByBorder(b.grid.get()), nullptr);
    }
    EXPECT_EQ(DivideBaseCellsByBorder(nullptr), nullptr);
    EXPECT_EQ(BuildTableByBorder(nullptr), nullptr);
    BuildTableLines(nullptr);

    // Cell division on a table without base cells, or with a bad start or use matrix, adds nothing.
    GridBuilder b;
    b.Frame(0, 0, 100, 100);
    CLogicTable empty;
    DivideLogicCells(&empty, b.grid.get());
    EXPECT_TRUE(empty.m_vecCells.empty());
    empty.m_vecRowBounds = {0};
    empty.m_vecColBounds = {0, 100};
    DivideLogicCells(&empty, b.grid.get());
    EXPECT_TRUE(empty.m_vecCells.empty());

    TablePtr table(DivideBaseCellsByBorder(b.grid.get()));
    ASSERT_TRUE(table);
    nsAnalysis::BaseCellUse used(1, std::vector<bool>(1, false));
    EXPECT_EQ(nsAnalysis::DivideLogicCellFromBaseCell(table.get(), used, 0, 1, b.grid.get()), nullptr);
    EXPECT_EQ(nsAnalysis::DivideLogicCellFromBaseCell(table.get(), used, 1, 2, b.grid.get()), nullptr);
    nsAnalysis::BaseCellUse wrong(2, std::vector<bool>(1, false));
    EXPECT_EQ(nsAnalysis::DivideLogicCellFromBaseCell(table.get(), wrong, 1, 1, b.grid.get()), nullptr);
    nsAnalysis::BaseCellUse narrow(1);
    EXPECT_EQ(nsAnalysis::DivideLogicCellFromBaseCell(table.get(), narrow, 1, 1, b.grid.get()), nullptr);
    EXPECT_TRUE(table->m_vecCells.empty());
    EXPECT_NE(nsAnalysis::DivideLogicCellFromBaseCell(table.get(), used, 1, 1, b.grid.get()), nullptr);
    EXPECT_EQ(nsAnalysis::DivideLogicCellFromBaseCell(table.get(), used, 1, 1, b.grid.get()), nullptr);  // used now
    EXPECT_EQ(table->m_vecCells.size(), 1u);
}

}  // namespace
