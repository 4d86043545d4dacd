// Layout of flowing destinations: captured pages (WordFilter) and recognised pages (WordFilterOCR).

#include "Analysis/Bands.h"
#include "Analysis/LayoutFilter.h"
#include "Analysis/LayoutFilterDetail.h"
#include "Analysis/LineCombine.h"
#include "Analysis/WordMerge.h"

namespace nsAnalysis {

using namespace layout_detail;
using nsPDFData::CTextPage;

void WordFilter(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    // A page without text may still have tables, so they are placed before leaving.
    if (page->m_lstTexts.empty()) {
        PushTableInTextList(page, false);
        return;
    }
    // MergeWords compares only neighbours in the list, so it runs before tables enter, where one
    // could separate two pieces of a line.
    MergeWords(page);
    PushTableInTextList(page, false);
    ArrangeBands(page);
    CombineWordLines(page);
    SortTextTree(page);
    CleanUpTextTree(page, LaterBlockTables::FloatOut);
}

// Follows the order of WordFilter, but places tables with the flag set and ends with block font
// runs instead of the tree clean-up.
void WordFilterOCR(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    if (page->m_lstTexts.empty()) {
        PushTableInTextList(page, true);
        return;
    }
    MergeWords(page);
    PushTableInTextList(page, true);
    ArrangeBands(page);
    CombineWordLines(page);
    SortTextTree(page);
    ApplyBlockFontRuns(page);
}

}  // namespace nsAnalysis
