// Grid editing on small hand-built grids: adding, moving, deleting and removing lines, hit tests,
// selection resolution, merging and splitting, each followed by the rebuild the page view does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/GridEdit.h"
#include "Analysis/Table/GridLines.h"
#include "table_grid_support.h"

namespace {

using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using gridtest::Holds;
using gridtest::Positions;
using gridtest::Span;
using gridtest::Spans;
using nsPDFData::CBaseUnitCellNum;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CPoint;
using nsPDFData::CSelectedCellInfo;
using namespace nsAnalysis;

const std::vector<float> kXs{100, 150, 200, 250};
const std::vector<float> kYs{100, 130, 160, 190};

// What the page view does after an edit: the table again from the lines as they stand.
void Rebuild(CGrid* g) {
    delete g->m_pLogicTable;
    g->m_pLogicTable = DivideBaseCellsByBorder(g);
    if (g->m_pLogicTable != nullptr) DivideLogicCells(g->m_pLogicTable, g);
}

// A table with the given boundaries and no cells, attached without looking at the lines, so a test
// can place lines anywhere relative to fixed boundaries.
void AttachBounds(CGrid* g, const std::vector<float>& xs, const std::vector<float>& ys) {
    delete g->m_pLogicTable;
    auto* t = new CLogicTable();
    t->m_vecColBounds = xs;
    t->m_vecRowBounds = ys;
    t->m_layout = CLayout(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
    g->m_pLogicTable = t;
}

std::unique_ptr<GridBuilder> Ruled3x3() {
    auto b = std::make_unique<GridBuilder>();
    b->Ruled(kXs, kYs);
    Rebuild(b->grid.get());
    return b;
}

// Rule rectangles of a list in list order.
std::vector<std::vector<float>> Rects(const std::list<CLineObject*>& lines) {
    std::vector<std::vector<float>> out;
    for (const CLineObject* l : lines) {
        const CLayout& r = l->m_tableLine.m_ruleLayout;
        out.push_back({r.pos.x, r.pos.y, r.siz.sx, r.siz.sy});
    }
    return out;
}

CSelectedCellInfo Select(CGrid* g, CPoint a, CPoint b) {
    CSelectedCellInfo s;
    s.m_pGrid = g;
    s.m_ptStart = a;
    s.m_ptEnd = b;
    GetSelectedCells(g, &s);
    return s;
}

CSelectedCellInfo Cells(int r0, int c0, int r1, int c1) {
    CSelectedCellInfo s;
    s.m_startUnitCell = CBaseUnitCellNum(r0, c0);
    s.m_endUnitCell = CBaseUnitCellNum(r1, c1);
    return s;
}

std::vector<Span> Singles(int rows, int cols) {
    std::vector<Span> out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) out.push_back({r, c, r, c});
    return out;
}

TEST(GridEditAdd, DirectionFollowsWidth) {
    struct Case {
        float w, h;
        bool horizontal;
    };
    const Case cases[] = {{100, 1, true}, {1, 100, false}, {2, 2, false}, {2.25f, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        auto b = Ruled3x3();
        CGrid* g = b->grid.get();
        const size_t nh = g->m_lstHoriLines.size(), nv = g->m_lstVertLines.size();
        CLineObject* line = AddGridLine(g, 120, 140, c.w, c.h);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_tableLine.m_bHorizontal, c.horizontal);
        EXPECT_TRUE(Holds(c.horizontal ? g->m_lstHoriLines : g->m_lstVertLines, line));
        EXPECT_EQ(g->m_lstHoriLines.size(), nh + (c.horizontal ? 1 : 0));
        EXPECT_EQ(g->m_lstVertLines.size(), nv + (c.horizontal ? 0 : 1));
        const auto ys = Positions(g->m_lstHoriLines, true);
        const auto xs = Positions(g->m_lstVertLines, false);
        EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
        EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    }
}

TEST(GridEditAdd, NoTableNoEffect) {
    GridBuilder b;
    b.Ruled(kXs, kYs);
    EXPECT_EQ(AddGridLine(b.grid.get(), 120, 140, 100, 1), nullptr);
    EXPECT_EQ(b.grid->m_lstHoriLines.size(), 4u);
    EXPECT_EQ(AddGridLine(nullptr, 120, 140, 100, 1), nullptr);
}

TEST(GridEditHit, InnerBoundariesWithinTolerance) {
    auto b = Ruled3x3();
    const CGrid* g = b->grid.get();
    struct Case {
        float x, y;
        int32_t row;
    };
    // Row boundaries 100, 130, 160, 190; the table spans x 100..250.
    const Case rows[] = {{120, 132, 1},    {120, 133.75f, 1}, {120, 134, -1},    {120, 126, -1},
                         {120, 126.25f, 1}, {120, 160, 2},    {120, 100, -1},    {120, 190, -1},
                         {100, 132, 1},     {250, 132, 1},    {99.75f, 132, -1}, {250.25f, 132, -1}};
    for (const Case& c : rows) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GetHorilizeRowPos(g, c.x, c.y), c.row);
    }
    // Column boundaries 100, 150, 200, 250; the table spans y 100..190.
    const Case cols[] = {{152, 120, 1}, {154, 120, -1}, {146.25f, 120, 1}, {200, 120, 2}, {100, 120, -1},
                         {250, 120, -1}, {152, 100, 1}, {152, 190, 1},    {152, 99.75f, -1}, {152, 190.25f, -1}};
    for (const Case& c : cols) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GetVerticalColPos(g, c.x, c.y), c.row);
    }
    GridBuilder bare;
    bare.Ruled(kXs, kYs);
    EXPECT_EQ(GetHorilizeRowPos(bare.grid.get(), 120, 130), -1);
    EXPECT_EQ(GetVerticalColPos(bare.grid.get(), 150, 120), -1);
}

TEST(GridEditRemove, RowTakesLinesCloserThanTolerance) {
    struct Case {
        float offset;
        bool removed;
    };
    const Case cases[] = {{-4, false}, {-3.75f, true}, {0, true}, {3.75f, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        auto b = Ruled3x3();
        CGrid* g = b->grid.get();
        CLineObject* inner = *std::next(g->m_lstHoriLines.begin(), 1);  // the full line at 130, after the top border
        ASSERT_FLOAT_EQ(RuleCross(inner, true), 130);
        CLineObject* probe = b->H(100, 130 + c.offset, 150);
        RemoveRow(g, 1);
        EXPECT_FALSE(Holds(g->m_lstHoriLines, inner));
        EXPECT_EQ(Holds(g->m_lstHoriLines, probe), !c.removed);
        EXPECT_EQ(g->m_lstHoriLines.size(), c.removed ? 3u : 4u);
        ExpectBordersHeld(g);
    }
}

TEST(GridEditRemove, SecondLineAtExactlyToleranceStays) {
    auto b = std::make_unique<GridBuilder>();
    b->Ruled(kXs, kYs);
    CLineObject* at134 = b->H(100, 134, 150);
    Rebuild(b->grid.get());
    CGrid* g = b->grid.get();
    ASSERT_EQ(g->m_pLogicTable->m_vecRowBounds, kYs);  // 134 joins the boundary at 130
    RemoveRow(g, 1);
    EXPECT_EQ(Positions(g->m_lstHoriLines, true), (std::vector<float>{100, 134, 160, 190}));
    EXPECT_TRUE(Holds(g->m_lstHoriLines, at134));
}

TEST(GridEditRemove, ColumnAndOutOfRangeIndices) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    const auto hori = Rects(g->m_lstHoriLines), vert = Rects(g->m_lstVertLines);
    for (int32_t index : {-1, 0, 3, 4, 1000}) {
        RemoveRow(g, index);
        RemoveColumn(g, index);
    }
    EXPECT_EQ(Rects(g->m_lstHoriLines), hori);
    EXPECT_EQ(Rects(g->m_lstVertLines), vert);
    RemoveColumn(g, 2);
    EXPECT_EQ(Positions(g->m_lstVertLines, false), (std::vector<float>{100, 150, 250}));
    Rebuild(g);
    EXPECT_EQ(g->m_pLogicTable->m_vecColBounds, (std::vector<float>{100, 150, 250}));
}

TEST(GridEditMove, TopBorderAndInnerLines) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    CLineObject* top = g->m_pTopLine;
    MoveHorilizeLine(g, 0, 90);
    EXPECT_FLOAT_EQ(RuleCross(top, true), 90);
    EXPECT_EQ(g->m_pTopLine, top);
    MoveVerticalLine(g, 3, 260);
    EXPECT_FLOAT_EQ(RuleCross(g->m_pRightLine, false), 260);
    Rebuild(g);
    EXPECT_EQ(g->m_pLogicTable->m_vecRowBounds, (std::vector<float>{90, 130, 160, 190}));
    EXPECT_EQ(g->m_pLogicTable->m_vecColBounds, (std::vector<float>{100, 150, 200, 260}));

    // Moving past a neighbour: the rebuild orders the boundaries again.
    MoveHorilizeLine(g, 1, 175);
    Rebuild(g);
    EXPECT_EQ(g->m_pLogicTable->m_vecRowBounds, (std::vector<float>{90, 160, 175, 190}));
}

TEST(GridEditMove, LinesCloserThanToleranceMove) {
    struct Case {
        float offset;
        bool moved;
    };
    const Case cases[] = {{-4, false}, {-3.75f, true}, {3.75f, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        auto b = Ruled3x3();
        CGrid* g = b->grid.get();
        CLineObject* probe = b->H(120, 130 + c.offset, 50);
        MoveHorilizeLine(g, 1, 145);
        EXPECT_FLOAT_EQ(RuleCross(probe, true), c.moved ? 145 : 130 + c.offset);
        // Only the position changes.
        EXPECT_FLOAT_EQ(probe->m_tableLine.m_ruleLayout.pos.x, 120);
        EXPECT_FLOAT_EQ(probe->m_tableLine.m_ruleLayout.siz.sx, 50);
    }
}

TEST(GridEditMove, OutOfRangeAndNoTableDoNothing) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    const auto hori = Rects(g->m_lstHoriLines), vert = Rects(g->m_lstVertLines);
    for (int32_t index : {-1, 4, 1000}) {
        MoveHorilizeLine(g, index, 50);
        MoveVerticalLine(g, index, 50);
    }
    EXPECT_EQ(Rects(g->m_lstHoriLines), hori);
    EXPECT_EQ(Rects(g->m_lstVertLines), vert);
    delete g->m_pLogicTable;
    g->m_pLogicTable = nullptr;
    MoveHorilizeLine(g, 1, 50);
    RemoveRow(g, 1);
    DeleteGridLine(g, g->m_pTopLine);
    EXPECT_EQ(Rects(g->m_lstHoriLines), hori);
}

TEST(GridEditDelete, BorderPointersNeverDangle) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    DeleteGridLine(g, nullptr);
    DeleteGridLine(g, g->m_pTopLine);  // no replacement within 4: cleared
    EXPECT_EQ(g->m_pTopLine, nullptr);
    b->H(100, 192, 150);               // replacement for the bottom border within 4
    CLineObject* newBottom = g->m_lstHoriLines.back();
    DeleteGridLine(g, g->m_pBottomLine);
    EXPECT_EQ(g->m_pBottomLine, newBottom);
    DeleteGridLine(g, g->m_pLeftLine);
    DeleteGridLine(g, g->m_pRightLine);
    ExpectBordersHeld(g);
    EXPECT_EQ(Positions(g->m_lstHoriLines, true), (std::vector<float>{130, 160, 192}));
    EXPECT_EQ(Positions(g->m_lstVertLines, false), (std::vector<float>{150, 200}));

    // A line the grid does not hold is not the grid's to free.
    std::unique_ptr<CLineObject> foreign(CreateFakeLineObject(0, 0, 10, 1));
    DeleteGridLine(g, foreign.get());
    EXPECT_EQ(g->m_lstHoriLines.size(), 3u);
}

TEST(GridEditFind, UnitCellUnderPoint) {
    auto b = Ruled3x3();
    const CLogicTable* t = b->grid->m_pLogicTable;
    struct Case {
        float x, y;
        int32_t r, c;
    };
    const Case cases[] = {{120, 110, 1, 1},  {100, 100, 1, 1},   {150, 130, 1, 1},  {150.25f, 130.25f, 2, 2},
                          {50, 50, 1, 1},    {250, 190, 3, 3},   {250.25f, 110, -1, -1}, {120, 190.25f, -1, -1},
                          {220, 170, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(FindUnitCell(t, CPoint(c.x, c.y)), CBaseUnitCellNum(c.r, c.c));
    }
    CLogicTable oneRow;
    oneRow.m_vecColBounds = {0, 10};
    oneRow.m_vecRowBounds = {5};
    EXPECT_EQ(FindUnitCell(&oneRow, CPoint(1, 1)), CBaseUnitCellNum(-1, -1));
    EXPECT_EQ(FindUnitCell(nullptr, CPoint(1, 1)), CBaseUnitCellNum(-1, -1));
    EXPECT_EQ(FindLogicCell(t, 2, 3), t->m_vecCells[5]);
    EXPECT_EQ(FindLogicCell(t, 0, 1), nullptr);
    EXPECT_EQ(FindLogicCell(&oneRow, 1, 1), nullptr);
}

TEST(GridEditSelect, EitherDragDirectionResolvesTheSame) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    const CPoint tl(120, 110), br(170, 140);
    const CPoint tr(170, 110), bl(120, 140);
    for (auto [p, q] : {std::pair{tl, br}, std::pair{br, tl}, std::pair{tr, bl}, std::pair{bl, tr}}) {
        const CSelectedCellInfo s = Select(g, p, q);
        EXPECT_EQ(s.m_startUnitCell, CBaseUnitCellNum(1, 1));
        EXPECT_EQ(s.m_endUnitCell, CBaseUnitCellNum(2, 2));
        ASSERT_EQ(s.m_vecLogicCells.size(), 4u);
        EXPECT_EQ(s.m_vecLogicCells[0], g->m_pLogicTable->m_vecCells[0]);
    }
}

TEST(GridEditSelect, CornerOutsideOrNoTable) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    CSelectedCellInfo s = Select(g, CPoint(120, 110), CPoint(300, 140));
    EXPECT_EQ(s.m_startUnitCell, CBaseUnitCellNum(1, 1));
    EXPECT_EQ(s.m_endUnitCell, CBaseUnitCellNum(-1, -1));
    EXPECT_TRUE(s.m_vecLogicCells.empty());

    s = Select(g, CPoint(120, 110), CPoint(170, 140));
    ASSERT_FALSE(s.m_vecLogicCells.empty());
    delete g->m_pLogicTable;
    g->m_pLogicTable = nullptr;
    GetSelectedCells(g, &s);  // the old table's cells must not survive in the selection
    EXPECT_TRUE(s.m_vecLogicCells.empty());
    EXPECT_EQ(s.m_startUnitCell, CBaseUnitCellNum(-1, -1));
    GetSelectedCells(g, nullptr);
}

// Merged cells (1,2)-(1,3), (2,1)-(2,2) and (2,3)-(3,3) chained so that each widening reaches the
// next; (1,1), (3,1) and (3,2) stay single.
std::unique_ptr<GridBuilder> Chained() {
    auto b = std::make_unique<GridBuilder>();
    b->Frame(100, 100, 150, 90);
    b->V(150, 100, 30);
    b->V(150, 160, 30);
    b->V(200, 130, 60);
    b->H(100, 130, 150);
    b->H(100, 160, 100);
    Rebuild(b->grid.get());
    return b;
}

TEST(GridEditSelect, PartialMergedCellWidensTransitively) {
    auto b = Chained();
    CGrid* g = b->grid.get();
    ASSERT_EQ(Spans(g->m_pLogicTable),
              (std::vector<Span>{{1, 1, 1, 1}, {1, 2, 1, 3}, {2, 1, 2, 2}, {2, 3, 3, 3}, {3, 1, 3, 1}, {3, 2, 3, 2}}));
    // (1,1) and (2,1): the merged row-2 cell reaches column 2, whose row-1 cell reaches column 3,
    // whose row-2 cell reaches row 3.
    CSelectedCellInfo s = Select(g, CPoint(120, 110), CPoint(120, 140));
    EXPECT_EQ(s.m_startUnitCell, CBaseUnitCellNum(1, 1));
    EXPECT_EQ(s.m_endUnitCell, CBaseUnitCellNum(3, 3));
    EXPECT_EQ(s.m_vecLogicCells.size(), 6u);

    s = Select(g, CPoint(170, 110), CPoint(170, 110));
    EXPECT_EQ(s.m_startUnitCell, CBaseUnitCellNum(1, 2));
    EXPECT_EQ(s.m_endUnitCell, CBaseUnitCellNum(1, 3));
    EXPECT_EQ(s.m_vecLogicCells.size(), 1u);
}

TEST(GridEditSelect, WideningSkipsBaseCellsWithoutLogicCell) {
    auto b = Ruled3x3();
    CLogicTable* t = b->grid->m_pLogicTable;
    delete t->m_vecCells[4];  // the middle cell
    t->m_vecCells.erase(t->m_vecCells.begin() + 4);
    CBaseUnitCellNum start(1, 1), end(3, 3);
    std::vector<nsPDFData::CLogicUnitCell*> cells;
    FindUnitCellsInLogicCells(t, start, end, cells);
    EXPECT_EQ(cells.size(), 8u);
    // A range far outside the table walks only the table's cells.
    start = CBaseUnitCellNum(-1000000, -1000000);
    end = CBaseUnitCellNum(1000000, 1000000);
    cells.clear();
    FindUnitCellsInLogicCells(t, start, end, cells);
    EXPECT_EQ(cells.size(), 8u);
}

struct MergeCase {
    int r0, c0, r1, c1;
    bool segmented;  // inner lines drawn one piece per cell edge
};

class GridEditMergeSplit : public testing::TestWithParam<MergeCase> {};

TEST_P(GridEditMergeSplit, MergeThenSplitGivesBackBaseCells) {
    const MergeCase m = GetParam();
    GridBuilder b;
    if (m.segmented) {
        b.Frame(100, 100, 150, 90);
        for (size_t i = 1; i + 1 < kYs.size(); ++i)
            for (size_t j = 0; j + 1 < kXs.size(); ++j) b.H(kXs[j], kYs[i], kXs[j + 1] - kXs[j]);
        for (size_t j = 1; j + 1 < kXs.size(); ++j)
            for (size_t i = 0; i + 1 < kYs.size(); ++i) b.V(kXs[j], kYs[i], kYs[i + 1] - kYs[i]);
    } else {
        b.Ruled(kXs, kYs);
    }
    CGrid* g = b.grid.get();
    Rebuild(g);
    ASSERT_EQ(Spans(g->m_pLogicTable), Singles(3, 3));

    CSelectedCellInfo s = Cells(m.r0, m.c0, m.r1, m.c1);
    MergeSelectedCells(g, &s);
    ExpectBordersHeld(g);
    Rebuild(g);
    ASSERT_NE(g->m_pLogicTable, nullptr);
    EXPECT_EQ(g->m_pLogicTable->m_vecRowBounds, kYs);
    EXPECT_EQ(g->m_pLogicTable->m_vecColBounds, kXs);
    std::vector<Span> expected;
    for (const Span& one : Singles(3, 3)) {
        const bool inside = one.r0 >= m.r0 && one.r0 <= m.r1 && one.c0 >= m.c0 && one.c0 <= m.c1;
        if (!inside) expected.push_back(one);
        if (one.r0 == m.r0 && one.c0 == m.c0) expected.push_back({m.r0, m.c0, m.r1, m.c1});
    }
    EXPECT_EQ(Spans(g->m_pLogicTable), expected);

    // The page view selects the merged cell by clicking inside it.
    s = Select(g, CPoint(kXs[m.c0 - 1] + 5, kYs[m.r0 - 1] + 5), CPoint(kXs[m.c0 - 1] + 5, kYs[m.r0 - 1] + 5));
    EXPECT_EQ(s.m_startUnitCell, CBaseUnitCellNum(m.r0, m.c0));
    EXPECT_EQ(s.m_endUnitCell, CBaseUnitCellNum(m.r1, m.c1));
    SplitSelectedCells(g, &s);
    ExpectBordersHeld(g);
    Rebuild(g);
    EXPECT_EQ(Spans(g->m_pLogicTable), Singles(3, 3));
}

INSTANTIATE_TEST_SUITE_P(Blocks, GridEditMergeSplit,
                         testing::Values(MergeCase{1, 1, 2, 2, false}, MergeCase{2, 2, 3, 3, false},
                                         MergeCase{1, 2, 3, 2, false}, MergeCase{2, 1, 2, 3, false},
                                         MergeCase{1, 2, 2, 3, false}, MergeCase{1, 1, 2, 2, true},
                                         MergeCase{2, 2, 3, 3, true}, MergeCase{1, 2, 3, 2, true},
                                         MergeCase{2, 1, 2, 3, true}, MergeCase{1, 2, 2, 3, true}));

// Merging everything takes every inner line, so no boundary is left to split on.
TEST(GridEditMergeSplit, WholeTableBecomesOneCell) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    CSelectedCellInfo s = Cells(1, 1, 3, 3);
    MergeSelectedCells(g, &s);
    EXPECT_EQ(g->m_lstHoriLines.size(), 2u);
    EXPECT_EQ(g->m_lstVertLines.size(), 2u);
    ExpectBordersHeld(g);
    Rebuild(g);
    EXPECT_EQ(Spans(g->m_pLogicTable), (std::vector<Span>{{1, 1, 1, 1}}));
}

TEST(GridEditMergeSplit, SplitRestoresTheSameLines) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    const auto hori = Rects(g->m_lstHoriLines), vert = Rects(g->m_lstVertLines);
    CSelectedCellInfo s = Cells(1, 2, 3, 2);  // the horizontals run through the block on both sides
    MergeSelectedCells(g, &s);
    EXPECT_EQ(g->m_lstHoriLines.size(), 6u);
    Rebuild(g);
    SplitSelectedCells(g, &s);
    EXPECT_EQ(Rects(g->m_lstHoriLines), hori);
    EXPECT_EQ(Rects(g->m_lstVertLines), vert);
}

// One line against the block (1,1)-(2,2) of fixed boundaries: xL 100, xR 200, yT 100, yB 160.
struct LineCase {
    float x, y, w;
    std::vector<std::vector<float>> after;  // (x, width) of what is left, in list order
};

TEST(GridEditMergeSplit, MergeWindowAndOverlapThresholds) {
    const std::vector<LineCase> cases = {
        {120, 104, 40, {}},                        // at yT + 4: inside the window
        {120, 103.75f, 40, {{120, 40}}},           // just above it
        {120, 156, 40, {}},                        // at yB - 4
        {120, 156.25f, 40, {{120, 40}}},           // below: the walk ends
        {196, 130, 30, {{200, 26}}},               // reaches 4 into the block, ends right: cut to start at xR
        {196.25f, 130, 30, {{196.25f, 30}}},       // not 4 into the block
        {70, 130, 34, {{70, 30}}},                 // starts left, ends inside: cut to end at xL
        {70, 130, 33.75f, {{70, 33.75f}}},         // not 4 into the block
        {96, 130, 108, {}},                        // within 4 of both edges: inside
        {95.75f, 130, 108.25f, {{95.75f, 4.25f}}}, // starts left, ends at xR + 4
        {96, 130, 108.25f, {{200, 4.25f}}},        // starts at xL - 4, ends right
        {50, 130, 200, {{50, 50}, {200, 50}}},     // runs through: a piece each side
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w);
        GridBuilder b;
        CLineObject* line = b.H(c.x, c.y, c.w);
        AttachBounds(b.grid.get(), kXs, kYs);
        CSelectedCellInfo s = Cells(1, 1, 2, 2);
        MergeSelectedCells(b.grid.get(), &s);
        std::vector<std::vector<float>> after;
        for (const CLineObject* l : b.grid->m_lstHoriLines) {
            EXPECT_FLOAT_EQ(RuleCross(l, true), c.y);
            EXPECT_TRUE(l->m_tableLine.m_bHorizontal);
            after.push_back({l->m_tableLine.m_ruleLayout.pos.x, l->m_tableLine.m_ruleLayout.siz.sx});
        }
        EXPECT_EQ(after, c.after);
        if (c.after.size() == 2) {
            EXPECT_EQ(b.grid->m_lstHoriLines.back(), line);
        }
    }
}

TEST(GridEditMergeSplit, MergeCutsVerticalLinesAcrossRows) {
    struct Case {
        float y, h;
        std::vector<std::vector<float>> after;  // (y, height)
    };
    const Case cases[] = {
        {120, 20, {}},
        {140, 40, {{160, 20}}},
        {80, 40, {{80, 20}}},
        {50, 200, {{50, 50}, {160, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        GridBuilder b;
        b.V(150, c.y, c.h);
        AttachBounds(b.grid.get(), kXs, kYs);
        CSelectedCellInfo s = Cells(1, 1, 2, 2);
        MergeSelectedCells(b.grid.get(), &s);
        std::vector<std::vector<float>> after;
        for (const CLineObject* l : b.grid->m_lstVertLines) {
            EXPECT_FLOAT_EQ(RuleCross(l, false), 150);
            EXPECT_FALSE(l->m_tableLine.m_bHorizontal);
            after.push_back({l->m_tableLine.m_ruleLayout.pos.y, l->m_tableLine.m_ruleLayout.siz.sy});
        }
        EXPECT_EQ(after, c.after);
    }
}

TEST(GridEditMergeSplit, SplitMatchThresholds) {
    // Block (1,1)-(2,2): the inner row boundary 130 between xL 100 and xR 200. Given lines as
    // (x, y, w); expected horizontal lines near 130 afterwards as (x, y, w).
    struct Case {
        std::vector<std::vector<float>> given, after;
    };
    const Case cases[] = {
        {{}, {{100, 130, 100}}},                                         // nothing: a new line
        {{{50, 134, 50}}, {{50, 134, 150}}},                             // A at y + 4: extended to xR
        {{{50, 134.25f, 50}}, {{100, 130, 100}, {50, 134.25f, 50}}},     // too far: a new line
        {{{50, 130, 53.75f}}, {{50, 130, 150}}},                         // A ends 3.75 after xL
        {{{50, 130, 54}}, {{50, 130, 54}, {100, 130, 100}}},             // ends 4 after xL: not A (new line after it)
        {{{196.25f, 126, 50}}, {{100, 126, 146.25f}}},                   // B: extended back to xL
        {{{50, 130, 50}, {200, 131, 50}}, {{50, 131, 200}}},             // both: B takes A's start, A goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.size());
        GridBuilder b;
        b.H(100, 100, 150);
        for (const auto& l : c.given) b.H(l[0], l[1], l[2]);
        b.H(100, 160, 150);
        AttachBounds(b.grid.get(), kXs, kYs);
        CSelectedCellInfo s = Cells(1, 1, 2, 2);
        SplitSelectedCells(b.grid.get(), &s);
        auto rects = Rects(b.grid->m_lstHoriLines);
        ASSERT_GE(rects.size(), 2u);
        EXPECT_EQ(rects.front(), (std::vector<float>{100, 100, 150, 1}));
        EXPECT_EQ(rects.back(), (std::vector<float>{100, 160, 150, 1}));
        std::vector<std::vector<float>> inner;
        for (size_t i = 1; i + 1 < rects.size(); ++i) inner.push_back({rects[i][0], rects[i][1], rects[i][2]});
        EXPECT_EQ(inner, c.after);
        // No vertical piece at 150: a new line over the block's rows.
        EXPECT_EQ(Rects(b.grid->m_lstVertLines), (std::vector<std::vector<float>>{{150, 100, 1, 60}}));
    }
}

TEST(GridEditMergeSplit, SplitAddsVerticalLineOverTheBlock) {
    GridBuilder b;
    AttachBounds(b.grid.get(), kXs, kYs);
    CSelectedCellInfo s = Cells(2, 1, 3, 3);
    SplitSelectedCells(b.grid.get(), &s);
    EXPECT_EQ(Rects(b.grid->m_lstVertLines),
              (std::vector<std::vector<float>>{{150, 130, 1, 60}, {200, 130, 1, 60}}));
    EXPECT_EQ(Rects(b.grid->m_lstHoriLines), (std::vector<std::vector<float>>{{100, 160, 150, 1}}));
}

TEST(GridEditMergeSplit, LineAtBothEdgesOfNarrowBlockIsNotFreedByItsOwnJoin) {
    // Columns 150 and 155 are 5 apart: a 1-wide line at 152.5 ends within 4 of xL and starts within
    // 4 of xR. Taken as both A and B, the join would free the line it just extended.
    GridBuilder b;
    CLineObject* tiny = b.H(152.5f, 130, 1);
    AttachBounds(b.grid.get(), {100, 150, 155, 250}, kYs);
    CSelectedCellInfo s = Cells(1, 2, 2, 2);
    SplitSelectedCells(b.grid.get(), &s);
    ASSERT_EQ(b.grid->m_lstHoriLines.size(), 1u);
    EXPECT_EQ(b.grid->m_lstHoriLines.front(), tiny);
    EXPECT_EQ(Rects(b.grid->m_lstHoriLines), (std::vector<std::vector<float>>{{152.5f, 130, 2.5f, 1}}));
}

TEST(GridEditMergeSplit, InvalidOrStaleSelectionDoesNothing) {
    auto b = Ruled3x3();
    CGrid* g = b->grid.get();
    const auto hori = Rects(g->m_lstHoriLines), vert = Rects(g->m_lstVertLines);
    const CSelectedCellInfo bad[] = {Cells(-1, -1, -1, -1), Cells(1, 1, -1, -1), Cells(0, 1, 2, 2),
                                     Cells(2, 1, 1, 2),     Cells(1, 2, 2, 1),   Cells(1, 1, 4, 3),
                                     Cells(1, 1, 3, 4),     Cells(5, 5, 6, 6)};
    for (const CSelectedCellInfo& s : bad) {
        MergeSelectedCells(g, &s);
        SplitSelectedCells(g, &s);
        MergeSelectedRows(g, &s);
    }
    MergeSelectedCells(g, nullptr);
    SplitSelectedCells(g, nullptr);
    MergeSelectedCells(nullptr, &bad[0]);
    EXPECT_EQ(Rects(g->m_lstHoriLines), hori);
    EXPECT_EQ(Rects(g->m_lstVertLines), vert);

    // A selection made on the 3 x 3 table, after a rebuild that left 2 x 2.
    CSelectedCellInfo s = Select(g, CPoint(120, 110), CPoint(240, 180));
    ASSERT_EQ(s.m_endUnitCell, CBaseUnitCellNum(3, 3));
    RemoveRow(g, 2);
    RemoveColumn(g, 2);
    Rebuild(g);
    const auto hori2 = Rects(g->m_lstHoriLines), vert2 = Rects(g->m_lstVertLines);
    MergeSelectedCells(g, &s);
    SplitSelectedCells(g, &s);
    EXPECT_EQ(Rects(g->m_lstHoriLines), hori2);
    EXPECT_EQ(Rects(g->m_lstVertLines), vert2);
}

TEST(GridEditBorders, RemovingOrMergingAwayMovedBorders) {
    // A border moved onto an inner boundary goes with that boundary's lines.
    {
        auto b = Ruled3x3();
        CGrid* g = b->grid.get();
        MoveHorilizeLine(g, 0, 131);  // stale table: boundary 1 is still 130
        RemoveRow(g, 1);
        EXPECT_EQ(g->m_pTopLine, nullptr);
        ExpectBordersHeld(g);
        Rebuild(g);
        EXPECT_EQ(g->m_pLogicTable->m_vecRowBounds, (std::vector<float>{160, 190}));
    }
    // A border moved into a block is merged away; the pointer moves to a surviving line within 4.
    {
        auto b = Ruled3x3();
        CGrid* g = b->grid.get();
        MoveVerticalLine(g, 3, 244);                 // inside the window of the whole-table block
        CLineObject* survivor = b->V(247, 100, 90);  // outside it
        CSelectedCellInfo s = Cells(1, 1, 3, 3);
        MergeSelectedCells(g, &s);
        EXPECT_EQ(g->m_pRightLine, survivor);
        ExpectBordersHeld(g);
        Rebuild(g);
        EXPECT_EQ(g->m_pLogicTable->m_vecColBounds, (std::vector<float>{100, 247}));
        EXPECT_EQ(g->m_pLogicTable->m_vecRowBounds, (std::vector<float>{100, 190}));
    }
    // Splitting joins two pieces and frees one; a border pointer on it moves to the joined line.
    {
        GridBuilder b;
        CLineObject* a = b.H(50, 130, 50);
        CLineObject* piece = b.H(200, 131, 50);
        b.grid->m_pTopLine = a;
        AttachBounds(b.grid.get(), kXs, kYs);
        CSelectedCellInfo s = Cells(1, 1, 2, 2);
        SplitSelectedCells(b.grid.get(), &s);
        EXPECT_EQ(b.grid->m_pTopLine, piece);
        ExpectBordersHeld(b.grid.get());
    }
}

}  // namespace
