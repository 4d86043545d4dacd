#include "Analysis/WordMerge.h"

#include "Analysis/Bands.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_set>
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
    return AsTextLine(node->m_lstChildren.front());
}

CTextLine* FlowBlock(const CTextLine* flow) { return FirstChildLine(flow); }
CTextLine* FlowLine(const CTextLine* flow) { return FirstChildLine(FirstChildLine(flow)); }

CTextWord* FirstWord(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.empty()) {
        return nullptr;
    }
    return AsTextWord(line->m_lstWords.front());
}

const std::wstring& TextOf(const CTextBase* word) {
    static const std::wstring kNone;
    const auto* w = AsTextWord(word);
    return w != nullptr ? w->m_wstrText : kNone;
}

bool IsTable(const CTextLine* line) { return line->m_type == CTextBase::emTable; }

// The shape capture gives every flow: one block holding one line. The merge steps read and destroy
// whole flows while looking only at that line, so any other shape is left alone rather than lost.
bool IsCapturedFlow(const CTextLine* flow, const WordMergePolicy& policy) {
    if (flow == nullptr || flow->m_type != CTextBase::emFlow || flow->m_lstChildren.size() != 1) {
        return false;
    }
    const CTextLine* block = FlowBlock(flow);
    if (block == nullptr || block->m_lstChildren.size() != 1) {
        return false;
    }
    const CTextLine* line = FlowLine(flow);
    return line != nullptr && line->m_type == CTextBase::emLine &&
           (!policy.plainLinesOnly || line->m_lstChildren.empty());
}

struct SeqRange {
    int64_t min = 65535;
    int64_t max = -1;
};

// Smallest and largest text sequence of the flow's words, widened so that max + 1 cannot overflow.
// The default range for anything that is not a node.
SeqRange FlowSeqRange(const CTextBase* flowBase) {
    const auto* flow = AsTextLine(flowBase);
    if (flow == nullptr) {
        return SeqRange{};
    }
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

// Two flows in reading order: A (current) and B (the next), their lines, their overlaps as measured
// before any height alignment (v vertical, o horizontal) and the smaller width w.
struct FlowPair {
    std::list<CTextBase*>::iterator itA;
    std::list<CTextBase*>::iterator itB;
    CTextLine* flowA;
    CTextLine* lineA;
    CTextLine* lineB;
    float o;
    float w;
};

// B's words join A's line, which spans both; B is destroyed.
Outcome JoinBIntoA(CTextPage* page, const FlowPair& f, const nsPDFData::CLayout& united, SeqRange& rangeA) {
    f.lineA->m_lstWords.splice(f.lineA->m_lstWords.end(), f.lineB->m_lstWords);
    f.lineA->m_layout = united;
    SetFlowLayout(f.flowA, united);
    RemoveFlow(page, f.itB);
    rangeA = FlowSeqRange(f.flowA);
    return Outcome::RemovedB;
}

// A large initial standing alone (one word, short, or followed by a long word) that floats out.
Outcome FloatInitial(CTextPage* page, const FlowPair& f, SeqRange& rangeA) {
    const CTextWord* wordA = FirstWord(f.lineA);
    const CTextWord* wordB = FirstWord(f.lineB);
    if (wordA == nullptr || wordA->m_font.m_fSize < 18.0f || f.o > 0.7f * f.w) {
        return Outcome::MoveOn;
    }
    if (f.lineA->m_lstWords.size() == 1 &&
        (wordA->m_wstrText.size() < 4 || (wordB != nullptr && wordB->m_wstrText.size() > 3))) {
        FlowLineToTextBox(page, f.itA);
        return Outcome::RemovedA;
    }
    return JoinBIntoA(page, f, UnionRect(f.lineA->m_layout, f.lineB->m_layout), rangeA);
}

// Puts the word (and its character rectangles) at y with the given height; x and widths stay.
void FitIntoHeight(CTextBase* base, float y, float height) {
    base->m_layout.pos.y = y;
    base->m_layout.siz.sy = height;
    if (auto* word = AsTextWord(base)) {
        for (nsPDFData::CLayout& r : word->m_vecCharRects) {
            r.pos.y = y;
            r.siz.sy = height;
        }
    }
}

// A large initial that joins the line it opens.
Outcome JoinInitial(CTextPage* page, const FlowPair& f, SeqRange& rangeA) {
    const CTextWord* wordA = FirstWord(f.lineA);
    const CTextWord* wordB = FirstWord(f.lineB);
    if (wordA == nullptr || !(wordA->m_font.m_fSize >= 18.0f) || !(f.o <= 0.7f * f.w)) {
        return Outcome::MoveOn;
    }
    // A lone initial letter must not make the joined line as tall as itself: the line keeps the
    // text's y and height and only grows in x.
    const bool initialOnly = f.lineA->m_lstWords.size() <= 1 &&
                             (wordA->m_wstrText.size() < 4 || (wordB != nullptr && wordB->m_wstrText.size() > 3));
    nsPDFData::CLayout united = UnionRect(f.lineA->m_layout, f.lineB->m_layout);
    if (initialOnly) {
        united.pos.y = f.lineB->m_layout.pos.y;
        united.siz.sy = f.lineB->m_layout.siz.sy;
        // The initial's own rectangle takes that height too. Otherwise the next bottom-up
        // recomputation of the line grows it back to the initial's height, and the lines below,
        // which it then overlaps, are merged into it word by word.
        for (CTextBase* word : f.lineA->m_lstWords) {
            FitIntoHeight(word, united.pos.y, united.siz.sy);
        }
    }
    return JoinBIntoA(page, f, united, rangeA);
}

Outcome CompareFlows(CTextPage* page, std::list<CTextBase*>::iterator itA, std::list<CTextBase*>::iterator itB,
                     SeqRange& rangeA, const WordMergePolicy& policy) {
    auto* flowA = AsTextLine(*itA);
    auto* flowB = AsTextLine(*itB);
    if (!IsCapturedFlow(flowA, policy) || !IsCapturedFlow(flowB, policy)) {
        return Outcome::MoveOn;
    }
    nsPDFData::CLayout ra = flowA->m_layout;
    nsPDFData::CLayout rb = flowB->m_layout;
    const nsPDFData::CLayout common = CommonRect(ra, rb);
    const float v = common.siz.sy;
    const float o = common.siz.sx;
    float h = std::min(ra.siz.sy, rb.siz.sy);
    if (policy.alignHeights != nullptr && v > 0.9f * h && std::max(ra.siz.sy, rb.siz.sy) > 1.3f * h) {
        policy.alignHeights(flowA, flowB);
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
    const FlowPair pair{itA, itB, flowA, lineA, lineB, o, w};

    // Text drawn twice, or a piece painted over a run that already holds it.
    if (o > policy.duplicateOverlap) {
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

    // Drop caps: a much taller piece starting left of the text beside it.
    if (policy.joinDropCaps || !(v > 0.95f * h)) {
        if (MuchTaller(ra.siz.sy, rb.siz.sy) && rb.pos.x > ra.pos.x) {
            return policy.joinDropCaps ? JoinInitial(page, pair, rangeA) : FloatInitial(page, pair, rangeA);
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

void MergeWords(CTextPage* page, const WordMergePolicy& policy) {
    if (page == nullptr) {
        return;
    }
    std::list<CTextBase*>& texts = page->m_lstTexts;
    SortListBySequenceNum(texts);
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
        switch (CompareFlows(page, cur, next, rangeA, policy)) {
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

void MergeWords(CTextPage* page) { MergeWords(page, WordMergePolicy{}); }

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
    auto* earlier = AsTextWord(earlierBase);
    const auto* later = AsTextWord(laterBase);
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
    std::vector<CTextBase*> freed;
    for (size_t i = 0; i < overlapping.size(); ++i) {
        CTextBase* word = overlapping[i];
        if (!dropped[i]) {
            merged.push_back(word);
        } else if (mark < 0) {
            // The word belongs to another tree that frees it; the mark lets that tree find it.
            if (auto* textWord = AsTextWord(word)) {
                textWord->m_iTextSeq = mark;
            }
        } else {
            freed.push_back(word);
        }
    }
    lineA->m_lstWords.swap(merged);
    if (IsStackedLine(lineA)) {
        // The walk above put the words in x order, which means nothing for words read along y:
        // they go back to the order the two lines had, A's words before B's.
        std::unordered_set<const CTextBase*> kept(lineA->m_lstWords.begin(), lineA->m_lstWords.end());
        std::list<CTextBase*> ordered;
        for (const std::list<CTextBase*>* source : {&merged, &lineB->m_lstWords}) {
            for (CTextBase* word : *source) {
                if (kept.count(word) != 0) {
                    ordered.push_back(word);
                }
            }
        }
        lineA->m_lstWords.swap(ordered);
    }
    lineB->m_lstWords.clear();
    for (CTextBase* word : freed) {
        delete word;
    }
    CombineSubRect(lineA);  // also puts the words in reading order
    return true;
}

}  // namespace nsAnalysis
