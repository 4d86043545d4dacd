// Table structure by the smallest division of an area's text: every text row a row, every common
// white space a column, lines over the whole area, and every existing line position kept.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "Analysis/Table/TableAreas.h"
#include "Analysis/Table/TableByData.h"
#include "Analysis/Table/TableMinDivide.h"
#include "Analysis/Table/TextRows.h"
#include "tests/analysis/page_builder.h"
#include "tests/analysis/table_grid_support.h"

namespace {

using namespace nsAnalysis;
using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using gridtest::Holds;
using gridtest::Positions;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;

// A page with cell text, an area over it and the area text copies the table passes hand over.
struct AreaCase {
    std::unique_ptr<nsPDFData::CTextPage> page = pb::MakePage();
    GridBuilder g;
    std::list<CTextBase*> texts;

    AreaCase() = default;
    AreaCase(const AreaCase&) = delete;
    AreaCase& operator=(const AreaCase&) = delete;
    ~AreaCase() {
        for (CTextBase* e : texts) delete e;
    }
    void Cell(float x, float y, float w, float h, int seq) {
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"w", CLayout(x, y, w, h), seq)}));
    }
    void WrappedCell(const CLayout& first, int seq1, const CLayout& second, int seq2) {
        page->m_lstTexts.push_back(
            pb::Flow({pb::Block({pb::Line({pb::Word(L"a", first, seq1)}), pb::Line({pb::Word(L"b", second, seq2)})})}));
    }
    void Collect() { GetTableAreaText(texts, page.get(), g.grid->m_layout); }
    std::unique_ptr<CLogicTable> MinDivide() {
        Collect();
        return std::unique_ptr<CLogicTable>(BuildTableMinimunDivide(g.grid.get(), texts, page.get()));
    }
    std::unique_ptr<CLogicTable> ByData() {
        Collect();
        return std::unique_ptr<CLogicTable>(BuildTableByDataStruct(g.grid.get(), texts, page.get()));
    }
};

size_t RowCount(const CLogicTable* t) { return t->m_vecRowBounds.size() - 1; }

TEST(TableMinDivide, EmptyTextKeepsTheAreaLinePositions) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    c.g.V(52, 100, 100);  // within 4 of the border
    c.g.V(55, 100, 100);  // within 4 of the line before it, though 5 from the border
    c.g.V(135, 100, 100);
    c.g.H(50, 150, 300);
    auto table = c.MinDivide();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{50, 135, 350}));
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 150, 200}));
    EXPECT_TRUE(pb::SameRect(table->m_layout, CLayout(50, 100, 300, 100)));
    EXPECT_EQ(c.g.grid->m_lstVertLines.size(), 5u);  // nothing asked for a change
    EXPECT_EQ(table->m_vecCells.size(), 4u);
}

TEST(TableMinDivide, RuleInsideOneRowBandStaysABoundary) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    c.g.H(50, 115, 300);  // through the first row's text
    for (float y : {110.0f, 140.0f}) {
        c.Cell(60, y, 50, 10, static_cast<int>(y));
        c.Cell(160, y, 50, 10, static_cast<int>(y) + 5);
    }
    auto table = c.MinDivide();
    ASSERT_NE(table, nullptr);
    // 115 is not in the window between the rows (116.67 .. 143.33): a new row line goes midway at 130.
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 115, 130, 200}));
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{50, 135, 350}));
    ExpectBordersHeld(c.g.grid.get());
}

TEST(TableMinDivide, WrappedCellIsSplitWhereEveryOtherGroupHasAGap) {
    auto fill = [](AreaCase& c) {
        c.g.Frame(50, 100, 300, 100);
        c.WrappedCell(CLayout(60, 110, 50, 10), 1, CLayout(60, 124, 50, 10), 2);
        c.Cell(160, 110, 50, 10, 5);
        c.Cell(160, 124, 50, 10, 9);
    };
    AreaCase byData;
    fill(byData);
    auto one = byData.ByData();
    AreaCase minDivide;
    fill(minDivide);
    auto two = minDivide.MinDivide();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(RowCount(one.get()), 1u);  // the wrapped text keeps its lines in one row
    EXPECT_EQ(two->m_vecRowBounds, (std::vector<float>{100, 122, 200}));
    EXPECT_EQ(two->m_vecColBounds, (std::vector<float>{50, 135, 350}));
}

TEST(TableMinDivide, LinesSpanTheAreaAndDuplicatesGoButBordersStay) {
    AreaCase c;
    c.g.grid->m_layout = CLayout(50, 100, 300, 100);
    c.g.grid->m_pTopLine = c.g.H(50, 100, 300);
    c.g.grid->m_pBottomLine = c.g.H(50, 200, 300);
    CLineObject* stray = c.g.V(48, 100, 100);  // sorts before the left border, within 4 of it
    c.g.grid->m_pLeftLine = c.g.V(50, 102, 96);  // short of the full height
    c.g.grid->m_pRightLine = c.g.V(350, 100, 100);
    (void)stray;
    c.Cell(60, 110, 50, 10, 1);
    c.Cell(160, 110, 50, 10, 3);
    c.Cell(60, 140, 50, 10, 7);
    c.Cell(160, 140, 50, 10, 9);
    auto table = c.MinDivide();
    ASSERT_NE(table, nullptr);
    const nsPDFData::CGrid* grid = c.g.grid.get();
    ExpectBordersHeld(grid);
    ASSERT_NE(grid->m_pLeftLine, nullptr);
    // The outer column's line is the border, now over the full height at the column's position.
    EXPECT_TRUE(pb::SameRect(grid->m_pLeftLine->m_tableLine.m_ruleLayout, CLayout(48, 100, 1, 100)));
    EXPECT_TRUE(pb::SameRect(grid->m_pRightLine->m_tableLine.m_ruleLayout, CLayout(350, 100, 1, 100)));
    // The stray duplicate was destroyed; the new column line spans the whole area.
    EXPECT_EQ(Positions(grid->m_lstVertLines, false), (std::vector<float>{48, 135, 350}));
    for (const CLineObject* l : grid->m_lstVertLines) {
        if (l->m_tableLine.m_ruleLayout.pos.x == 135.0f) {
            EXPECT_TRUE(pb::SameRect(l->m_tableLine.m_ruleLayout, CLayout(135, 100, 1, 100)));
        }
    }
    for (const CLineObject* l : grid->m_lstHoriLines) {
        EXPECT_EQ(l->m_tableLine.m_ruleLayout.siz.sx, 300.0f);
        EXPECT_TRUE(l->m_tableLine.m_bHorizontal);
    }
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{48, 135, 350}));
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 130, 200}));
}

TEST(TableMinDivide, FewerThanTwoPositionsGiveNoTable) {
    AreaCase rowsOnly;
    rowsOnly.g.grid->m_layout = CLayout(50, 100, 300, 100);
    rowsOnly.g.H(50, 100, 300);
    rowsOnly.g.H(50, 200, 300);
    EXPECT_EQ(rowsOnly.MinDivide(), nullptr);

    // No lines at all: the text alone gives one column and one row position.
    AreaCase bare;
    bare.g.grid->m_layout = CLayout(50, 100, 300, 100);
    bare.Cell(60, 110, 50, 10, 1);
    bare.Cell(160, 110, 50, 10, 3);
    bare.Cell(60, 140, 50, 10, 7);
    bare.Cell(160, 140, 50, 10, 9);
    EXPECT_EQ(bare.MinDivide(), nullptr);

    std::list<CTextBase*> none;
    EXPECT_EQ(BuildTableMinimunDivide(nullptr, none, nullptr), nullptr);
}

TEST(TableMinDivide, EveryConsecutiveBandPairIsARowPair) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    // The middle cells run on from row to row: by data would join the rows, this method does not.
    c.Cell(60, 110, 50, 10, 1);
    c.Cell(160, 110, 50, 10, 3);
    c.Cell(60, 130, 50, 10, 11);
    c.Cell(160, 130, 50, 10, 4);
    c.Cell(60, 150, 50, 10, 21);
    c.Cell(160, 150, 50, 10, 5);
    c.Collect();
    DivideTextFlow(c.texts);
    DivideTextBlock(c.texts);
    std::vector<RowPair> pairs;
    std::vector<CLayout> separators;
    CombineFlowsMinimunDivide(c.texts, c.g.grid->m_layout, pairs, separators);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_TRUE(pb::SameRect(pairs[0].first, CLayout(60, 110, 150, 10)));
    EXPECT_TRUE(pb::SameRect(pairs[0].second, CLayout(60, 130, 150, 10)));
    // Separators are the common white space, unmerged, within the area.
    ASSERT_EQ(separators.size(), 3u);
    EXPECT_TRUE(pb::SameRect(separators[0], CLayout(50, 1, 10, 1)));
    EXPECT_TRUE(pb::SameRect(separators[1], CLayout(110, 1, 50, 1)));
    EXPECT_TRUE(pb::SameRect(separators[2], CLayout(210, 1, 140, 1)));
}

}  // namespace
