// The layout pass of reflowable output: reading order and clean lines, without paragraph geometry.

#include "Analysis/Bands.h"
#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/EPubDetail.h"
#include "Analysis/LayoutFilterDetail.h"
#include "Analysis/LineCombine.h"

namespace nsAnalysis {

using namespace epub_detail;
using nsPDFData::CTextPage;

void EPubTextFilter(CTextPage* page) {
    if (page == nullptr || page->m_lstTexts.empty()) {
        return;
    }
    MergeWordsForEPub(page);
    SubLineByYPos(page);
    for (CTextBase* e : page->m_lstTexts) {
        if (IsFlow(e)) {
            SubLineByXPosForEPub(AsNode(e), page);
        }
    }
    EPubSubColumnByYPos(page);
    CombineWordLines(page);
    // Tables stay wherever they stand: a reflowing reader places them in the text.
    layout_detail::SortTextTree(page);
    layout_detail::CleanUpTextTree(page, layout_detail::LaterBlockTables::Stay);
}

}  // namespace nsAnalysis
