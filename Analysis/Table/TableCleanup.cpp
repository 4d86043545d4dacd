// Graphics clean-up after the decoration and table passes: consumed graphics go, table rules go
// whole or are cut down to the stretch no table used.

#include <cmath>
#include <memory>

#include "Analysis/Geometry.h"
#include "Analysis/Table/TablePasses.h"

namespace nsAnalysis {

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

namespace {

void Record(const TableLineSink& sink, int64_t seq, const CLayout& rect) {
    if (sink) sink(seq, rect);
}

// Start and end of the segment's bounds along its axis.
void AxisExtent(const CLineObject* seg, bool horizontal, float& s, float& e) {
    const CLayout& b = seg->m_bounds;
    s = horizontal ? b.pos.x : b.pos.y;
    e = s + (horizontal ? b.siz.sx : b.siz.sy);
}

// A segment's rule-merge state names other segments, some of which the clean-up destroyed; rules
// are extracted afresh by whichever pass needs them next.
void ForgetRuleMerges(CGraphicsLine* graphic) {
    for (CLineObject* seg : graphic->m_vecSegments) {
        if (seg == nullptr) continue;
        seg->m_tableLine.m_vecMergedLines.clear();
        seg->m_tableLine.m_vecRelatedLines.clear();
        seg->m_tableLine.m_bMerged = false;
    }
}

}  // namespace

void ShortenSegment(CLineObject* segment, bool horizontal, float a, float b) {
    if (segment == nullptr) return;
    CPoint& start = segment->m_ptStart;
    CPoint& end = segment->m_ptEnd;
    if (horizontal) {
        const bool startIsLow = start.x <= end.x;
        (startIsLow ? start : end).x = a;
        (startIsLow ? end : start).x = b;
        segment->m_bounds.pos.x = a;
        segment->m_bounds.siz.sx = b - a;
    } else {
        const bool startIsLow = start.y <= end.y;
        (startIsLow ? start : end).y = a;
        (startIsLow ? end : start).y = b;
        segment->m_bounds.pos.y = a;
        segment->m_bounds.siz.sy = b - a;
    }
    segment->m_ptControl1 = start;
    segment->m_ptControl2 = start;
}

void UpdateGraphLayout(CGraphicsLine* graphic) {
    if (graphic == nullptr) return;
    bool first = true;
    CLayout bounds;
    for (const CLineObject* seg : graphic->m_vecSegments) {
        if (seg == nullptr) continue;
        bounds = first ? seg->m_bounds : UnionRect(bounds, seg->m_bounds);
        first = false;
    }
    if (!first) graphic->m_bounds = bounds;
}

bool RemoveDeletedLineRange(CGraphicsLine* graphic, size_t index, std::vector<CGraphicsLine*>& splitOff) {
    if (graphic == nullptr || index >= graphic->m_vecSegments.size()) return false;
    CLineObject* seg = graphic->m_vecSegments[index];
    if (seg == nullptr || seg->m_lstCutRanges.empty()) return false;

    const bool horizontal = seg->m_tableLine.m_bHorizontal;
    float s = 0.0f;
    float e = 0.0f;
    AxisExtent(seg, horizontal, s, e);
    // Marking keeps ranges inside the rule; clipping here keeps a stray one from making a piece of
    // negative length.
    const float from = std::fmax(seg->m_lstCutRanges.front().first, s);
    const float to = std::fmin(seg->m_lstCutRanges.front().second, e);
    if (!(to > from)) {
        seg->m_lstCutRanges.pop_front();
        return false;
    }
    const bool atStart = std::fabs(from - s) <= kCutEndMatch;
    const bool atEnd = std::fabs(to - e) <= kCutEndMatch;

    if (atStart && atEnd) {
        graphic->m_vecSegments.erase(graphic->m_vecSegments.begin() + static_cast<std::ptrdiff_t>(index));
        delete seg;
        return true;
    }
    if (atEnd) {
        ShortenSegment(seg, horizontal, s, from);
        seg->m_lstCutRanges.clear();
        return false;
    }
    if (!atStart) {
        // The part before the range becomes a graphic of its own.
        auto piece = std::make_unique<CLineObject>(seg);
        piece->m_tableLine.m_vecMergedLines.clear();
        piece->m_tableLine.m_vecRelatedLines.clear();
        piece->m_tableLine.m_bMerged = false;
        piece->m_bTableLine = false;
        piece->m_lstCutRanges.clear();
        ShortenSegment(piece.get(), horizontal, s, from);
        auto added = std::make_unique<CGraphicsLine>();
        added->m_bounds = piece->m_bounds;
        added->m_iGraphicSeq = seg->m_iOwnerSeq;
        added->m_bFilled = false;
        added->m_fillColor = CColor(0.0, 0.0, 0.0, 0.0);
        added->m_iCommandSeq = graphic->m_iCommandSeq;
        added->m_matrix = graphic->m_matrix;
        added->m_bVisible = graphic->m_bVisible;
        added->m_vecSegments.push_back(piece.get());
        piece.release();
        splitOff.push_back(added.get());
        added.release();
    }
    ShortenSegment(seg, horizontal, to, e);
    seg->m_lstCutRanges.pop_front();
    return false;
}

void ClearGraphicsLinesForTable(std::vector<CGraphicsLine*>& graphics, const TableLineSink& sink) {
    // Pieces cut off are appended to the vector as they are made (so the page owns them at once);
    // only the graphics present at the start are visited.
    const size_t count = graphics.size();
    for (size_t i = 0; i < count; ++i) {
        CGraphicsLine* g = graphics[i];
        if (g == nullptr) continue;
        if (g->m_bConsumed) {
            Record(sink, g->m_iGraphicSeq, g->m_bounds);
            graphics[i] = nullptr;
            delete g;
            continue;
        }
        const CLayout rect = g->m_bounds;
        bool changed = false;
        size_t k = 0;
        while (k < g->m_vecSegments.size()) {
            CLineObject* seg = g->m_vecSegments[k];
            if (seg != nullptr && seg->m_bTableLine) {
                Record(sink, g->m_iGraphicSeq, rect);
                g->m_vecSegments.erase(g->m_vecSegments.begin() + static_cast<std::ptrdiff_t>(k));
                delete seg;
                changed = true;
                continue;
            }
            if (seg != nullptr && !seg->m_lstCutRanges.empty()) {
                Record(sink, g->m_iGraphicSeq, rect);
                changed = true;
                bool gone = false;
                while (!gone && !seg->m_lstCutRanges.empty()) gone = RemoveDeletedLineRange(g, k, graphics);
                if (gone) continue;
            }
            ++k;
        }
        if (changed && g->m_vecSegments.empty()) {
            graphics[i] = nullptr;
            delete g;
            continue;
        }
        if (changed) UpdateGraphLayout(g);
    }
    std::erase(graphics, nullptr);
    for (CGraphicsLine* g : graphics) ForgetRuleMerges(g);
}

}  // namespace nsAnalysis
