#pragma once
// Grids built line by line for the grid-cell tests, and read-back helpers for their tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Analysis/Table/Rules.h"
#include "Common/BaseData/BaseData.h"

namespace gridtest {

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;

// A table area whose lines are added one by one as 1 pt grid lines (rule rectangle = bounds).
struct GridBuilder {
    std::unique_ptr<CGrid> grid = std::make_unique<CGrid>();

    CLineObject* H(float x, float y, float w) {
        CLineObject* l = nsAnalysis::CreateFakeLineObject(x, y, w, 1.0f);
        l->m_tableLine.m_bHorizontal = true;
        grid->m_lstHoriLines.push_back(l);
        return l;
    }
    CLineObject* V(float x, float y, float h) {
        CLineObject* l = nsAnalysis::CreateFakeLineObject(x, y, 1.0f, h);
        l->m_tableLine.m_bHorizontal = false;
        grid->m_lstVertLines.push_back(l);
        return l;
    }
    // The four borders of (x, y, w, h), pointers set, as table-area detection makes them.
    void Frame(float x, float y, float w, float h) {
        grid->m_layout = CLayout(x, y, w, h);
        grid->m_pTopLine = H(x, y, w);
        grid->m_pBottomLine = H(x, y + h, w);
        grid->m_pLeftLine = V(x, y, h);
        grid->m_pRightLine = V(x + w, y, h);
    }
    // A fully ruled table: borders at the outer positions, full-length inner lines between.
    void Ruled(const std::vector<float>& xs, const std::vector<float>& ys) {
        Frame(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
        for (size_t i = 1; i + 1 < xs.size(); ++i) V(xs[i], ys.front(), ys.back() - ys.front());
        for (size_t i = 1; i + 1 < ys.size(); ++i) H(xs.front(), ys[i], xs.back() - xs.front());
    }
};

struct Span {
    int r0, c0, r1, c1;
    bool operator==(const Span& o) const { return r0 == o.r0 && c0 == o.c0 && r1 == o.r1 && c1 == o.c1; }
};
inline void PrintTo(const Span& s, std::ostream* os) {
    *os << "(" << s.r0 << "," << s.c0 << ")-(" << s.r1 << "," << s.c1 << ")";
}

inline std::vector<Span> Spans(const CLogicTable* table) {
    std::vector<Span> out;
    for (const CLogicUnitCell* c : table->m_vecCells) {
        out.push_back({c->m_startCell.m_iRowNum, c->m_startCell.m_iColNum, c->m_endCell.m_iRowNum,
                       c->m_endCell.m_iColNum});
    }
    return out;
}

// Rule-rectangle positions of a list: y for horizontal lines, x for vertical ones.
inline std::vector<float> Positions(const std::list<CLineObject*>& lines, bool bHorizontal) {
    std::vector<float> out;
    for (const CLineObject* l : lines) out.push_back(nsAnalysis::RuleCross(l, bHorizontal));
    return out;
}

inline bool Holds(const std::list<CLineObject*>& lines, const CLineObject* line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every border pointer is null or names a line of its own list.
inline void ExpectBordersHeld(const CGrid* g) {
    EXPECT_TRUE(g->m_pTopLine == nullptr || Holds(g->m_lstHoriLines, g->m_pTopLine));
    EXPECT_TRUE(g->m_pBottomLine == nullptr || Holds(g->m_lstHoriLines, g->m_pBottomLine));
    EXPECT_TRUE(g->m_pLeftLine == nullptr || Holds(g->m_lstVertLines, g->m_pLeftLine));
    EXPECT_TRUE(g->m_pRightLine == nullptr || Holds(g->m_lstVertLines, g->m_pRightLine));
}

}  // namespace gridtest
