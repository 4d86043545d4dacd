// Block operations of the column joining: merging the lines of two blocks, collapsing a band that
// is one line cut into pieces, and rebuilding several bands as one flow with a block per column.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "Analysis/Bands.h"
#include "Analysis/BandsDetail.h"
#include "Analysis/Geometry.h"

namespace nsAnalysis {

using namespace bands_detail;
using ChildList = std::list<CTextBase*>;

namespace {

// A line whose words can be handed to another line; tables and nodes with children cannot be.
bool IsPlainLine(const CTextBase* e) {
    const CTextLine* node = AsNode(e);
    return node != nullptr && node->m_type != CTextBase::emTable && node->m_lstChildren.empty();
}

// Inserts e into the y-ordered children before the first child that starts below it.
void PlaceByY(ChildList& children, CTextBase* e) {
    const float y = e->m_layout.pos.y;
    auto at = std::find_if(children.begin(), children.end(), [y](const CTextBase* c) { return c->m_layout.pos.y > y; });
    children.insert(at, e);
}

// Where one child S of the source block goes.
struct Placement {
    enum Kind { kAppendWords, kInsertBefore, kAppendChild } kind = kAppendChild;
    ChildList::iterator at;  // receiving line, or the child to insert before
};

Placement FindPlacement(ChildList& dst, const CLayout& s) {
    const auto minH = [](const CLayout& a, const CLayout& b) { return std::min(a.siz.sy, b.siz.sy); };
    if (dst.size() >= 2) {
        for (auto p = dst.begin(), q = std::next(p); q != dst.end(); p = q++) {
            const CLayout& rp = (*p)->m_layout;
            const CLayout& rq = (*q)->m_layout;
            const float vP = VerticalOverlap(s, rp);
            const float vQ = VerticalOverlap(s, rq);
            if (vP > 0.3f * minH(s, rp)) {
                return {Placement::kAppendWords, vQ > vP ? q : p};
            }
            if (vQ > 0.3f * minH(s, rq)) {
                if (static_cast<double>(vQ) > 0.6 * static_cast<double>(minH(s, rq))) {
                    return {Placement::kAppendWords, q};
                }
                continue;
            }
            if (BottomOf(rp) > s.pos.y + 0.4f * s.siz.sy) {
                return {Placement::kInsertBefore, p};
            }
            if (BottomOf(rq) > s.pos.y + 0.4f * s.siz.sy) {
                return {Placement::kInsertBefore, q};
            }
        }
    }
    const auto last = std::prev(dst.end());
    const CLayout& rl = (*last)->m_layout;
    if (static_cast<double>(VerticalOverlap(s, rl)) > 0.6 * static_cast<double>(minH(s, rl))) {
        return {Placement::kAppendWords, last};
    }
    if (rl.pos.y > BottomOf(s)) {
        return {Placement::kInsertBefore, last};
    }
    return {Placement::kAppendChild, dst.end()};
}

void MoveChildren(CTextLine* from, CTextLine* to) {
    to->m_lstChildren.splice(to->m_lstChildren.end(), from->m_lstChildren);
}

float Middle(const CLayout* gap) { return gap->pos.x + 0.5f * gap->siz.sx; }

}  // namespace

namespace {

// MergeBlock; dstCurrent says that dst's children already hold what CombineSubRect gives them
// (dst came out of an earlier merge), so that only the children this merge touches are recomputed
// rather than every line of a block that grows with each merge.
void MergeBlockInto(CTextLine* dst, CTextLine* src, bool dstCurrent) {
    if (dst == nullptr || src == nullptr || dst == src || src->m_lstChildren.empty()) {
        return;
    }
    if (dst->m_lstChildren.empty()) {
        // Callers destroy src afterwards: an empty dst must still receive everything.
        src->m_lstChildren.sort(SortByYPos);
        MoveChildren(src, dst);
        CombineSubRect(dst);
        return;
    }
    ChildList& target = dst->m_lstChildren;
    SortListByYPos(target);
    SortListByYPos(src->m_lstChildren);

    std::vector<const CTextBase*> changed;
    for (auto it = src->m_lstChildren.begin(); it != src->m_lstChildren.end();) {
        CTextBase* s = *it;
        // A table (or anything else without words of its own) cannot give its content to a line:
        // it moves into dst by y, so that destroying src afterwards loses nothing.
        if (!IsPlainLine(s)) {
            it = src->m_lstChildren.erase(it);
            PlaceByY(target, s);
            changed.push_back(s);
            continue;
        }
        const Placement place = FindPlacement(target, s->m_layout);
        if (place.kind == Placement::kAppendWords && IsPlainLine(*place.at)) {
            CTextLine* receiver = AsNode(*place.at);
            CTextLine* line = AsNode(s);
            receiver->m_lstWords.splice(receiver->m_lstWords.end(), line->m_lstWords);
            receiver->m_layout = UnionRect(receiver->m_layout, s->m_layout);
            changed.push_back(receiver);
            ++it;  // the emptied line stays in src
            continue;
        }
        it = src->m_lstChildren.erase(it);
        changed.push_back(s);
        if (place.kind == Placement::kInsertBefore) {
            target.insert(place.at, s);
        } else if (place.kind == Placement::kAppendChild) {
            target.push_back(s);
        } else {
            PlaceByY(target, s);  // would have joined a table: the line keeps its own place instead
        }
    }
    if (!dstCurrent) {
        CombineSubRect(dst);
        return;
    }
    std::sort(changed.begin(), changed.end());
    CombineChangedSubRect(dst, changed);
}

// reputBlocksInNewBlock; targetCurrent says whether target's children hold what CombineSubRect
// gives them, before and after.
void ReputBlocks(std::vector<CTextLine*>& blocks, CTextLine* target, bool& targetCurrent) {
    if (blocks.empty() || target == nullptr) {
        return;
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const CTextLine* a, const CTextLine* b) {
        if (a == nullptr || b == nullptr) {
            return a != nullptr && b == nullptr;
        }
        return SortByXPos(a, b);
    });
    for (CTextLine* block : blocks) {
        if (block == nullptr || block == target) {
            continue;
        }
        if (target->m_lstChildren.empty()) {
            MoveChildren(block, target);
            targetCurrent = false;
        } else if (!block->m_lstChildren.empty()) {
            MergeBlockInto(target, block, targetCurrent);
            targetCurrent = true;
        }
    }
}

}  // namespace

void MergeBlock(CTextLine* dst, CTextLine* src) { MergeBlockInto(dst, src, false); }

void reputBlocksInNewBlock(std::vector<CTextLine*>& blocks, CTextLine* target) {
    bool targetCurrent = false;
    ReputBlocks(blocks, target, targetCurrent);
}

void RemoveSingleFlowBlocks(CTextLine* flow) {
    if (flow == nullptr || flow->m_lstChildren.size() < 2) {
        return;
    }
    for (const CTextBase* blockBase : flow->m_lstChildren) {
        const CTextLine* block = AsNode(blockBase);
        if (block == nullptr || block->m_lstChildren.size() != 1 || !IsPlainLine(block->m_lstChildren.front())) {
            return;
        }
    }
    auto it = flow->m_lstChildren.begin();
    CTextLine* firstBlock = AsNode(*it);
    CTextLine* firstLine = AsNode(firstBlock->m_lstChildren.front());
    for (++it; it != flow->m_lstChildren.end();) {
        CTextLine* block = AsNode(*it);
        CTextLine* line = AsNode(block->m_lstChildren.front());
        firstLine->m_lstWords.splice(firstLine->m_lstWords.end(), line->m_lstWords);
        firstLine->m_layout = UnionRect(firstLine->m_layout, line->m_layout);
        firstBlock->m_layout = UnionRect(firstBlock->m_layout, block->m_layout);
        it = flow->m_lstChildren.erase(it);
        delete block;  // its line holds no words any more
    }
}

void ResetBlocksForFlows(std::list<CTextBase*>::iterator first, std::list<CTextBase*>::iterator last,
                         const std::vector<CLayout*>& gaps) {
    if (first == last) {
        return;
    }
    struct Column {
        float lo;
        float hi;
        float centre;
        CTextLine* block;
        bool current;  // the block's children hold what CombineSubRect gives them
    };
    std::vector<const CLayout*> bounds;
    for (const CLayout* gap : gaps) {
        if (gap != nullptr) {
            bounds.push_back(gap);
        }
    }
    auto* result = new CTextLine(CTextBase::emFlow);
    std::vector<Column> columns;
    if (bounds.size() >= 2) {
        for (size_t i = 1; i < bounds.size(); ++i) {
            const float lo = Middle(bounds[i - 1]);
            const float mid = Middle(bounds[i]);
            columns.push_back({lo, mid + 2.0f, 0.5f * (lo + mid), new CTextLine(CTextBase::emBlock), false});
        }
    } else {
        // No column structure to follow: everything goes into one block rather than being lost.
        const float inf = std::numeric_limits<float>::infinity();
        columns.push_back({-inf, inf, 0.0f, new CTextLine(CTextBase::emBlock), false});
    }
    for (const Column& column : columns) {
        result->m_lstChildren.push_back(column.block);
    }

    for (auto pos = first; pos != last; ++pos) {
        CTextLine* flow = AsNode(*pos);
        if (flow == nullptr) {
            continue;
        }
        std::vector<bool> placed(flow->m_lstChildren.size(), false);
        for (Column& column : columns) {
            std::vector<CTextLine*> listed;
            size_t index = 0;
            for (CTextBase* blockBase : flow->m_lstChildren) {
                CTextLine* block = AsNode(blockBase);
                const CLayout& r = blockBase->m_layout;
                if (block != nullptr && column.lo < r.pos.x && RightOf(r) < column.hi) {
                    listed.push_back(block);
                    placed[index] = true;
                }
                ++index;
            }
            ReputBlocks(listed, column.block, column.current);
        }
        // A block in no column (the matched gaps only touch) joins the column nearest to its centre.
        size_t index = 0;
        for (CTextBase* blockBase : flow->m_lstChildren) {
            CTextLine* block = AsNode(blockBase);
            if (!placed[index++] && block != nullptr) {
                const float centre = blockBase->m_layout.pos.x + 0.5f * blockBase->m_layout.siz.sx;
                Column* nearest = &columns.front();
                for (Column& column : columns) {
                    if (std::fabs(centre - column.centre) < std::fabs(centre - nearest->centre)) {
                        nearest = &column;
                    }
                }
                std::vector<CTextLine*> one{block};
                ReputBlocks(one, nearest->block, nearest->current);
            }
        }
        delete flow;
        *pos = nullptr;  // the caller erases the positions after first
    }
    std::vector<const CTextBase*> changed;
    for (const Column& column : columns) {
        if (!column.current) {
            changed.push_back(column.block);
        }
    }
    std::sort(changed.begin(), changed.end());
    CombineChangedSubRect(result, changed);
    *first = result;
}

}  // namespace nsAnalysis
