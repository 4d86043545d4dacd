#pragma once
// Steps shared by the destination layout passes. Not for other passes.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::layout_detail {

// The element as a line-like node (line, section, table, block, flow), or null.
inline nsPDFData::CTextLine* AsNode(nsPDFData::CTextBase* e) { return dynamic_cast<nsPDFData::CTextLine*>(e); }

// The element as a flow, or null.
nsPDFData::CTextLine* AsFlow(nsPDFData::CTextBase* e);

// Bands, blocks inside each band, clean lines inside each block.
void ArrangeBands(nsPDFData::CTextPage* page);

// Text list by y, each flow's blocks by x, each block's children by y (all stable).
void SortTextTree(nsPDFData::CTextPage* page);

// Font-size runs of every block of every flow.
void ApplyBlockFontRuns(nsPDFData::CTextPage* page);

// The clean-up of the flowing and positioned passes: tables outside a flow's first block float out
// into text boxes with the table's rectangle; lines without words, then blocks without children,
// then flows without blocks are destroyed. Expects the tree sorted by SortTextTree.
void CleanUpTextTree(nsPDFData::CTextPage* page);

}  // namespace nsAnalysis::layout_detail
