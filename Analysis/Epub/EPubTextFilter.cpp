// The layout pass of reflowable output: reading order and clean lines, without paragraph geometry.

#include "Analysis/Bands.h"
#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/EPubDetail.h"
#include "Analysis/Geometry.h"
#include "Analysis/LineCombine.h"

namespace nsAnalysis {

using namespace epub_detail;
using nsPDFData::CTextPage;

namespace {

// A line that holds no words (and nothing else).
bool IsWordlessLine(const CTextBase* e) {
    const CTextLine* node = AsNode(e);
    return node != nullptr && node->m_type == CTextBase::emLine && node->m_lstWords.empty() &&
           node->m_lstChildren.empty();
}

bool IsEmptyNode(const CTextLine* node) { return node->m_lstChildren.empty() && node->m_lstWords.empty(); }

// Text list by y, each flow's blocks by x and each block's children by y (all stable); then
// wordless lines, empty blocks and empty flows are destroyed.
void SortAndClean(CTextPage* page) {
    auto& texts = page->m_lstTexts;
    texts.sort(SortByYPos);
    for (auto fit = texts.begin(); fit != texts.end();) {
        CTextLine* flow = AsNode(*fit);
        if (!IsFlow(flow)) {
            ++fit;  // not a flow: nothing of it is ours to rearrange
            continue;
        }
        auto& blocks = flow->m_lstChildren;
        blocks.sort(SortByXPos);
        for (auto bit = blocks.begin(); bit != blocks.end();) {
            CTextLine* block = AsNode(*bit);
            if (block == nullptr) {
                ++bit;
                continue;
            }
            auto& children = block->m_lstChildren;
            children.sort(SortByYPos);
            for (auto cit = children.begin(); cit != children.end();) {
                if (IsWordlessLine(*cit)) {
                    delete *cit;
                    cit = children.erase(cit);
                } else {
                    ++cit;
                }
            }
            if (IsEmptyNode(block)) {
                delete block;
                bit = blocks.erase(bit);
            } else {
                ++bit;
            }
        }
        if (IsEmptyNode(flow)) {
            delete flow;
            fit = texts.erase(fit);
        } else {
            ++fit;
        }
    }
}

}  // namespace

void EPubTextFilter(CTextPage* page) {
    if (page == nullptr || page->m_lstTexts.empty()) {
        return;
    }
    MergeWordsForEPub(page);
    SubLineByYPos(page);
    for (CTextBase* e : page->m_lstTexts) {
        if (IsFlow(e)) {
            SubLineByXPosForEPub(AsNode(e), page);
        }
    }
    EPubSubColumnByYPos(page);
    CombineWordLines(page);
    SortAndClean(page);
}

}  // namespace nsAnalysis
