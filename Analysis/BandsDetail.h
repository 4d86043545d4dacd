#pragma once
// Small helpers shared by the band, column and block operations. Not for other passes.

#include <algorithm>

#include "Analysis/Geometry.h"

namespace nsAnalysis::bands_detail {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// The element as a line-like node (line, section, table, block, flow), or null.
inline CTextLine* AsNode(CTextBase* e) { return dynamic_cast<CTextLine*>(e); }
inline const CTextLine* AsNode(const CTextBase* e) { return dynamic_cast<const CTextLine*>(e); }

inline bool IsTable(const CTextBase* e) { return e != nullptr && e->m_type == CTextBase::emTable; }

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
