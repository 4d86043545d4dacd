// Layout of positioned destinations (slides, spreadsheets by text position): captured pages
// (PptFilter) and recognised pages (PptFilterOCR).

#include <iterator>

#include "Analysis/Bands.h"
#include "Analysis/Geometry.h"
#include "Analysis/LayoutFilter.h"
#include "Analysis/LayoutFilterDetail.h"
#include "Analysis/LineCombine.h"
#include "Analysis/WordMerge.h"

namespace nsAnalysis {

using namespace layout_detail;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

// Slides float every table in a box of its own; spreadsheets keep tables in the text.
void PushTables(CTextPage* page, bool presentation) {
    if (presentation) {
        PushTableInTextBox(page);
    } else {
        PushTableInTextList(page, false);
    }
}

CTextLine* NewBlock() { return new CTextLine(CTextBase::emBlock); }

// Gives every table that shares its block with other children a block of its own: the children
// before it stay, the table gets a new block after them, and the children after it another new
// block after that, which is then examined in turn. Block order stays top to bottom.
void SplitTablesIntoOwnBlocks(CTextLine* flow) {
    auto& blocks = flow->m_lstChildren;
    for (auto bit = blocks.begin(); bit != blocks.end();) {
        CTextLine* block = AsNode(*bit);
        if (block == nullptr || block->m_lstChildren.size() < 2) {
            ++bit;
            continue;
        }
        auto& children = block->m_lstChildren;
        auto tit = children.begin();
        while (tit != children.end() && (*tit)->m_type != CTextBase::emTable) {
            ++tit;
        }
        if (tit == children.end()) {
            ++bit;
            continue;
        }

        CTextLine* rest = nullptr;
        if (std::next(tit) != children.end()) {
            rest = NewBlock();
            rest->m_lstChildren.splice(rest->m_lstChildren.end(), children, std::next(tit), children.end());
        }
        auto last = bit;  // the block the table ends in
        if (tit != children.begin()) {
            CTextLine* tableBlock = NewBlock();
            tableBlock->m_lstChildren.splice(tableBlock->m_lstChildren.end(), children, tit);
            CombineSubRect(tableBlock);
            last = blocks.insert(std::next(bit), tableBlock);
        }
        CombineSubRect(block);
        if (rest == nullptr) {
            bit = std::next(last);
            continue;
        }
        CombineSubRect(rest);
        bit = blocks.insert(std::next(last), rest);  // may hold further tables
    }
}

// A slide shows a boxed table through a block that holds it.
void WrapBoxedTablesInBlocks(CTextPage* page) {
    for (CTextBox* box : page->m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr || box->m_pContent->m_type != CTextBase::emTable) {
            continue;
        }
        CTextLine* block = NewBlock();
        block->m_layout = box->m_pContent->m_layout;
        block->m_lstChildren.push_back(box->m_pContent);
        box->m_pContent = block;
    }
}

}  // namespace

void PptFilter(CTextPage* page, bool presentation) {
    if (page == nullptr) {
        return;
    }
    if (page->m_lstTexts.empty()) {
        PushTables(page, presentation);
        return;
    }
    MergeWords(page);
    PushTables(page, presentation);
    ArrangeBands(page);
    CombineWordLines(page);
    SortTextTree(page);
    CleanUpTextTree(page, LaterBlockTables::FloatOut);
}

void PptFilterOCR(CTextPage* page, bool presentation) {
    if (page == nullptr) {
        return;
    }
    if (page->m_lstTexts.empty()) {
        PushTables(page, presentation);
        return;
    }
    PushTables(page, presentation);
    ArrangeBands(page);
    CombinePptLines(page);
    SortTextTree(page);
    for (CTextBase* e : page->m_lstTexts) {
        if (CTextLine* flow = AsFlow(e)) {
            SplitTablesIntoOwnBlocks(flow);
        }
    }
    WrapBoxedTablesInBlocks(page);
    SortTextTree(page);
    ApplyBlockFontRuns(page);
}

}  // namespace nsAnalysis
