// Tables, cells and grids of the page model: cell rectangles, copies and ownership.

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"

using namespace nsPDFData;

namespace {

// Builds tables and grids by hand, copies them through each constructor, and checks what the copy
// takes, resets or leaves out. MakeTable supplies a heap-allocated 4 by 4 table with uneven
// columns, which the test must delete or hand to a grid. For grids, Pick turns a row of indices
// into border pointers before the copy, and IndexIn turns the copied pointers back into indices,
// so borders are compared by position. Copies are deleted before their source is read again, which
// exposes anything the two wrongly share.
CLogicTable* MakeTable() {
    auto* table = new CLogicTable();
    table->m_layout = CLayout(0, 0, 50, 40);
    // N rows need N+1 boundaries: row r runs from entry r-1 to entry r, and columns work the same
    // way. The last entries, 40 and 50, equal the height and width of the layout.
    table->m_vecRowBounds = {0, 10, 20, 30, 40};  // 4 rows
    table->m_vecColBounds = {0, 5, 15, 30, 50};   // 4 columns
    return table;
}

// Cell numbers are row first, then column, counted from 1, and the end cell is included. The
// expected rectangle is x first, then y. No value means the range must be refused.
struct CellRectCase {
    const char* name;
    CBaseUnitCellNum start;
    CBaseUnitCellNum end;
    std::optional<CLayout> expected;
};

// For rows 2-3 and columns 3-4, x runs from column boundary 2 (15) to boundary 4 (50), giving
// width 35, and y from row boundary 1 (10) to boundary 3 (30), giving height 20. Numbers below 1,
// past the fourth row or column, or with start after end give no rectangle.
TEST(PageModelTable, CellRectangleRunsFromStartToEndBoundaries) {
    const CLogicTable* table = MakeTable();
    const CellRectCase cases[] = {
        {"spans rows 2-3 and columns 3-4", {2, 3}, {3, 4}, CLayout(15, 10, 35, 20)},
        {"single base cell", {1, 1}, {1, 1}, CLayout(0, 0, 5, 10)},
        {"last base cell", {4, 4}, {4, 4}, CLayout(30, 30, 20, 10)},
        {"whole table", {1, 1}, {4, 4}, CLayout(0, 0, 50, 40)},
        {"row 0", {0, 1}, {1, 1}, std::nullopt},
        {"column 0", {1, 0}, {1, 1}, std::nullopt},
        {"negative start", {-1, -1}, {1, 1}, std::nullopt},
        {"end row past the table", {1, 1}, {5, 1}, std::nullopt},
        {"end column past the table", {1, 1}, {1, 5}, std::nullopt},
        {"start after end (rows)", {3, 1}, {2, 1}, std::nullopt},
        {"start after end (columns)", {1, 3}, {1, 2}, std::nullopt},
    };
    for (const CellRectCase& c : cases) {
        const std::optional<CLayout> got = table->GetCellRect(c.start, c.end);
        // This must be an ASSERT: once both sides agree on having a value, testing got alone is
        // enough before c.expected is read.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->pos.x, c.expected->pos.x) << c.name;
            EXPECT_EQ(got->pos.y, c.expected->pos.y) << c.name;
            EXPECT_EQ(got->siz.sx, c.expected->siz.sx) << c.name;
            EXPECT_EQ(got->siz.sy, c.expected->siz.sy) << c.name;
        }
    }

    // The overload that takes a cell must give the same answer as its start and end numbers passed
    // separately.
    CLogicUnitCell cell;
    cell.m_startCell = {2, 3};
    cell.m_endCell = {3, 4};
    ASSERT_TRUE(table->GetCellRect(cell).has_value());
    EXPECT_EQ(table->GetCellRect(cell)->pos.x, 15.0f);
    delete table;

    // A new table has no boundaries at all, so even cell 1,1 is out of range and must be refused
    // before a boundary is read.
    const CLogicTable empty;
    EXPECT_FALSE(empty.GetCellRect({1, 1}, {1, 1}).has_value());
}

// The copy takes the type, layout, boundaries and cells, while border thickness, text sequence and
// left indent return to 0. The source sets those three to other values so that a full member copy
// would fail.
TEST(PageModelTable, CopyTakesBoundariesAndCellsWithoutContent) {
    CLogicTable* src = MakeTable();
    src->m_fBorderThickness = 1.5f;
    src->m_iTextSeq = 65535;
    src->m_fLeftIndent = 3.0f;
    auto* cell = new CLogicUnitCell();
    cell->m_startCell = {1, 2};
    cell->m_endCell = {2, 3};
    cell->m_attributes.m_borderAttr.m_topColor = CColor(255, 0, 0, 255);
    cell->m_attributes.m_borderAttr.m_iBottomStyle = 2;
    cell->m_attributes.m_borderAttr.m_fLeftWidth = 0.5f;
    cell->m_attributes.m_fillAttr.m_fillColor = CColor(200, 200, 200, 255);
    cell->m_link.m_iKind = 3;
    cell->m_link.m_wstrAddress = L"4";
    cell->m_link.m_nBookmarkId = 17;
    cell->m_pContent = new CTextLine(CTextBase::emBlock);
    src->m_vecCells.push_back(cell);
    // A second, untouched cell shows that a cell without content can be copied too.
    src->m_vecCells.push_back(new CLogicUnitCell());

    auto* copy = new CLogicTable(src);
    EXPECT_EQ(copy->m_type, CTextBase::emTable);
    EXPECT_EQ(copy->m_layout.siz.sx, 50.0f);
    EXPECT_EQ(copy->m_vecRowBounds, src->m_vecRowBounds);
    EXPECT_EQ(copy->m_vecColBounds, src->m_vecColBounds);
    EXPECT_EQ(copy->m_fBorderThickness, 0.0f);
    EXPECT_EQ(copy->m_iTextSeq, 0);
    EXPECT_EQ(copy->m_fLeftIndent, 0.0f);
    ASSERT_EQ(copy->m_vecCells.size(), 2u);
    const CLogicUnitCell* c0 = copy->m_vecCells[0];
    EXPECT_NE(c0, cell);
    // Cells are duplicated with their span, attributes and link, but their text stays with the
    // source, so the copy starts without content.
    EXPECT_EQ(c0->m_pContent, nullptr);
    EXPECT_EQ(c0->m_startCell, CBaseUnitCellNum(1, 2));
    EXPECT_EQ(c0->m_endCell, CBaseUnitCellNum(2, 3));
    EXPECT_TRUE(c0->m_attributes.m_borderAttr.m_topColor == CColor(255, 0, 0, 255));
    EXPECT_EQ(c0->m_attributes.m_borderAttr.m_iBottomStyle, 2);
    EXPECT_EQ(c0->m_attributes.m_borderAttr.m_fLeftWidth, 0.5f);
    EXPECT_TRUE(c0->m_attributes.m_fillAttr.m_fillColor == CColor(200, 200, 200, 255));
    EXPECT_EQ(c0->m_link.m_iKind, 3);
    EXPECT_EQ(c0->m_link.m_wstrAddress, L"4");
    EXPECT_EQ(c0->m_link.m_nBookmarkId, 17u);

    delete copy;
    // The source's text is read only after the copy is deleted, so a content pointer shared by the
    // two would show up here.
    ASSERT_NE(src->m_vecCells[0]->m_pContent, nullptr);
    EXPECT_EQ(src->m_vecCells[0]->m_pContent->m_type, CTextBase::emBlock);
    delete src;
}

// Cell colours start fully clear, with alpha 0, unlike a plain CColor(), whose alpha is 1. A cell
// that has been given no fill therefore does not count as black.
TEST(PageModelTable, NewCellHasClearedBordersAndFill) {
    const CLogicUnitCell cell;
    const CUnitCellBorderAttributes& b = cell.m_attributes.m_borderAttr;
    for (const CColor& c : {b.m_leftColor, b.m_rightColor, b.m_topColor, b.m_bottomColor,
                            cell.m_attributes.m_fillAttr.m_fillColor}) {
        EXPECT_TRUE(c == CColor(0, 0, 0, 0));
    }
    EXPECT_EQ(b.m_iLeftStyle + b.m_iRightStyle + b.m_iTopStyle + b.m_iBottomStyle, 0);
    EXPECT_EQ(b.m_fLeftWidth + b.m_fRightWidth + b.m_fTopWidth + b.m_fBottomWidth, 0.0f);
    EXPECT_EQ(cell.m_link.m_iKind, -1);
    EXPECT_EQ(cell.m_pContent, nullptr);
}

// Grid fixture: which source line (by index, -1 none, -2 a line outside the lists) each border names.
struct GridCase {
    const char* name;
    int top, bottom;  // into the horizontal lines
    int left, right;  // into the vertical lines
};

// Sets fields away from their defaults, for example stroked to false, so that a field the grid
// copy resets can be told from one it keeps. A line wider than it is high counts as horizontal:
// 200 by 1 does, 1 by 100 does not.
CLineObject* MakeGridLine(float x, float y, float w, float h) {
    auto* line = new CLineObject();
    line->m_ptStart = CPoint(x, y);
    line->m_bounds = CLayout(x, y, w, h);
    line->m_bCurve = true;
    line->m_bTableLine = true;
    line->m_iDashStyle = 3;
    line->m_iOwnerSeq = 8;
    line->m_strokeColor = CColor(1, 2, 3, 255);
    line->m_fWidth = 0.75f;
    line->m_bStroked = false;
    line->m_tableLine.m_ruleLayout = CLayout(x, y, w, h);
    line->m_tableLine.m_bHorizontal = w > h;
    line->m_tableLine.m_bMerged = true;
    line->m_lstCutRanges.emplace_back(1.0f, 2.0f);
    return line;
}

// Indices from 0 up must be smaller than the list's size, because std::next does not check for the
// end. The result is borrowed from the list or from the caller.
CLineObject* Pick(const std::list<CLineObject*>& lines, int index, CLineObject* outside) {
    if (index == -1) {
        return nullptr;
    }
    if (index == -2) {
        return outside;
    }
    return *std::next(lines.begin(), index);
}

// Reverses Pick by comparing addresses, not contents. A border still pointing at the source's line
// therefore gives -2 in the copy's list, even when the two lines look the same.
int IndexIn(const std::list<CLineObject*>& lines, const CLineObject* line) {
    if (line == nullptr) {
        return -1;
    }
    int i = 0;
    for (const CLineObject* l : lines) {
        if (l == line) {
            return i;
        }
        ++i;
    }
    return -2;  // not in this list
}

// A plain pointer copy would leave the borders aimed at the source's lines, which dangle once the
// source is gone. The crossed row, with top at 1 and bottom at 0, shows that a border follows the
// position its pointer had, not a fixed place in the list.
TEST(PageModelGrid, CopiesRepointBordersIntoTheirOwnLines) {
    const GridCase cases[] = {
        {"top is the first of two horizontal lines", 0, 1, 0, 1},
        {"borders crossed", 1, 0, 1, 0},
        {"null borders", -1, -1, -1, -1},
        {"borders outside the lists", -2, -2, -2, -2},
        {"only top and left", 0, -1, 0, -1},
    };
    // Both lines live on the stack and are declared before the grids, so they outlast them. A grid
    // that tried to free either would be deleting memory that never came from new.
    CLineObject outside;
    CLineObject sharedMerged;
    for (const GridCase& c : cases) {
        for (const bool withPage : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withPage ? " (with page number)" : ""));
            CGrid src;
            src.m_layout = CLayout(10, 20, 200, 100);
            src.m_pageNum = 3;
            src.m_gridType = 1;
            src.m_bFromTable = true;
            src.m_lstHoriLines = {MakeGridLine(10, 20, 200, 1), MakeGridLine(10, 120, 200, 1)};
            src.m_lstVertLines = {MakeGridLine(10, 20, 1, 100), MakeGridLine(210, 20, 1, 100)};
            src.m_lstHoriLines.front()->m_tableLine.m_vecMergedLines.push_back(&sharedMerged);
            src.m_lstRealHoriLines.push_back(&outside);
            src.m_pTopLine = Pick(src.m_lstHoriLines, c.top, &outside);
            src.m_pBottomLine = Pick(src.m_lstHoriLines, c.bottom, &outside);
            src.m_pLeftLine = Pick(src.m_lstVertLines, c.left, &outside);
            src.m_pRightLine = Pick(src.m_lstVertLines, c.right, &outside);
            src.m_pLogicTable = MakeTable();

            // The two constructors differ in two results: with a number the copy takes page 7 and
            // its own table, without one it keeps page 3 and has no table.
            CGrid* copy = withPage ? new CGrid(&src, 7) : new CGrid(&src);
            EXPECT_EQ(copy->m_pageNum, withPage ? 7 : 3);
            EXPECT_EQ(copy->m_gridType, 1);
            EXPECT_TRUE(copy->m_bFromTable);
            EXPECT_EQ(copy->m_layout.siz.sx, 200.0f);
            EXPECT_TRUE(copy->m_lstRealHoriLines.empty());
            EXPECT_TRUE(copy->m_lstRealVertLines.empty());
            ASSERT_EQ(copy->m_lstHoriLines.size(), 2u);
            ASSERT_EQ(copy->m_lstVertLines.size(), 2u);

            // Borders name the copy's own lines at the same positions; outside lines become null.
            const auto expect = [](int index) { return index == -2 ? -1 : index; };
            // A border that named an outside line must come back as null, which IndexIn reports as
            // -1, so -2 is expected as -1. An outside pointer kept by mistake would still give -2
            // and fail.
            EXPECT_EQ(IndexIn(copy->m_lstHoriLines, copy->m_pTopLine), expect(c.top));
            EXPECT_EQ(IndexIn(copy->m_lstHoriLines, copy->m_pBottomLine), expect(c.bottom));
            EXPECT_EQ(IndexIn(copy->m_lstVertLines, copy->m_pLeftLine), expect(c.left));
            EXPECT_EQ(IndexIn(copy->m_lstVertLines, copy->m_pRightLine), expect(c.right));

            // Each copied line is new and keeps only its appearance and rule part.
            auto srcIt = src.m_lstHoriLines.begin();
            for (const CLineObject* line : copy->m_lstHoriLines) {
                // Both lists are walked in step, which stays in range because each holds exactly
                // two lines.
                const CLineObject* from = *srcIt++;
                EXPECT_NE(line, from);
                EXPECT_TRUE(line->m_strokeColor == from->m_strokeColor);
                EXPECT_EQ(line->m_fWidth, from->m_fWidth);
                EXPECT_EQ(line->m_bStroked, from->m_bStroked);
                EXPECT_EQ(line->m_tableLine.m_ruleLayout.pos.y, from->m_tableLine.m_ruleLayout.pos.y);
                // The merged list is compared as pointers: the copied line refers to the same
                // merged segments and does not duplicate them.
                EXPECT_EQ(line->m_tableLine.m_vecMergedLines, from->m_tableLine.m_vecMergedLines);
                EXPECT_TRUE(line->m_tableLine.m_bHorizontal);
                EXPECT_TRUE(line->m_tableLine.m_bMerged);
                // Geometry is reset although the rule layout is kept, so a copied line's position
                // must be read from m_ruleLayout, not from its points or bounds.
                EXPECT_TRUE(line->m_ptStart == CPoint());
                EXPECT_EQ(line->m_bounds.siz.sx, 0.0f);
                EXPECT_FALSE(line->m_bCurve);
                EXPECT_FALSE(line->m_bTableLine);
                EXPECT_EQ(line->m_iDashStyle, 0);
                EXPECT_EQ(line->m_iOwnerSeq, 0);
                EXPECT_TRUE(line->m_lstCutRanges.empty());
            }

            if (withPage) {
                ASSERT_NE(copy->m_pLogicTable, nullptr);
                EXPECT_NE(copy->m_pLogicTable, src.m_pLogicTable);
                EXPECT_EQ(copy->m_pLogicTable->m_vecRowBounds, src.m_pLogicTable->m_vecRowBounds);
            } else {
                EXPECT_EQ(copy->m_pLogicTable, nullptr);
            }
            delete copy;
            // The source keeps its own lines, table and real rules.
            EXPECT_EQ(src.m_pLogicTable->m_vecColBounds.size(), 5u);
            EXPECT_EQ(src.m_lstHoriLines.front()->m_tableLine.m_vecMergedLines.front(), &sharedMerged);
        }
    }
    EXPECT_TRUE(outside.m_bStroked);
}

// The numbered constructor copies a table only if there is one, so a null table must pass through
// as null. Type 2 is used because a new grid already has type 1, which would hide a type that was
// not copied.
TEST(PageModelGrid, CopyWithPageNumberOfGridWithoutTableHasNone) {
    CGrid src;
    src.m_gridType = 2;
    const CGrid copy(&src, 4);
    EXPECT_EQ(copy.m_pLogicTable, nullptr);
    EXPECT_EQ(copy.m_pageNum, 4);
    EXPECT_EQ(copy.m_gridType, 2);
}

// Copying through the grid follows the same rule as copying a table directly: the cell and its
// span are duplicated, the text is not.
TEST(PageModelGrid, CopyWithPageNumberCopiesCellsWithoutContent) {
    CGrid src;
    src.m_pLogicTable = MakeTable();
    auto* cell = new CLogicUnitCell();
    cell->m_startCell = {1, 1};
    cell->m_endCell = {2, 2};
    cell->m_pContent = new CTextLine(CTextBase::emBlock);
    src.m_pLogicTable->m_vecCells.push_back(cell);

    auto* copy = new CGrid(&src, 2);
    ASSERT_NE(copy->m_pLogicTable, nullptr);
    ASSERT_EQ(copy->m_pLogicTable->m_vecCells.size(), 1u);
    EXPECT_EQ(copy->m_pLogicTable->m_vecCells[0]->m_pContent, nullptr);
    EXPECT_EQ(copy->m_pLogicTable->m_vecCells[0]->m_endCell, CBaseUnitCellNum(2, 2));
    delete copy;
    // The cell's text must still belong to the source once the copy has been deleted.
    EXPECT_NE(src.m_pLogicTable->m_vecCells[0]->m_pContent, nullptr);
}

TEST(PageModelGrid, NewGridAndTableHandOver) {
    auto* grid = new CGrid();
    EXPECT_EQ(grid->m_pageNum, -1);
    EXPECT_EQ(grid->m_gridType, 1);
    EXPECT_FALSE(grid->m_bFromTable);
    EXPECT_EQ(grid->m_pTopLine, nullptr);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);

    // The real rules belong to the page's graphics: deleting the grid leaves them alive.
    auto* rule = new CLineObject();
    // One rule is placed in both real-rule lists, so a grid that freed them would free it twice.
    grid->m_lstRealHoriLines.push_back(rule);
    grid->m_lstRealVertLines.push_back(rule);

    CLogicTable* table = MakeTable();
    grid->m_pLogicTable = table;
    // Taking the table also clears the grid's pointer. The caller now owns it and must delete it,
    // and the grid's destructor has nothing left to free.
    CLogicTable* taken = grid->TakeLogicTable();
    EXPECT_EQ(taken, table);
    EXPECT_EQ(grid->m_pLogicTable, nullptr);
    delete grid;

    // The boundaries are read after the grid is gone, which would fail if the grid had kept a hold
    // on the table it gave away.
    EXPECT_EQ(taken->m_vecRowBounds.size(), 5u);
    EXPECT_TRUE(rule->m_bStroked);
    delete taken;
    delete rule;
}

}  // namespace
