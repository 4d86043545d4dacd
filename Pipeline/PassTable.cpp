#include "Pipeline/PassTable.h"

#include <cassert>

#include "Analysis/Decoration.h"
#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/ImageFilter.h"
#include "Analysis/Graphics/Graphics.h"
#include "Analysis/LayoutFilter.h"
#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Table/TablePasses.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/CaptureState.h"

namespace nsPipeline {

SPassTable NoOpPassTable() {
    SPassTable t{};
    t.GetTextAttrGraphics = [](CTextPage*, std::vector<CGraphicsLine*>&, std::vector<CGraphicsLine*>&, bool) {};
    t.TextLineFilter = [](CTextPage*, const std::vector<CGraphicsLine*>&, std::vector<CGraphicsLine*>&, bool) {};
    t.TableFilter = [](CTextPage*, std::vector<CGraphicsLine*>&, bool, bool) {};
    t.TableFilterCustomized = [](CTextPage*, std::vector<CGraphicsLine*>&, const std::vector<CGrid*>&, int) {};
    t.ClearGraphicsLinesForTable = [](std::vector<CGraphicsLine*>&) {};
    t.GraphicsFilter = [](CTextPage*) {};
    t.ImageWordFilter = [](CTextPage*) {};
    t.SortImageByYPos = [](CTextPage*) {};
    t.WordFilter = [](CTextPage*) {};
    t.PptFilter = [](CTextPage*, bool) {};
    t.ParagraphFilter = [](CTextPage*, bool, bool, bool, bool) {};
    t.EPubTextFilter = [](CTextPage*) {};
    t.linesToSectionForEPub = [](CTextPage*) {};
    t.WordFilterOCR = [](CTextPage*) {};
    t.PptFilterOCR = [](CTextPage*, bool) {};
    return t;
}

namespace {

// Consumed graphics go into the process's table-rule registry, so that re-renderings of the page
// (image division) leave them out. Page reads run the passes under the capture lock.
void RecordTableLine(int64_t graphicSeq, const nsPDFData::CLayout& rect) {
    assert(nsCapture::CaptureLockHeldByThisThread());
    nsCapture::ProcessCaptureState().addTableLines(graphicSeq, rect);
}

void ClearGraphicsLinesForTable(std::vector<CGraphicsLine*>& graphics) {
    nsAnalysis::ClearGraphicsLinesForTable(graphics, RecordTableLine);
}

SPassTable MakeDefaultPassTable() {
    SPassTable t = NoOpPassTable();
    // One line per pass that exists; the others stay no-ops until their analysis lands.
    t.GetTextAttrGraphics = nsAnalysis::GetTextAttrGraphics;
    // Decorations and tables consume graphics; the clean-up must run with them or those graphics
    // would be drawn as well as the attribute or table that replaced them.
    t.TextLineFilter = nsAnalysis::TextLineFilter;
    t.TableFilter = nsAnalysis::TableFilter;
    t.TableFilterCustomized = nsAnalysis::TableFilterCustomized;
    t.ClearGraphicsLinesForTable = ClearGraphicsLinesForTable;
    t.WordFilter = nsAnalysis::WordFilter;
    t.PptFilter = nsAnalysis::PptFilter;
    t.ParagraphFilter = nsAnalysis::ParagraphFilter;
    t.GraphicsFilter = nsAnalysis::GraphicsFilter;
    t.ImageWordFilter = nsAnalysis::ImageWordFilter;
    t.SortImageByYPos = nsAnalysis::SortImageByYPos;
    t.EPubTextFilter = nsAnalysis::EPubTextFilter;
    t.linesToSectionForEPub = nsAnalysis::linesToSectionForEPub;
    t.WordFilterOCR = nsAnalysis::WordFilterOCR;
    t.PptFilterOCR = nsAnalysis::PptFilterOCR;
    return t;
}

}  // namespace

const SPassTable& DefaultPassTable() {
    static const SPassTable table = MakeDefaultPassTable();
    return table;
}

}  // namespace nsPipeline
