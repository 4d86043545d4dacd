// Lines inside the blocks of a band: floating out tables and much taller lines that overlap their
// neighbours, joining lines drawn almost on top of each other, and re-laying runs of lines that
// still touch so that none overlaps the next.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Analysis/Bands.h"
#include "Analysis/BandsDetail.h"
#include "Analysis/Geometry.h"
#include "Analysis/Measure.h"

namespace nsAnalysis {

using namespace bands_detail;
using nsPDFData::CTextBox;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using ChildIt = std::list<CTextBase*>::iterator;

namespace {

// Takes the child out of the block into a new floating text box of the page and recomputes the
// block's rectangle. Returns the position after the child.
ChildIt FloatOut(CTextPage* page, CTextLine* block, ChildIt child) {
    CTextBase* element = *child;
    ChildIt next = block->m_lstChildren.erase(child);
    auto* box = new CTextBox();
    box->m_pContent = element;
    box->m_layout = element->m_layout;
    box->m_iRotation = 0;
    page->m_vecTextBoxes.push_back(box);
    CombineSubRect(block);
    return next;
}

// A plain line whose words can be joined with another's (a node with children would lose them).
bool IsJoinableLine(const CTextBase* e) {
    const CTextLine* node = AsNode(e);
    return node != nullptr && node->m_type != CTextBase::emTable && node->m_lstChildren.empty();
}

void JoinLines(CTextLine* p, CTextLine* q) {
    TakeWordsInReadingOrder(p, q);
    p->m_layout = UnionRect(p->m_layout, q->m_layout);
}

// Phase 1 on one block: walk consecutive children in y order.
void SeparateOverlappingChildren(CTextPage* page, CTextLine* block) {
    auto& children = block->m_lstChildren;
    WalkNeighboursByY(children, [&](ChildIt& p, ChildIt& q) {
        const CLayout rp = (*p)->m_layout;
        const CLayout rq = (*q)->m_layout;
        const float v = VerticalOverlap(rp, rq);
        const float h = std::min(rp.siz.sy, rq.siz.sy);
        // A degenerate (zero, negative or NaN) height never counts as overlapping, which also keeps
        // the ratio below free of a zero denominator.
        if (!(h > 0.0f) || !(static_cast<double>(v) > 0.2 * static_cast<double>(h))) {
            p = q++;
            return;
        }
        if (IsTable(*p)) {
            p = FloatOut(page, block, p);  // p now is q
            q = std::next(p);
            return;
        }
        if (IsTable(*q)) {
            q = FloatOut(page, block, q);  // compare p with the child after q
            return;
        }
        if (!(static_cast<double>(v) > 0.8 * static_cast<double>(h))) {
            p = q++;
            return;
        }
        const float g = std::max(rp.siz.sy, rq.siz.sy);
        if (g / h <= 2.5f) {
            if (!IsJoinableLine(*p) || !IsJoinableLine(*q)) {
                p = q++;
                return;
            }
            CTextLine* lineQ = AsNode(*q);
            JoinLines(AsNode(*p), lineQ);
            q = children.erase(q);
            delete lineQ;  // holds nothing any more
            return;
        }
        // One of them is far taller (a display line, an initial): it floats, the text stays.
        if (rp.siz.sy > rq.siz.sy) {
            p = FloatOut(page, block, p);
            q = std::next(p);
        } else {
            q = FloatOut(page, block, q);
        }
    });
}

// A run of touching lines being collected in phase 2.
struct Run {
    float top = 0.0f;
    std::vector<CTextLine*> members;

    // Tables keep their own rectangle (their row and column bounds depend on it): never re-laid.
    void Add(CTextBase* e) {
        CTextLine* line = AsNode(e);
        if (line == nullptr || IsTable(line)) {
            return;
        }
        if (members.empty() || members.back() != line) {
            members.push_back(line);
        }
    }
};

void Relay(Run& run, float bottom, GetStringWidthFunc callback) {
    if (!run.members.empty()) {
        HandleCrossedLinesInBlock(run.members, run.top, bottom, callback);
    }
    run.members.clear();
}

// Phase 2 on one block.
void RelayTouchingLines(CTextLine* block, GetStringWidthFunc callback) {
    auto& children = block->m_lstChildren;
    children.sort(SortByYPos);
    if (children.size() < 2) {
        return;
    }
    Run run;
    for (ChildIt p = children.begin(), q = std::next(p); q != children.end(); p = q++) {
        CTextBase* P = *p;
        CTextBase* Q = *q;
        const float v = VerticalOverlap(P->m_layout, Q->m_layout);
        if (v < 0.0f) {
            if (!run.members.empty()) {
                const float bottom = BottomOf(P->m_layout);
                run.Add(P);
                Relay(run, bottom, callback);
            }
        } else if (IsTable(P)) {
            run.members.clear();
            run.top = BottomOf(P->m_layout);
            run.Add(Q);
        } else if (IsTable(Q)) {
            if (run.members.empty()) {
                run.top = P->m_layout.pos.y;
            }
            const float bottom = BottomOf(P->m_layout);
            run.Add(P);
            if (run.members.size() >= 2) {
                Relay(run, bottom, callback);
            }
            run.members.clear();
        } else {
            if (run.members.empty()) {
                run.top = P->m_layout.pos.y;
            }
            run.Add(P);
        }
    }
    if (!run.members.empty()) {
        CTextBase* last = children.back();
        const float bottom = BottomOf(last->m_layout);
        run.Add(last);
        Relay(run, bottom, callback);
    }
}

}  // namespace

void SubColumnByYPos(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    const GetStringWidthFunc callback = GetMeasureCallback(page);
    for (CTextBase* bandBase : page->m_lstTexts) {
        CTextLine* band = AsNode(bandBase);
        if (band == nullptr || band->m_type != CTextBase::emFlow) {
            continue;
        }
        for (CTextBase* blockBase : band->m_lstChildren) {
            if (CTextLine* block = AsNode(blockBase)) {
                SeparateOverlappingChildren(page, block);
            }
        }
        for (CTextBase* blockBase : band->m_lstChildren) {
            if (CTextLine* block = AsNode(blockBase)) {
                RelayTouchingLines(block, callback);
            }
        }
        CombineSubRect(band);
    }
}

void TakeWordsInReadingOrder(CTextLine* p, CTextLine* q) {
    if (p->m_layout.pos.x <= q->m_layout.pos.x) {
        p->m_lstWords.splice(p->m_lstWords.end(), q->m_lstWords);
    } else {
        p->m_lstWords.splice(p->m_lstWords.begin(), q->m_lstWords);
    }
}

void HandleCrossedLinesInBlock(const std::vector<CTextLine*>& lines, float top, float bottom,
                               GetStringWidthFunc callback) {
    if (lines.empty() || !std::isfinite(top) || !std::isfinite(bottom)) {
        return;
    }
    for (const CTextLine* line : lines) {
        if (line == nullptr) {
            return;
        }
    }
    std::vector<float> measured(lines.size());
    std::vector<float> room(lines.size());  // the measured height, or 0 for a line that has none
    float sum = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        measured[i] = getLineHeight(lines[i], callback);
        room[i] = std::max(measured[i], 0.0f);
        sum += room[i];
    }
    if (!(sum > 0.0f) || !std::isfinite(sum)) {
        return;
    }

    float y = std::max(top, 0.0f);
    float r = (bottom - y) / sum;
    const CLayout& first = lines.front()->m_layout;
    if (r > 1.0f && first.siz.sy > room.front()) {
        // The first line is drawn taller than its text: keep its text at its bottom.
        y = BottomOf(first) - r * room.front();
        r = (bottom - y) / sum;
    }
    const CLayout& last = lines.back()->m_layout;
    if (r <= 1.0f && last.siz.sy > room.back()) {
        r = (room.back() + last.pos.y - y) / sum;
    }
    // No room at all (bottom above the start): moving the lines would give them negative heights.
    if (!(r > 0.0f) || !std::isfinite(r) || !std::isfinite(y)) {
        return;
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        CTextLine* line = lines[i];
        line->m_fLineHeight = measured[i];
        line->m_layout.pos.y = y;
        const float step = r * room[i];
        line->m_layout.siz.sy = r > 1.0f ? room[i] : step;
        ResetTextWordsLayout(line, step, std::min(r, 1.0f), y + line->m_layout.siz.sy);
        y += step;
    }
}

void ResetTextWordsLayout(CTextLine* line, float shift, float scale, float bottom) {
    if (line == nullptr) {
        return;
    }
    for (CTextBase* base : line->m_lstWords) {
        auto* word = AsTextWord(base);
        if (word == nullptr) {
            continue;
        }
        word->m_layout.pos.y += shift;
        // The cache holds a real measurement only when its width is above 0.
        if (word->m_measuredSize.sx > 0.0f && word->m_measuredSize.sy > 0.0f) {
            word->m_layout.siz.sy = word->m_measuredSize.sy * scale;
        }
        if (BottomOf(word->m_layout) > bottom) {
            word->m_layout.pos.y = bottom - word->m_layout.siz.sy;
        }
    }
}

}  // namespace nsAnalysis
