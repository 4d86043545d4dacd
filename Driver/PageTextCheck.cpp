#include "Driver/PageTextCheck.h"

#include "Common/BaseData/BaseData.h"

namespace {

using nsPDFData::CTextBase;

bool ElementHasText(const CTextBase* element, int depth);

bool ListHasText(const std::list<CTextBase*>& elements, int depth) {
    for (const CTextBase* element : elements)
        if (ElementHasText(element, depth)) return true;
    return false;
}

// Trees are a few levels deep (flow, block, section, line, word; cells nest one more tree). The
// bound only keeps a malformed, cyclic tree from exhausting the stack.
constexpr int kMaxDepth = 64;

bool ElementHasText(const CTextBase* element, int depth) {
    if (element == nullptr || depth > kMaxDepth) return false;
    // The kind tag picks the branch; the checked cast guards against a tag that does not match the
    // object (flows and blocks also exist as classes of their own).
    switch (element->m_type) {
        case CTextBase::emWord: {
            const auto* word = dynamic_cast<const nsPDFData::CTextWord*>(element);
            return word != nullptr && !word->m_wstrText.empty();
        }
        case CTextBase::emTable: {
            const auto* table = dynamic_cast<const nsPDFData::CLogicTable*>(element);
            if (table == nullptr) return false;
            for (const nsPDFData::CLogicUnitCell* cell : table->m_vecCells)
                if (cell != nullptr && ElementHasText(cell->m_pContent, depth + 1)) return true;
            return false;
        }
        case CTextBase::emLine:
        case CTextBase::emSection:
        case CTextBase::emBlock:
        case CTextBase::emFlow: {
            if (const auto* line = dynamic_cast<const nsPDFData::CTextLine*>(element))
                return ListHasText(line->m_lstWords, depth + 1) || ListHasText(line->m_lstChildren, depth + 1);
            if (const auto* flow = dynamic_cast<const nsPDFData::CTextFlow*>(element))
                return ListHasText(flow->m_lstBlocks, depth + 1);
            if (const auto* block = dynamic_cast<const nsPDFData::CTextBlock*>(element))
                return ListHasText(block->m_lstLines, depth + 1);
            return false;
        }
        default:
            return false;
    }
}

}  // namespace

bool PageHasText(const nsPDFData::CTextPage& page) {
    if (ListHasText(page.m_lstTexts, 0)) return true;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && ElementHasText(box->m_pContent, 0)) return true;
    return false;
}
