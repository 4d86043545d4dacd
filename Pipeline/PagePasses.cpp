#include "Pipeline/PagePasses.h"

#include "Analysis/LayoutFilter.h"
#include "Common/BaseData/DestinationTypes.h"

namespace nsPipeline {

using namespace nsPDFData;

namespace {

// Decoration and table passes: every type whose output can show tables, and EPUB when its tables
// become pictures. Plain text and page images skip them.
bool RunsTablePasses(const SReadSettings& s) {
    const SDestinationType& row = DestinationTypeOf(s.type);
    return row.book ? s.tableToImage : row.tablePasses;
}

}  // namespace

bool ConvertsImages(const SReadSettings& s) { return !(DestinationTypeOf(s.type).book && !s.needImage); }

bool DividesImages(EFileType type) { return DestinationTypeOf(type).dividesImages; }

bool MakesCover(EFileType type, int pageNum) {
    return pageNum == 1 && DestinationTypeOf(type).coverOnFirstPage;
}

void RunAnalysisPasses(const SPassTable& passes, CTextPage& page, const SReadSettings& s,
                       std::vector<CGraphicsLine*>& lines, std::vector<CGraphicsLine*>& rects) {
    if (RunsTablePasses(s)) {
        passes.TextLineFilter(&page, lines, rects, false);
        if (s.buildTables) {
            if (s.customizedTable)
                passes.TableFilterCustomized(&page, rects, s.tableAreas, 0);
            else
                passes.TableFilter(&page, rects, s.byData, s.minimunDivide);
        }
        passes.ClearGraphicsLinesForTable(page.m_vecGraphics);
        // The candidates point at graphics the clean-up may have destroyed.
        lines.clear();
        rects.clear();
    }
    if (DestinationTypeOf(s.type).book) {
        if (s.needImage) {
            passes.ImageWordFilter(&page);
            passes.SortImageByYPos(&page);
        }
    } else {
        passes.GraphicsFilter(&page);
    }
}

void RunLayoutPass(const SPassTable& passes, CTextPage& page, const SReadSettings& s) {
    switch (DestinationTypeOf(s.type).layout) {
        case ELayoutPass::Flowing:
            if (s.wordOption == emWordOption1 || s.wordOption == emWordOption2) {
                passes.WordFilter(&page);
                passes.ParagraphFilter(&page, false, true, false, false);
            } else {
                // Positioned output keeps the captured lines as they are, but the table passes have
                // already taken the cell text out of the lines and the rules out of the graphics:
                // the tables must still reach the text tree, each as a block of its own, which the
                // writers place at the table's rectangle like any other block.
                nsAnalysis::PushTableInTextList(&page, false);
            }
            break;
        case ELayoutPass::Slides:
            passes.PptFilter(&page, true);
            passes.ParagraphFilter(&page, false, false, true, false);
            break;
        case ELayoutPass::Sheet:
            passes.PptFilter(&page, false);
            break;
        case ELayoutPass::Words:
            passes.WordFilter(&page);
            break;
        case ELayoutPass::Book:
            passes.EPubTextFilter(&page);
            passes.linesToSectionForEPub(&page);
            break;
        case ELayoutPass::Pages:
            passes.WordFilter(&page);
            passes.ParagraphFilter(&page, false, false, false, true);
            break;
        case ELayoutPass::None:
            break;
    }
}

void RunOCRPasses(const SPassTable& passes, CTextPage& page, const SReadSettings& s) {
    const SDestinationType& row = DestinationTypeOf(s.type);
    if (s.buildTables && !s.tableAreas.empty() && row.ocrTableAreas) {
        std::vector<CGraphicsLine*> noRects;
        passes.TableFilterCustomized(&page, noRects, s.tableAreas, s.pageImageRotation);
    }
    switch (row.ocrPass) {
        case EOcrPass::Words:
            passes.WordFilterOCR(&page);
            break;
        case EOcrPass::Slides:
            passes.PptFilterOCR(&page, true);
            break;
        case EOcrPass::Sheet:
            passes.PptFilterOCR(&page, false);
            break;
        case EOcrPass::None:
            break;
    }
}

}  // namespace nsPipeline
