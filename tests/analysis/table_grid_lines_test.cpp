// Removing grid lines: each line destroyed once, and no border pointer left on a freed line.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/GridLines.h"
#include "table_grid_support.h"

namespace {

using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using gridtest::Holds;
using nsAnalysis::RemoveGridLine;
using nsPDFData::CLineObject;

TEST(GridLines, RemovingAnInnerLineLeavesTheBorders) {
    GridBuilder b;
    b.Frame(0, 0, 100, 100);
    CLineObject* inner = b.H(0, 50, 100);
    EXPECT_TRUE(RemoveGridLine(b.grid.get(), inner));
    EXPECT_FALSE(Holds(b.grid->m_lstHoriLines, inner));
    EXPECT_EQ(b.grid->m_lstHoriLines.size(), 2u);
    EXPECT_NE(b.grid->m_pTopLine, nullptr);
    EXPECT_NE(b.grid->m_pBottomLine, nullptr);
    ExpectBordersHeld(b.grid.get());
}

TEST(GridLines, RemovedBorderMovesToTheNearestLineWithin4OrClears) {
    struct Case {
        const char* what;
        std::vector<float> others;  // extra horizontal lines near the top border at y = 0
        float expectTop;            // y of the new top border, or NaN for none
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"nothing near: cleared", {}, none},
        {"3.9 away: taken", {3.9f}, 3.9f},
        {"exactly 4 away: not taken", {4.0f}, none},
        {"nearest of two wins", {3.0f, -1.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridBuilder b;
        b.Frame(0, 0, 100, 100);
        for (float y : c.others) b.H(0, y, 100);
        CLineObject* top = b.grid->m_pTopLine;
        EXPECT_TRUE(RemoveGridLine(b.grid.get(), top));
        ExpectBordersHeld(b.grid.get());
        if (std::isnan(c.expectTop)) {
            EXPECT_EQ(b.grid->m_pTopLine, nullptr);
        } else {
            ASSERT_NE(b.grid->m_pTopLine, nullptr);
            EXPECT_EQ(b.grid->m_pTopLine->m_tableLine.m_ruleLayout.pos.y, c.expectTop);
        }
    }
}

TEST(GridLines, OppositeBorderIsNeverTakenAsTheReplacement) {
    // A flat grid 3 high: the bottom border lies within 4 of the top one.
    GridBuilder b;
    b.Frame(0, 0, 100, 3);
    EXPECT_TRUE(RemoveGridLine(b.grid.get(), b.grid->m_pTopLine));
    EXPECT_EQ(b.grid->m_pTopLine, nullptr);
    EXPECT_NE(b.grid->m_pBottomLine, nullptr);
    EXPECT_TRUE(RemoveGridLine(b.grid.get(), b.grid->m_pLeftLine));
    EXPECT_EQ(b.grid->m_pLeftLine, nullptr);
    ExpectBordersHeld(b.grid.get());
}

TEST(GridLines, LineNotHeldIsNeitherRemovedNorDestroyed) {
    GridBuilder b;
    b.Frame(0, 0, 100, 100);
    std::unique_ptr<CLineObject> stranger(nsAnalysis::CreateFakeLineObject(0, 50, 100, 1));
    EXPECT_FALSE(RemoveGridLine(b.grid.get(), stranger.get()));
    EXPECT_FALSE(RemoveGridLine(b.grid.get(), nullptr));
    EXPECT_FALSE(RemoveGridLine(nullptr, stranger.get()));
    EXPECT_EQ(b.grid->m_lstHoriLines.size(), 2u);
    // stranger is still alive: the unique_ptr frees it (ASan reports a double free otherwise).
    EXPECT_EQ(stranger->m_tableLine.m_ruleLayout.pos.y, 50.0f);
}

TEST(GridLines, LineListedTwiceIsDestroyedOnce) {
    GridBuilder b;
    b.Frame(0, 0, 100, 100);
    CLineObject* inner = b.H(0, 50, 100);
    b.grid->m_lstHoriLines.push_back(inner);
    b.grid->m_lstVertLines.push_back(inner);
    EXPECT_TRUE(RemoveGridLine(b.grid.get(), inner));
    EXPECT_EQ(b.grid->m_lstHoriLines.size(), 2u);
    EXPECT_EQ(b.grid->m_lstVertLines.size(), 2u);
}

TEST(GridLines, TidyingThatDropsABorderRepointsIt) {
    // Both vertical borders were moved inward (to 20 and 80) and a line at y = -2 now sorts before
    // the top border, so tidying visits the top border: neither of its ends (0, 100) meets a vertical
    // line any more and it is removed. The top pointer moves to the line at -2.
    GridBuilder b;
    b.Frame(0, 0, 100, 100);
    b.grid->m_pLeftLine->m_tableLine.m_ruleLayout.pos.x = 20;
    b.grid->m_pRightLine->m_tableLine.m_ruleLayout.pos.x = 80;
    CLineObject* above = b.H(20, -2, 60);
    nsAnalysis::BuildTableLines(b.grid.get());
    EXPECT_EQ(b.grid->m_pTopLine, above);
    ExpectBordersHeld(b.grid.get());
    std::unique_ptr<nsPDFData::CLogicTable> table(nsAnalysis::BuildTableByBorder(b.grid.get()));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m_vecRowBounds.front(), -2.0f);
}

TEST(GridLines, TidyingWithoutBorderPointersWalksWholeLists) {
    // A grid whose border pointers were cleared: the walks run to the end of the lists.
    GridBuilder b;
    b.Ruled({0, 100, 200}, {0, 50, 100});
    b.H(0, 75, 8);  // short dangling line, dropped
    b.grid->m_pTopLine = b.grid->m_pBottomLine = b.grid->m_pLeftLine = b.grid->m_pRightLine = nullptr;
    nsAnalysis::BuildTableLines(b.grid.get());
    EXPECT_EQ(gridtest::Positions(b.grid->m_lstHoriLines, true), (std::vector<float>{0, 50, 100}));
    EXPECT_EQ(gridtest::Positions(b.grid->m_lstVertLines, false), (std::vector<float>{0, 100, 200}));
}

}  // namespace
