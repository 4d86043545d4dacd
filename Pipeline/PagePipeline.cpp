#include "Pipeline/PagePipeline.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "PdfCapture/Links/LinkFilter.h"
#include "PdfCapture/Model/GraphicsToModel.h"
#include "PdfCapture/Model/TextToModel.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/PageAnalysis.h"
#include "Pipeline/PagePictures.h"

namespace nsPipeline {

namespace {

// Capture branch after a successful capture: conversion into the page model, analysis passes,
// link binding, layout pass and picture cuts.
void AnalyseCapturedPage(CMuInterface& reader, nsCapture::CPageCapture& capture, nsPDFData::CTextPage& page,
                         int pageNum, fz_page* enginePage, bool buildTables, bool baseOnData, bool minimunDivide) {
    const SPassTable& passes = PassesOf(reader);
    const SPassSettings settings = PassSettingsOf(reader, buildTables, baseOnData, minimunDivide);
    nsCapture::CaptureState& state = capture.state();

    nsCapture::ConvertCapturedDrawing(*capture.drawLists(), &page, page.m_vecAreas, ConvertsImages(settings));

    std::vector<nsPDFData::CGraphicsLine*> decorationLines;
    std::vector<nsPDFData::CGraphicsLine*> filledRects;
    passes.GetTextAttrGraphics(&page, decorationLines, filledRects, false);

    if (reader.m_pFontMatcher) reader.m_pFontMatcher->ResetFontStatus();
    nsCapture::STextModelInputs inputs;
    inputs.ctx = reader.m_pContext;
    inputs.state = &state;
    inputs.fontMatcher = reader.m_pFontMatcher.get();
    inputs.measure = reader.m_pfnGetStringWidth;
    nsCapture::fz_set_text_page_for_table(capture.textPage(), filledRects, &page, true, inputs);
    if (reader.m_pFontMatcher) nsCapture::SetCJKFontsForWords(page, *reader.m_pFontMatcher);
    if (!page.m_vecFonts.empty()) nsCapture::ResetWordsFont(page);
    if (reader.m_pFontMatcher) reader.m_pFontMatcher->ResetFontStatus();
    state.clearClippedGlyphs();
    state.clearBoldText();

    RunAnalysisPasses(passes, page, settings, decorationLines, filledRects);

    // Links after the table passes (words may have moved into cells), before the layout pass.
    uint32_t nextBookmarkId = reader.m_nextBookmarkId > 0 ? static_cast<uint32_t>(reader.m_nextBookmarkId) : 1u;
    nsCapture::SetLinks(reader.m_pContext, enginePage, &page, reader.m_vecLinkLists, nextBookmarkId);
    reader.m_nextBookmarkId =
        nextBookmarkId > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(nextBookmarkId);
    nsCapture::AppendIncomingLinks(reader.m_vecLinkLists, pageNum, page.m_lstLinks);

    RunLayoutPass(passes, page, settings);

    CutPagePictures(reader, capture, page, pageNum, settings);
}

void AnalyseOCRPage(CMuInterface& reader, nsPDFData::CTextPage& page, bool buildTables) {
    RunOCRPasses(PassesOf(reader), page, PassSettingsOf(reader, buildTables, false, false));
}

const SPageAnalysis kComposedAnalysis{AnalyseCapturedPage, AnalyseOCRPage};

}  // namespace

void InstallPagePipeline() { InstallPageAnalysis(&kComposedAnalysis); }

const SPassTable& PassesOf(const CMuInterface& reader) {
    return reader.m_pPassTable != nullptr ? *reader.m_pPassTable : DefaultPassTable();
}

SPassSettings PassSettingsOf(const CMuInterface& reader, bool buildTables, bool baseOnData, bool minimunDivide) {
    SPassSettings s;
    s.type = reader.m_fileType;
    s.wordOption = reader.m_wordOption;
    s.buildTables = buildTables;
    s.byData = baseOnData;
    s.minimunDivide = minimunDivide;
    s.customizedTable = reader.m_bCustomizedTable;
    s.tableToImage = reader.m_bTableToImage;
    s.needImage = reader.m_bNeedImage;
    s.tableAreas = &reader.m_vecTableGrids;
    s.ocrRotation = reader.m_pageImageRotation;
    return s;
}

}  // namespace nsPipeline
