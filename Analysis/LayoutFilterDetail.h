#pragma once
// Steps shared by the destination layout passes (flowing, positioned and reflowable). Not for other
// passes.

#include "Analysis/TextTree.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::layout_detail {

using text_tree::AsNode;

// The element as a flow, or null.
nsPDFData::CTextLine* AsFlow(nsPDFData::CTextBase* e);

// Bands, blocks inside each band, clean lines inside each block.
void ArrangeBands(nsPDFData::CTextPage* page);

// Text list by y, each flow's blocks by x, each block's children by y (all stable).
void SortTextTree(nsPDFData::CTextPage* page);

// Font-size runs of every block of every flow.
void ApplyBlockFontRuns(nsPDFData::CTextPage* page);

// What the clean-up does with a table that is not in its flow's first block.
enum class LaterBlockTables {
    FloatOut,  // flowing and positioned output: only a flow's first block can carry a table
    Stay,      // reflowable output: a reader places a table wherever it stands
};

// The clean-up of the destination passes: tables outside a flow's first block float out into text
// boxes with the table's rectangle when `tables` says so; lines without words (and without
// children), then blocks without children, then flows without blocks are destroyed. Anything in
// the text list that is not a flow is left alone. Expects the tree sorted by SortTextTree.
void CleanUpTextTree(nsPDFData::CTextPage* page, LaterBlockTables tables);

}  // namespace nsAnalysis::layout_detail
