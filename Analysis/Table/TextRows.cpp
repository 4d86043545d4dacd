#include "Analysis/Table/TextRows.h"

#include <iterator>

#include "Analysis/Bands.h"
#include "Analysis/Geometry.h"
#include "Analysis/Measure.h"

namespace nsAnalysis {

using nsPDFData::CTextLineCopy;

namespace {

// A top or bottom gap starts this far inside the band, so text touching the band's edge leaves none.
constexpr float kBandEdgeMargin = 4.0f;
// Lines closer than this (or overlapping) give a thin band in place of the whole gap.
constexpr float kNarrowGap = 2.0f;
constexpr float kThinGapHeight = 2.0f;
// Overlapping lines still count as two rows when together they reach this much beyond their heights.
constexpr float kOverlapExtentShare = 0.8f;

CTextLine* AsNode(CTextBase* element, CTextBase::eTextType type) {
    if (element == nullptr || element->m_type != type) {
        return nullptr;
    }
    return AsTextLine(element);
}

CTextLine* AsFlow(CTextBase* element) { return AsNode(element, CTextBase::emFlow); }
CTextLine* AsBlock(CTextBase* element) { return AsNode(element, CTextBase::emBlock); }

// A flow or block made here: it owns its children and shares (never frees) the words below them.
CTextLine* NewNode(CTextBase::eTextType type) {
    auto* node = new CTextLineCopy(nullptr);
    node->m_type = type;
    node->m_bOwnsWords = false;
    node->m_layout = EmptyRect();
    return node;
}

float MiddleOf(const CTextBase* element) { return element->m_layout.pos.y + element->m_layout.siz.sy / 2.0f; }

// The band's blocks when it has the shape the split works on: at least two blocks, each holding
// only lines (or tables). Anything else is returned empty and the band stays as it is.
std::vector<CTextLine*> SplittableBlocks(CTextLine* band) {
    std::vector<CTextLine*> blocks;
    if (band->m_lstChildren.size() < 2) {
        return blocks;
    }
    blocks.reserve(band->m_lstChildren.size());
    for (CTextBase* child : band->m_lstChildren) {
        CTextLine* block = AsBlock(child);
        if (block == nullptr || !block->m_lstWords.empty()) {
            return {};
        }
        for (CTextBase* line : block->m_lstChildren) {
            if (AsTextLine(line) == nullptr) {
                return {};
            }
        }
        blocks.push_back(block);
    }
    return blocks;
}

// The horizontal gaps every block of the band shares, or none.
std::vector<CLayout> CommonGaps(CTextLine* band, const std::vector<CTextLine*>& blocks, bool byData,
                                GetStringWidthFunc callback) {
    std::vector<CLayout> common;
    std::vector<CLayout> gaps;
    bool first = true;
    for (CTextLine* block : blocks) {
        gaps.clear();
        CollectBlockDistancesHori(band, block, byData, callback, gaps);
        if (gaps.empty()) {
            return {};
        }
        if (first) {
            common.swap(gaps);
            first = false;
        } else {
            CombineBlockDistancesHori(common, gaps);
        }
        if (common.empty()) {
            return {};
        }
    }
    return common;
}

// Puts the band back into out, split into rows at the gaps all its blocks share.
void SplitBand(CTextBase* element, bool byData, GetStringWidthFunc callback, std::list<CTextBase*>& out) {
    CTextLine* band = AsFlow(element);
    if (band == nullptr) {
        out.push_back(element);
        return;
    }
    if (band->m_lstChildren.empty()) {
        // A band holding words directly is malformed but keeps its text; an empty one goes.
        if (band->m_lstWords.empty()) {
            delete band;
        } else {
            out.push_back(band);
        }
        return;
    }
    const std::vector<CTextLine*> blocks = SplittableBlocks(band);
    if (blocks.empty()) {
        out.push_back(band);
        return;
    }
    const std::vector<CLayout> gaps = CommonGaps(band, blocks, byData, callback);
    if (gaps.empty()) {
        out.push_back(band);
        return;
    }

    for (const CLayout& gap : gaps) {
        const float split = gap.pos.y + gap.siz.sy / 2.0f;
        CTextLine* row = nullptr;
        for (CTextLine* block : blocks) {
            auto& lines = block->m_lstChildren;
            auto end = lines.begin();
            while (end != lines.end() && MiddleOf(*end) < split) {
                ++end;
            }
            if (end == lines.begin()) {
                continue;
            }
            CTextLine* part = NewNode(CTextBase::emBlock);
            part->m_lstChildren.splice(part->m_lstChildren.end(), lines, lines.begin(), end);
            if (row == nullptr) {
                row = NewNode(CTextBase::emFlow);
            }
            row->m_lstChildren.push_back(part);
        }
        if (row != nullptr) {
            CombineSubRect(row);
            out.push_back(row);
        }
    }

    auto& children = band->m_lstChildren;
    for (auto it = children.begin(); it != children.end();) {
        auto* block = static_cast<CTextLine*>(*it);  // SplittableBlocks checked every child
        if (block->m_lstChildren.empty()) {
            it = children.erase(it);
            delete block;
        } else {
            ++it;
        }
    }
    if (children.empty()) {
        // Every line went into the rows above; a band without blocks is no row.
        delete band;
        return;
    }
    CombineSubRect(band);
    out.push_back(band);
}

void ReDivideTextFlow(std::list<CTextBase*>& texts, bool byData, GetStringWidthFunc callback) {
    std::list<CTextBase*> bands;
    bands.swap(texts);
    for (CTextBase* element : bands) {
        SplitBand(element, byData, callback, texts);
    }
}

}  // namespace

void DivideTextFlow(std::list<CTextBase*>& texts, GetStringWidthFunc /*callback*/) {
    texts.sort(SortByYPos);
    if (texts.empty()) {
        return;
    }
    auto current = texts.begin();
    auto next = std::next(current);
    while (next != texts.end()) {
        CTextLine* band = AsFlow(*current);
        CTextLine* flow = AsFlow(*next);
        // A flow holding words directly would lose them if only its blocks moved: it stays apart.
        if (band != nullptr && flow != nullptr && flow->m_lstWords.empty() &&
            CommonRect(band->m_layout, flow->m_layout).siz.sy > 0.0f) {
            band->m_lstChildren.splice(band->m_lstChildren.end(), flow->m_lstChildren);
            band->m_layout = UnionRect(band->m_layout, flow->m_layout);
            delete flow;
            next = texts.erase(next);
        } else {
            current = next;
            ++next;
        }
    }
}

void DivideTextBlock(std::list<CTextBase*>& texts) {
    for (CTextBase* element : texts) {
        CTextLine* band = AsFlow(element);
        if (band == nullptr) {
            continue;
        }
        auto& blocks = band->m_lstChildren;
        blocks.sort(SortByXPos);
        for (auto current = blocks.begin(); current != blocks.end();) {
            CTextLine* group = AsBlock(*current);
            auto next = std::next(current);
            if (group == nullptr) {
                current = next;
                continue;
            }
            while (next != blocks.end()) {
                CTextLine* block = AsBlock(*next);
                if (block == nullptr || !block->m_lstWords.empty() ||
                    !(CommonRect(group->m_layout, block->m_layout).siz.sx > 0.0f)) {
                    break;
                }
                group->m_lstChildren.splice(group->m_lstChildren.end(), block->m_lstChildren);
                group->m_layout = UnionRect(group->m_layout, block->m_layout);
                delete block;
                next = blocks.erase(next);
            }
            // One stable sort after all joins orders equal y exactly as a sort after each join would.
            group->m_lstChildren.sort(SortByYPos);
            current = next;
        }
        CombineSubRect(band);
    }
}

void ReDivideTextFlowByDataStruct(std::list<CTextBase*>& texts, GetStringWidthFunc callback) {
    ReDivideTextFlow(texts, true, callback);
}

void ReDivideTextFlowMinimunDivide(std::list<CTextBase*>& texts, GetStringWidthFunc callback) {
    ReDivideTextFlow(texts, false, callback);
}

void CollectBlockDistancesHori(const CTextLine* band, CTextLine* block, bool byData, GetStringWidthFunc callback,
                               std::vector<CLayout>& out) {
    if (band == nullptr || block == nullptr) {
        return;
    }
    std::vector<CTextLine*> lines;
    lines.reserve(block->m_lstChildren.size());
    for (CTextBase* child : block->m_lstChildren) {
        auto* line = AsTextLine(child);
        if (line == nullptr) {
            return;
        }
        lines.push_back(line);
    }
    if (lines.empty()) {
        return;
    }

    const float top = band->m_layout.pos.y + kBandEdgeMargin;
    const float firstY = lines.front()->m_layout.pos.y;
    if (top < firstY) {
        out.emplace_back(0.0f, top, 0.0f, firstY - top);
    }

    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        CTextLine* upper = lines[i];
        CTextLine* lower = lines[i + 1];
        if (byData) {
            int upperMin = 0;
            int upperMax = 0;
            int lowerMin = 0;
            int lowerMax = 0;
            GetLineMinMaxSeq(upper, upperMin, upperMax);
            GetLineMinMaxSeq(lower, lowerMin, lowerMax);
            if (upperMax + 1 == lowerMin) {
                continue;  // the cell's text runs on: one row
            }
        }
        const CLayout& u = upper->m_layout;
        const CLayout& l = lower->m_layout;
        const float overlap = CommonRect(u, l).siz.sy;
        if (overlap < -kNarrowGap) {
            out.emplace_back(0.0f, BottomOf(u), 0.0f, l.pos.y - BottomOf(u));
        } else if (overlap < 0.0f) {
            out.emplace_back(0.0f, l.pos.y - (l.pos.y - BottomOf(u)) / 2.0f - kThinGapHeight / 2.0f, 0.0f,
                             kThinGapHeight);
        } else {
            const float heights = getLineHeight(upper, callback) + getLineHeight(lower, callback);
            if (heights * kOverlapExtentShare < BottomOf(l) - u.pos.y) {
                out.emplace_back(0.0f, l.pos.y + (BottomOf(u) - l.pos.y) / 2.0f - kThinGapHeight / 2.0f, 0.0f,
                                 kThinGapHeight);
            }
        }
    }

    const float lastBottom = BottomOf(lines.back()->m_layout);
    const float bottom = BottomOf(band->m_layout) - kBandEdgeMargin;
    if (lastBottom < bottom) {
        out.emplace_back(0.0f, lastBottom, 0.0f, bottom - lastBottom);
    }
}

void CombineBlockDistancesHori(std::vector<CLayout>& a, const std::vector<CLayout>& b) {
    std::vector<CLayout> common;
    for (const CLayout& x : a) {
        for (const CLayout& y : b) {
            const CLayout c = CommonRect(x, y);
            if (c.siz.sy > 0.0f) {
                common.push_back(c);
            }
        }
    }
    a.swap(common);
}

}  // namespace nsAnalysis
