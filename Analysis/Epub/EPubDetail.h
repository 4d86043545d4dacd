#pragma once
// Small helpers shared by the reflow files. Not for other passes.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::epub_detail {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// The element as a line-like node (line, section, table, block, flow), or null.
inline CTextLine* AsNode(CTextBase* e) { return dynamic_cast<CTextLine*>(e); }
inline const CTextLine* AsNode(const CTextBase* e) { return dynamic_cast<const CTextLine*>(e); }

inline bool IsTable(const CTextBase* e) { return e != nullptr && e->m_type == CTextBase::emTable; }
inline bool IsFlow(const CTextBase* e) { return e != nullptr && e->m_type == CTextBase::emFlow; }

// A plain line: type 1 and no children, so joining its words elsewhere loses nothing.
inline bool IsPlainLine(const CTextBase* e) {
    const CTextLine* node = AsNode(e);
    return node != nullptr && node->m_type == CTextBase::emLine && node->m_lstChildren.empty();
}

inline const CTextWord* FirstWord(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.empty()) {
        return nullptr;
    }
    return dynamic_cast<const CTextWord*>(line->m_lstWords.front());
}

inline const CTextWord* LastWord(const CTextLine* line) {
    if (line == nullptr || line->m_lstWords.empty()) {
        return nullptr;
    }
    return dynamic_cast<const CTextWord*>(line->m_lstWords.back());
}

}  // namespace nsAnalysis::epub_detail
