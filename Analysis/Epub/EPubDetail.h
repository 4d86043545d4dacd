#pragma once
// Small helpers shared by the reflow files. Not for other passes.

#include "Analysis/TextTree.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::epub_detail {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

using text_tree::AsNode;
using text_tree::IsFlow;
using text_tree::IsTable;

// A plain line: type 1 and no children, so joining its words elsewhere loses nothing.
inline bool IsPlainLine(const CTextBase* e) {
    const CTextLine* node = AsNode(e);
    return node != nullptr && node->m_type == CTextBase::emLine && node->m_lstChildren.empty();
}

inline const CTextWord* FirstWord(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.empty()) {
        return nullptr;
    }
    return AsTextWord(line->m_lstWords.front());
}

inline const CTextWord* LastWord(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.empty()) {
        return nullptr;
    }
    return AsTextWord(line->m_lstWords.back());
}

}  // namespace nsAnalysis::epub_detail
