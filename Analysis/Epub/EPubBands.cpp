// Blocks and lines inside the bands of a reflowable page. A reflowing reader has no columns to keep
// apart, so blocks that almost touch are joined, and lines drawn on each other become one line.

#include <algorithm>
#include <iterator>
#include <vector>

#include "Analysis/Bands.h"
#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/EPubDetail.h"
#include "Analysis/Geometry.h"
#include "Analysis/Measure.h"
#include "Analysis/WordMerge.h"

namespace nsAnalysis {

using namespace epub_detail;
using nsPDFData::CLayout;
using nsPDFData::CTextPage;
using ChildIt = std::list<CTextBase*>::iterator;

namespace {

// Joins the words of q into p, keeping reading order: the line further left goes first. p spans
// both in x and keeps only the height both share, from the higher top to the higher bottom.
void JoinLyingLines(CTextLine* p, CTextLine* q) {
    const CLayout rp = p->m_layout;
    const CLayout rq = q->m_layout;
    TakeWordsInReadingOrder(p, q);
    const CLayout united = UnionRect(rp, rq);
    const float top = std::min(rp.pos.y, rq.pos.y);
    const float bottom = std::min(BottomOf(rp), BottomOf(rq));
    p->m_layout.pos.x = united.pos.x;
    p->m_layout.siz.sx = united.siz.sx;
    p->m_layout.pos.y = top;
    p->m_layout.siz.sy = std::max(bottom - top, 0.0f);
}

// Step 1 on one block: lines drawn twice or lying on each other.
void JoinOverlappingLines(CTextLine* block) {
    auto& children = block->m_lstChildren;
    WalkNeighboursByY(children, [&](ChildIt& p, ChildIt& q) {
        const CLayout rp = (*p)->m_layout;
        const CLayout rq = (*q)->m_layout;
        const CLayout c = CommonRect(rp, rq);
        const float m = std::min(rp.siz.sy, rq.siz.sy);
        const float w = std::min(rp.siz.sx, rq.siz.sx);
        // Only plain lines are joined: a table or a node with children would lose what it holds.
        if (!IsPlainLine(*p) || !IsPlainLine(*q) || !(c.siz.sy > 0.8f * m)) {
            p = q++;
            return;
        }
        CTextLine* lineP = AsNode(*p);
        CTextLine* lineQ = AsNode(*q);
        if (c.siz.sx > 0.5f * w) {
            if (DeleteSameWords(lineP, lineQ, 0)) {
                q = children.erase(q);
                delete lineQ;  // holds no words any more
                return;
            }
            if (c.siz.sx > 0.8f * w) {
                p = q++;
                return;
            }
        }
        JoinLyingLines(lineP, lineQ);
        q = children.erase(q);
        delete lineQ;
    });
}

// Step 2 on one block: runs of lines that touch or overlap are re-laid one below the other.
void RelayTouchingLines(CTextLine* block, GetStringWidthFunc callback) {
    auto& children = block->m_lstChildren;
    children.sort(SortByYPos);
    if (children.size() < 2) {
        return;
    }
    std::vector<CTextLine*> run;
    float top = 0.0f;
    // Tables keep the rectangle their rows and columns were built in: they never join a run.
    auto add = [&run, &top](CTextBase* e) {
        CTextLine* line = AsNode(e);
        if (line == nullptr || IsTable(line)) {
            return;
        }
        if (run.empty()) {
            top = line->m_layout.pos.y;
        }
        run.push_back(line);
    };
    for (ChildIt p = children.begin(), q = std::next(p); q != children.end(); p = q++) {
        if (CommonRect((*p)->m_layout, (*q)->m_layout).siz.sy >= 0.0f) {
            add(*p);
            continue;
        }
        if (!run.empty()) {
            add(*p);
            HandleCrossedLinesInBlock(run, top, BottomOf((*p)->m_layout), callback);
            run.clear();
        }
    }
    if (!run.empty()) {
        CTextBase* last = children.back();
        add(last);
        HandleCrossedLinesInBlock(run, top, BottomOf(last->m_layout), callback);
    }
}

}  // namespace

void SubLineByXPosForEPub(CTextLine* band, CTextPage* /*page*/) {
    // A reflowing reader has no columns to keep apart: blocks that almost touch on one line join.
    JoinBlocksByXPos(band, [](const CLayout& kept, const CLayout& block) {
        const CLayout c = CommonRect(kept, block);
        const float m = std::min(kept.siz.sy, block.siz.sy);
        return c.siz.sx > 0.0f || (c.siz.sx > -4.0f && c.siz.sy > 0.8f * m);
    });
}

void EPubSubColumnByYPos(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    const GetStringWidthFunc callback = GetMeasureCallback(page);
    for (CTextBase* bandBase : page->m_lstTexts) {
        CTextLine* band = AsNode(bandBase);
        if (!IsFlow(band)) {
            continue;
        }
        for (CTextBase* blockBase : band->m_lstChildren) {
            if (CTextLine* block = AsNode(blockBase)) {
                JoinOverlappingLines(block);
                RelayTouchingLines(block, callback);
            }
        }
        CombineSubRect(band);
    }
}

}  // namespace nsAnalysis
