#pragma once
// Rectangle operations, sort comparators and bottom-up rectangle recomputation shared by the
// capture code and every layout pass. Pure functions on the page model; no state.
//
// Many thresholds elsewhere are stated in terms of these operations, so their comparison
// directions are part of their contract: touching rectangles do not overlap, shared edges count as
// inside, and every comparator is a strict less-than so that stable sorts keep equal keys in their
// previous order. Sort page lists with std::list::sort or std::stable_sort, never std::sort.

#include <list>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsPageGeometry {

using nsPDFData::CGraphicsLine;
using nsPDFData::CImage;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// Right and bottom edges in single precision, as every comparison here uses them.
inline float RightOf(const CLayout& r) { return r.pos.x + r.siz.sx; }
inline float BottomOf(const CLayout& r) { return r.pos.y + r.siz.sy; }

// The "no rectangle" result of CombineSubRect: 0, 0, -1, 0.
inline CLayout EmptyRect() { return CLayout(0.0f, 0.0f, -1.0f, 0.0f); }
// A rectangle whose width is -0.9 or less stands for no rectangle; anything wider is real.
inline bool IsEmptyRect(const CLayout& r) { return r.siz.sx <= -0.9f; }

// Smallest rectangle covering both. Empty or negative rectangles get no special treatment.
CLayout UnionRect(const CLayout& a, const CLayout& b);

// The intersection, not clamped: its width (height) is 0 when a and b touch and negative when there
// is a gap in that direction, so callers test its sign.
CLayout CommonRect(const CLayout& a, const CLayout& b);

// True when the intersection has positive width and positive height.
bool HasCommonRect(const CLayout& a, const CLayout& b);

// CommonRect with offset added to its width and to its height; x and y stay.
CLayout CommonRectOffset(const CLayout& a, const CLayout& b, float offset);

// outer holds inner; shared edges count as inside, so a rectangle contains itself.
bool ContainRect(const CLayout& outer, const CLayout& inner);

// ContainRect with each of its four comparisons loosened by tolerance on the outer side.
bool ContainRectOffset(const CLayout& outer, const CLayout& inner, float tolerance);

// inner lies horizontally inside outer and at least 0.9 of inner's height overlaps outer vertically.
bool ContainRectOffset(const CLayout& outer, const CLayout& inner);

// a covers b to within 1 pt on each axis: the common rectangle has positive width and height and
// falls short of b's by less than 1 pt each way.
bool ContainLargeRect(const CLayout& a, const CLayout& b);

// The common rectangle of a and b has positive width and height and is either larger than 6 by 6,
// or larger than two thirds of b's width and of b's height.
bool ContainPartRect(const CLayout& a, const CLayout& b);

// Some area holds the rectangle in the ContainPartRect sense; null entries are skipped. Works on any
// container of CGrid pointers (the page's vector of image areas, or a list).
template <class GridPtrList>
bool ImageRectContainImage(const GridPtrList& areas, const CLayout& rect) {
    for (const nsPDFData::CGrid* area : areas) {
        if (area != nullptr && ContainPartRect(area->m_layout, rect)) {
            return true;
        }
    }
    return false;
}

// Comparators: true when the first argument sorts before the second, by strict less-than of the key.
// SortByXPos and SortByYPos order both text elements and images; they are function objects so that
// `list.sort(SortByYPos)` compiles although the name covers two element types.
struct SortByXPosFn {
    bool operator()(const CTextBase* a, const CTextBase* b) const { return a->m_layout.pos.x < b->m_layout.pos.x; }
    bool operator()(const CImage* a, const CImage* b) const { return a->m_layout.pos.x < b->m_layout.pos.x; }
};
struct SortByYPosFn {
    bool operator()(const CTextBase* a, const CTextBase* b) const { return a->m_layout.pos.y < b->m_layout.pos.y; }
    bool operator()(const CImage* a, const CImage* b) const { return a->m_layout.pos.y < b->m_layout.pos.y; }
};
inline constexpr SortByXPosFn SortByXPos{};  // key: layout x
inline constexpr SortByYPosFn SortByYPos{};  // key: layout y

// list.sort(SortByXPos) and list.sort(SortByYPos), which leave a list whose keys already never
// decrease (and hold no NaN) as it is: such a list is only checked, not sorted again.
void SortListByXPos(std::list<CTextBase*>& list);
void SortListByYPos(std::list<CTextBase*>& list);
// list.sort(SortBySequenceNum), with each element's key read once rather than at every comparison.
void SortListBySequenceNum(std::list<CTextBase*>& list);

// Key: x of the rectangle.
inline bool SortLayoutByXPos(const CLayout& a, const CLayout& b) { return a.pos.x < b.pos.x; }
// Key: y of the graphic's bounds.
inline bool SortGraphByYPos(const CGraphicsLine* a, const CGraphicsLine* b) {
    return a->m_bounds.pos.y < b->m_bounds.pos.y;
}
// Key: the image's graphic sequence.
inline bool SortImageBySeqNum(const CImage* a, const CImage* b) { return a->m_iGraphicSeq < b->m_iGraphicSeq; }

// Text sequence of a flow's first word (first word of the first line of the first block), or
// 65535 when the flow has no such word (OCR pages and cut cell elements need not have one).
int FlowFirstSeq(const CTextBase* flow);
// Key: FlowFirstSeq.
inline bool SortBySequenceNum(const CTextBase* a, const CTextBase* b) { return FlowFirstSeq(a) < FlowFirstSeq(b); }

// A line whose words run down (or up) the page, as recognition gives for text set vertically: at
// least two words, together taller than wide, and each word shares less than half of the smaller
// height with its vertical neighbour. Its words are read along y, so their x order means nothing.
bool IsStackedLine(const CTextLine* line);

// Puts a line's words in reading order: by x, except in a stacked line, whose words keep the order
// they have (recognition hands them over in reading order, whichever way the text runs).
void SortLineWords(CTextLine* line);

// Recomputes a line, block, flow or table rectangle from its content, bottom up, stores it in the
// node (except for a childless table and a node without content, which keep theirs) and returns it.
// Returns EmptyRect() when nothing inside has a rectangle. Sorts the words of every line it visits
// (SortLineWords).
CLayout CombineSubRect(CTextLine* node);

// CombineSubRect for a node whose children already hold what CombineSubRect gives them, except
// those listed in changed (sorted by address): only these are recomputed, then the node itself.
CLayout CombineChangedSubRect(CTextLine* node, const std::vector<const CTextBase*>& changed);

}  // namespace nsPageGeometry
