#pragma once
// The kind of an element of a page's text tree (flow, block, section, line, table), as the passes
// that walk the tree read it. The pass-internal helper headers take these in with using-declarations.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::text_tree {

// The element as a line-like node (line, section, table, block, flow), or null.
inline nsPDFData::CTextLine* AsNode(nsPDFData::CTextBase* e) { return nsPDFData::AsTextLine(e); }
inline const nsPDFData::CTextLine* AsNode(const nsPDFData::CTextBase* e) {
    return nsPDFData::AsTextLine(e);
}

inline bool IsTable(const nsPDFData::CTextBase* e) { return e != nullptr && e->m_type == nsPDFData::CTextBase::emTable; }
inline bool IsFlow(const nsPDFData::CTextBase* e) { return e != nullptr && e->m_type == nsPDFData::CTextBase::emFlow; }

}  // namespace nsAnalysis::text_tree
