// Automatic table detection and tables in user areas, end to end on hand-built pages: acceptance,
// the text that moves into cells, the rules that are marked and cleaned up, fills, and ownership.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Analysis/LayoutFilter.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TablePasses.h"
#include "table_passes_support.h"

namespace {

using namespace tabletest;
using nsAnalysis::ClearGraphicsLinesForTable;
using nsAnalysis::TableFilter;
using nsAnalysis::TableFilterCustomized;

// Both lists rise, and cell (r, c), counted from 1, lies between kXs[c - 1] and kXs[c] and between
// kYs[r - 1] and kYs[r]. Cell (2, 3), for example, covers 300..400 by 120..140.
const std::vector<float> kXs{100, 200, 300, 400, 500};  // 4 columns
const std::vector<float> kYs{100, 120, 140, 160};       // 3 rows

// By data, by minimum division, and both (minimum division wins); then the same with by border first.
const std::pair<bool, bool> kMethodFlags[] = {{true, false}, {false, true}, {true, true}};
const std::pair<bool, bool> kAllMethodFlags[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// Gives each cell of a table its own word, such as "r2c3", so text that lands in a neighbouring
// cell fails the comparison instead of passing by chance.
std::wstring CellName(int r, int c) { return L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c); }

// A ruled 3 x 4 table with a word in every cell, and one paragraph word below it.
void BuildRuled3x4(RuledPage& p) {
    // The rules go in before anything else, so the four horizontal and five vertical ones take
    // sequence numbers 1 to 9. The first test relies on that when it compares the ids reported by
    // the clean-up.
    p.Ruled(kXs, kYs);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            // Each word stands clear of the rules around it: in cell (1, 1), 100..200 by 100..120,
            // it covers 110..150 by 105..115. Which cell it belongs to is therefore never in
            // doubt.
            p.Text(CellName(r, c), CLayout(kXs[c - 1] + 10, kYs[r - 1] + 5, 40, 10));
        }
    }
    // The paragraph starts at y 300, well under the last rule at 160. It is the control word:
    // after an accepted table it must be the one word still in the page's text tree.
    p.Text(L"Outside", CLayout(100, 300, 60, 12));
}

// Looks for both traces a table can leave on a segment: the flag for a whole rule that belongs to
// a table, and the cut ranges for a rule that only partly does. A rejected candidate must leave
// neither.
bool AnySegmentMarked(const CTextPage* page) {
    for (const CGraphicsLine* g : page->m_vecGraphics) {
        for (const CLineObject* s : g->m_vecSegments) {
            if (s->m_bTableLine || !s->m_lstCutRanges.empty()) return true;
        }
    }
    return false;
}

TEST(TableFilter, RuledThreeByFourTableMovesCellTextAndRules) {
    RuledPage p;
    BuildRuled3x4(p);
    // Added after the ruled table, so its sequence number lies outside 1..9 and would show up
    // among the reported ids if the clean-up took it.
    CGraphicsLine* curve = p.Rule({50, 600}, {80, 650});  // not a rule: stays
    curve->m_vecSegments.front()->m_bCurve = true;
    std::vector<CGraphicsLine*> rects;

    TableFilter(p.page.get(), rects, false, false);

    // A fatal check, because front() on the next line is undefined for an empty vector. The other
    // tests guard their access to the first table in the same way.
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CGrid* grid = p.page->m_vecTables.front();
    const CLogicTable* table = grid->m_pLogicTable;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_vecRowBounds.size(), 4u);
    EXPECT_EQ(table->m_vecColBounds.size(), 5u);
    // Three rows need four boundaries and four columns need five; with nothing merged that makes 3
    // * 4 = 12 cells.
    ASSERT_EQ(table->m_vecCells.size(), 12u);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(CellText(CellAt(table, r, c)), CellName(r, c));
    }
    // Only the paragraph word is left in the page's text tree, with its sequence.
    const auto words = pb::PageWords(p.page.get());
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(static_cast<const CTextWord*>(words.front())->m_wstrText, L"Outside");
    EXPECT_GE(static_cast<const CTextWord*>(words.front())->m_iTextSeq, 0);
    // No pointer into the page's graphics survives on the grid.
    EXPECT_TRUE(grid->m_lstRealHoriLines.empty());
    EXPECT_TRUE(grid->m_lstRealVertLines.empty());

    SinkLog log;
    // Detection only marks the rules; this separate call takes the marked ones out of the page's
    // graphics and reports them to the sink. It has to run after TableFilter, or there is nothing
    // to remove.
    ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
    ASSERT_EQ(p.page->m_vecGraphics.size(), 1u);
    EXPECT_EQ(p.page->m_vecGraphics.front(), curve);
    std::vector<int64_t> ids = log.Ids();
    // Sorted first, so the test fixes which rules are reported but not the order in which the
    // clean-up visits them.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(TableFilter, MergedHeaderCellSpansTheRow) {
    RuledPage p;
    for (float y : kYs) p.Rule({kXs.front(), y}, {kXs.back(), y});
    // Only the outer verticals run the full height from 100 to 160. They close the header row on
    // both sides, so it is one cell and not an open strip.
    for (float x : {kXs.front(), kXs.back()}) p.Rule({x, kYs.front()}, {x, kYs.back()});
    // Skips the first and last x, leaving the inner verticals at 200, 300 and 400, each starting
    // at y 120. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would give for an
    // empty list.
    for (size_t i = 1; i + 1 < kXs.size(); ++i) p.Rule({kXs[i], kYs[1]}, {kXs[i], kYs.back()});  // no header verticals
    // The word covers 250..310 and so crosses x 300, where the lower rows have a boundary. It
    // stays whole only if the header is treated as one cell.
    p.Text(L"Header", CLayout(250, 105, 60, 10));
    for (int r = 2; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) p.Text(CellName(r, c), CLayout(kXs[c - 1] + 10, kYs[r - 1] + 5, 40, 10));
    }
    std::vector<CGraphicsLine*> rects;
    TableFilter(p.page.get(), rects, false, false);

    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CLogicTable* table = p.page->m_vecTables.front()->m_pLogicTable;
    // One merged header cell plus two rows of four: 1 + 8 = 9.
    ASSERT_EQ(table->m_vecCells.size(), 9u);
    const CLogicUnitCell* header = CellAt(table, 1, 1);
    ASSERT_NE(header, nullptr);
    // A merged cell is stored once, at its top left position, with the last row and column it
    // reaches. Here it starts at (1, 1) and ends at (1, 4).
    EXPECT_EQ(header->m_endCell.m_iRowNum, 1);
    EXPECT_EQ(header->m_endCell.m_iColNum, 4);
    EXPECT_EQ(CellText(header), L"Header");
}

TEST(TableFilter, FilledHeaderRowFillsItsCellsAndTheRectangleGoes) {
    RuledPage p;
    BuildRuled3x4(p);
    // The rectangle matches the first row exactly: 100..500 by 100..120. No part of it reaches row
    // 2, which is why that row must stay unfilled.
    CGraphicsLine* fill = p.Fill(CLayout(100, 100, 400, 20), CColor(200.0, 220.0, 255.0, 255.0));
    // Filled rectangles are passed to the filter as a separate list of candidates, beside the
    // page's graphics. The list holds plain pointers to objects that belong to the page.
    std::vector<CGraphicsLine*> rects{fill};

    TableFilter(p.page.get(), rects, false, false);
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CLogicTable* table = p.page->m_vecTables.front()->m_pLogicTable;
    for (int c = 1; c <= 4; ++c) {
        // Checking red and blue, which differ in this colour, also catches the two channels being
        // swapped on the way into the cell.
        const CColor& f = CellAt(table, 1, c)->m_attributes.m_fillAttr.m_fillColor;
        EXPECT_EQ(f.b, 255.0) << c;
        EXPECT_EQ(f.r, 200.0) << c;
    }
    // Alpha 0 stands for a cell without a fill, so the header colour has not spilled into the row
    // below.
    EXPECT_EQ(CellAt(table, 2, 1)->m_attributes.m_fillAttr.m_fillColor.a, 0.0);
    // Must be read before the clean-up: the consumed mark is what lets that call remove the
    // rectangle, and afterwards this pointer is dangling.
    EXPECT_TRUE(fill->m_bConsumed);

    SinkLog log;
    ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
    EXPECT_TRUE(p.page->m_vecGraphics.empty());
    rects.clear();  // the candidates are dead after the clean-up
}

// Acceptance does not depend on the method; rejected candidates leave the page's text and graphics
// as they were.
struct RejectCase {
    const char* name;
    // Positions of the vertical rules, then of the horizontal ones. Two entries in each make a
    // single box, three in each make 2 x 2 cells.
    std::vector<float> xs;
    std::vector<float> ys;
    // Rectangles given as x, y, width and height. The words all get the same text, because only
    // their number and places matter here.
    std::vector<CLayout> words;
    bool accepted;
};

TEST(TableFilter, AcceptanceBoundaries) {
    const RejectCase cases[] = {
        // One paragraph in a ruled box: too few boundaries.
        {"box around a paragraph", {100, 500}, {100, 200}, {{110, 110, 300, 12}}, false},
        // 2 x 2 with text in one cell: the sum never exceeds 1.
        {"2x2 one cell", {100, 200, 300}, {100, 130, 160}, {{110, 105, 40, 10}}, false},
        // 2 x 2 with text in two cells: the sum reaches 2.
        {"2x2 two cells", {100, 200, 300}, {100, 130, 160}, {{110, 105, 40, 10}, {210, 135, 40, 10}}, true},
        // 3 x 3 with text in two corner cells.
        {"3x3 two cells", {100, 200, 300, 400}, {100, 130, 160, 190}, {{110, 105, 40, 10}, {310, 165, 40, 10}}, true},
    };
    // Sixteen runs, every case under every pair of flags, all with the same expected result. Each
    // run builds its own page, since an accepted table takes words and marks rules.
    for (auto [byData, minDivide] : kAllMethodFlags) {
        for (const RejectCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "byData " << byData << " minDivide " << minDivide);
            RuledPage p;
            p.Ruled(c.xs, c.ys);
            for (const CLayout& w : c.words) p.Text(L"w", w);
            // Counted before the filter runs, so the later comparison shows that the clean-up
            // neither removed a rule nor added a cut-off piece.
            const size_t graphics = p.page->m_vecGraphics.size();
            std::vector<CGraphicsLine*> rects;
            TableFilter(p.page.get(), rects, byData, minDivide);
            EXPECT_EQ(p.page->m_vecTables.size(), c.accepted ? 1u : 0u) << c.name;
            if (!c.accepted) {
                EXPECT_EQ(PageWordCount(p.page.get()), c.words.size()) << c.name;
                EXPECT_FALSE(AnySegmentMarked(p.page.get())) << c.name;
                for (const CTextBase* w : pb::PageWords(p.page.get())) {
                    EXPECT_GT(static_cast<const CTextWord*>(w)->m_iTextSeq, 0) << c.name;
                }
                // The clean-up acts on marks alone, so after a rejection it must be a no-op: the
                // same number of graphics and not one call to the sink.
                SinkLog log;
                ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
                EXPECT_EQ(p.page->m_vecGraphics.size(), graphics) << c.name;
                EXPECT_TRUE(log.calls.empty()) << c.name;
            }
        }
    }
}

TEST(TableFilter, OneCellCoveringMostOfTheTableRejects) {
    // Borders and one short inner rule: the big cell (-1) is visited first.
    RuledPage p;
    // With the two inner rules the area has four cells. The big one is 290 x 190 = 55100 out of
    // 300 x 200 = 60000, about 92 percent of the table.
    p.Ruled({100, 400}, {100, 300});
    p.Rule({390, 100}, {390, 300});
    p.Rule({100, 290}, {400, 290});
    p.Text(L"a", CLayout(120, 120, 40, 10));
    // This word fits the small corner cell 390..400 by 290..300. Text thus stands in two cells,
    // which is enough for a 2 x 2 table in the boundary cases above, so the rejection comes from
    // the big cell and not from missing text.
    p.Text(L"b", CLayout(392, 292, 6, 6));
    std::vector<CGraphicsLine*> rects;
    TableFilter(p.page.get(), rects, false, false);
    EXPECT_TRUE(p.page->m_vecTables.empty());
    EXPECT_EQ(PageWordCount(p.page.get()), 2u);
}

TEST(TableFilter, NoGraphicsNoRulesOrNullPageDoNothing) {
    std::vector<CGraphicsLine*> rects;
    TableFilter(nullptr, rects, false, false);
    RuledPage empty;
    empty.Text(L"x", CLayout(10, 10, 10, 10));
    // Both flags are set on purpose: the methods that divide by text must not make a table out of
    // text alone when the page has no rules.
    TableFilter(empty.page.get(), rects, true, true);
    EXPECT_TRUE(empty.page->m_vecTables.empty());
    // Two parallel rules enclose nothing. Without a vertical rule there is no column boundary, and
    // the filter has to give up before it asks for one.
    RuledPage onlyHorizontal;
    onlyHorizontal.Rule({100, 100}, {300, 100});
    onlyHorizontal.Rule({100, 200}, {300, 200});
    TableFilter(onlyHorizontal.page.get(), rects, false, false);
    EXPECT_TRUE(onlyHorizontal.page->m_vecTables.empty());
}

TEST(TableFilter, MethodChoiceMinimumDivideWins) {
    using nsAnalysis::ChooseTableMethod;
    using nsAnalysis::TableMethod;
    EXPECT_EQ(ChooseTableMethod(false, false), TableMethod::Border);
    EXPECT_EQ(ChooseTableMethod(true, false), TableMethod::Data);
    EXPECT_EQ(ChooseTableMethod(false, true), TableMethod::MinimumDivide);
    EXPECT_EQ(ChooseTableMethod(true, true), TableMethod::MinimumDivide);
}

// The text-based builders reshape their text into row bands; the acceptance test must still see the
// text cell by cell, or a full ruled table is lost as soon as a method flag is set.
TEST(TableFilter, EveryMethodFlagStillFindsARuledTable) {
    RuledPage byBorder;
    BuildRuled3x4(byBorder);
    std::vector<CGraphicsLine*> none;
    TableFilter(byBorder.page.get(), none, false, false);
    ASSERT_EQ(byBorder.page->m_vecTables.size(), 1u);
    // The table found by border serves as the reference. It belongs to the first page, which
    // therefore has to outlive the loop that compares against it.
    const CLogicTable* expected = byBorder.page->m_vecTables.front()->m_pLogicTable;
    ASSERT_EQ(expected->m_vecRowBounds.size(), 4u);
    ASSERT_EQ(expected->m_vecColBounds.size(), 5u);

    for (auto [byData, minDivide] : kMethodFlags) {
        SCOPED_TRACE(testing::Message() << "byData " << byData << " minDivide " << minDivide);
        RuledPage p;
        BuildRuled3x4(p);
        std::vector<CGraphicsLine*> rects;
        TableFilter(p.page.get(), rects, byData, minDivide);
        ASSERT_EQ(p.page->m_vecTables.size(), 1u);
        const CLogicTable* table = p.page->m_vecTables.front()->m_pLogicTable;
        ASSERT_NE(table, nullptr);
        // Every row and column the rules draw, and nothing the text does not call for.
        EXPECT_EQ(table->m_vecRowBounds, expected->m_vecRowBounds);
        // Compares the positions themselves and not just their number, so a boundary moved from a
        // rule into nearby white space fails even when the cell count is right.
        EXPECT_EQ(table->m_vecColBounds, expected->m_vecColBounds);
        ASSERT_EQ(table->m_vecCells.size(), 12u);
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 4; ++c) EXPECT_EQ(CellText(CellAt(table, r, c)), CellName(r, c));
        }
        EXPECT_EQ(PageWordCount(p.page.get()), 1u);
        // The sink is optional: a null one still lets the rules be removed, only without a report.
        ClearGraphicsLinesForTable(p.page->m_vecGraphics, nullptr);
        EXPECT_TRUE(p.page->m_vecGraphics.empty());
    }
}

// The flags choose how a detected area is divided: the rules give 2 x 2 cells, but in the right
// column the text stands in two groups with white space running through every row. By border the
// two groups share a cell; by data and by minimum division that white space becomes a column.
TEST(TableFilter, MethodFlagsDivideTheDetectedArea) {
    for (auto [byData, minDivide] : kAllMethodFlags) {
        SCOPED_TRACE(testing::Message() << "byData " << byData << " minDivide " << minDivide);
        RuledPage p;
        // The rules give a left column 100..200 and a right one 200..400, which is wide enough to
        // hold both the second and the third word of a row.
        p.Ruled({100, 200, 400}, {100, 130, 160});
        for (float y : {105.0f, 135.0f}) {
            p.Text(L"a", CLayout(110, y, 40, 10));
            p.Text(L"b", CLayout(210, y, 40, 10));
            p.Text(L"c", CLayout(310, y, 40, 10));
        }
        std::vector<CGraphicsLine*> rects;
        TableFilter(p.page.get(), rects, byData, minDivide);
        ASSERT_EQ(p.page->m_vecTables.size(), 1u);
        const CLogicTable* table = p.page->m_vecTables.front()->m_pLogicTable;
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->m_vecRowBounds.size(), 3u);
        // The white space between the two text rows runs from 115 to 135, with its middle at 125.
        // The boundary stays at 130, so a drawn rule takes precedence over the gap it lies in.
        EXPECT_EQ(table->m_vecRowBounds[1], 130.0f);
        if (!byData && !minDivide) {
            ASSERT_EQ(table->m_vecColBounds.size(), 3u);
            EXPECT_EQ(table->m_vecColBounds[1], 200.0f);
            // Words that share a cell are read from left to right and joined with a space.
            EXPECT_EQ(CellText(CellAt(table, 2, 2)), L"b c");
        } else {
            // The new boundary lies in the middle of the white space 250..310.
            ASSERT_EQ(table->m_vecColBounds.size(), 4u);
            // Here too the rule wins: the gap between the first two words is 150..210, whose
            // middle would be 180, yet the boundary stays at 200. Only the gap without a rule gets
            // a computed position.
            EXPECT_EQ(table->m_vecColBounds[1], 200.0f);
            EXPECT_EQ(table->m_vecColBounds[2], 280.0f);
            EXPECT_EQ(CellText(CellAt(table, 2, 2)), L"b");
            EXPECT_EQ(CellText(CellAt(table, 2, 3)), L"c");
        }
        EXPECT_EQ(PageWordCount(p.page.get()), 0u);
    }
}

TEST(TableFilter, TwoTablesOnOnePageBothAccepted) {
    RuledPage p;
    BuildRuled3x4(p);
    // The second table has the same columns but starts at 400, below the paragraph at 300, so the
    // two sets of rules do not touch and must form two separate areas.
    const std::vector<float> ys2{400, 420, 440, 460};
    p.Ruled(kXs, ys2);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) p.Text(L"t2", CLayout(kXs[c - 1] + 10, ys2[r - 1] + 5, 40, 10));
    }
    std::vector<CGraphicsLine*> rects;
    TableFilter(p.page.get(), rects, false, false);
    ASSERT_EQ(p.page->m_vecTables.size(), 2u);
    // Tables are stored from top to bottom. Code that walks m_vecTables can take this as reading
    // order for tables standing one above the other.
    EXPECT_LT(p.page->m_vecTables[0]->m_layout.pos.y, p.page->m_vecTables[1]->m_layout.pos.y);
    // All 24 cell words have moved into the two tables; what is left is the paragraph between
    // them.
    EXPECT_EQ(PageWordCount(p.page.get()), 1u);
    SinkLog log;
    ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
    EXPECT_TRUE(p.page->m_vecGraphics.empty());
}

// Tables handed to the tree are not freed again by the grids; grids left on the page are freed with
// it (the sanitizers check both).
TEST(TableFilter, TablesHandedToTheTreeAreFreedOnce) {
    // Covers three owners in turn: 0 leaves the grid on the page, 1 hands the table to the text
    // list, 2 hands it to a text box.
    for (int push = 0; push < 3; ++push) {
        RuledPage p;
        BuildRuled3x4(p);
        std::vector<CGraphicsLine*> rects;
        TableFilter(p.page.get(), rects, false, false);
        ClearGraphicsLinesForTable(p.page->m_vecGraphics, nullptr);
        ASSERT_EQ(p.page->m_vecTables.size(), 1u);
        if (push == 1) {
            nsAnalysis::PushTableInTextList(p.page.get(), false);
            // The hand-over empties the page's list of grids; the table is from then on reached
            // through the text tree.
            EXPECT_TRUE(p.page->m_vecTables.empty());
            EXPECT_EQ(PageWordCount(p.page.get()), 13u);  // cell words through the table, plus the paragraph
        } else if (push == 2) {
            nsAnalysis::PushTableInTextBox(p.page.get());
            ASSERT_EQ(p.page->m_vecTextBoxes.size(), 1u);
        }
        // Destroys the page inside the loop body, so a double free or a leak belongs to the
        // hand-over of this very pass.
        p.page.reset();
    }
}

// ---- User areas -----------------------------------------------------------------------------------

struct LineShape {
    CLayout rule;
    CLayout bounds;
    bool horizontal;
};

// A snapshot of a grid for comparing before and after. Geometry is copied by value, so later
// changes to the lines can't alter it; border lines and table are kept as pointers and compared by
// identity.
struct GridShape {
    CLayout layout;
    std::vector<LineShape> hori;
    std::vector<LineShape> vert;
    const CLineObject* left;
    const CLineObject* top;
    const CLineObject* right;
    const CLineObject* bottom;
    const CLogicTable* table;
    size_t realH;
    size_t realV;
};

GridShape Shape(const CGrid* g) {
    // The initialisers follow the order of the members, so a new member must be added at the same
    // place here. The two line lists start empty and are filled below.
    GridShape s{g->m_layout, {}, {}, g->m_pLeftLine, g->m_pTopLine, g->m_pRightLine, g->m_pBottomLine,
                g->m_pLogicTable, g->m_lstRealHoriLines.size(), g->m_lstRealVertLines.size()};
    for (const CLineObject* l : g->m_lstHoriLines) s.hori.push_back({l->m_tableLine.m_ruleLayout, l->m_bounds, l->m_tableLine.m_bHorizontal});
    for (const CLineObject* l : g->m_lstVertLines) s.vert.push_back({l->m_tableLine.m_ruleLayout, l->m_bounds, l->m_tableLine.m_bHorizontal});
    return s;
}

void ExpectSameShape(const GridShape& a, const GridShape& b) {
    EXPECT_TRUE(pb::SameRect(a.layout, b.layout));
    // The sizes are fatal checks because the loops index both lists with one counter. A fatal
    // check leaves only this helper, not the calling test, and needs a function that returns void.
    ASSERT_EQ(a.hori.size(), b.hori.size());
    ASSERT_EQ(a.vert.size(), b.vert.size());
    for (size_t i = 0; i < a.hori.size(); ++i) {
        EXPECT_TRUE(pb::SameRect(a.hori[i].rule, b.hori[i].rule));
        EXPECT_TRUE(pb::SameRect(a.hori[i].bounds, b.hori[i].bounds));
        EXPECT_EQ(a.hori[i].horizontal, b.hori[i].horizontal);
    }
    for (size_t i = 0; i < a.vert.size(); ++i) {
        EXPECT_TRUE(pb::SameRect(a.vert[i].rule, b.vert[i].rule));
        EXPECT_TRUE(pb::SameRect(a.vert[i].bounds, b.vert[i].bounds));
        EXPECT_EQ(a.vert[i].horizontal, b.vert[i].horizontal);
    }
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(a.table, b.table);
    EXPECT_EQ(a.realH, b.realH);
    EXPECT_EQ(a.realV, b.realV);
}

TEST(TableFilterCustomized, UserGridWithoutTextIsAcceptedAndLeftUnchanged) {
    RuledPage p;
    std::unique_ptr<CGrid> user(pb::Grid(CLayout(100, 100, 300, 60), {100, 250, 400}, {100, 130, 160}));
    const GridShape before = Shape(user.get());
    std::vector<CGraphicsLine*> rects;
    // The null entry in the list must be skipped without losing the valid grid beside it. The last
    // argument is the page rotation in degrees.
    TableFilterCustomized(p.page.get(), rects, {user.get(), nullptr}, 0);

    // There is no text on this page, yet the table is accepted: an area drawn by the user does not
    // have to pass the text test that automatic detection applies.
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CGrid* copy = p.page->m_vecTables.front();
    // The page needs its own copy, because it frees the grids in its list while the caller's
    // unique_ptr frees the user's grid. One shared object would be deleted twice.
    EXPECT_NE(copy, user.get());
    ASSERT_NE(copy->m_pLogicTable, nullptr);
    EXPECT_EQ(copy->m_pLogicTable->m_vecCells.size(), 4u);
    ExpectSameShape(before, Shape(user.get()));
}

TEST(TableFilterCustomized, BorderlessTextInsideAnAreaMovesIntoItsCells) {
    RuledPage p;
    p.Text(L"a", CLayout(110, 105, 20, 10));
    p.Text(L"b", CLayout(260, 135, 20, 10));
    p.Text(L"away", CLayout(110, 400, 40, 10));
    // The page has no rules at all, so the boundaries come from the grid alone. The first word
    // falls in 100..250 by 100..130, the second in 250..400 by 130..160.
    std::unique_ptr<CGrid> user(pb::Grid(CLayout(100, 100, 300, 60), {100, 250, 400}, {100, 130, 160}));
    std::vector<CGraphicsLine*> rects;
    TableFilterCustomized(p.page.get(), rects, {user.get()}, 0);
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CLogicTable* t = p.page->m_vecTables.front()->m_pLogicTable;
    EXPECT_EQ(CellText(CellAt(t, 1, 1)), L"a");
    EXPECT_EQ(CellText(CellAt(t, 2, 2)), L"b");
    EXPECT_EQ(PageWordCount(p.page.get()), 1u);
}

// A grid with no lines in a direction (never analysed, or every line deleted) gives no table and
// reads no boundary that is not there.
TEST(TableFilterCustomized, GridWithoutLinesIsDropped) {
    RuledPage p;
    // Lives on the stack, so the filter may neither free the grids it is given nor keep pointers
    // to them in the page.
    CGrid bare;
    bare.m_layout = CLayout(10, 10, 100, 100);
    // Has three horizontal lines and no vertical ones. Lines in one direction are not enough, as
    // there would be rows without a column.
    std::unique_ptr<CGrid> onlyRows(pb::Grid(CLayout(100, 100, 300, 60), {}, {100, 130, 160}));
    std::vector<CGraphicsLine*> rects;
    TableFilterCustomized(p.page.get(), rects, {&bare, onlyRows.get()}, 0);
    EXPECT_TRUE(p.page->m_vecTables.empty());
    // An empty list and a null page are checked only by returning normally; neither call has a
    // result to compare.
    TableFilterCustomized(p.page.get(), rects, {}, 0);
    TableFilterCustomized(nullptr, rects, {&bare}, 0);
}

TEST(TableFilterCustomized, RuleAcrossTheAreaIsCutToTheOutsideParts) {
    RuledPage p;
    // The rule runs from 0 to 300 and the area covers 100..200. The middle third belongs to the
    // table, which leaves 0..100 and 200..300 on the page.
    CGraphicsLine* across = p.Rule({0, 150}, {300, 150});
    std::unique_ptr<CGrid> user(pb::Grid(CLayout(100, 100, 100, 100), {100, 200}, {100, 200}));
    std::vector<CGraphicsLine*> rects;
    TableFilterCustomized(p.page.get(), rects, {user.get()}, 0);
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);

    SinkLog log;
    ClearGraphicsLinesForTable(p.page->m_vecGraphics, log.Sink());
    ASSERT_EQ(p.page->m_vecGraphics.size(), 2u);
    EXPECT_EQ(p.page->m_vecGraphics[0], across);
    // The existing object keeps the right-hand remainder; the left-hand one goes into a new
    // graphics line at the end of the list. Pointers to the rule stay valid but then describe only
    // 200..300.
    const CLineObject* right = across->m_vecSegments.front();
    EXPECT_EQ(right->m_ptStart.x, 200.0f);
    EXPECT_EQ(right->m_ptEnd.x, 300.0f);
    // The bounds must shrink together with the segment, from 0..300 to 200..300, or later steps
    // would still see the rule inside the table.
    EXPECT_TRUE(pb::SameRect(across->m_bounds, CLayout(200, 150, 100, 0)));
    const CGraphicsLine* added = p.page->m_vecGraphics[1];
    ASSERT_EQ(added->m_vecSegments.size(), 1u);
    EXPECT_EQ(added->m_vecSegments.front()->m_ptStart.x, 0.0f);
    EXPECT_EQ(added->m_vecSegments.front()->m_ptEnd.x, 100.0f);
    // Both remainders carry the sequence number of the rule they came from, so the new piece keeps
    // its place in the drawing order.
    EXPECT_EQ(added->m_iGraphicSeq, across->m_iGraphicSeq);
    EXPECT_FALSE(added->m_bFilled);
    EXPECT_TRUE(pb::SameRect(added->m_bounds, CLayout(0, 150, 100, 0)));
    // The rule is reported once although it was only cut and two pieces of it remain.
    EXPECT_EQ(log.Ids(), (std::vector<int64_t>{across->m_iGraphicSeq}));
}

TEST(TableFilterCustomized, RotatedAreaGetsTheBorderThicknessOfItsNewBottom) {
    // Page image turned by 90: a 300 x 60 area lies 60 wide and 300 high on it.
    RuledPage p;
    std::unique_ptr<CGrid> user(new CGrid());
    user->m_layout = CLayout(100, 50, 300, 60);
    // Builds each line by hand with a thickness of 1 and sets its direction explicitly. The border
    // pointers below must refer to the same objects that stand in the lists, which is why the line
    // is returned.
    auto add = [&](float x, float y, float w, float h, bool horizontal) {
        CLineObject* l = nsAnalysis::CreateFakeLineObject(x, y, w, h);
        l->m_tableLine.m_bHorizontal = horizontal;
        (horizontal ? user->m_lstHoriLines : user->m_lstVertLines).push_back(l);
        return l;
    };
    user->m_pTopLine = add(100, 50, 300, 1, true);
    add(100, 80, 300, 1, true);
    user->m_pBottomLine = add(100, 110, 300, 1, true);
    user->m_pLeftLine = add(100, 50, 1, 60, false);
    add(250, 50, 1, 60, false);
    user->m_pRightLine = add(400, 50, 1, 60, false);
    std::vector<CGraphicsLine*> rects;
    TableFilterCustomized(p.page.get(), rects, {user.get()}, 90);
    ASSERT_EQ(p.page->m_vecTables.size(), 1u);
    const CGrid* g = p.page->m_vecTables.front();
    // The turn maps y to 612 - y as the new x, so 110 becomes 502 and 50 becomes 562, while the
    // old x becomes the new y. Width and height change places.
    EXPECT_TRUE(pb::SameRect(g->m_layout, CLayout(612 - 110, 100, 60, 300)));
    ASSERT_NE(g->m_pLogicTable, nullptr);
    // The new bottom is the old right line at x 400, which was 1 wide and 60 high. Its thickness
    // has to be taken along the turned axis; the other extent would give 60.
    EXPECT_EQ(g->m_pLogicTable->m_fBorderThickness, 1.0f);
    EXPECT_EQ(g->m_pLogicTable->m_vecRowBounds.size(), 3u);
    EXPECT_EQ(g->m_pLogicTable->m_vecColBounds.size(), 3u);
    // The user's grid still lies as it was drawn.
    EXPECT_TRUE(pb::SameRect(user->m_layout, CLayout(100, 50, 300, 60)));
    // The turn must be applied to the copy only, the direction flags of its lines included.
    // Otherwise a second run on the same user grid would turn it again.
    EXPECT_TRUE(user->m_pBottomLine->m_tableLine.m_bHorizontal);
}

}  // namespace
