#pragma once
// Small helpers shared by the band, column and block operations. Not for other passes.

#include <algorithm>

#include "Analysis/Geometry.h"
#include "Analysis/TextTree.h"

namespace nsAnalysis::bands_detail {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

using text_tree::AsNode;
using text_tree::IsTable;

// True when the block's first child is a table.
inline bool StartsWithTable(const CTextBase* block) {
    const CTextLine* node = AsNode(block);
    return node != nullptr && !node->m_lstChildren.empty() && IsTable(node->m_lstChildren.front());
}

// min(bottoms) - max(tops): positive when the two overlap vertically, 0 when they touch.
inline float VerticalOverlap(const CLayout& a, const CLayout& b) {
    return std::min(BottomOf(a), BottomOf(b)) - std::max(a.pos.y, b.pos.y);
}

// min(rights) - max(lefts): positive when the two overlap horizontally, 0 when they touch.
inline float HorizontalOverlap(const CLayout& a, const CLayout& b) {
    return std::min(RightOf(a), RightOf(b)) - std::max(a.pos.x, b.pos.x);
}

}  // namespace nsAnalysis::bands_detail
