#pragma once
// What a page read runs once the engine has captured the page: conversion into the page model, the
// analysis passes of the destination, link binding, the layout pass and the picture cuts. The
// capture knows nothing of the analysis; the layer that composes the two (Pipeline/) installs these
// hooks once, before any page is read (the driver, the tools and the test suites do so at start-up).

#include <atomic>

struct fz_page;
class CMuInterface;

namespace nsPDFData {
class CTextPage;
}

namespace nsCapture {
class CPageCapture;
}

struct SPageAnalysis {
    // A page the capture branch captured whole: the capture (text page, graphics pass and its
    // pixmap) and the loaded engine page stay alive for the call.
    void (*AnalyseCapturedPage)(CMuInterface& reader, nsCapture::CPageCapture& capture, nsPDFData::CTextPage& page,
                                int pageNum, fz_page* enginePage, bool buildTables, bool baseOnData,
                                bool minimunDivide) = nullptr;
    // A page the OCR branch recognised: the table and layout passes of recognised pages.
    void (*AnalyseOCRPage)(CMuInterface& reader, nsPDFData::CTextPage& page, bool buildTables) = nullptr;
};

// The hooks every reader uses from now on (not owned; null removes them). Without hooks a read
// captures nothing: captured pages come back with their rectangle only, recognised pages unanalysed.
void InstallPageAnalysis(const SPageAnalysis* analysis);
const SPageAnalysis* InstalledPageAnalysis();
