#pragma once
// What a capture leaves behind: the registries it filled, and a page it failed on.

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/CaptureState.h"

namespace nsPipeline {

// Nothing in the capture registries outlives the capture that filled them.
inline void ClearRegistries(nsCapture::CaptureState& state) {
    state.clearPaintedAreas();
    state.clearClippedGlyphs();
    state.clearBoldText();
    state.clearTableLines();
}

// Drops everything a failed capture put on the page; its rectangle stays. withTables: also the tables
// found on it and the rules they were found from.
inline void EmptyPage(nsPDFData::CTextPage& page, bool withTables) {
    for (nsPDFData::CTextBase* t : page.m_lstTexts) delete t;
    page.m_lstTexts.clear();
    for (nsPDFData::CGraphicsLine* g : page.m_vecGraphics) delete g;
    page.m_vecGraphics.clear();
    for (nsPDFData::CImage* i : page.m_lstImages) delete i;
    page.m_lstImages.clear();
    for (nsPDFData::CTextBox* b : page.m_vecTextBoxes) delete b;
    page.m_vecTextBoxes.clear();
    page.m_vecFonts.clear();
    page.m_lstLinks.clear();
    if (!withTables) return;
    for (nsPDFData::CGrid* g : page.m_vecTables) delete g;
    page.m_vecTables.clear();
    page.m_lstHoriRules.clear();
    page.m_lstVertRules.clear();
    page.m_bRulesExtracted = false;
}

}  // namespace nsPipeline
