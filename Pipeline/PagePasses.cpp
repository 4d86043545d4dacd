#include "Pipeline/PagePasses.h"

#include "Analysis/LayoutFilter.h"

namespace nsPipeline {

using namespace nsPDFData;

namespace {

const std::vector<CGrid*>& TableAreas(const SPassSettings& s) {
    static const std::vector<CGrid*> kNone;
    return s.tableAreas != nullptr ? *s.tableAreas : kNone;
}

// Decoration and table passes: every type whose output can show tables, and EPUB when its tables
// become pictures. Plain text and page images skip them.
bool RunsTablePasses(const SPassSettings& s) {
    switch (s.type) {
        case emDocx: case emPptx: case emXlsx: case emCsv: case emHtml:
        case emRtf: case emDoc: case emPages: case emNumbers: case emKeynote:
            return true;
        case emEpub:
            return s.tableToImage;
        default:
            return false;
    }
}

}  // namespace

bool ConvertsImages(const SPassSettings& s) { return !(s.type == emEpub && !s.needImage); }

bool DividesImages(EFileType type) { return type != emXlsx && type != emCsv && type != emTxt; }

bool MakesCover(EFileType type, int pageNum) {
    if (pageNum != 1) return false;
    return type == emDocx || type == emPptx || type == emXlsx || type == emEpub || type == emDoc;
}

void RunAnalysisPasses(const SPassTable& passes, CTextPage& page, const SPassSettings& s,
                       std::vector<CGraphicsLine*>& lines, std::vector<CGraphicsLine*>& rects) {
    if (RunsTablePasses(s)) {
        passes.TextLineFilter(&page, lines, rects, false);
        if (s.buildTables) {
            if (s.customizedTable)
                passes.TableFilterCustomized(&page, rects, TableAreas(s), 0);
            else
                passes.TableFilter(&page, rects, s.byData, s.minimunDivide);
        }
        passes.ClearGraphicsLinesForTable(page.m_vecGraphics);
        // The candidates point at graphics the clean-up may have destroyed.
        lines.clear();
        rects.clear();
    }
    if (s.type == emEpub) {
        if (s.needImage) {
            passes.ImageWordFilter(&page);
            passes.SortImageByYPos(&page);
        }
    } else {
        passes.GraphicsFilter(&page);
    }
}

void RunLayoutPass(const SPassTable& passes, CTextPage& page, const SPassSettings& s) {
    switch (s.type) {
        case emDocx: case emRtf: case emDoc:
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
        case emPptx:
            passes.PptFilter(&page, true);
            passes.ParagraphFilter(&page, false, false, true, false);
            break;
        case emXlsx: case emCsv:
            passes.PptFilter(&page, false);
            break;
        case emTxt:
            passes.WordFilter(&page);
            break;
        case emEpub: case emHtml:
            passes.EPubTextFilter(&page);
            passes.linesToSectionForEPub(&page);
            break;
        case emPages:
            passes.WordFilter(&page);
            passes.ParagraphFilter(&page, false, false, false, true);
            break;
        case emNumbers: case emKeynote:
            passes.WordFilter(&page);
            break;
        default:
            break;
    }
}

void RunOCRPasses(const SPassTable& passes, CTextPage& page, const SPassSettings& s) {
    if (s.buildTables && !TableAreas(s).empty() && s.type != emTxt && s.type != emImage) {
        std::vector<CGraphicsLine*> noRects;
        passes.TableFilterCustomized(&page, noRects, TableAreas(s), s.ocrRotation);
    }
    switch (s.type) {
        case emDocx: case emRtf: case emDoc: case emPages: case emNumbers: case emKeynote:
            passes.WordFilterOCR(&page);
            break;
        case emPptx: case emXlsx: case emCsv:
            passes.PptFilterOCR(&page, s.type == emPptx);
            break;
        default:
            break;
    }
}

}  // namespace nsPipeline
