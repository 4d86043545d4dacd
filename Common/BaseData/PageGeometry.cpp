/*
 * Compares rectangles through their edges, puts page lists in order and rebuilds rectangles from
 * the words upward. The rebuild walks down the children, sorts the words of each line it reaches,
 * unites their rectangles and hands the result back to the parent, storing it on the way. An empty
 * rectangle, width -1, tells the parent to leave that child out. Stacked lines are recognised
 * before a word sort, so that their order is left alone.
 */
#include "Common/BaseData/PageGeometry.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace nsPageGeometry {

using nsPDFData::CTextWord;

namespace {
// Share of the smaller height that two stacked words overlap at most.
constexpr float kStackShare = 0.5f;
}  // namespace

CLayout UnionRect(const CLayout& a, const CLayout& b) {
    const float x = std::min(a.pos.x, b.pos.x);
    const float y = std::min(a.pos.y, b.pos.y);
    return CLayout(x, y, std::max(RightOf(a), RightOf(b)) - x, std::max(BottomOf(a), BottomOf(b)) - y);
}

CLayout CommonRect(const CLayout& a, const CLayout& b) {
    const float x = std::max(a.pos.x, b.pos.x);
    const float y = std::max(a.pos.y, b.pos.y);
    return CLayout(x, y, std::min(RightOf(a), RightOf(b)) - x, std::min(BottomOf(a), BottomOf(b)) - y);
}

bool HasCommonRect(const CLayout& a, const CLayout& b) {
    const CLayout common = CommonRect(a, b);
    return common.siz.sx > 0.0f && common.siz.sy > 0.0f;
}

CLayout CommonRectOffset(const CLayout& a, const CLayout& b, float offset) {
    CLayout common = CommonRect(a, b);
    common.siz.sx += offset;
    common.siz.sy += offset;
    return common;
}

bool ContainRect(const CLayout& outer, const CLayout& inner) {
    return outer.pos.x <= inner.pos.x && outer.pos.y <= inner.pos.y && RightOf(inner) <= RightOf(outer) &&
           BottomOf(inner) <= BottomOf(outer);
}

bool ContainRectOffset(const CLayout& outer, const CLayout& inner, float tolerance) {
    return outer.pos.x <= inner.pos.x + tolerance && outer.pos.y <= inner.pos.y + tolerance &&
           RightOf(inner) <= RightOf(outer) + tolerance && BottomOf(inner) <= BottomOf(outer) + tolerance;
}

bool ContainRectOffset(const CLayout& outer, const CLayout& inner) {
    if (!(outer.pos.x <= inner.pos.x && RightOf(inner) <= RightOf(outer))) {
        return false;
    }
    // The vertical fit is looser than the horizontal one: an inner rectangle 20 tall that starts 1
    // above outer's top overlaps by 19 and passes, since 18 is enough.
    const float overlap = std::min(BottomOf(outer), BottomOf(inner)) - std::max(outer.pos.y, inner.pos.y);
    return overlap >= 0.9f * inner.siz.sy;
}

bool ContainLargeRect(const CLayout& a, const CLayout& b) {
    const CLayout common = CommonRect(a, b);
    // Without this test a b narrower than 1 pt could pass across a gap: at width 0.5 the limit
    // below is -0.5, which a common width of -0.2 exceeds.
    if (common.siz.sx <= 0.0f || common.siz.sy <= 0.0f) {
        return false;
    }
    return common.siz.sx > b.siz.sx - 1.0f && common.siz.sy > b.siz.sy - 1.0f;
}

bool ContainPartRect(const CLayout& a, const CLayout& b) {
    const CLayout common = CommonRect(a, b);
    if (common.siz.sx <= 0.0f || common.siz.sy <= 0.0f) {
        return false;
    }
    // A large b counts once a 7 by 7 patch is shared, however small a part of it that is. A b of 6
    // by 6 has to pass the test below, with more than 4 shared each way.
    if (common.siz.sx > 6.0f && common.siz.sy > 6.0f) {
        return true;
    }
    return common.siz.sx > b.siz.sx * 2.0f / 3.0f && common.siz.sy > b.siz.sy * 2.0f / 3.0f;
}

int FlowFirstSeq(const CTextBase* flow) {
    constexpr int kNoWord = 65535;
    // Only the captured shape flow -> block -> line -> word has a key; anything else sorts last.
    const auto* node = AsTextLine(flow);
    if (node == nullptr || node->m_lstChildren.empty()) {
        return kNoWord;
    }
    // The first entry at each level is the one tried: an empty first block or line gives 65535
    // even when a later one has words.
    const auto* block = AsTextLine(node->m_lstChildren.front());
    if (block == nullptr || block->m_lstChildren.empty()) {
        return kNoWord;
    }
    const auto* line = AsTextLine(block->m_lstChildren.front());
    if (line == nullptr || line->m_lstWords.empty()) {
        return kNoWord;
    }
    const auto* word = AsTextWord(line->m_lstWords.front());
    return word != nullptr ? word->m_iTextSeq : kNoWord;
}

bool IsStackedLine(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.size() < 2) {
        return false;
    }
    // The cheap test first: ordinary lines are wider than tall and never reach the neighbour walk.
    CLayout united = line->m_lstWords.front()->m_layout;
    for (const CTextBase* word : line->m_lstWords) {
        united = UnionRect(united, word->m_layout);
    }
    if (!(united.siz.sy > united.siz.sx)) {
        return false;
    }
    std::vector<const CLayout*> rects;
    rects.reserve(line->m_lstWords.size());
    for (const CTextBase* word : line->m_lstWords) {
        rects.push_back(&word->m_layout);
    }
    // Sorting pointers to the rectangles finds the vertical neighbours whether the text runs up or
    // down, and leaves the line's own word order untouched.
    std::stable_sort(rects.begin(), rects.end(),
                     [](const CLayout* a, const CLayout* b) { return a->pos.y < b->pos.y; });
    for (size_t i = 1; i < rects.size(); ++i) {
        const CLayout& p = *rects[i - 1];
        const CLayout& q = *rects[i];
        const float overlap = std::min(BottomOf(p), BottomOf(q)) - std::max(p.pos.y, q.pos.y);
        // Heights 10 and 8 allow less than 4 of overlap: 3 passes, 4 does not, and a gap passes
        // because its overlap is negative.
        if (!(overlap < kStackShare * std::min(p.siz.sy, q.siz.sy))) {
            return false;
        }
    }
    return true;
}

namespace {

// Whether the key never decreases along the list; false for two or more elements as soon as a key
// is NaN (a single element is in order whatever its key).
template <typename Key>
bool KeysInOrder(const std::list<CTextBase*>& list, Key key) {
    if (list.empty()) {
        return true;
    }
    for (auto prev = list.begin(), it = std::next(prev); it != list.end(); prev = it++) {
        if (!(key(*prev) <= key(*it))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SortListByXPos(std::list<CTextBase*>& list) {
    if (!KeysInOrder(list, [](const CTextBase* e) { return e->m_layout.pos.x; })) {
        list.sort(SortByXPos);
    }
}

void SortListByYPos(std::list<CTextBase*>& list) {
    if (!KeysInOrder(list, [](const CTextBase* e) { return e->m_layout.pos.y; })) {
        list.sort(SortByYPos);
    }
}

void SortListBySequenceNum(std::list<CTextBase*>& list) {
    std::vector<std::pair<int, CTextBase*>> keyed;
    keyed.reserve(list.size());
    bool inOrder = true;
    for (CTextBase* e : list) {
        keyed.emplace_back(FlowFirstSeq(e), e);
        // Keys 3, 7, 7 are in order; 3, 7, 5 clears the flag, yet the loop runs on because the
        // sort needs every key.
        inOrder = inOrder && (keyed.size() < 2 || keyed[keyed.size() - 2].first <= keyed.back().first);
    }
    if (inOrder) {
        return;
    }
    // A stable sort by the same key gives the order list::sort gives.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The pointers are rewritten inside the existing nodes, so an iterator held across this call
    // stays valid but may name another element.
    auto it = list.begin();
    for (const auto& k : keyed) {
        *it++ = k.second;
    }
}

void SortLineWords(CTextLine* line) {
    if (line == nullptr || IsStackedLine(line)) {
        return;
    }
    SortListByXPos(line->m_lstWords);
}

namespace {

// The rectangle of a line without children (or a childless table), as CombineSubRect stores it.
CLayout CombineLeafRect(CTextLine* node) {
    if (node->m_type == CTextBase::emTable) {
        return node->m_layout;
    }
    if (node->m_lstWords.empty()) {
        return EmptyRect();
    }
    // Sorting comes first because each union rounds the width and height anew, so the order of the
    // words can show in the last bits of the result.
    SortLineWords(node);
    CLayout united = node->m_lstWords.front()->m_layout;
    for (auto it = std::next(node->m_lstWords.begin()); it != node->m_lstWords.end(); ++it) {
        united = UnionRect(united, (*it)->m_layout);
    }
    node->m_layout = united;
    return united;
}

// The children's union, in child order; rectOf gives a child's rectangle from its content.
template <typename RectOf>
CLayout CombineChildRects(CTextLine* node, RectOf rectOf) {
    CLayout united = EmptyRect();
    bool haveRect = false;
    for (CTextBase* childBase : node->m_lstChildren) {
        auto* child = AsTextLine(childBase);
        if (child == nullptr) {
            continue;  // children are lines, sections, blocks and tables; nothing else has content here
        }
        CLayout rect;
        // A line or block without content keeps whatever layout it had, so it is skipped before
        // that old rectangle can stretch the parent.
        if (child->m_lstChildren.empty() && child->m_lstWords.empty()) {
            if (child->m_type != CTextBase::emTable) {
                continue;
            }
            rect = child->m_layout;
        } else {
            rect = rectOf(child);
            if (IsEmptyRect(rect)) {
                continue;
            }
        }
        // The first rectangle is taken as it is: uniting it with the 0, 0, -1, 0 start value could
        // pull the parent's corner to the page origin.
        united = haveRect ? UnionRect(united, rect) : rect;
        haveRect = true;
    }
    // When no child gave a rectangle, the empty marker is stored here, so a later call that reads
    // this layout instead of recomputing it skips the node too.
    node->m_layout = united;
    return united;
}

}  // namespace

CLayout CombineSubRect(CTextLine* node) {
    if (node == nullptr) {
        return EmptyRect();
    }
    if (node->m_lstChildren.empty()) {
        return CombineLeafRect(node);
    }
    return CombineChildRects(node, [](CTextLine* child) { return CombineSubRect(child); });
}

// The lookup covers direct children, so a change deeper down must be listed as the direct child
// that holds it; that child is then recomputed whole. A changed child that is not found brings its
// old rectangle into the union.
CLayout CombineChangedSubRect(CTextLine* node, const std::vector<const CTextBase*>& changed) {
    if (node == nullptr) {
        return EmptyRect();
    }
    if (node->m_lstChildren.empty()) {
        return CombineLeafRect(node);
    }
    return CombineChildRects(node, [&changed](CTextLine* child) {
        // A child with content that CombineSubRect has already seen holds its result: it gives back
        // the rectangle it stored.
        return std::binary_search(changed.begin(), changed.end(), child) ? CombineSubRect(child) : child->m_layout;
    });
}

}  // namespace nsPageGeometry
