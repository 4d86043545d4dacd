// Moving detected tables into the text tree or into text boxes, and the sorting and clean-up steps
// the destination layout passes share.

#include "Analysis/LayoutFilter.h"

#include "Analysis/Bands.h"
#include "Analysis/FontNormalise.h"
#include "Analysis/Geometry.h"
#include "Analysis/LayoutFilterDetail.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

// A table reads after all drawn text when sorted by sequence.
constexpr int32_t kTableTextSeq = 65535;

// Takes every table out of the page's grids, in list order, hands each to `place`, then destroys
// the grids (the page owns them, and none holds a table any more) and empties the list.
template <class Place>
void TakeTables(CTextPage* page, Place place) {
    for (CGrid* grid : page->m_vecTables) {
        if (grid == nullptr) {
            continue;
        }
        if (CLogicTable* table = grid->TakeLogicTable()) {
            place(table);
        }
        delete grid;
    }
    page->m_vecTables.clear();
}

bool IsTable(const CTextBase* e) { return e != nullptr && e->m_type == CTextBase::emTable; }

// A line that holds nothing at all: no words and no children.
bool IsEmptyLine(const CTextBase* e) {
    if (e == nullptr || e->m_type != CTextBase::emLine) {
        return false;
    }
    const auto* line = AsTextLine(e);
    return line != nullptr && line->m_lstWords.empty() && line->m_lstChildren.empty();
}

// A block or flow node that holds nothing at all.
bool IsEmptyNode(const CTextBase* e) {
    const auto* node = AsTextLine(e);
    return node != nullptr && node->m_lstChildren.empty() && node->m_lstWords.empty();
}

}  // namespace

void PushTableInTextList(CTextPage* page, bool setFont) {
    if (page == nullptr) {
        return;
    }
    TakeTables(page, [page, setFont](CLogicTable* table) {
        if (setFont) {
            SetFontSizeForTable(table);
        }
        table->m_iTextSeq = kTableTextSeq;
        auto* block = new CTextLine(CTextBase::emBlock);
        block->m_layout = table->m_layout;
        block->m_lstChildren.push_back(table);
        auto* flow = new CTextLine(CTextBase::emFlow);
        flow->m_layout = table->m_layout;
        flow->m_lstChildren.push_back(block);
        page->m_lstTexts.push_back(flow);
    });
}

void PushTableInTextBox(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    TakeTables(page, [page](CLogicTable* table) {
        table->m_iTextSeq = kTableTextSeq;
        auto* box = new CTextBox();
        box->m_pContent = table;
        box->m_layout = nsPDFData::CLayout(0.0f, 0.0f, 0.0f, 0.0f);
        box->m_iRotation = 0;
        page->m_vecTextBoxes.push_back(box);
    });
}

namespace layout_detail {

CTextLine* AsFlow(CTextBase* e) {
    if (e == nullptr || e->m_type != CTextBase::emFlow) {
        return nullptr;
    }
    return AsTextLine(e);
}

void ArrangeBands(CTextPage* page) {
    SubLineByYPos(page);
    for (CTextBase* e : page->m_lstTexts) {
        if (CTextLine* flow = AsFlow(e)) {
            SubLineByXPos(flow, page);
        }
    }
    SubColumnByYPos(page);
}

void SortTextTree(CTextPage* page) {
    page->m_lstTexts.sort(SortByYPos);
    for (CTextBase* e : page->m_lstTexts) {
        CTextLine* flow = AsFlow(e);
        if (flow == nullptr) {
            continue;
        }
        flow->m_lstChildren.sort(SortByXPos);
        for (CTextBase* b : flow->m_lstChildren) {
            if (CTextLine* block = AsNode(b)) {
                block->m_lstChildren.sort(SortByYPos);
            }
        }
    }
}

void ApplyBlockFontRuns(CTextPage* page) {
    for (CTextBase* e : page->m_lstTexts) {
        CTextLine* flow = AsFlow(e);
        if (flow == nullptr) {
            continue;
        }
        for (CTextBase* b : flow->m_lstChildren) {
            CTextLine* block = AsNode(b);
            if (block != nullptr && block->m_type == CTextBase::emBlock) {
                SetBlockFontSizeRuns(block);
            }
        }
    }
}

void CleanUpTextTree(CTextPage* page, LaterBlockTables tables) {
    auto& texts = page->m_lstTexts;
    for (auto fit = texts.begin(); fit != texts.end();) {
        CTextLine* flow = AsFlow(*fit);
        if (flow == nullptr) {
            ++fit;  // not a flow: nothing of it is ours to rearrange
            continue;
        }
        auto& blocks = flow->m_lstChildren;
        bool firstBlock = true;
        for (auto bit = blocks.begin(); bit != blocks.end();) {
            CTextLine* block = AsNode(*bit);
            if (block == nullptr) {
                ++bit;
                continue;
            }
            auto& children = block->m_lstChildren;
            for (auto cit = children.begin(); cit != children.end();) {
                CTextBase* child = *cit;
                if (IsTable(child) && !firstBlock && tables == LaterBlockTables::FloatOut) {
                    // Only the first block of a flow can carry a table in the flowing text.
                    auto* box = new CTextBox();
                    box->m_pContent = child;
                    box->m_layout = child->m_layout;
                    box->m_iRotation = 0;
                    page->m_vecTextBoxes.push_back(box);
                    cit = children.erase(cit);
                } else if (IsEmptyLine(child)) {
                    delete child;
                    cit = children.erase(cit);
                } else {
                    ++cit;
                }
            }
            firstBlock = false;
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

}  // namespace layout_detail

}  // namespace nsAnalysis
