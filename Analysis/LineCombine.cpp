#include "Analysis/LineCombine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <list>
#include <vector>

#include "Analysis/Bands.h"
#include "Analysis/Geometry.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

using TextIt = std::list<CTextBase*>::iterator;

CTextLine* AsFlow(CTextBase* e) {
    if (e == nullptr || e->m_type != CTextBase::emFlow) {
        return nullptr;
    }
    return AsTextLine(e);
}

// Horizontal overlap of two rectangles: negative for a gap, 0 when they touch.
float HorizontalOverlap(const CLayout& a, const CLayout& b) {
    return std::min(RightOf(a), RightOf(b)) - std::max(a.pos.x, b.pos.x);
}

// Rebuilds the gaps of every flow (band), then sorts the text list by y: where both joins start.
void GapsThenSortByY(CTextPage* page) {
    const float pageWidth = page->m_layout.siz.sx;
    for (CTextBase* e : page->m_lstTexts) {
        if (CTextLine* flow = AsFlow(e)) {
            CountWhiteWidth(flow, pageWidth);
        }
    }
    page->m_lstTexts.sort(SortByYPos);
}

// ------------------------------------------------------------------------------------------------
// CombineWordLines

// Flows that take no part in joining: bands holding a table, and anything that is not a flow.
bool IsFixed(CTextBase* e) {
    CTextLine* flow = AsFlow(e);
    return flow == nullptr || HasTable(flow);
}

// A run of consecutive flows of the text list being joined. Its flows occupy the list positions
// from `first` up to (not including) the flow being compared with it.
struct Group {
    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group() { ClearWhiteSpace(gaps); }

    void Start(TextIt pos) {
        ClearWhiteSpace(gaps);
        first = pos;
        flows.assign(1, AsFlow(*pos));
        minSeq = 65535;
        maxSeq = -1;
        open = true;
    }

    bool open = false;
    TextIt first;
    std::vector<CTextLine*> flows;  // not owned; null for a position that is not a flow
    std::vector<CLayout*> gaps;     // owned: the common gaps of the flows
    int minSeq = 65535;
    int maxSeq = -1;
};

// Ends the group whose flows occupy [group.first, end).
void CloseGroup(std::list<CTextBase*>& texts, Group& group, TextIt end) {
    if (!group.open) {
        return;
    }
    group.open = false;
    if (group.flows.size() == 1) {
        if (!IsFixed(*group.first)) {
            RemoveSingleFlowBlocks(group.flows.front());
        }
        return;
    }
    // Rebuilds the range as one flow at the first position and destroys the range's flows; the
    // positions after the first now hold freed pointers and leave the list here.
    ResetBlocksForFlows(group.first, end, group.gaps);
    texts.erase(std::next(group.first), end);
}

// Pairs the group's gaps with B's: every pair that overlaps or touches, listed by the gaps of the
// side with more gaps (the group's on equal counts) and within that by the other side's, both in x
// order. Returns the number of pairs.
int PairGaps(const std::vector<CLayout*>& groupGaps, const std::vector<CLayout*>& bandGaps,
             std::vector<int>& indexGroup, std::vector<int>& indexBand) {
    indexGroup.clear();
    indexBand.clear();
    const int g = static_cast<int>(groupGaps.size());
    const int b = static_cast<int>(bandGaps.size());
    auto consider = [&](int i, int j) {
        if (HorizontalOverlap(*groupGaps[i], *bandGaps[j]) >= 0.0f) {
            indexGroup.push_back(i);
            indexBand.push_back(j);
        }
    };
    if (g >= b) {
        for (int i = 0; i < g; ++i) {
            for (int j = 0; j < b; ++j) consider(i, j);
        }
    } else {
        for (int j = 0; j < b; ++j) {
            for (int i = 0; i < g; ++i) consider(i, j);
        }
    }
    return static_cast<int>(indexGroup.size());
}

float GapMiddle(const CLayout* gap) { return gap->pos.x + 0.5f * gap->siz.sx; }

// Every block of the band lies inside one column of the group's gaps (between the middles of two
// neighbouring gaps, strictly), so the band adds nothing that crosses the group's column gutters.
bool BlocksInsideColumns(const std::vector<CLayout*>& gaps, const CTextLine* band) {
    if (gaps.size() < 3) return false;
    for (const CTextBase* e : band->m_lstChildren) {
        const auto* block = AsTextLine(e);
        if (block == nullptr) return false;
        bool inside = false;
        for (size_t i = 1; i < gaps.size() && !inside; ++i) {
            if (gaps[i - 1] == nullptr || gaps[i] == nullptr) return false;
            inside = GapMiddle(gaps[i - 1]) < block->m_layout.pos.x && RightOf(block->m_layout) < GapMiddle(gaps[i]);
        }
        if (!inside) return false;
    }
    return !band->m_lstChildren.empty();
}

// ------------------------------------------------------------------------------------------------
// CombinePptLines

// Every gap of m overlaps (by more than 0) exactly one gap of n, and n has a gap.
bool GapsCorrespond(const std::vector<CLayout*>& m, const std::vector<CLayout*>& n) {
    if (n.empty()) {
        return false;
    }
    for (const CLayout* gm : m) {
        int hits = 0;
        for (const CLayout* gn : n) {
            if (HorizontalOverlap(*gm, *gn) > 0.0f) {
                ++hits;
            }
        }
        if (hits != 1) {
            return false;
        }
    }
    return true;
}

// The block of m that receives block k's children: the first one overlapping k horizontally, else
// the one nearest by centre x (so a block with no overlapping partner keeps its text). Null when m
// has no block.
CTextLine* TargetBlock(CTextLine* m, const CTextLine* k) {
    CTextLine* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const float kCentre = k->m_layout.pos.x + 0.5f * k->m_layout.siz.sx;
    for (CTextBase* e : m->m_lstChildren) {
        auto* block = AsTextLine(e);
        if (block == nullptr) {
            continue;
        }
        if (HorizontalOverlap(block->m_layout, k->m_layout) > 0.0f) {
            return block;
        }
        const float d = std::fabs(block->m_layout.pos.x + 0.5f * block->m_layout.siz.sx - kCentre);
        if (nearest == nullptr || d < best) {
            nearest = block;
            best = d;
        }
    }
    return nearest;
}

// Hands everything n holds to m and destroys n's blocks; n is left empty for its caller to delete.
void JoinInto(CTextLine* m, CTextLine* n) {
    std::list<CTextBase*> blocks;
    blocks.swap(n->m_lstChildren);
    for (CTextBase* e : blocks) {
        auto* k = AsTextLine(e);
        CTextLine* target = k != nullptr ? TargetBlock(m, k) : nullptr;
        if (target == nullptr) {
            m->m_lstChildren.push_back(e);  // nothing to merge with: the element moves over whole
            continue;
        }
        target->m_lstChildren.splice(target->m_lstChildren.end(), k->m_lstChildren);
        delete k;
    }
}

}  // namespace

bool HasTable(const CTextLine* flow) {
    if (flow == nullptr) {
        return false;
    }
    for (const CTextBase* b : flow->m_lstChildren) {
        const auto* block = AsTextLine(b);
        if (block == nullptr) {
            continue;
        }
        for (const CTextBase* child : block->m_lstChildren) {
            if (child != nullptr && child->m_type == CTextBase::emTable) {
                return true;
            }
        }
    }
    return false;
}

void CombineWordLines(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    auto& texts = page->m_lstTexts;
    GapsThenSortByY(page);
    if (texts.empty()) {
        return;
    }

    Group group;
    std::vector<CLayout*> candidates;  // owned until handed to the group
    std::vector<int> indexGroup;
    std::vector<int> indexBand;
    group.Start(texts.begin());
    for (auto it = std::next(texts.begin()); it != texts.end();) {
        if (!group.open) {
            group.Start(it);
            ++it;
            continue;
        }
        if (IsFixed(*group.first)) {
            // A table band stays as it is and the next band starts afresh.
            group.open = false;
            group.Start(it);
            ++it;
            continue;
        }
        if (IsFixed(*it)) {
            // Closes the group; the table band is left alone and the flow after it starts anew.
            CloseGroup(texts, group, it);
            ++it;
            continue;
        }
        CTextLine* a = group.flows.front();
        CTextLine* b = AsFlow(*it);
        if (group.flows.size() == 1) {
            CopyWhiteSpaceRenew(a->m_vecSpaceRects, group.gaps);
            GetMinMaxSeq(a, group.minSeq, group.maxSeq);
        }
        int bMin = 65535;
        int bMax = -1;
        GetMinMaxSeq(b, bMin, bMax);

        const int groupCount = static_cast<int>(group.gaps.size());
        const int bandCount = static_cast<int>(b->m_vecSpaceRects.size());
        const int n = std::max(groupCount, bandCount);
        const int pairs = PairGaps(group.gaps, b->m_vecSpaceRects, indexGroup, indexBand);
        MergeCommonWhiteSpace(group.gaps, b->m_vecSpaceRects, candidates, pairs, indexGroup, indexBand);

        const bool interleave = bMin < group.maxSeq && group.minSeq < bMax;
        bool join = false;
        bool keepGroupGaps = false;
        if (pairs == n && n >= 3) {
            join = interleave || IsBlockSeqNumContinuous(n, group.flows, candidates, b);
        } else if (pairs == 2 && groupCount == 2 && bandCount == 2) {
            join = true;  // single-column text on both sides
        } else if (bandCount > groupCount && BlocksInsideColumns(group.gaps, b)) {
            // A figure's labels or a side box beside the text of one column split the band into more
            // blocks than the columns have, though none of them crosses a gutter. Left apart, the band
            // would cut every paragraph of the other columns that runs past it into pieces; it joins
            // the columns instead, on the same sequence tests, and the columns keep their gutters.
            join = interleave || IsBlockSeqNumContinuous(groupCount, group.flows, group.gaps, b);
            keepGroupGaps = true;
        }

        if (join) {
            group.flows.push_back(b);
            if (keepGroupGaps)
                ClearWhiteSpace(candidates);
            else
                CopyWhiteSpace(candidates, group.gaps);
            group.minSeq = std::min(group.minSeq, bMin);
            group.maxSeq = std::max(group.maxSeq, bMax);
        } else {
            ClearWhiteSpace(candidates);
            CloseGroup(texts, group, it);
            group.Start(it);
        }
        ++it;
    }
    CloseGroup(texts, group, texts.end());
    ClearWhiteSpace(candidates);
}

void CombinePptLines(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    auto& texts = page->m_lstTexts;
    GapsThenSortByY(page);

    auto current = texts.end();
    for (auto it = texts.begin(); it != texts.end();) {
        CTextLine* b = AsFlow(*it);
        if (b == nullptr) {
            current = texts.end();  // not a flow: nothing joins across it
            ++it;
            continue;
        }
        if (current == texts.end()) {
            current = it;
            ++it;
            continue;
        }
        CTextLine* a = AsFlow(*current);
        const bool aIsMain = a->m_vecSpaceRects.size() >= b->m_vecSpaceRects.size();
        CTextLine* m = aIsMain ? a : b;
        CTextLine* n = aIsMain ? b : a;
        if (!GapsCorrespond(m->m_vecSpaceRects, n->m_vecSpaceRects)) {
            current = it;
            ++it;
            continue;
        }
        JoinInto(m, n);
        const auto next = std::next(it);
        const auto nPos = aIsMain ? it : current;
        current = aIsMain ? current : it;
        texts.erase(nPos);
        delete n;
        CombineSubRect(m);
        CountWhiteWidth(m, page->m_layout.siz.sx);
        it = next;
    }
}

}  // namespace nsAnalysis
