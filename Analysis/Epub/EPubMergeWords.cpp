// Clean-up of the captured line pieces for reflowable output. It follows the word merge of the
// other destinations, with three differences that suit a reflowing reader: flows of one font whose
// heights differ are aligned first, a drop cap is joined to the line it opens instead of floating
// (a reader cannot place a floating initial), and any horizontal overlap counts for duplicates.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "Analysis/Bands.h"
#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/EPubDetail.h"
#include "Analysis/Geometry.h"
#include "Analysis/WordMerge.h"

namespace nsAnalysis {

using namespace epub_detail;
using nsPDFData::CLayout;
using nsPDFData::CTextBox;
using nsPDFData::CTextPage;
using FlowIt = std::list<CTextBase*>::iterator;

namespace {

CTextLine* FirstChildNode(const CTextLine* node) {
    if (node == nullptr || node->m_lstChildren.empty()) {
        return nullptr;
    }
    return AsNode(node->m_lstChildren.front());
}

CTextLine* FlowBlock(const CTextLine* flow) { return FirstChildNode(flow); }
CTextLine* FlowLine(const CTextLine* flow) { return FirstChildNode(FirstChildNode(flow)); }

// The shape capture gives every flow: one block holding one line. The steps below look only at that
// line and destroy whole flows, so any other shape is left alone rather than lost.
bool IsCapturedFlow(const CTextLine* flow) {
    if (!IsFlow(flow) || flow->m_lstChildren.size() != 1) {
        return false;
    }
    const CTextLine* block = FlowBlock(flow);
    if (block == nullptr || block->m_lstChildren.size() != 1) {
        return false;
    }
    return IsPlainLine(FlowLine(flow));
}

struct SeqRange {
    int64_t min = 65535;
    int64_t max = -1;  // widened so that max + 1 cannot overflow
};

SeqRange FlowSeqRange(const CTextBase* flow) {
    const CTextLine* node = AsNode(flow);
    if (node == nullptr) {
        return SeqRange{};
    }
    int min = 65535;
    int max = -1;
    GetMinMaxSeq(node, min, max);
    return SeqRange{min, max};
}

// a / b > ratio without dividing by a zero or negative height.
bool RatioAbove(float a, float b, float ratio) { return b > 0.0f ? a / b > ratio : a > 0.0f; }

void SetFlowLayout(CTextLine* flow, const CLayout& layout) {
    flow->m_layout = layout;
    if (CTextLine* block = FlowBlock(flow)) {
        block->m_layout = layout;
    }
}

void RemoveFlow(CTextPage* page, FlowIt flowIt) {
    CTextBase* flow = *flowIt;
    page->m_lstTexts.erase(flowIt);
    delete flow;
}

// The flow's line becomes the content of a new floating text box; the flow and its block go.
void FlowLineToTextBox(CTextPage* page, FlowIt flowIt) {
    auto* flow = static_cast<CTextLine*>(*flowIt);
    CTextLine* block = FlowBlock(flow);
    CTextLine* line = FlowLine(flow);
    block->m_lstChildren.pop_front();
    auto* box = new CTextBox();
    box->m_pContent = line;
    box->m_layout = line->m_layout;
    box->m_iRotation = 0;
    page->m_vecTextBoxes.push_back(box);
    RemoveFlow(page, flowIt);
}

enum class Outcome {
    MoveOn,    // B becomes the current flow
    RemovedB,  // B is gone; A stays current and meets the flow that followed B
    RemovedA,  // A is gone; B becomes the current flow
};

// Puts the word (and its character rectangles) at y with the given height; x and widths stay.
void FitIntoHeight(CTextBase* base, float y, float height) {
    base->m_layout.pos.y = y;
    base->m_layout.siz.sy = height;
    if (auto* word = dynamic_cast<CTextWord*>(base)) {
        for (CLayout& r : word->m_vecCharRects) {
            r.pos.y = y;
            r.siz.sy = height;
        }
    }
}

// A taller than B and starting left of it: a large initial joins the line it opens.
Outcome JoinInitial(CTextPage* page, FlowIt itB, CTextLine* flowA, CTextLine* lineA, CTextLine* lineB, float o,
                    float w, SeqRange& rangeA) {
    const CTextWord* wordA = FirstWord(lineA);
    const CTextWord* wordB = FirstWord(lineB);
    if (wordA == nullptr || !(wordA->m_font.m_fSize >= 18.0f) || !(o <= 0.7f * w)) {
        return Outcome::MoveOn;
    }
    // A lone initial letter must not make the joined line as tall as itself: the line keeps the
    // text's y and height and only grows in x.
    const bool initialOnly = lineA->m_lstWords.size() <= 1 &&
                             (wordA->m_wstrText.size() < 4 || (wordB != nullptr && wordB->m_wstrText.size() > 3));
    CLayout united = UnionRect(lineA->m_layout, lineB->m_layout);
    if (initialOnly) {
        united.pos.y = lineB->m_layout.pos.y;
        united.siz.sy = lineB->m_layout.siz.sy;
        // The initial's own rectangle takes that height too. Otherwise the next bottom-up
        // recomputation of the line grows it back to the initial's height, and the lines below,
        // which it then overlaps, are merged into it word by word.
        for (CTextBase* word : lineA->m_lstWords) {
            FitIntoHeight(word, united.pos.y, united.siz.sy);
        }
    }
    lineA->m_lstWords.splice(lineA->m_lstWords.end(), lineB->m_lstWords);
    lineA->m_layout = united;
    SetFlowLayout(flowA, united);
    RemoveFlow(page, itB);
    rangeA = FlowSeqRange(flowA);
    return Outcome::RemovedB;
}

Outcome CompareFlows(CTextPage* page, FlowIt itA, FlowIt itB, SeqRange& rangeA) {
    auto* flowA = AsNode(*itA);
    auto* flowB = AsNode(*itB);
    if (!IsCapturedFlow(flowA) || !IsCapturedFlow(flowB)) {
        return Outcome::MoveOn;
    }
    CLayout ra = flowA->m_layout;
    CLayout rb = flowB->m_layout;
    const CLayout common = CommonRect(ra, rb);
    const float v = common.siz.sy;
    const float o = common.siz.sx;
    float h = std::min(ra.siz.sy, rb.siz.sy);
    if (v > 0.9f * h && std::max(ra.siz.sy, rb.siz.sy) > 1.3f * h) {
        ResetFlowLayout(flowA, flowB);
        ra = flowA->m_layout;  // the overlaps keep the values measured before
        rb = flowB->m_layout;
        h = std::min(ra.siz.sy, rb.siz.sy);
    }
    const float w = std::min(ra.siz.sx, rb.siz.sx);

    if (static_cast<double>(v) <= 0.8 * static_cast<double>(h)) {
        return Outcome::MoveOn;
    }
    CTextLine* lineA = FlowLine(flowA);
    CTextLine* lineB = FlowLine(flowB);

    // Text drawn twice, or a piece painted over a run that already holds it.
    if (o > 0.0f) {
        if (DeleteSameText(flowA, flowB, 0)) {
            RemoveFlow(page, itB);
            CombineSubRect(flowA);
            rangeA = FlowSeqRange(flowA);
            return Outcome::RemovedB;
        }
        bool bContainsA = false;
        if (DeleteSubText(flowA, flowB, bContainsA)) {
            if (!bContainsA) {
                RemoveFlow(page, itB);
                return Outcome::RemovedB;
            }
            RemoveFlow(page, itA);
            return Outcome::RemovedA;
        }
    }

    // Drop caps.
    if (RatioAbove(ra.siz.sy, rb.siz.sy, 1.8f) && rb.pos.x > ra.pos.x) {
        return JoinInitial(page, itB, flowA, lineA, lineB, o, w, rangeA);
    }
    if (RatioAbove(rb.siz.sy, ra.siz.sy, 1.8f) && rb.pos.x > ra.pos.x) {
        const CTextWord* wordB = FirstWord(lineB);
        if (wordB != nullptr &&
            (wordB->m_font.m_fSize >= 18.0f || (lineB->m_lstWords.size() == 1 && wordB->m_wstrText.size() <= 1))) {
            FlowLineToTextBox(page, itB);
            return Outcome::RemovedB;
        }
        return Outcome::MoveOn;
    }

    // Pieces of one line drawn by consecutive text commands.
    const SeqRange rangeB = FlowSeqRange(flowB);
    if (o < 10.0f && o < 0.2f * w && rb.pos.x > ra.pos.x && rangeA.max + 1 == rangeB.min &&
        rb.pos.x < RightOf(ra) + 20.0f) {
        const float hA = lineA->m_layout.siz.sy;
        const float hB = lineB->m_layout.siz.sy;
        if (std::max(hA, hB) > 2.5f * std::min(hA, hB)) {
            if (hA > hB) {
                FlowLineToTextBox(page, itA);
                return Outcome::RemovedA;
            }
            FlowLineToTextBox(page, itB);
            return Outcome::RemovedB;
        }
        if (lineA->m_layout.pos.x <= lineB->m_layout.pos.x) {
            lineA->m_lstWords.splice(lineA->m_lstWords.end(), lineB->m_lstWords);
        } else {
            lineA->m_lstWords.splice(lineA->m_lstWords.begin(), lineB->m_lstWords);
        }
        lineA->m_layout = UnionRect(lineA->m_layout, lineB->m_layout);
        SetFlowLayout(flowA, lineA->m_layout);
        rangeA.max = rangeB.max;
        RemoveFlow(page, itB);
        return Outcome::RemovedB;
    }
    return Outcome::MoveOn;
}

// The flow's single line when the flow holds at most one block of at most one line; null otherwise
// (also for a flow with no line at all).
CTextLine* SoleLine(CTextLine* flow, CTextLine*& block) {
    block = nullptr;
    if (flow == nullptr || flow->m_lstChildren.size() != 1) {
        return nullptr;
    }
    block = FlowBlock(flow);
    if (block == nullptr || block->m_lstChildren.size() != 1) {
        return nullptr;
    }
    CTextLine* line = FirstChildNode(block);
    return IsPlainLine(line) ? line : nullptr;
}

// The one font name all the line's words share and their largest size; false when the line has no
// words or two names.
bool UniformFont(const CTextLine* line, std::wstring& name, float& maxSize) {
    bool first = true;
    for (const CTextBase* base : line->m_lstWords) {
        const auto* word = dynamic_cast<const CTextWord*>(base);
        if (word == nullptr) {
            return false;
        }
        if (first) {
            name = word->m_font.m_wstrName;
            maxSize = word->m_font.m_fSize;
            first = false;
        } else if (word->m_font.m_wstrName != name) {
            return false;
        } else {
            maxSize = std::max(maxSize, word->m_font.m_fSize);
        }
    }
    return !first;
}

void TakeVerticalExtent(CTextLine* flow, CTextLine* block, CTextLine* line, float y, float height) {
    for (CTextLine* node : {flow, block, line}) {
        node->m_layout.pos.y = y;
        node->m_layout.siz.sy = height;
    }
    for (CTextBase* word : line->m_lstWords) {
        word->m_layout.pos.y = y;
        word->m_layout.siz.sy = height;
    }
}

}  // namespace

void MergeWordsForEPub(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    std::list<CTextBase*>& texts = page->m_lstTexts;
    texts.sort(SortBySequenceNum);
    if (texts.empty()) {
        return;
    }
    // Every step either removes a flow or advances, so the walk ends.
    auto cur = texts.begin();
    SeqRange rangeA = FlowSeqRange(*cur);
    while (true) {
        auto next = std::next(cur);
        if (next == texts.end()) {
            break;
        }
        switch (CompareFlows(page, cur, next, rangeA)) {
            case Outcome::RemovedB:
                break;
            case Outcome::MoveOn:
            case Outcome::RemovedA:
                cur = next;
                rangeA = FlowSeqRange(*cur);
                break;
        }
    }
}

void ResetFlowLayout(CTextLine* flowA, CTextLine* flowB) {
    if (flowA == nullptr || flowB == nullptr || flowA == flowB) {
        return;
    }
    CTextLine* blockA = nullptr;
    CTextLine* blockB = nullptr;
    CTextLine* lineA = SoleLine(flowA, blockA);
    CTextLine* lineB = SoleLine(flowB, blockB);
    if (lineA == nullptr || lineB == nullptr) {
        return;
    }
    std::wstring nameA;
    std::wstring nameB;
    float sizeA = 0.0f;
    float sizeB = 0.0f;
    if (!UniformFont(lineA, nameA, sizeA) || !UniformFont(lineB, nameB, sizeB) || nameA != nameB ||
        !(std::fabs(sizeA - sizeB) <= 0.1f)) {
        return;
    }
    const CLayout ra = flowA->m_layout;
    const CLayout rb = flowB->m_layout;
    if (ra.siz.sy <= rb.siz.sy) {
        TakeVerticalExtent(flowB, blockB, lineB, ra.pos.y, ra.siz.sy);
    } else {
        TakeVerticalExtent(flowA, blockA, lineA, rb.pos.y, rb.siz.sy);
    }
}

}  // namespace nsAnalysis
