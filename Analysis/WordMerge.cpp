#include "Analysis/WordMerge.h"

#include "Analysis/Bands.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Analysis/Geometry.h"

namespace nsAnalysis {

using nsPDFData::CTextBox;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

CTextLine* FirstChildLine(const CTextLine* node) {
    if (node == nullptr || node->m_lstChildren.empty()) {
        return nullptr;
    }
    return dynamic_cast<CTextLine*>(node->m_lstChildren.front());
}

CTextLine* FlowBlock(const CTextLine* flow) { return FirstChildLine(flow); }
CTextLine* FlowLine(const CTextLine* flow) { return FirstChildLine(FirstChildLine(flow)); }

CTextWord* FirstWord(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.empty()) {
        return nullptr;
    }
    return dynamic_cast<CTextWord*>(line->m_lstWords.front());
}

const std::wstring& TextOf(const CTextBase* word) {
    static const std::wstring kNone;
    const auto* w = dynamic_cast<const CTextWord*>(word);
    return w != nullptr ? w->m_wstrText : kNone;
}

bool IsTable(const CTextLine* line) { return line->m_type == CTextBase::emTable; }

// The shape capture gives every flow: one block holding one line. The merge steps read and destroy
// whole flows while looking only at that line, so any other shape is left alone rather than lost.
bool IsCapturedFlow(const CTextLine* flow) {
    if (flow == nullptr || flow->m_type != CTextBase::emFlow || flow->m_lstChildren.size() != 1) {
        return false;
    }
    const CTextLine* block = FlowBlock(flow);
    if (block == nullptr || block->m_lstChildren.size() != 1) {
        return false;
    }
    const CTextLine* line = FlowLine(flow);
    return line != nullptr && line->m_type == CTextBase::emLine;
}

struct SeqRange {
    int64_t min = 65535;
    int64_t max = -1;
};

// Smallest and largest text sequence of the flow's words, widened so that max + 1 cannot overflow.
SeqRange FlowSeqRange(const CTextLine* flow) {
    int min = 65535;
    int max = -1;
    GetMinMaxSeq(flow, min, max);
    return SeqRange{min, max};
}

// a / b > 1.8 without dividing by a zero or negative height.
bool MuchTaller(float a, float b) { return b > 0.0f ? a / b > 1.8f : a > 0.0f; }

void SetFlowLayout(CTextLine* flow, const nsPDFData::CLayout& layout) {
    flow->m_layout = layout;
    if (CTextLine* block = FlowBlock(flow)) {
        block->m_layout = layout;
    }
}

// Takes the flow's line into a new floating text box of the page; the flow and block are destroyed.
void FlowLineToTextBox(CTextPage* page, std::list<CTextBase*>::iterator flowIt) {
    auto* flow = static_cast<CTextLine*>(*flowIt);
    CTextLine* block = FlowBlock(flow);
    CTextLine* line = FlowLine(flow);
    block->m_lstChildren.pop_front();
    auto* box = new CTextBox();
    box->m_pContent = line;
    box->m_layout = line->m_layout;
    box->m_iRotation = 0;
    page->m_vecTextBoxes.push_back(box);
    page->m_lstTexts.erase(flowIt);
    delete flow;
}

void RemoveFlow(CTextPage* page, std::list<CTextBase*>::iterator flowIt) {
    CTextBase* flow = *flowIt;
    page->m_lstTexts.erase(flowIt);
    delete flow;
}

enum class Outcome {
    MoveOn,    // B becomes the current flow
    RemovedB,  // B is gone; A stays current and meets the flow that followed B
    RemovedA,  // A is gone; B becomes the current flow
};

Outcome CompareFlows(CTextPage* page, std::list<CTextBase*>::iterator itA, std::list<CTextBase*>::iterator itB,
                     SeqRange& rangeA) {
    auto* flowA = dynamic_cast<CTextLine*>(*itA);
    auto* flowB = dynamic_cast<CTextLine*>(*itB);
    if (!IsCapturedFlow(flowA) || !IsCapturedFlow(flowB)) {
        return Outcome::MoveOn;
    }
    const nsPDFData::CLayout ra = flowA->m_layout;
    const nsPDFData::CLayout rb = flowB->m_layout;
    const float v = std::min(BottomOf(ra), BottomOf(rb)) - std::max(ra.pos.y, rb.pos.y);
    const float h = std::min(ra.siz.sy, rb.siz.sy);
    const float o = std::min(RightOf(ra), RightOf(rb)) - std::max(ra.pos.x, rb.pos.x);
    const float w = std::min(ra.siz.sx, rb.siz.sx);

    if (static_cast<double>(v) <= 0.8 * static_cast<double>(h)) {
        return Outcome::MoveOn;
    }
    CTextLine* lineA = FlowLine(flowA);
    CTextLine* lineB = FlowLine(flowB);

    // Text drawn twice, or a piece painted over a run that already holds it.
    if (o > 1.0f) {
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

    // Partly beside each other vertically: a drop cap beside the text it opens.
    if (!(v > 0.95f * h)) {
        if (MuchTaller(ra.siz.sy, rb.siz.sy) && rb.pos.x > ra.pos.x) {
            const CTextWord* wordA = FirstWord(lineA);
            const CTextWord* wordB = FirstWord(lineB);
            if (wordA == nullptr || wordA->m_font.m_fSize < 18.0f || o > 0.7f * w) {
                return Outcome::MoveOn;
            }
            if (lineA->m_lstWords.size() == 1 &&
                (wordA->m_wstrText.size() < 4 || (wordB != nullptr && wordB->m_wstrText.size() > 3))) {
                FlowLineToTextBox(page, itA);
                return Outcome::RemovedA;
            }
            lineA->m_lstWords.splice(lineA->m_lstWords.end(), lineB->m_lstWords);
            lineA->m_layout = UnionRect(lineA->m_layout, lineB->m_layout);
            SetFlowLayout(flowA, lineA->m_layout);
            RemoveFlow(page, itB);
            rangeA = FlowSeqRange(flowA);
            return Outcome::RemovedB;
        }
        if (MuchTaller(rb.siz.sy, ra.siz.sy) && rb.pos.x > ra.pos.x) {
            const CTextWord* wordB = FirstWord(lineB);
            if (wordB != nullptr &&
                (wordB->m_font.m_fSize >= 18.0f || (lineB->m_lstWords.size() == 1 && wordB->m_wstrText.size() <= 1))) {
                FlowLineToTextBox(page, itB);
                return Outcome::RemovedB;
            }
            return Outcome::MoveOn;
        }
    }

    // Pieces of one line drawn by consecutive text commands.
    const SeqRange rangeB = FlowSeqRange(flowB);
    if (o < 10.0f && o < 0.2f * w && rb.pos.x > ra.pos.x && rangeA.max + 1 == rangeB.min &&
        rb.pos.x < RightOf(ra) + 20.0f) {
        const float hA = lineA->m_layout.siz.sy;
        const float hB = lineB->m_layout.siz.sy;
        if (hA > 2.5f * hB) {
            FlowLineToTextBox(page, itA);
            return Outcome::RemovedA;
        }
        if (hB > 2.5f * hA) {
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

}  // namespace

void MergeWords(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    std::list<CTextBase*>& texts = page->m_lstTexts;
    texts.sort(SortBySequenceNum);
    if (texts.empty()) {
        return;
    }
    auto makeRange = [](CTextBase* flow) {
        const auto* line = dynamic_cast<const CTextLine*>(flow);
        return line != nullptr ? FlowSeqRange(line) : SeqRange{};
    };
    auto cur = texts.begin();
    SeqRange rangeA = makeRange(*cur);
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
                rangeA = makeRange(*cur);
                break;
        }
    }
}

bool DeleteSameText(CTextLine* flowA, CTextLine* flowB, int mark) {
    CTextLine* lineA = FlowLine(flowA);
    CTextLine* lineB = FlowLine(flowB);
    if (lineA == nullptr || lineB == nullptr) {
        return false;
    }
    if (!DeleteSameWords(lineA, lineB, mark)) {
        return false;
    }
    SetFlowLayout(flowA, lineA->m_layout);
    SetFlowLayout(flowB, lineB->m_layout);
    return true;
}

bool DeleteSubText(CTextLine* flowA, CTextLine* flowB, bool& bContainsA) {
    const CTextLine* lineA = FlowLine(flowA);
    const CTextLine* lineB = FlowLine(flowB);
    if (lineA == nullptr || lineB == nullptr || IsTable(lineA) || IsTable(lineB)) {
        return false;
    }
    std::wstring textA;
    std::wstring textB;
    for (const CTextBase* word : lineA->m_lstWords) {
        textA += TextOf(word);
    }
    for (const CTextBase* word : lineB->m_lstWords) {
        textB += TextOf(word);
    }
    if (textA.find(textB) != std::wstring::npos) {
        bContainsA = false;
        return true;
    }
    if (textB.find(textA) != std::wstring::npos) {
        bContainsA = true;
        return true;
    }
    return false;
}

namespace {

// Two touching words that repeat a character at the seam: the earlier one loses its last two
// characters and ends where the later one starts. Texts of one or two characters stay whole, so no
// word becomes empty, and the character rectangles shrink with the text.
void TrimTouchingWords(CTextBase* p, CTextBase* q) {
    CTextBase* earlierBase = q->m_layout.pos.x <= p->m_layout.pos.x ? q : p;
    CTextBase* laterBase = earlierBase == p ? q : p;
    auto* earlier = dynamic_cast<CTextWord*>(earlierBase);
    const auto* later = dynamic_cast<const CTextWord*>(laterBase);
    if (earlier == nullptr || later == nullptr || earlier->m_wstrText.empty() || later->m_wstrText.empty()) {
        return;
    }
    if (earlier->m_wstrText.back() != later->m_wstrText.front() || earlier->m_wstrText.size() <= 2) {
        return;
    }
    const size_t oldLength = earlier->m_wstrText.size();
    const size_t newLength = oldLength - 2;
    earlier->m_wstrText.resize(newLength);
    if (earlier->m_vecCharRects.size() == oldLength) {
        earlier->m_vecCharRects.resize(newLength);
    } else {
        earlier->m_vecCharRects.clear();  // rectangles are one per character or none
    }
    earlier->m_layout.siz.sx = later->m_layout.pos.x - earlier->m_layout.pos.x;
}

}  // namespace

bool DeleteSameWords(CTextLine* lineA, CTextLine* lineB, int mark) {
    if (lineA == nullptr || lineB == nullptr || lineA == lineB || IsTable(lineA) || IsTable(lineB)) {
        return false;
    }
    float x0 = std::max(lineA->m_layout.pos.x, lineB->m_layout.pos.x);
    float x1 = std::min(RightOf(lineA->m_layout), RightOf(lineB->m_layout));
    if (x1 - x0 <= 0.0f) {
        return false;
    }

    std::vector<CTextBase*> apart;
    std::vector<CTextBase*> overlapping;
    auto classify = [&](CTextBase* word) {
        const float left = word->m_layout.pos.x;
        const float right = RightOf(word->m_layout);
        if (std::min(right, x1) - std::max(x0, left) > 0.0f) {
            overlapping.push_back(word);
            x0 = std::min(x0, left);
            x1 = std::max(x1, right);
        } else {
            apart.push_back(word);
        }
    };
    for (CTextBase* word : lineA->m_lstWords) {
        classify(word);
    }
    for (CTextBase* word : lineB->m_lstWords) {
        classify(word);
    }

    // The walk only records what it would drop: a pair that turns out to differ makes the whole
    // merge fail, and then both lines must still hold every word they had.
    std::vector<bool> dropped(overlapping.size(), false);
    if (overlapping.size() > 1) {
        std::stable_sort(overlapping.begin(), overlapping.end(), SortByXPos);
        size_t p = 0;
        for (size_t q = 1; q < overlapping.size(); ++q) {
            CTextBase* wp = overlapping[p];
            CTextBase* wq = overlapping[q];
            const float ox = std::min(RightOf(wp->m_layout), RightOf(wq->m_layout)) -
                             std::max(wp->m_layout.pos.x, wq->m_layout.pos.x);
            const float wMin = std::min(wp->m_layout.siz.sx, wq->m_layout.siz.sx);
            if (ox > 0.1f * wMin) {
                const std::wstring& tp = TextOf(wp);
                const std::wstring& tq = TextOf(wq);
                if (tp.find(tq) != std::wstring::npos) {  // equal texts included
                    dropped[q] = true;
                    continue;  // P meets the word after Q
                }
                if (tq.find(tp) != std::wstring::npos) {
                    dropped[p] = true;
                    p = q;
                    continue;
                }
                return false;
            }
            if (ox > 1.0f) {
                TrimTouchingWords(wp, wq);
            }
            p = q;
        }
    }

    std::list<CTextBase*> merged(apart.begin(), apart.end());
    for (size_t i = 0; i < overlapping.size(); ++i) {
        CTextBase* word = overlapping[i];
        if (!dropped[i]) {
            merged.push_back(word);
        } else if (mark < 0) {
            // The word belongs to another tree that frees it; the mark lets that tree find it.
            if (auto* textWord = dynamic_cast<CTextWord*>(word)) {
                textWord->m_iTextSeq = mark;
            }
        } else {
            delete word;
        }
    }
    lineA->m_lstWords.swap(merged);
    lineB->m_lstWords.clear();
    lineA->m_lstWords.sort(SortByXPos);
    CombineSubRect(lineA);
    return true;
}

}  // namespace nsAnalysis
