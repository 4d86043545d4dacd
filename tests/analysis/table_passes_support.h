#pragma once
// Pages with ruled tables for the table-pass tests: stroked rules (one graphic each), words in
// captured flows, filled rectangles, and a sink that records what the clean-up hands to the
// table-rule registry.

#include <memory>
#include <utility>
#include <vector>

#include "Analysis/Table/TablePasses.h"
#include "page_builder.h"

namespace tabletest {

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CPoint;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

struct RuledPage {
    std::unique_ptr<CTextPage> page = pb::MakePage();
    int64_t nextSeq = 1;
    int nextText = 1;

    // A stroked path of one straight segment, black, not filled.
    CGraphicsLine* Rule(CPoint a, CPoint b, float width = 1.0f) {
        auto* g = new CGraphicsLine();
        g->m_bFilled = false;
        g->m_fillColor = CColor(0.0, 0.0, 0.0, 0.0);
        auto* s = new CLineObject(a, a, b, b, false);
        s->m_fWidth = width;
        s->m_strokeColor = CColor(0.0, 0.0, 0.0, 255.0);
        g->m_vecSegments.push_back(s);
        g->m_bounds = s->m_bounds;
        g->m_iGraphicSeq = nextSeq;
        g->m_iCommandSeq = static_cast<int32_t>(nextSeq);
        ++nextSeq;
        page->m_vecGraphics.push_back(g);
        return g;
    }
    // Horizontal rules at ys across xs.front()..xs.back(), vertical rules at xs down ys.
    void Ruled(const std::vector<float>& xs, const std::vector<float>& ys) {
        for (float y : ys) Rule({xs.front(), y}, {xs.back(), y});
        for (float x : xs) Rule({x, ys.front()}, {x, ys.back()});
    }
    // A filled rectangle graphic (four straight segments), as the decoration pass collects them.
    CGraphicsLine* Fill(const CLayout& r, const CColor& color) {
        auto* g = new CGraphicsLine();
        g->m_bFilled = true;
        g->m_fillColor = color;
        const float x0 = r.pos.x, y0 = r.pos.y, x1 = r.pos.x + r.siz.sx, y1 = r.pos.y + r.siz.sy;
        for (auto [a, b] : {std::pair<CPoint, CPoint>{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}},
                            {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}}) {
            auto* s = new CLineObject(a, a, b, b, false);
            s->m_bStroked = false;
            s->m_strokeColor = CColor(0.0, 0.0, 0.0, 0.0);
            g->m_vecSegments.push_back(s);
        }
        g->m_bounds = r;
        g->m_iGraphicSeq = nextSeq;
        g->m_iCommandSeq = static_cast<int32_t>(nextSeq);
        ++nextSeq;
        page->m_vecGraphics.push_back(g);
        return g;
    }
    // One word in its own captured flow.
    CTextWord* Text(const std::wstring& text, const CLayout& rect) {
        CTextWord* w = pb::Word(text, rect, nextText++);
        page->m_lstTexts.push_back(pb::CapturedFlow({w}));
        return w;
    }
};

// Records the clean-up's registry calls.
struct SinkLog {
    std::vector<std::pair<int64_t, CLayout>> calls;
    nsAnalysis::TableLineSink Sink() {
        return [this](int64_t seq, const CLayout& r) { calls.emplace_back(seq, r); };
    }
    std::vector<int64_t> Ids() const {
        std::vector<int64_t> out;
        for (const auto& c : calls) out.push_back(c.first);
        return out;
    }
};

// Text of a cell's content: every word below it, joined by spaces.
inline std::wstring CellText(const CLogicUnitCell* cell) {
    return cell != nullptr && cell->m_pContent != nullptr ? pb::AllText(cell->m_pContent) : std::wstring();
}

// The logic cell that starts at base cell (row, col), or null.
inline const CLogicUnitCell* CellAt(const CLogicTable* table, int row, int col) {
    for (const CLogicUnitCell* c : table->m_vecCells) {
        if (c->m_startCell.m_iRowNum == row && c->m_startCell.m_iColNum == col) return c;
    }
    return nullptr;
}

inline size_t PageWordCount(const CTextPage* page) { return pb::PageWords(page).size(); }

}  // namespace tabletest
