#pragma once
// Joining of consecutive bands into flows. After the band and column passes each flow of the
// page's text list is one band: one line of text across the page, cut into blocks at its vertical
// gaps. Bands that share their column structure are joined into one flow with one block per column,
// so a page set in two columns reads column by column.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// True when some block of the flow has a table (type 3) among its children. False for null.
bool HasTable(const nsPDFData::CTextLine* flow);

// Flowing and positioned output of captured text. Consecutive bands whose gaps pair up join when
// they are single-column text on both sides, or when all their inner gaps pair up and the text
// sequence numbers show the columns are read one after the other. A band that joins nothing and
// is one line cut into pieces by wide spaces becomes one block with one line. Bands holding a table
// (and anything in the text list that is not a flow) are never joined, rebuilt or collapsed and
// keep the groups on either side apart. Sorts the text list by y.
void CombineWordLines(nsPDFData::CTextPage* page);

// OCR pages, whose text has no drawing order: consecutive bands join when every gap of the band
// with more gaps overlaps exactly one gap of the other, with no sequence test. The joining band's
// blocks hand their children to the first overlapping block of the other; a block that overlaps
// none hands them to the block nearest by centre x, so no text is lost. Sorts the text list by y.
void CombinePptLines(nsPDFData::CTextPage* page);

}  // namespace nsAnalysis
