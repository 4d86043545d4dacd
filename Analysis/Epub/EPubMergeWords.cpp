// Clean-up of the captured line pieces for reflowable output: the word merge of the other
// destinations with the reflow policy, which suits a reflowing reader in three ways: flows of one
// font whose heights differ are aligned first, a drop cap is joined to the line it opens instead of
// floating (a reader cannot place a floating initial), and any horizontal overlap counts for
// duplicates.

#include <algorithm>
#include <cmath>

#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/EPubDetail.h"
#include "Analysis/WordMerge.h"

namespace nsAnalysis {

using namespace epub_detail;
using nsPDFData::CLayout;
using nsPDFData::CTextPage;

namespace {

CTextLine* FirstChildNode(const CTextLine* node) {
    if (node == nullptr || node->m_lstChildren.empty()) {
        return nullptr;
    }
    return AsNode(node->m_lstChildren.front());
}

// The flow's single line when the flow holds at most one block of at most one line; null otherwise
// (also for a flow with no line at all).
CTextLine* SoleLine(CTextLine* flow, CTextLine*& block) {
    block = nullptr;
    if (flow == nullptr || flow->m_lstChildren.size() != 1) {
        return nullptr;
    }
    block = FirstChildNode(flow);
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
        const auto* word = AsTextWord(base);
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
    WordMergePolicy policy;
    policy.duplicateOverlap = 0.0f;
    policy.alignHeights = ResetFlowLayout;
    policy.joinDropCaps = true;
    policy.plainLinesOnly = true;
    MergeWords(page, policy);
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
