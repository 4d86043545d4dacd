// Cell borders from the area's page rules, cell fills from the fill map, and the per-table driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "Analysis/Table/CellAttributes.h"
#include "Analysis/Table/CellText.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TableAreas.h"
#include "page_builder.h"

namespace {

using nsAnalysis::FillColorTable;
using nsAnalysis::FillMap;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CPoint;
using nsPDFData::CUnitCellBorderAttributes;

const CColor kNone(0, 0, 0, 0);  // what a new cell's borders and fill hold
const CColor kBlack(0, 0, 0, 255);
const CColor kRed(255, 0, 0, 255);
const CColor kGreen(0, 128, 0, 255);
const CColor kBlue(0, 0, 255, 255);

// A table with its area, the page rules of the area and the filled rectangles behind it, all owned
// here as the page would own them.
struct Fixture {
    std::vector<std::unique_ptr<CLineObject>> segments;
    std::vector<std::unique_ptr<CGraphicsLine>> graphics;
    std::vector<CGraphicsLine*> rects;
    std::unique_ptr<CGrid> area = std::make_unique<CGrid>();
    std::unique_ptr<CLogicTable> table;
    FillColorTable colors;
    FillMap map;
    int mapWidth = 300;
    int mapHeight = 300;

    // Boundaries of the base cells; one logic cell per base cell unless cells are added by hand.
    void Table(std::vector<float> cols, std::vector<float> rows, bool oneCellEach = true) {
        const CLayout rect(cols.front(), rows.front(), cols.back() - cols.front(), rows.back() - rows.front());
        table.reset(pb::Table(rect, rows, cols));
        area->m_layout = rect;
        if (!oneCellEach) return;
        for (size_t r = 1; r < rows.size(); ++r) {
            for (size_t c = 1; c < cols.size(); ++c) Cell(int(r), int(c), int(r), int(c));
        }
    }
    CLogicUnitCell* Cell(int r0, int c0, int r1, int c1) {
        auto* cell = new CLogicUnitCell();
        cell->m_startCell = {r0, c0};
        cell->m_endCell = {r1, c1};
        table->m_vecCells.push_back(cell);
        return cell;
    }
    CLogicUnitCell* CellAt(int r, int c) {
        for (CLogicUnitCell* cell : table->m_vecCells) {
            if (cell->m_startCell.m_iRowNum == r && cell->m_startCell.m_iColNum == c) return cell;
        }
        return nullptr;
    }

    // A stroked segment set up as rule extraction leaves it: rule rectangle from the smaller end
    // point, extent |dx| and |dy| plus the stroke width.
    CLineObject* Segment(CPoint a, CPoint b, float width, const CColor& color, int style = 0, int64_t seq = 0) {
        segments.emplace_back(new CLineObject(a, a, b, b, false));
        CLineObject* s = segments.back().get();
        s->m_fWidth = width;
        s->m_strokeColor = color;
        s->m_iDashStyle = style;
        s->m_iOwnerSeq = seq;
        s->m_tableLine.m_bHorizontal = a.y == b.y;
        s->m_tableLine.m_ruleLayout = CLayout(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + width,
                                              std::abs(b.y - a.y) + width);
        return s;
    }
    CLineObject* H(float x0, float x1, float y, float width = 1.0f, const CColor& color = kBlack, int style = 0) {
        CLineObject* s = Segment({x0, y}, {x1, y}, width, color, style);
        area->m_lstRealHoriLines.push_back(s);
        return s;
    }
    CLineObject* V(float x, float y0, float y1, float width = 1.0f, const CColor& color = kBlack, int style = 0) {
        CLineObject* s = Segment({x, y0}, {x, y1}, width, color, style);
        area->m_lstRealVertLines.push_back(s);
        return s;
    }
    // Rules along every boundary of the table, spanning it.
    void RuleEverything(float width = 1.0f) {
        const CLayout& t = table->m_layout;
        for (float y : table->m_vecRowBounds) H(t.pos.x, t.pos.x + t.siz.sx, y, width);
        for (float x : table->m_vecColBounds) V(x, t.pos.y, t.pos.y + t.siz.sy, width);
    }

    CGraphicsLine* Fill(const CLayout& bounds, const CColor& color, int seq = 0) {
        graphics.emplace_back(pb::Graphic(bounds, {}, seq));
        CGraphicsLine* g = graphics.back().get();
        g->m_fillColor = color;
        rects.push_back(g);
        return g;
    }

    void Run() {
        map = nsAnalysis::ProcessFilledRectangles(colors, rects, mapWidth, mapHeight);
        std::list<nsPDFData::CTextBase*> none;
        nsAnalysis::setAttributesForLogicCells(none, table.get(), area.get(), rects, map.empty() ? nullptr : map.data(),
                                               colors, mapWidth, mapHeight, &pb::FakeMeasure::Measure);
    }
};

struct Border {
    CColor color;
    int style;
    float width;
};
Border Left(const CLogicUnitCell* c) {
    const auto& b = c->m_attributes.m_borderAttr;
    return {b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth};
}
Border Right(const CLogicUnitCell* c) {
    const auto& b = c->m_attributes.m_borderAttr;
    return {b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth};
}
Border Top(const CLogicUnitCell* c) {
    const auto& b = c->m_attributes.m_borderAttr;
    return {b.m_topColor, b.m_iTopStyle, b.m_fTopWidth};
}
Border Bottom(const CLogicUnitCell* c) {
    const auto& b = c->m_attributes.m_borderAttr;
    return {b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth};
}
bool operator==(const Border& a, const Border& b) {
    return a.color == b.color && a.style == b.style && a.width == b.width;
}
void PrintTo(const Border& b, std::ostream* os) {
    *os << "{(" << b.color.r << "," << b.color.g << "," << b.color.b << "," << b.color.a << ") style " << b.style
        << " width " << b.width << "}";
}
const Border kNoBorder{kNone, 0, 0.0f};

const CColor& FillOf(const CLogicUnitCell* c) { return c->m_attributes.m_fillAttr.m_fillColor; }

// ---------------------------------------------------------------------------------------------
// Borders

TEST(CellBordersTest, EachEdgeTakesTheRuleAlongIt) {
    Fixture f;
    f.Table({100, 200}, {100, 150});
    f.V(100, 100, 150, 1.0f, kRed, 1);
    f.V(200, 100, 150, 2.0f, kGreen, 2);
    f.H(100, 200, 100, 0.5f, kBlue, 3);
    CLineObject* bottom = f.H(100, 200, 150, 1.5f, kRed, 4);
    bottom->m_bStroked = false;  // style and width still come from it, its colour does not
    f.Run();
    const CLogicUnitCell* cell = f.CellAt(1, 1);
    EXPECT_EQ(Left(cell), (Border{kRed, 1, 1.0f}));
    EXPECT_EQ(Right(cell), (Border{kGreen, 2, 2.0f}));
    EXPECT_EQ(Top(cell), (Border{kBlue, 3, 0.5f}));
    EXPECT_EQ(Bottom(cell), (Border{kNone, 4, 1.5f}));
}

// The snap distance is half the rule's stroke width plus 3, measured from the rule rectangle's x
// (y) to the cell edge; at exactly that distance the rule still counts.
TEST(CellBordersTest, SnapDistanceBoundaries) {
    struct Case {
        float offset;  // rule position minus the cell edge
        float width;   // stroke width
        bool taken;
    };
    const Case cases[] = {
        {3.25f, 1.0f, true},  {3.5f, 1.0f, true},  {3.75f, 1.0f, false},
        {-3.5f, 1.0f, true},  {-3.75f, 1.0f, false},
        {3.75f, 2.0f, true},  {4.0f, 2.0f, true},  {4.25f, 2.0f, false},
        {3.0f, 0.0f, true},   {3.125f, 0.0f, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Table({100, 200}, {100, 150});
        f.V(100 + c.offset, 90, 160, c.width, kRed);
        f.H(90, 210, 150 - c.offset, c.width, kBlue);  // mirrored: the bottom edge from inside
        f.Run();
        const CLogicUnitCell* cell = f.CellAt(1, 1);
        EXPECT_EQ(Left(cell) == kNoBorder, !c.taken) << "left, offset " << c.offset << " width " << c.width;
        if (c.offset >= 0.0f) {  // from outside, the walk's own end decides (next test)
            EXPECT_EQ(Bottom(cell) == kNoBorder, !c.taken) << "bottom, offset " << c.offset << " width " << c.width;
        }
        EXPECT_EQ(Right(cell), kNoBorder);
        EXPECT_EQ(Top(cell), kNoBorder);
    }
}

// Rules are walked in position order and the walk ends at the first rule starting more than 3 past
// the far edge, so a right or bottom rule further out is never reached even within its snap distance.
TEST(CellBordersTest, WalkEndsThreePastTheFarEdge) {
    struct Case {
        float offset;  // rule position minus the right (bottom) edge; stroke width 1, snap 3.5
        bool taken;
    };
    const Case cases[] = {{2.75f, true}, {3.0f, true}, {3.25f, false}};
    for (const Case& c : cases) {
        Fixture f;
        f.Table({100, 200}, {100, 150});
        f.V(200 + c.offset, 90, 160, 1.0f, kRed);
        f.H(90, 210, 150 + c.offset, 1.0f, kBlue);
        f.Run();
        EXPECT_EQ(Right(f.CellAt(1, 1)) == kNoBorder, !c.taken) << c.offset;
        EXPECT_EQ(Bottom(f.CellAt(1, 1)) == kNoBorder, !c.taken) << c.offset;
    }
}

// A rule must cross the middle of the edge strictly: ending exactly there is not enough.
TEST(CellBordersTest, RuleMustCrossTheMiddleOfTheEdge) {
    struct Case {
        float end;  // where the rule (starting at the cell's top/left) ends, stroke width 0
        bool taken;
    };
    const Case cases[] = {{124.0f, false}, {125.0f, false}, {126.0f, true}};
    for (const Case& c : cases) {
        Fixture f;
        f.Table({100, 150}, {100, 150});  // middles at 125
        f.V(100, 100, c.end, 0.0f, kRed);
        f.H(100, c.end, 100, 0.0f, kBlue);
        f.Run();
        const CLogicUnitCell* cell = f.CellAt(1, 1);
        EXPECT_EQ(Left(cell) == kNoBorder, !c.taken) << c.end;
        EXPECT_EQ(Top(cell) == kNoBorder, !c.taken) << c.end;
    }
}

TEST(CellBordersTest, EdgeWithoutRuleKeepsItsValuesAndNeighboursShareTheInnerRule) {
    Fixture f;
    f.Table({100, 150, 200}, {100, 140});
    f.V(150, 100, 140, 1.0f, kRed, 5);
    f.CellAt(1, 1)->m_attributes.m_borderAttr.m_iLeftStyle = 9;  // as constructed elsewhere: kept
    f.Run();
    const CLogicUnitCell* a = f.CellAt(1, 1);
    const CLogicUnitCell* b = f.CellAt(1, 2);
    EXPECT_EQ(Left(a), (Border{kNone, 9, 0.0f}));
    EXPECT_EQ(Right(a), (Border{kRed, 5, 1.0f}));
    EXPECT_EQ(Left(b), (Border{kRed, 5, 1.0f}));
    EXPECT_EQ(Right(b), kNoBorder);
    EXPECT_EQ(Top(a), kNoBorder);
    EXPECT_EQ(Bottom(b), kNoBorder);
}

TEST(CellBordersTest, LaterRuleOfTheSameSideWins) {
    Fixture f;
    f.Table({100, 200}, {100, 150});
    f.V(98, 100, 150, 1.0f, kRed, 1);
    f.V(102, 100, 150, 1.0f, kBlue, 2);
    f.Run();
    EXPECT_EQ(Left(f.CellAt(1, 1)), (Border{kBlue, 2, 1.0f}));
}

TEST(CellBordersTest, NarrowCellTakesARuleNearBothEdgesAsItsLeft) {
    Fixture f;
    f.Table({100, 104}, {100, 150});
    f.V(102, 100, 150, 1.0f, kRed, 1);
    f.Run();
    EXPECT_EQ(Left(f.CellAt(1, 1)), (Border{kRed, 1, 1.0f}));
    EXPECT_EQ(Right(f.CellAt(1, 1)), kNoBorder);
}

// A dashed rule is one merged rule whose pieces keep their own look; each cell's edge takes the
// piece crossing the middle of that edge.
TEST(CellBordersTest, DashedMergedRuleGivesEachCellThePieceAtItsEdgeMiddle) {
    Fixture f;
    f.Table({100, 160, 220}, {0, 100, 200});
    CLineObject* v = f.V(100, 0, 200, 1.0f, kBlack, 0);
    v->m_tableLine.m_vecMergedLines = {f.Segment({100, 0}, {100, 60}, 1.0f, kRed, 1),
                                       f.Segment({100, 64}, {100, 130}, 1.0f, kBlue, 2),
                                       f.Segment({100, 134}, {100, 200}, 1.0f, kGreen, 3)};
    CLineObject* h = f.H(100, 220, 200, 1.0f, kBlack, 0);
    h->m_tableLine.m_vecMergedLines = {f.Segment({100, 200}, {140, 200}, 0.5f, kBlue, 4),
                                       f.Segment({144, 200}, {220, 200}, 2.0f, kRed, 5)};
    f.Run();
    EXPECT_EQ(Left(f.CellAt(1, 1)), (Border{kRed, 1, 1.0f}));
    EXPECT_EQ(Left(f.CellAt(2, 1)), (Border{kGreen, 3, 1.0f}));
    EXPECT_EQ(Bottom(f.CellAt(2, 1)), (Border{kBlue, 4, 0.5f}));   // middle x 130
    EXPECT_EQ(Bottom(f.CellAt(2, 2)), (Border{kRed, 5, 2.0f}));    // middle x 190
}

TEST(CellBordersTest, SubLinePicksTheWidestOrLatestPieceAtThePosition) {
    Fixture f;
    CLineObject* rule = f.Segment({0, 0}, {0, 100}, 1.0f, kBlack, 0, 10);
    EXPECT_EQ(nsAnalysis::FindHorilizeSubLine(rule, 50), rule);  // no pieces
    EXPECT_EQ(nsAnalysis::FindHorilizeSubLine(nullptr, 50), nullptr);

    CLineObject* thin = f.Segment({0, 0}, {0, 60}, 0.5f, kRed, 1, 5);
    CLineObject* wide = f.Segment({0, 20}, {0, 80}, 2.0f, kBlue, 2, 5);
    CLineObject* later = f.Segment({0, 40}, {0, 100}, 0.5f, kGreen, 3, 20);
    rule->m_tableLine.m_vecMergedLines = {thin, wide, later};
    struct Case {
        float y;
        CLineObject* expected;
    };
    // The rule itself starts as the best (it spans 0..101): a piece replaces it only when wider or later.
    const Case cases[] = {
        {10, rule},     // thin: narrower and earlier than the rule
        {30, wide},     // wide beats the rule
        {50, later},    // later beats wide by owner sequence
        {79.5f, later},
        {0, rule},      // on the ends nothing is strictly inside: the rule itself
        {-5, rule},
        {150, rule},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nsAnalysis::FindHorilizeSubLine(rule, c.y), c.expected) << c.y;
    }

    // The same rule read across x: the horizontal counterpart works on x extents.
    CLineObject* hrule = f.Segment({0, 0}, {100, 0}, 1.0f, kBlack, 0, 10);
    CLineObject* piece = f.Segment({0, 0}, {40, 0}, 0.5f, kRed, 1, 1);
    hrule->m_tableLine.m_vecMergedLines = {piece};
    EXPECT_EQ(nsAnalysis::FindVerticalSubLine(hrule, 20), hrule);  // piece neither wider nor later
    hrule->m_fWidth = 0.25f;
    EXPECT_EQ(nsAnalysis::FindVerticalSubLine(hrule, 20), piece);
    hrule->m_tableLine.m_ruleLayout.pos.x = 50;  // the rule itself no longer covers 20: any piece wins
    hrule->m_fWidth = 9.0f;
    EXPECT_EQ(nsAnalysis::FindVerticalSubLine(hrule, 20), piece);
    EXPECT_EQ(nsAnalysis::FindVerticalSubLine(hrule, 45), hrule);  // nothing crosses: the rule
}

TEST(CellBordersTest, SettingABorderUsesTheFirstPieceStrictlyContainingThePosition) {
    Fixture f;
    CLineObject* rule = f.Segment({0, 0}, {0, 100}, 1.0f, kBlack, 0);
    CLineObject* a = f.Segment({0, 0}, {0, 50}, 1.0f, kRed, 1);
    CLineObject* b = f.Segment({0, 30}, {0, 100}, 3.0f, kBlue, 2);
    rule->m_tableLine.m_vecMergedLines = {a, b};
    CLogicUnitCell cell;
    nsAnalysis::SetUnitCellRightBorderAttr(rule, &cell, 40);  // both contain 40: the first
    EXPECT_EQ(Right(&cell), (Border{kRed, 1, 1.0f}));
    nsAnalysis::SetUnitCellLeftBorderAttr(rule, &cell, 200);  // none: the rule itself
    EXPECT_EQ(Left(&cell), (Border{kBlack, 0, 1.0f}));
    nsAnalysis::SetUnitCellTopBorderAttr(nullptr, &cell, 10);
    nsAnalysis::SetUnitCellBottomBorderAttr(rule, nullptr, 10);
    EXPECT_EQ(Top(&cell), kNoBorder);
}

TEST(CellBordersTest, BorderThicknessIsTheBottomBorderRuleHeight) {
    Fixture f;
    f.Table({100, 200}, {100, 150}, /*oneCellEach=*/false);  // also for a table without cells
    f.table->m_fBorderThickness = 7.0f;
    CLineObject* bottom = nsAnalysis::CreateFakeLineObject(100, 150, 100, 2.5f);
    f.area->m_lstHoriLines.push_back(bottom);
    f.area->m_pBottomLine = bottom;
    f.Run();
    EXPECT_EQ(f.table->m_fBorderThickness, 2.5f);

    f.area->m_pBottomLine = nullptr;
    f.table->m_fBorderThickness = 7.0f;
    f.Run();
    EXPECT_EQ(f.table->m_fBorderThickness, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Fills

TEST(CellFillTest, UniformFillColoursTheCellAndConsumesOnlyRectanglesBehindIt) {
    Fixture f;
    f.Table({100, 160, 220}, {100, 130, 160});
    CGraphicsLine* header = f.Fill(CLayout(100, 100, 120, 30), kBlue, 1);
    CGraphicsLine* touching = f.Fill(CLayout(100, 160, 120, 20), kRed, 2);  // shares only the table's bottom edge
    CGraphicsLine* away = f.Fill(CLayout(0, 250, 20, 20), kBlue, 3);
    f.Run();
    EXPECT_EQ(FillOf(f.CellAt(1, 1)), kBlue);
    EXPECT_EQ(FillOf(f.CellAt(1, 2)), kBlue);
    EXPECT_EQ(FillOf(f.CellAt(2, 1)), kNone);
    EXPECT_EQ(FillOf(f.CellAt(2, 2)), kNone);
    EXPECT_TRUE(header->m_bConsumed);
    EXPECT_FALSE(touching->m_bConsumed);
    EXPECT_FALSE(away->m_bConsumed);
}

TEST(CellFillTest, TwoColoursOrPartialCoverageGiveNoFillAndConsumeNothing) {
    {
        Fixture f;
        f.Table({100, 160}, {100, 130});
        CGraphicsLine* a = f.Fill(CLayout(100, 100, 30, 30), kBlue, 1);
        CGraphicsLine* b = f.Fill(CLayout(130, 100, 30, 30), kRed, 2);
        f.Run();
        EXPECT_EQ(FillOf(f.CellAt(1, 1)), kNone);
        EXPECT_FALSE(a->m_bConsumed);
        EXPECT_FALSE(b->m_bConsumed);
    }
    {
        Fixture f;
        f.Table({100, 160}, {100, 130});
        CGraphicsLine* a = f.Fill(CLayout(100, 100, 40, 30), kBlue, 1);
        f.Run();
        EXPECT_EQ(FillOf(f.CellAt(1, 1)), kNone);
        EXPECT_FALSE(a->m_bConsumed);
    }
}

// The sample skips 1/6 of the cell on each side: a cell 100..160 x 100..160 samples columns and
// rows 110..149, so a rectangle covering exactly those fills it and one point less does not.
TEST(CellFillTest, InnerSampleInsetBoundaries) {
    struct Case {
        CLayout rect;
        bool filled;
    };
    const Case cases[] = {
        {{110, 110, 40, 40}, true},
        {{111, 110, 39, 40}, false},  // misses column 110
        {{110, 110, 39, 40}, false},  // misses column 149
        {{110, 111, 40, 39}, false},  // misses row 110
        {{110, 110, 40, 39}, false},  // misses row 149
        {{109.5f, 109.5f, 41, 41}, true},        // painted from 109 through 149
        {{109.9f, 109.9f, 40.9f, 40.9f}, false}, // painted from 109 through 148: truncation, not rounding
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Fixture f;
        f.Table({100, 160}, {100, 160});
        CGraphicsLine* g = f.Fill(c.rect, kBlue, 1);
        f.Run();
        EXPECT_EQ(FillOf(f.CellAt(1, 1)) == kBlue, c.filled) << i;
        EXPECT_EQ(g->m_bConsumed, c.filled) << i;
    }
}

// A cell must be more than its two border widths plus 6 high (wide) to be filled at all.
TEST(CellFillTest, SmallCellBoundaries) {
    struct Case {
        float height;
        float borderWidth;  // of all four rules
        bool filled;
    };
    const Case cases[] = {
        {6.0f, 0.0f, true},   {5.75f, 0.0f, false},
        {8.0f, 1.0f, true},   {7.75f, 1.0f, false},  {8.25f, 1.0f, true},
        {10.0f, 2.0f, true},  {9.5f, 2.0f, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Table({100, 200}, {100, 100 + c.height});
        if (c.borderWidth > 0.0f) f.RuleEverything(c.borderWidth);
        CGraphicsLine* g = f.Fill(CLayout(90, 90, 120, 30), kBlue, 1);
        f.Run();
        EXPECT_EQ(FillOf(f.CellAt(1, 1)) == kBlue, c.filled) << c.height << " / " << c.borderWidth;
        EXPECT_EQ(g->m_bConsumed, c.filled) << c.height << " / " << c.borderWidth;
    }
    // The same in width.
    Fixture f;
    f.Table({100, 105.75f, 111.75f}, {100, 160});
    f.Fill(CLayout(90, 90, 40, 80), kBlue, 1);
    f.Run();
    EXPECT_EQ(FillOf(f.CellAt(1, 1)), kNone);
    EXPECT_EQ(FillOf(f.CellAt(1, 2)), kBlue);
}

// Near-white (r, g and b all at least 250) is the page showing through: no fill, but the rectangle
// is still the cell's and leaves the page.
TEST(CellFillTest, NearWhiteBoundaries) {
    struct Case {
        CColor color;
        bool filled;
    };
    const Case cases[] = {
        {CColor(250, 250, 250, 255), false},
        {CColor(255, 255, 255, 255), false},
        {CColor(249.9, 250, 250, 255), true},
        {CColor(250, 249.5, 255, 255), true},
        {CColor(255, 255, 249, 255), true},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Table({100, 160}, {100, 130});
        CGraphicsLine* g = f.Fill(CLayout(100, 100, 60, 30), c.color, 1);
        f.Run();
        EXPECT_EQ(FillOf(f.CellAt(1, 1)) == c.color, c.filled) << c.color.r << "," << c.color.g << "," << c.color.b;
        EXPECT_EQ(FillOf(f.CellAt(1, 1)) == kNone, !c.filled);
        EXPECT_TRUE(g->m_bConsumed);
    }
}

TEST(CellFillTest, NoMapMeansNoFillAndNothingConsumed) {
    Fixture f;
    f.Table({100, 160}, {100, 130});
    CGraphicsLine* g = f.Fill(CLayout(100, 100, 60, 30), kBlue, 1);
    f.mapWidth = 100000;  // over the cap: no map is made
    f.mapHeight = 100000;
    f.Run();
    EXPECT_TRUE(f.map.empty());
    EXPECT_EQ(FillOf(f.CellAt(1, 1)), kNone);
    EXPECT_FALSE(g->m_bConsumed);
}

// A cell lying partly outside the map reads the outside as unfilled.
TEST(CellFillTest, SamplesOutsideTheMapCountAsUnfilled) {
    Fixture f;
    f.mapWidth = 170;
    f.mapHeight = 170;
    f.Table({100, 150, 200}, {100, 130});
    CGraphicsLine* g = f.Fill(CLayout(0, 0, 170, 170), kBlue, 1);  // the whole map
    f.Run();
    EXPECT_EQ(FillOf(f.CellAt(1, 1)), kBlue);  // samples columns 108..141
    EXPECT_EQ(FillOf(f.CellAt(1, 2)), kNone);  // samples columns 158..191, past the map from 170
    EXPECT_TRUE(g->m_bConsumed);               // by the first cell
}

// With more colours than one byte tells apart, a cell under a 257th colour is not taken for the
// first colour, and its rectangle stays on the page.
TEST(CellFillTest, CellUnderAnOverflowColourIsNotFilled) {
    Fixture f;
    f.Table({100, 160}, {100, 130});
    for (int i = 0; i < 256; ++i) {
        f.Fill(CLayout(static_cast<float>(i), 290, 1, 1), CColor(i, 1, 2, 255), i + 1);
    }
    CGraphicsLine* g = f.Fill(CLayout(100, 100, 60, 30), CColor(1, 1, 3, 255), 1000);
    f.Run();
    ASSERT_EQ(f.colors.size(), 255u);
    EXPECT_EQ(FillOf(f.CellAt(1, 1)), kNone);
    EXPECT_FALSE(g->m_bConsumed);
}

TEST(CellFillTest, SpanningCellUsesItsWholeRectangle) {
    Fixture f;
    f.Table({100, 150, 200}, {100, 130, 160}, /*oneCellEach=*/false);
    CLogicUnitCell* header = f.Cell(1, 1, 1, 2);
    CLogicUnitCell* a = f.Cell(2, 1, 2, 1);
    CLogicUnitCell* b = f.Cell(2, 2, 2, 2);
    CLogicUnitCell* outside = f.Cell(3, 1, 3, 1);  // no such row: left alone
    f.RuleEverything();
    f.Fill(CLayout(100, 100, 100, 30), kGreen, 1);
    f.Run();
    EXPECT_EQ(FillOf(header), kGreen);
    EXPECT_EQ(Left(header).width, 1.0f);
    EXPECT_EQ(Right(header).width, 1.0f);
    EXPECT_EQ(FillOf(a), kNone);
    EXPECT_EQ(Right(a).width, 1.0f);
    EXPECT_EQ(Left(b).width, 1.0f);
    EXPECT_EQ(Left(outside), kNoBorder);
    EXPECT_EQ(FillOf(outside), kNone);
}

// ---------------------------------------------------------------------------------------------
// The driver with text

TEST(CellAttributesDriverTest, CellsTakeTheirTextThenTheWordsLeaveThePage) {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Name", {105, 105, 30, 10}, 1)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"42", {155, 135, 12, 10}, 2)}));
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"outside", {300, 300, 40, 10}, 3)}));

    Fixture f;
    f.Table({100, 150, 200}, {100, 130, 160});
    f.RuleEverything();
    std::list<nsPDFData::CTextBase*> texts;
    nsAnalysis::GetTableAreaText(texts, page.get(), f.table->m_layout);
    ASSERT_EQ(texts.size(), 2u);
    nsAnalysis::setAttributesForLogicCells(texts, f.table.get(), f.area.get(), f.rects, nullptr, f.colors, 0, 0,
                                           &pb::FakeMeasure::Measure);
    nsAnalysis::ClearTextsForTable(texts, page->m_lstTexts);

    ASSERT_NE(f.CellAt(1, 1)->m_pContent, nullptr);
    ASSERT_NE(f.CellAt(2, 2)->m_pContent, nullptr);
    EXPECT_EQ(f.CellAt(1, 2)->m_pContent, nullptr);
    EXPECT_EQ(f.CellAt(2, 1)->m_pContent, nullptr);
    EXPECT_EQ(page->m_lstTexts.size(), 1u);
    EXPECT_EQ(Top(f.CellAt(1, 1)).width, 1.0f);
    EXPECT_EQ(Bottom(f.CellAt(2, 2)).width, 1.0f);
}

}  // namespace
