// Bounded, seeded property run over random unruled text tables inside a frame: cells of one line,
// wrapped cells, empty cells, cells spanning two columns, text running on between cells, rows close
// together, and now and then an inner rule. Both text-based methods run on identical twins of each
// case. The sanitizers check memory; the test checks that the cells partition the base cells, that
// no text is lost, that borders name held lines, and that the minimum division never has fewer rows
// than the division by data.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Table/TableAreas.h"
#include "Analysis/Table/TableByData.h"
#include "Analysis/Table/TableMinDivide.h"
#include "tests/analysis/page_builder.h"
#include "tests/analysis/table_grid_support.h"

namespace {

using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

struct Random {
    std::mt19937 rng;
    explicit Random(uint32_t seed) : rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
};

struct Case {
    std::unique_ptr<nsPDFData::CTextPage> page = pb::MakePage();
    gridtest::GridBuilder g;
    std::list<CTextBase*> texts;
    size_t words = 0;

    Case() = default;
    Case(const Case&) = delete;
    Case& operator=(const Case&) = delete;
    ~Case() {
        for (CTextBase* e : texts) delete e;
    }
};

// The same seed always builds the same case, so two calls give twins.
// With malformed set, a few words and lines get non-finite or huge coordinates.
void BuildCase(uint32_t seed, Case& c, bool malformed = false) {
    Random rnd(seed);
    auto odd = [&rnd, malformed](float v) {
        if (!malformed || !rnd.Chance(4)) return v;
        const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
        return bad[rnd.Int(0, 4)];
    };
    const int cols = rnd.Int(1, 5);
    const int rows = rnd.Int(1, 7);
    const float x0 = rnd.Uniform(30, 80);
    const float y0 = rnd.Uniform(40, 120);

    std::vector<float> colX;
    std::vector<float> colW;
    float x = x0 + rnd.Uniform(3, 15);
    for (int i = 0; i < cols; ++i) {
        colX.push_back(x);
        colW.push_back(rnd.Uniform(15, 70));
        x += colW.back() + rnd.Uniform(5, 30);
    }
    const float right = colX.back() + colW.back() + rnd.Uniform(3, 15);

    int seq = 1;
    float y = y0 + rnd.Uniform(3, 12);
    for (int r = 0; r < rows; ++r) {
        const float h = rnd.Uniform(6, 14);
        float rowBottom = y + h;
        for (int col = 0; col < cols; ++col) {
            seq += rnd.Chance(15) ? 1 : 2;  // sometimes the text runs on from the cell before
            if (rnd.Chance(8)) continue;     // empty cell
            const auto k = static_cast<size_t>(col);
            const float wx = colX[k];
            float w = colW[k];
            if (k + 1 < colX.size() && rnd.Chance(6)) {  // text over two columns
                w = colX[k + 1] + colW[k + 1] - wx;
                ++col;
            }
            if (rnd.Chance(12)) {  // a wrapped cell: two lines, the second running on
                const float second = y + h + rnd.Uniform(-1, 4);
                const CLayout a(odd(wx), y, w, h);
                const CLayout b(wx, odd(second), w * rnd.Uniform(0.3f, 1.0f), h);
                c.page->m_lstTexts.push_back(pb::Flow({pb::Block(
                    {pb::Line({pb::Word(L"a", a, seq)}), pb::Line({pb::Word(L"b", b, seq + 1)})})}));
                ++seq;
                c.words += 2;
                rowBottom = std::max(rowBottom, second + h);
            } else {
                const float jitter = rnd.Uniform(-1, 1);
                c.page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"w", CLayout(odd(wx), odd(y + jitter), odd(w), h), seq)}));
                c.words += 1;
                rowBottom = std::max(rowBottom, y + jitter + h);
            }
        }
        y = rowBottom + rnd.Uniform(1, 16);
    }
    const float bottom = y + rnd.Uniform(0, 10);

    c.g.Frame(x0, y0, right - x0, bottom - y0);
    if (rnd.Chance(20)) {  // an inner rule across the frame
        if (rnd.Chance(50)) {
            c.g.H(x0, odd(rnd.Uniform(y0 + 5, bottom - 5)), right - x0);
        } else {
            c.g.V(odd(rnd.Uniform(x0 + 5, right - 5)), y0, bottom - y0);
        }
    }
    nsAnalysis::GetTableAreaText(c.texts, c.page.get(), c.g.grid->m_layout);
}

size_t CountWords(const CTextBase* node) {
    const auto* n = dynamic_cast<const CTextLine*>(node);
    if (n == nullptr) return 0;
    size_t count = n->m_lstWords.size();
    for (const CTextBase* child : n->m_lstChildren) count += CountWords(child);
    return count;
}

size_t CountWords(const std::list<CTextBase*>& texts) {
    size_t count = 0;
    for (const CTextBase* e : texts) count += CountWords(e);
    return count;
}

void ExpectPartition(const CLogicTable* table) {
    const auto rows = static_cast<int>(table->m_vecRowBounds.size()) - 1;
    const auto cols = static_cast<int>(table->m_vecColBounds.size()) - 1;
    ASSERT_GE(rows, 1);
    ASSERT_GE(cols, 1);
    std::vector<int> cover(static_cast<size_t>(rows * cols), 0);
    for (const nsPDFData::CLogicUnitCell* cell : table->m_vecCells) {
        const auto& s = cell->m_startCell;
        const auto& e = cell->m_endCell;
        ASSERT_GE(s.m_iRowNum, 1);
        ASSERT_GE(s.m_iColNum, 1);
        ASSERT_LE(s.m_iRowNum, e.m_iRowNum);
        ASSERT_LE(s.m_iColNum, e.m_iColNum);
        ASSERT_LE(e.m_iRowNum, rows);
        ASSERT_LE(e.m_iColNum, cols);
        for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r)
            for (int k = s.m_iColNum; k <= e.m_iColNum; ++k) ++cover[static_cast<size_t>((r - 1) * cols + (k - 1))];
    }
    for (int v : cover) EXPECT_EQ(v, 1);
}

// No line pointer twice in the grid's lists.
void ExpectDistinctLines(const nsPDFData::CGrid* g) {
    std::set<const void*> seen;
    for (const auto* l : g->m_lstHoriLines) EXPECT_TRUE(seen.insert(l).second);
    for (const auto* l : g->m_lstVertLines) EXPECT_TRUE(seen.insert(l).second);
}

TEST(TableByDataProperty, RandomUnruledTablesInAFrame) {
    int minDivideMoreRows = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        Case byData;
        BuildCase(seed, byData);
        std::unique_ptr<CLogicTable> t1(
            nsAnalysis::BuildTableByDataStruct(byData.g.grid.get(), byData.texts, byData.page.get()));
        ASSERT_NE(t1, nullptr);
        ExpectPartition(t1.get());
        gridtest::ExpectBordersHeld(byData.g.grid.get());
        ExpectDistinctLines(byData.g.grid.get());
        EXPECT_EQ(CountWords(byData.texts), byData.words);

        Case minDivide;
        BuildCase(seed, minDivide);
        std::unique_ptr<CLogicTable> t2(
            nsAnalysis::BuildTableMinimunDivide(minDivide.g.grid.get(), minDivide.texts, minDivide.page.get()));
        ASSERT_NE(t2, nullptr);
        ExpectPartition(t2.get());
        gridtest::ExpectBordersHeld(minDivide.g.grid.get());
        ExpectDistinctLines(minDivide.g.grid.get());
        EXPECT_EQ(CountWords(minDivide.texts), minDivide.words);

        EXPECT_GE(t2->m_vecRowBounds.size(), t1->m_vecRowBounds.size());
        if (t2->m_vecRowBounds.size() > t1->m_vecRowBounds.size()) ++minDivideMoreRows;
    }
    // The cases are varied enough that the two methods differ somewhere.
    EXPECT_GT(minDivideMoreRows, 0);
}

}  // namespace

namespace {

// Malformed coordinates must not crash or trip the sanitizers; whatever table comes out is still a
// partition of its base cells.
TEST(TableByDataProperty, MalformedCoordinatesStaySafe) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        for (int method = 0; method < 2; ++method) {
            Case c;
            BuildCase(seed, c, true);
            std::unique_ptr<CLogicTable> t(
                method == 0 ? nsAnalysis::BuildTableByDataStruct(c.g.grid.get(), c.texts, c.page.get())
                            : nsAnalysis::BuildTableMinimunDivide(c.g.grid.get(), c.texts, c.page.get()));
            if (t != nullptr) ExpectPartition(t.get());
            gridtest::ExpectBordersHeld(c.g.grid.get());
            ExpectDistinctLines(c.g.grid.get());
        }
    }
}

}  // namespace
