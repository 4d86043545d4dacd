// The horizontal gaps of a band and the operations on gap lists that the column joining uses.

#include <algorithm>

#include "Analysis/Bands.h"
#include "Analysis/BandsDetail.h"
#include "Analysis/Geometry.h"

namespace nsAnalysis {

using namespace bands_detail;

// The list owns its gaps, so each is deleted before the pointers are dropped; deleting a null
// entry does nothing.
void ClearWhiteSpace(std::vector<CLayout*>& gaps) {
    for (CLayout* gap : gaps) {
        delete gap;
    }
    gaps.clear();
}

// Moves ownership rather than duplicating: `to` loses its own gaps and takes the pointers, and
// `from` ends empty, so no gap has two owners.
void CopyWhiteSpace(std::vector<CLayout*>& from, std::vector<CLayout*>& to) {
    if (&from == &to) {
        return;  // clearing first would delete what is to be moved
    }
    ClearWhiteSpace(to);
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

// Leaves the two lists owning separate objects. Null entries are dropped, so `to` can be shorter
// than `from` and its indexes can differ.
void CopyWhiteSpaceRenew(const std::vector<CLayout*>& from, std::vector<CLayout*>& to) {
    if (&from == &to) {
        return;
    }
    ClearWhiteSpace(to);
    to.reserve(from.size());
    for (const CLayout* gap : from) {
        if (gap != nullptr) {
            to.push_back(new CLayout(*gap));
        }
    }
}

void MergeCommonWhiteSpace(const std::vector<CLayout*>& a, const std::vector<CLayout*>& b, std::vector<CLayout*>& out,
                           int count, const std::vector<int>& indexA, const std::vector<int>& indexB) {
    // Clearing `out` would delete gaps still to be read.
    if (&out == &a || &out == &b) {
        return;
    }
    ClearWhiteSpace(out);
    const auto inRange = [](int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
    for (int i = 0; i < count; ++i) {
        if (!inRange(i, indexA.size()) || !inRange(i, indexB.size())) {
            // Past the end of either index list no later i can succeed, so the loop ends; a bad
            // gap index below spoils only its own pair.
            break;
        }
        const int ia = indexA[static_cast<size_t>(i)];
        const int ib = indexB[static_cast<size_t>(i)];
        if (!inRange(ia, a.size()) || !inRange(ib, b.size()) || a[static_cast<size_t>(ia)] == nullptr ||
            b[static_cast<size_t>(ib)] == nullptr) {
            continue;
        }
        out.push_back(new CLayout(CommonRect(*a[static_cast<size_t>(ia)], *b[static_cast<size_t>(ib)])));
    }
}

// Rebuilds the gap list from the blocks in x order, leaving one gap more than there are blocks.
// With a page width of 600 and blocks spanning 50-200 and 230-500, the gaps start at -10, 200 and
// 500 and are 60, 30 and 200 wide.
void CountWhiteWidth(CTextLine* flow, float pageWidth) {
    if (flow == nullptr || flow->m_lstChildren.empty()) {
        return;
    }
    ClearWhiteSpace(flow->m_vecSpaceRects);
    auto& blocks = flow->m_lstChildren;
    blocks.sort(SortByXPos);

    auto it = blocks.begin();
    CTextBase* previous = *it;
    flow->m_vecSpaceRects.push_back(new CLayout(-10.0f, 0.0f, previous->m_layout.pos.x + 10.0f, 0.0f));
    CLayout running(RightOf(previous->m_layout), 0.0f, 0.0f, 0.0f);

    for (++it; it != blocks.end();) {
        CTextBase* block = *it;
        const float d = block->m_layout.pos.x - running.pos.x;
        CTextLine* dst = AsNode(previous);
        CTextLine* src = AsNode(block);
        // Blocks at most 1 pt apart are one column cut by a wide space; a table keeps its own column.
        if (d > 1.0f || StartsWithTable(previous) || StartsWithTable(block) || dst == nullptr || src == nullptr) {
            // Overlapping blocks make d negative; a width of 0 still records the boundary.
            running.siz.sx = std::max(d, 0.0f);
            flow->m_vecSpaceRects.push_back(new CLayout(running));
            running = CLayout(RightOf(block->m_layout), 0.0f, 0.0f, 0.0f);
            previous = block;
            ++it;
            continue;
        }
        MergeBlock(dst, src);
        // `previous` stays in place and erase yields the next block, so a run of close blocks
        // collapses into one.
        it = blocks.erase(it);
        delete src;  // what it held has moved into dst; lines left in it have no words
        running.pos.x = RightOf(previous->m_layout);
    }
    running.siz.sx = std::max(pageWidth - running.pos.x + 100.0f, 0.0f);
    flow->m_vecSpaceRects.push_back(new CLayout(running));
}

}  // namespace nsAnalysis
