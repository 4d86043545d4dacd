/*
 * Builds the table of analysis passes that page processing calls through. NoOpPassTable fills the
 * entries with functions that do nothing, and MakeDefaultPassTable replaces those for which
 * nsAnalysis supplies a pass. A caller can therefore run an entry set here without first checking
 * that it exists.
 */
#include "PdfCapture/Pipeline/PassTable.h"

#include "Analysis/Decoration.h"
#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/ImageFilter.h"
#include "Analysis/Graphics/Graphics.h"
#include "Analysis/LayoutFilter.h"
#include "Analysis/Paragraph/Paragraph.h"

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

SPassTable MakeDefaultPassTable() {
    // Starting from the no-ops matters: TextLineFilter, TableFilter, TableFilterCustomized and
    // ClearGraphicsLinesForTable are not assigned below and keep their empty functions.
    SPassTable t = NoOpPassTable();
    // One line per pass that exists; the others stay no-ops until their analysis lands.
    t.GetTextAttrGraphics = nsAnalysis::GetTextAttrGraphics;
    t.WordFilter = nsAnalysis::WordFilter;
    t.PptFilter = nsAnalysis::PptFilter;
    t.ParagraphFilter = nsAnalysis::ParagraphFilter;
    t.GraphicsFilter = nsAnalysis::GraphicsFilter;
    t.ImageWordFilter = nsAnalysis::ImageWordFilter;
    t.SortImageByYPos = nsAnalysis::SortImageByYPos;
    t.EPubTextFilter = nsAnalysis::EPubTextFilter;
    t.linesToSectionForEPub = nsAnalysis::linesToSectionForEPub;
    // Recognised pages have their own word and PowerPoint passes, so changing WordFilter or
    // PptFilter does not change these entries.
    t.WordFilterOCR = nsAnalysis::WordFilterOCR;
    t.PptFilterOCR = nsAnalysis::PptFilterOCR;
    return t;
}

}  // namespace

const SPassTable& DefaultPassTable() {
    // Built on the first call and shared afterwards; the returned reference stays valid until
    // static objects are destroyed at exit.
    static const SPassTable table = MakeDefaultPassTable();
    return table;
}

}  // namespace nsPipeline
