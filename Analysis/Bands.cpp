// Bands: flows that share a vertical stretch of the page, and the blocks inside one band.

#include "Analysis/Bands.h"

#include "Analysis/BandsDetail.h"
#include "Analysis/Geometry.h"

namespace nsAnalysis {

using namespace bands_detail;
using nsPDFData::CTextPage;

namespace {

CTextBase* FirstBlock(const CTextLine* flow) {
    return flow->m_lstChildren.empty() ? nullptr : flow->m_lstChildren.front();
}

bool IsFlow(const CTextLine* node) { return node != nullptr && node->m_type == CTextBase::emFlow; }

}  // namespace

void SubLineByYPos(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    auto& texts = page->m_lstTexts;
    texts.sort(SortByYPos);

    auto current = texts.end();
    for (auto it = texts.begin(); it != texts.end();) {
        CTextLine* flow = AsNode(*it);
        if (!IsFlow(flow)) {
            ++it;  // only flows form bands; anything else keeps its place
            continue;
        }
        if (current == texts.end()) {
            current = it++;
            continue;
        }
        CTextLine* band = AsNode(*current);
        // Lines of neighbouring bands may touch or overlap by a pixel of ascender; only more than
        // 1 pt of overlap puts two flows on one band.
        if (!(VerticalOverlap(band->m_layout, flow->m_layout) > 1.0f)) {
            current = it++;
            continue;
        }
        const CLayout united = UnionRect(band->m_layout, flow->m_layout);
        if (StartsWithTable(FirstBlock(band))) {
            // A table must not lead a band: the text flow survives and the table's blocks follow its own.
            flow->m_lstChildren.splice(flow->m_lstChildren.end(), band->m_lstChildren);
            flow->m_layout = united;
            delete band;
            texts.erase(current);
            current = it++;
        } else {
            band->m_lstChildren.splice(band->m_lstChildren.end(), flow->m_lstChildren);
            band->m_layout = united;
            delete flow;
            it = texts.erase(it);
        }
    }
}

void JoinBlocksByXPos(CTextLine* band, bool (*join)(const CLayout& kept, const CLayout& block)) {
    if (band == nullptr) {
        return;
    }
    auto& blocks = band->m_lstChildren;
    blocks.sort(SortByXPos);

    auto current = blocks.end();
    for (auto it = blocks.begin(); it != blocks.end();) {
        CTextLine* block = AsNode(*it);
        if (block == nullptr) {
            ++it;
            continue;
        }
        if (current == blocks.end()) {
            current = it++;
            continue;
        }
        CTextLine* kept = AsNode(*current);
        if (!join(kept->m_layout, block->m_layout)) {
            current = it++;
            continue;
        }
        kept->m_lstChildren.splice(kept->m_lstChildren.end(), block->m_lstChildren);
        kept->m_layout = UnionRect(kept->m_layout, block->m_layout);
        delete block;
        it = blocks.erase(it);
    }
}

void SubLineByXPos(CTextLine* band, CTextPage* /*page*/) {
    // Touching blocks stay apart: columns set edge to edge are still columns.
    JoinBlocksByXPos(band, [](const CLayout& kept, const CLayout& block) {
        return HorizontalOverlap(kept, block) > 0.0f;
    });
}

}  // namespace nsAnalysis
