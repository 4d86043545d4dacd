// Table structure from the layout of an area's text: rows, columns, cells whose text runs on, and
// how the added grid lines meet the area's own lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/TableAreas.h"
#include "Analysis/Table/TableByData.h"
#include "tests/analysis/page_builder.h"
#include "tests/analysis/table_grid_support.h"

namespace {

using namespace nsAnalysis;
using gridtest::ExpectBordersHeld;
using gridtest::GridBuilder;
using gridtest::Positions;
using gridtest::Span;
using gridtest::Spans;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// A page whose text stands in table cells, an area over it, and the area text copies that the
// table passes would hand over (they share the page's words).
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

    // One cell line as capture makes it: flow -> block -> line -> word.
    void Cell(float x, float y, float w, float h, int seq) {
        page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"w", CLayout(x, y, w, h), seq)}));
    }
    // Two lines in one captured block (a cell whose text wraps).
    void WrappedCell(const CLayout& first, int seq1, const CLayout& second, int seq2) {
        page->m_lstTexts.push_back(
            pb::Flow({pb::Block({pb::Line({pb::Word(L"a", first, seq1)}), pb::Line({pb::Word(L"b", second, seq2)})})}));
    }
    std::unique_ptr<CLogicTable> Build() {
        GetTableAreaText(texts, page.get(), g.grid->m_layout);
        return std::unique_ptr<CLogicTable>(BuildTableByDataStruct(g.grid.get(), texts, page.get()));
    }
};

// Rule rectangles of the vertical lines at x.
std::vector<CLayout> PiecesAt(const nsPDFData::CGrid* grid, float x) {
    std::vector<CLayout> out;
    for (const CLineObject* l : grid->m_lstVertLines) {
        if (l->m_tableLine.m_ruleLayout.pos.x == x) out.push_back(l->m_tableLine.m_ruleLayout);
    }
    return out;
}

std::vector<Span> AllSingle(int rows, int cols) {
    std::vector<Span> out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) out.push_back({r, c, r, c});
    return out;
}

// Column x ranges of the 3-column fixtures.
constexpr float kColX[3] = {60.0f, 160.0f, 260.0f};
constexpr float kColW = 50.0f;

TEST(TableByData, EmptyTextGivesTheTableOfTheAreaLines) {
    AreaCase c;
    c.g.Ruled({50, 135, 350}, {100, 150, 200});
    GridBuilder twin;
    twin.Ruled({50, 135, 350}, {100, 150, 200});
    std::unique_ptr<CLogicTable> expected(BuildTableByBorder(twin.grid.get()));

    auto table = c.Build();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_vecRowBounds, expected->m_vecRowBounds);
    EXPECT_EQ(table->m_vecColBounds, expected->m_vecColBounds);
    EXPECT_EQ(Spans(table.get()), Spans(expected.get()));
}

TEST(TableByData, UnruledFourByThreeInsideAFrame) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 3; ++col) c.Cell(kColX[col], 110.0f + 20.0f * r, kColW, 10, 3 * r + col + 1);

    auto table = c.Build();
    ASSERT_NE(table, nullptr);
    // New rows midway between the bands, new columns through the middles of the common white space.
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 125, 145, 165, 200}));
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{50, 135, 235, 350}));
    EXPECT_EQ(Spans(table.get()), AllSingle(4, 3));

    // Each new column is one piece over the whole height: every group extends the piece above it.
    for (float x : {135.0f, 235.0f}) {
        const auto pieces = PiecesAt(c.g.grid.get(), x);
        ASSERT_EQ(pieces.size(), 1u) << x;
        EXPECT_TRUE(pb::SameRect(pieces[0], CLayout(x, 100, 1, 100)));
    }
    // Added lines carry geometry only: no stroke, so they never supply a cell border.
    for (const CLineObject* l : c.g.grid->m_lstHoriLines) {
        EXPECT_TRUE(l->m_tableLine.m_bHorizontal);
        EXPECT_FALSE(l->m_bStroked);
        EXPECT_EQ(l->m_strokeColor.a, 0.0);
        EXPECT_EQ(l->m_tableLine.m_ruleLayout.siz.sx, 300.0f);
    }
    for (const CLineObject* l : c.g.grid->m_lstVertLines) EXPECT_FALSE(l->m_tableLine.m_bHorizontal);
    ExpectBordersHeld(c.g.grid.get());
}

TEST(TableByData, TextRunningOnIntoTheNextRowJoinsTheRows) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 3; ++col) {
            int seq = 10 * r + 2 * col + 1;
            if (r == 1 && col == 1) seq = 4;  // the middle cell of row 0 runs on into row 1
            c.Cell(kColX[col], 110.0f + 20.0f * r, kColW, 10, seq);
        }
    }
    auto table = c.Build();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 145, 165, 200}));
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{50, 135, 235, 350}));
    EXPECT_EQ(Spans(table.get()), AllSingle(3, 3));
    EXPECT_EQ(Positions(c.g.grid->m_lstHoriLines, true), (std::vector<float>{100, 145, 165, 200}));
    // The column boundaries continue through both joined rows.
    for (float x : {135.0f, 235.0f}) {
        const auto pieces = PiecesAt(c.g.grid.get(), x);
        ASSERT_EQ(pieces.size(), 1u) << x;
        EXPECT_TRUE(pb::SameRect(pieces[0], CLayout(x, 100, 1, 100)));
    }
}

TEST(TableByData, ColumnBoundaryNeverCutsACellGroup) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    // Row 0: the middle cell wraps, which asks for boundaries on both its sides.
    c.Cell(kColX[0], 110, kColW, 10, 1);
    c.WrappedCell(CLayout(kColX[1], 110, kColW, 10), 3, CLayout(kColX[1], 122, kColW, 10), 4);
    c.Cell(kColX[2], 110, kColW, 10, 7);
    // Row 1: one text spans the second and third columns.
    c.Cell(kColX[0], 150, kColW, 10, 11);
    c.Cell(160, 150, 150, 10, 21);
    // Row 2: three plain cells.
    for (int col = 0; col < 3; ++col) c.Cell(kColX[col], 170, kColW, 10, 31 + 2 * col);

    auto table = c.Build();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 141, 165, 200}));
    EXPECT_EQ(table->m_vecColBounds, (std::vector<float>{50, 135, 235, 350}));
    // The boundary at 235 stops above the spanning text and starts again below it.
    const auto pieces = PiecesAt(c.g.grid.get(), 235);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pb::SameRect(pieces[0], CLayout(235, 100, 1, 41)));
    EXPECT_TRUE(pb::SameRect(pieces[1], CLayout(235, 165, 1, 35)));
    const std::vector<Span> spans = Spans(table.get());
    EXPECT_NE(std::find(spans.begin(), spans.end(), Span{2, 2, 2, 3}), spans.end());
    EXPECT_EQ(spans.size(), 8u);
}

// An existing horizontal line becomes the boundary of two bands only strictly inside the window
// from two thirds down the upper band (110 + 12 / 1.5 = 118) to a third down the lower band's first
// line (130 + 9 / 3 = 133); otherwise a new line goes midway (126).
TEST(TableByData, ExistingRowLineWindow) {
    struct Row {
        float y;
        bool used;
    };
    const Row rows[] = {{117.75f, false}, {118.0f, false}, {118.25f, true},
                        {132.75f, true},  {133.0f, false}, {133.25f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        AreaCase c;
        c.g.Frame(50, 100, 300, 100);
        CLineObject* existing = c.g.H(53, row.y, 294);  // short of the borders, still anchored
        c.Cell(60, 110, 200, 12, 1);
        c.Cell(60, 130, 200, 9, 5);
        auto table = c.Build();
        ASSERT_NE(table, nullptr);
        if (row.used) {
            EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, row.y, 200}));
            ASSERT_TRUE(gridtest::Holds(c.g.grid->m_lstHoriLines, existing));
            EXPECT_TRUE(pb::SameRect(existing->m_tableLine.m_ruleLayout, CLayout(50, row.y, 300, 1)));
        } else {
            std::vector<float> expected{100, row.y, 126, 200};
            std::stable_sort(expected.begin(), expected.end());
            EXPECT_EQ(table->m_vecRowBounds, expected);
        }
    }
}

// A piece of an existing column line is left as it is when it starts exactly 4 below the group's
// top or ends exactly 4 above its bottom; just beyond, it is stretched over the group; just inside,
// it is dropped. The one group here runs from 100 to 200.
TEST(TableByData, ExistingColumnPieceTolerance) {
    enum Outcome { kUnchanged, kStretched, kDropped };
    struct Row {
        float top;
        float bottom;
        Outcome outcome;
        CLayout stretched;
    };
    const Row rows[] = {
        {104.0f, 150.0f, kUnchanged, {}},
        {103.5f, 150.0f, kStretched, CLayout(135, 103.5f, 1, 96.5f)},
        {104.5f, 150.0f, kDropped, {}},
        {150.0f, 196.0f, kUnchanged, {}},
        {150.0f, 196.5f, kStretched, CLayout(135, 100, 1, 96.5f)},
        {150.0f, 195.5f, kDropped, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.top << ".." << row.bottom);
        AreaCase c;
        c.g.Frame(50, 100, 300, 100);
        c.g.H(50, 150, 300);  // anchors the piece's inner end
        CLineObject* piece = c.g.V(135, row.top, row.bottom - row.top);
        const CLayout before = piece->m_tableLine.m_ruleLayout;
        c.Cell(kColX[0], 110, kColW, 10, 1);
        c.Cell(kColX[1], 110, kColW, 10, 3);
        auto table = c.Build();
        ASSERT_NE(table, nullptr);
        const auto pieces = PiecesAt(c.g.grid.get(), 135);
        switch (row.outcome) {
            case kUnchanged:
                ASSERT_TRUE(gridtest::Holds(c.g.grid->m_lstVertLines, piece));
                EXPECT_TRUE(pb::SameRect(piece->m_tableLine.m_ruleLayout, before));
                ASSERT_EQ(pieces.size(), 2u);  // plus a new piece over the whole group
                EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(),
                                        [](const CLayout& p) { return pb::SameRect(p, CLayout(135, 100, 1, 100)); }));
                break;
            case kStretched:
                ASSERT_TRUE(gridtest::Holds(c.g.grid->m_lstVertLines, piece));
                ASSERT_EQ(pieces.size(), 1u);
                EXPECT_TRUE(pb::SameRect(pieces[0], row.stretched));
                break;
            case kDropped:
                ASSERT_EQ(pieces.size(), 1u);  // only the new one
                EXPECT_TRUE(pb::SameRect(pieces[0], CLayout(135, 100, 1, 100)));
                break;
        }
        ExpectBordersHeld(c.g.grid.get());
    }
}

TEST(TableByData, DuplicateRowLinesAreDestroyedOnce) {
    AreaCase c;
    c.g.Frame(50, 100, 300, 100);
    CLineObject* kept = c.g.H(50, 125, 300);
    c.g.H(50, 127, 300);  // within 4 of the first: removed and destroyed (the sanitizer checks once)
    c.Cell(60, 110, 200, 10, 1);
    c.Cell(60, 140, 200, 10, 5);
    auto table = c.Build();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Positions(c.g.grid->m_lstHoriLines, true), (std::vector<float>{100, 125, 200}));
    EXPECT_TRUE(gridtest::Holds(c.g.grid->m_lstHoriLines, kept));
    EXPECT_EQ(table->m_vecRowBounds, (std::vector<float>{100, 125, 200}));
    ExpectBordersHeld(c.g.grid.get());
}

TEST(TableByData, BorderLineIsKeptWhenItsPositionIsMadeOne) {
    // A stray line sorting just before the top border: the border survives and takes the position.
    GridBuilder g;
    g.grid->m_layout = CLayout(50, 100, 300, 100);
    g.H(50, 99, 300);
    g.grid->m_pTopLine = g.H(50, 100, 300);
    g.grid->m_pBottomLine = g.H(50, 200, 300);
    KeepOneLineNear(g.grid.get(), true, 99, CLayout(50, 99, 300, 1));
    ASSERT_EQ(g.grid->m_lstHoriLines.size(), 2u);
    ASSERT_TRUE(gridtest::Holds(g.grid->m_lstHoriLines, g.grid->m_pTopLine));
    EXPECT_TRUE(pb::SameRect(g.grid->m_pTopLine->m_tableLine.m_ruleLayout, CLayout(50, 99, 300, 1)));

    // Both borders within reach (a flat area): neither is destroyed.
    GridBuilder flat;
    flat.grid->m_layout = CLayout(50, 100, 300, 3);
    flat.grid->m_pTopLine = flat.H(50, 100, 300);
    flat.grid->m_pBottomLine = flat.H(50, 103, 300);
    CLineObject* extra = flat.H(50, 102, 300);
    flat.grid->m_lstHoriLines.sort(SortHorilize);
    (void)extra;
    KeepOneLineNear(flat.grid.get(), true, 101, CLayout(50, 101, 300, 1));
    EXPECT_EQ(flat.grid->m_lstHoriLines.size(), 2u);
    ExpectBordersHeld(flat.grid.get());
    EXPECT_NE(flat.grid->m_pTopLine, nullptr);
    EXPECT_NE(flat.grid->m_pBottomLine, nullptr);
}

TEST(TableByData, NoLinesGiveNoTable) {
    AreaCase c;
    c.g.grid->m_layout = CLayout(50, 100, 300, 100);
    EXPECT_EQ(c.Build(), nullptr);
    std::list<CTextBase*> none;
    EXPECT_EQ(BuildTableByDataStruct(nullptr, none, nullptr), nullptr);
}

// ---- The building blocks ----------------------------------------------------------------------

CLayout Gap(float from, float to) { return CLayout(from, 1, to - from, 1); }

std::vector<std::pair<float, float>> Extents(const std::vector<CLayout>& gaps) {
    std::vector<std::pair<float, float>> out;
    for (const CLayout& g : gaps) out.emplace_back(g.pos.x, g.pos.x + g.siz.sx);
    return out;
}

TEST(TableByDataParts, SeparatorsOverlappingByAtMostOneAreBothKept) {
    using E = std::vector<std::pair<float, float>>;
    struct Row {
        float secondFrom;
        E expected;
    };
    const Row rows[] = {
        {19.5f, E{{10, 20}, {19.5f, 30}}},  // overlap 0.5
        {19.0f, E{{10, 20}, {19, 30}}},     // overlap exactly 1
        {18.5f, E{{18.5f, 20}}},            // overlap 1.5: narrowed, the other dropped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.secondFrom);
        EXPECT_EQ(Extents(MergeColumnSeparators({Gap(row.secondFrom, 30), Gap(10, 20)})), row.expected);
    }
    // Width threshold: exactly 1 is no column, a little more is.
    EXPECT_TRUE(MergeColumnSeparators({Gap(5, 6)}).empty());
    EXPECT_EQ(MergeColumnSeparators({Gap(5, 6.25f)}).size(), 1u);
    // A narrowed separator keeps narrowing against the ones after it.
    EXPECT_EQ(Extents(MergeColumnSeparators({Gap(0, 40), Gap(10, 30), Gap(20, 50)})), (E{{20, 30}}));
}

TEST(TableByDataParts, CombineBlockDistancesVert) {
    std::vector<CLayout> a{Gap(0, 100)};
    CombineBlockDistancesVert(a, {Gap(-50, 10), Gap(20, 30), Gap(30, 40), Gap(90, 200), Gap(100, 120)}, true);
    // A gap only touching the other gives a zero-width intersection, which is left out.
    EXPECT_EQ(Extents(a), (std::vector<std::pair<float, float>>{{0, 10}, {20, 30}, {30, 40}, {90, 100}}));

    std::vector<CLayout> inner{Gap(0, 100)};
    CombineBlockDistancesVert(inner, {Gap(-50, 10), Gap(20, 30), Gap(90, 200)}, false);
    EXPECT_EQ(Extents(inner), (std::vector<std::pair<float, float>>{{20, 30}}));

    std::vector<CLayout> few{Gap(0, 100)};
    CombineBlockDistancesVert(few, {Gap(-50, 10), Gap(90, 200)}, false);
    EXPECT_TRUE(few.empty());

    std::vector<CLayout> out{Gap(1, 2)};
    CombineDoubleBlockDistancesVert(out, {Gap(0, 50), Gap(60, 80)}, {Gap(40, 70)});
    EXPECT_EQ(Extents(out), (std::vector<std::pair<float, float>>{{40, 50}, {60, 70}}));
}

struct OwnedBand {
    CTextLine* band;
    explicit OwnedBand(CTextLine* b) : band(b) {}
    ~OwnedBand() { delete band; }
    OwnedBand(const OwnedBand&) = delete;
    OwnedBand& operator=(const OwnedBand&) = delete;
};

CTextLine* BlockAt(float x, float w, int seq) { return pb::Block({pb::LineOf(L"x", CLayout(x, 10, w, 10), seq)}); }

// Blocks lie between two white spaces when each may reach at most 0.5 over them; one exactly at the
// limit is passed over.
TEST(TableByDataParts, BlocksBetweenWhitespacesLimits) {
    struct Row {
        float x;
        float w;
        bool taken;
    };
    // White spaces end at 20 and start at 80.
    const Row rows[] = {{19.6f, 10, true}, {19.5f, 10, false}, {19.4f, 10, false},
                        {50, 30.4f, true}, {50, 30.5f, false}, {50, 30.6f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << "+" << row.w);
        OwnedBand f(pb::Flow({BlockAt(0, 5, 1), BlockAt(row.x, row.w, 2)}));
        std::vector<CTextLine*> out;
        bool notFirst = false;
        bool found = false;
        GetBlocksBetweenWhitespaces(Gap(10, 20), Gap(80, 90), out, f.band, notFirst, found);
        EXPECT_EQ(out.size(), row.taken ? 1u : 0u);
        EXPECT_EQ(found, row.taken);
        EXPECT_EQ(notFirst, row.taken);
    }
    // The first block past the second white space ends the walk; flags are never cleared.
    OwnedBand f(pb::Flow({BlockAt(30, 10, 1), BlockAt(85, 10, 2), BlockAt(50, 10, 3)}));
    std::vector<CTextLine*> out;
    bool notFirst = true;
    bool found = false;
    GetBlocksBetweenWhitespaces(Gap(10, 20), Gap(80, 90), out, f.band, notFirst, found);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(found);
    EXPECT_TRUE(notFirst);
}

TEST(TableByDataParts, CanMergeBlocksBySequence) {
    OwnedBand a(pb::Flow({BlockAt(0, 5, 3), BlockAt(10, 5, 7)}));
    OwnedBand b(pb::Flow({BlockAt(0, 5, 9), BlockAt(10, 5, 8)}));
    OwnedBand empty(pb::Flow({pb::Block({pb::EmptyLine(CLayout(0, 0, 5, 5))})}));
    auto blocks = [](const OwnedBand& o) { return BandBlocks(o.band); };
    EXPECT_TRUE(CanMergeBlocks(blocks(a), blocks(b), true, false));   // 7 + 1 == 8
    EXPECT_FALSE(CanMergeBlocks(blocks(a), blocks(b), false, false));  // neither found
    EXPECT_FALSE(CanMergeBlocks(blocks(b), blocks(a), true, true));    // 9 + 1 != 3
    EXPECT_FALSE(CanMergeBlocks({}, blocks(b), true, true));
    // A block without words carries no sequence: it continues nothing and nothing continues into it.
    OwnedBand zero(pb::Flow({BlockAt(0, 5, 0)}));
    EXPECT_FALSE(CanMergeBlocks(blocks(empty), blocks(zero), true, true));
}

TEST(TableByDataParts, NeedMergeBlockLinesOverlapShare) {
    struct Row {
        float secondY;  // first line 100..110, second 10 high
        int secondSeq;
        bool wrapped;
    };
    const Row rows[] = {
        {112, 2, true},    // apart
        {105.5f, 2, true}, // overlap 4.5 < 5
        {105, 2, false},   // overlap exactly half
        {112, 3, false},   // text does not run on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.secondY);
        OwnedBand block(pb::Block({pb::LineOf(L"a", CLayout(0, 100, 10, 10), 1),
                                   pb::LineOf(L"b", CLayout(0, row.secondY, 10, 10), row.secondSeq)}));
        EXPECT_EQ(NeedMergeBlockLines(block.band), row.wrapped);
    }
    // An empty line's missing sequence (-1) does not run on into sequence 0.
    OwnedBand block(pb::Block({pb::EmptyLine(CLayout(0, 100, 10, 10)), pb::LineOf(L"b", CLayout(0, 112, 10, 10), 0)}));
    EXPECT_FALSE(NeedMergeBlockLines(block.band));
}

TEST(TableByDataParts, FlowLineHeight) {
    OwnedBand f(pb::Flow({pb::Block({}), pb::Block({pb::LineOf(L"a", CLayout(0, 100, 10, 7), 1),
                                                    pb::LineOf(L"b", CLayout(0, 110, 10, 12), 2)})}));
    EXPECT_EQ(GetFlowLineHeight(f.band), 7.0f);
    OwnedBand bare(pb::Flow({pb::Block({})}));
    bare.band->m_layout = CLayout(0, 0, 10, 33);
    EXPECT_EQ(GetFlowLineHeight(bare.band), 33.0f);
    EXPECT_EQ(GetFlowLineHeight(nullptr), 0.0f);
}

TEST(TableByDataParts, LinePositionsChainRule) {
    GridBuilder g;
    for (float y : {50.0f, 52.0f, 55.0f, 60.0f, 100.0f}) g.H(0, y, 10);
    // 52 lies within 4 of 50, 55 within 4 of 52 (skipped or not), 60 is 5 from 55.
    EXPECT_EQ(LinePositions(g.grid->m_lstHoriLines, true), (std::vector<float>{50, 60, 100}));
    GridBuilder first;
    first.H(0, -97, 10);  // within 4 of the -100 start
    first.H(0, -95.5f, 10);
    EXPECT_TRUE(LinePositions(first.grid->m_lstHoriLines, true).empty());
}

}  // namespace
