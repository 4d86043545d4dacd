/*
 * Builds a page's body XML in two layers, drawings first and text flows after them. The page's
 * text rectangles are collected first, because they decide which pictures go behind the text; the
 * drawings are then sorted, written as runs and wrapped in one paragraph. After that control
 * passes down from flow to block to paragraph, all appending to the same output string, and a flow
 * adds its section once its blocks are written. The relationship list is shared by all writers and
 * grows as pictures are written, so the order of calls decides the relationship numbers. In
 * positioned output the blocks already stand in text boxes among the drawings, so the flow path is
 * skipped.
 */
#include "DocxLib/DocxGenerate/PageAssembly.h"

#include <algorithm>
#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "DocxLib/DocxGenerate/GraphicsWriter.h"
#include "DocxLib/DocxGenerate/ImageWriter.h"
#include "DocxLib/DocxGenerate/ParagraphWriter.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLib/DocxGenerate/TextBoxWriter.h"

namespace nsDocxWriter {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// A flow writes something (and so ends with a section) when it is blank or holds blocks.
bool FlowWrites(const CTextLine& flow) { return flow.m_bBlank || !flow.m_lstChildren.empty(); }

// Background graphics sort ahead of everything the page painted.
constexpr int kBackgroundOrder = 1;

}  // namespace

// An empty drawing adds no run, so a page whose drawings all come out empty leaves runs empty and
// AppendDrawingParagraph then writes no paragraph.
void AppendDrawingRun(std::wstring& runs, const std::wstring& pict)
{
    if (pict.empty()) return;
    runs += L"\n\t\t<w:r>";
    runs += pict;
    runs += L"\n\t\t</w:r>";
}

void AppendDrawingParagraph(std::wstring& out, const std::wstring& runs)
{
    if (runs.empty()) return;
    out += L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"1\" w:lineRule=\"exact\"/>"
           L"\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>\n\t\t</w:pPr>";
    out += runs;
    out += L"\n\t</w:p>";
}

// Runs are joined in the order sorted drawings, floating text boxes, then positioned blocks. The
// function does not sort: the caller must pass the entries in painting order. Writing a picture
// also stores its file and appends its relationship, so calling this twice for one page would add
// its pictures twice.
std::wstring DrawingRuns(const nsPDFData::CTextPage& page, const std::vector<GraphicsImageObject>& sorted,
                         CRelationshipList& relationships, const CWordJobState& job, const std::wstring& packageDir,
                         int pageNumber, bool positioned, const CDrawingWriters& writers, bool* pictureLost)
{
    std::wstring drawings;
    for (const GraphicsImageObject& e : sorted) {
        // The overText flag means different things here: for a picture it is the behindText
        // argument, which selects z-index -10 instead of 0, while a graphic's writer merely
        // receives it.
        if (e.isGraph)
            AppendDrawingRun(drawings, writers.graph(*e.graphic, relationships, e.overText));
        else
            AppendDrawingRun(drawings, CImageWriter::writeImage(*e.image, relationships, packageDir, e.overText, pictureLost));
    }
    for (nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && box->m_pContent != nullptr)
            AppendDrawingRun(drawings, writers.rotatedTextbox(relationships, job, *box, pageNumber));
    // Outside positioned output the blocks are left to the flow writers; adding them here too
    // would show the text twice.
    if (!positioned) return drawings;
    for (CTextBase* f : page.m_lstTexts) {
        auto* flow = f != nullptr ? dynamic_cast<CTextLine*>(f) : nullptr;
        if (flow == nullptr) continue;
        // Each block's box takes the block's own layout as its rectangle, so the block keeps its
        // place on the page without any section or column.
        for (CTextBase* child : flow->m_lstChildren)
            if (child != nullptr)
                AppendDrawingRun(drawings,
                                 writers.blockTextbox(relationships, job, child->m_layout, pageNumber, *child, false));
    }
    return drawings;
}

// The overlap on each axis is the smaller far edge minus the larger near edge. Spans 0 to 100 and
// 90 to 150 give 100 - 90 = 10, an overlap; spans 0 to 100 and 100 to 150 give 0, which does not
// count. Both axes must be positive, so a rectangle of zero width or height crosses nothing.
bool isCross(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b)
{
    const float overlapX = std::min(a.pos.x + a.siz.sx, b.pos.x + b.siz.sx) - std::max(a.pos.x, b.pos.x);
    const float overlapY = std::min(a.pos.y + a.siz.sy, b.pos.y + b.siz.sy) - std::max(a.pos.y, b.pos.y);
    return overlapX > 0.0f && overlapY > 0.0f;
}

// An empty list gives false, so on a page without text rectangles no drawing counts as crossing
// text.
bool isCrossText(const nsPDFData::CLayout& rect, const std::vector<nsPDFData::CLayout>& list)
{
    for (const nsPDFData::CLayout& r : list)
        if (isCross(rect, r)) return true;
    return false;
}

// Goes down three levels, flow to block to child, and takes the child's rectangle rather than the
// block's, so a drawing in the gap between two paragraphs is not taken as touching text. A block
// without children adds no rectangle.
std::vector<nsPDFData::CLayout> CPageWriter::textRects(const nsPDFData::CTextPage& page)
{
    std::vector<nsPDFData::CLayout> rects;
    for (const CTextBase* f : page.m_lstTexts) {
        const CTextLine* flow = nsPDFData::AsTextLine(f);
        if (flow == nullptr) continue;
        for (const CTextBase* b : flow->m_lstChildren) {
            const CTextLine* block = nsPDFData::AsTextLine(b);
            if (block == nullptr) continue;
            for (const CTextBase* child : block->m_lstChildren)
                if (child != nullptr) rects.push_back(child->m_layout);
        }
    }
    return rects;
}

// The stroke is read from the first segment alone, the same segment that gives the written shape
// its stroke; when that entry is null the graphic is not treated as a background.
bool IsWhiteBackground(const nsPDFData::CGraphicsLine& graphic)
{
    if (!graphic.m_bFilled || graphic.m_vecSegments.empty() || graphic.m_vecSegments.front() == nullptr) return false;
    if (graphic.m_vecSegments.front()->m_bStroked) return false;
    const nsPDFData::CColor& c = graphic.m_fillColor;
    // Components are on a 0 to 255 scale and are truncated before the test: 255.4 counts as white,
    // 254.9 does not. Infinite and NaN values are ruled out first.
    auto is255 = [](double v) { return std::isfinite(v) && std::trunc(v) == 255.0; };
    return is255(c.r) && is255(c.g) && is255(c.b);
}

// Null entries are dropped here, so each returned entry has a valid graphic or image pointer
// matching isGraph, and DrawingRuns dereferences it without a check. The entries point into the
// page and must not outlive it.
std::vector<GraphicsImageObject> SortDrawings(const nsPDFData::CTextPage& page,
                                              const std::vector<nsPDFData::CLayout>& rects,
                                              nsPDFData::EWordOption wordOption, bool backgroundsFirst)
{
    const bool positioned = wordOption == nsPDFData::emWordOption3;
    std::vector<GraphicsImageObject> entries;
    entries.reserve(page.m_vecGraphics.size() + page.m_lstImages.size());
    for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics) {
        if (g == nullptr) continue;
        GraphicsImageObject e;
        const bool background = backgroundsFirst && IsWhiteBackground(*g);
        e.order = background ? kBackgroundOrder : g->m_iCommandSeq;
        e.isGraph = true;
        e.graphic = g;
        // In positioned output a background lies behind the text boxes whatever it covers.
        e.overText = (positioned && background) || isCrossText(g->m_bounds, rects);
        entries.push_back(e);
    }
    for (const nsPDFData::CImage* img : page.m_lstImages) {
        if (img == nullptr) continue;
        GraphicsImageObject e;
        e.order = img->m_iCommandSeq;
        e.isGraph = false;
        e.image = img;
        // In positioned output every picture goes behind, since the text boxes may lie anywhere on
        // the page.
        e.overText = positioned || isCrossText(img->m_layout, rects);
        entries.push_back(e);
    }
    // The sort must be stable: graphics were pushed before images, and that order settles ties.
    // Graphics at 5 and 9 with an image at 5 come out as graphic 5, image 5, graphic 9.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GraphicsImageObject& a, const GraphicsImageObject& b) { return a.order < b.order; });
    return entries;
}

std::vector<GraphicsImageObject> CPageWriter::sortedDrawings(const nsPDFData::CTextPage& page,
                                                             const std::vector<nsPDFData::CLayout>& rects,
                                                             nsPDFData::EWordOption wordOption)
{
    return SortDrawings(page, rects, wordOption, false);
}

std::wstring CPageWriter::getPageString(const nsPDFData::CTextPage& page, CRelationshipList& relationships,
                                        CWordJobState& job, const std::wstring& packageDir, bool lastPage,
                                        int pageNumber, nsPDFData::EWordOption wordOption, bool* pictureLost)
{
    // Returns before the job state is touched, so under this option the margins and current page
    // keep their earlier values.
    if (wordOption == nsPDFData::emWordOption2) return std::wstring();
    const bool positioned = wordOption == nsPDFData::emWordOption3;
    const nsPDFData::CSize pageSize = page.m_layout.siz;

    const nsPDFData::CLayout& tb = page.m_textBounds;
    // Right and bottom margins are what the text bounds leave over: a page 600 wide with text
    // starting at 50 and 480 wide gets a right margin of 600 - (50 + 480) = 70.
    CSectionWriter::setPageTextMargin(job, tb.pos.x, tb.pos.y, pageSize.sx - (tb.pos.x + tb.siz.sx),
                                      pageSize.sy - (tb.pos.y + tb.siz.sy));
    job.currentPage = pageNumber;

    // Flows that end with a section of their own; the last of them on the document's last page ends
    // the body, and a page where none does is closed by its bookmark paragraph and section.
    std::vector<const CTextLine*> flows;
    // Flows that would write nothing are left out, so the last entry is sure to write a section.
    // Were an empty flow last on the final page, the closing section would fall to it and be lost.
    for (const CTextBase* f : page.m_lstTexts) {
        const CTextLine* flow = nsPDFData::AsTextLine(f);
        if (flow != nullptr && FlowWrites(*flow)) flows.push_back(flow);
    }
    const bool flowsCloseThePage = !positioned && !flows.empty();

    std::wstring out;
    out.reserve(1 << 14);
    // The page's bookmark: in the closing paragraph when there is one, otherwise ahead of the page.
    if (flowsCloseThePage) CSectionWriter::appendPageBookmark(out, pageNumber);

    const std::vector<nsPDFData::CLayout> rects = textRects(page);
    // The lambdas capture nothing, which lets them convert to the plain function pointers this
    // struct holds.
    const CDrawingWriters writers{
        &CGraphWriter::writeGraph,
        [](CRelationshipList& r, const CWordJobState& j, nsPDFData::CTextBox& box, int n) {
            return CTextboxWriter::writeRotatedTextbox(r, j, box, n);
        },
        [](CRelationshipList& r, const CWordJobState& j, const nsPDFData::CLayout& rect, int n, CTextBase& element,
           bool flag) { return CTextboxWriter::writeTextbox(r, j, rect, n, element, flag); }};
    // The drawings are written before any flow, so the page's pictures take their relationship
    // numbers ahead of anything the flows may append.
    const std::wstring drawings = DrawingRuns(page, sortedDrawings(page, rects, wordOption), relationships, job,
                                              packageDir, pageNumber, positioned, writers, pictureLost);
    AppendDrawingParagraph(out, drawings);

    if (flowsCloseThePage) {
        for (size_t i = 0; i < flows.size(); ++i) {
            const CTextLine& flow = *flows[i];
            const bool continuous = i > 0;
            // Only the last flow of the last page gets wrap false. Three flows there get true,
            // true, false; on any other page all get true. The continuous flag is false for the
            // first flow and true for those after it.
            const bool wrap = !(lastPage && i + 1 == flows.size());
            if (flow.m_bBlank)
                CSectionWriter::appendWhiteParagraph(out, flow.m_fLineSpacing, flow.m_fLeftIndent, continuous, wrap,
                                                     pageSize);
            else
                CFlowWriter::appendFlow(out, flow, continuous, wrap, pageNumber, pageSize, relationships, job);
        }
    } else {
        CSectionWriter::appendGraphSect(out, pageSize, !lastPage, pageNumber);
    }
    return out;
}

void CFlowWriter::appendFlow(std::wstring& out, const CTextLine& flow, bool continuous, bool wrap, int pageNumber,
                             const nsPDFData::CSize& pageSize, CRelationshipList& relationships,
                             const CWordJobState& job)
{
    // Leaves before the section is appended, so a flow without blocks adds neither text nor a
    // section.
    if (flow.m_lstChildren.empty()) return;
    const size_t n = flow.m_lstChildren.size();
    size_t i = 0;
    for (const CTextBase* b : flow.m_lstChildren) {
        const CTextLine* block = nsPDFData::AsTextLine(b);
        if (block != nullptr)
            CBlockWriter::appendBlock(out, *block, n != 1, i == 0, pageNumber, false, relationships, job);
        // Skipped entries are counted too, both here and in n: a block that follows a null entry
        // is not the first block, and the flow counts as having several.
        ++i;
    }
    CSectionWriter::appendSection(out, pageSize, flow, continuous, wrap);
}

std::wstring CFlowWriter::writeFlow(const CTextLine& flow, bool continuous, bool wrap, bool, int pageNumber,
                                    const nsPDFData::CSize& pageSize, CRelationshipList& relationships,
                                    const CWordJobState& job)
{
    std::wstring out;
    appendFlow(out, flow, continuous, wrap, pageNumber, pageSize, relationships, job);
    return out;
}

// In the second of two blocks, if the first child writes nothing, the length of out is unchanged
// and opening stays true, so the next child gets the column break; once a child has written, the
// later ones get none.
void CBlockWriter::appendBlock(std::wstring& out, const CTextLine& block, bool severalBlocks, bool firstBlock,
                               int pageNumber, bool noIndent, CRelationshipList& relationships,
                               const CWordJobState& job)
{
    if (block.m_lstChildren.empty()) {
        // A bare line standing for a block (positioned output) still shows its words.
        CSectionWriter::appendParagraphLines(out, &block, false, firstBlock, pageNumber, noIndent, relationships, job);
        return;
    }
    // The column break belongs to the first child that writes something, so it is not lost with an
    // empty first paragraph; a carried block's break stands inside the previous block's last paragraph.
    bool opening = !block.m_bColumnCarried;
    for (const CTextBase* child : block.m_lstChildren) {
        if (child == nullptr) continue;
        const size_t before = out.size();
        const CTextLine* line = nsPDFData::AsTextLine(child);
        if (line != nullptr && line->m_bBlank)
            CSectionWriter::appendBlackSection(out, line->m_fLineSpacing, line->m_fLeftIndent, opening && !firstBlock);
        else
            CSectionWriter::appendParagraphLines(out, child, opening && severalBlocks, firstBlock, pageNumber, noIndent,
                                                 relationships, job);
        if (out.size() != before) opening = false;
    }
}

// The unnamed flags have no effect; the result is exactly what appendBlock adds to an empty
// string.
std::wstring CBlockWriter::writeBlock(const CTextLine& block, bool severalBlocks, bool firstBlock, bool, bool,
                                      int pageNumber, bool noIndent, CRelationshipList& relationships,
                                      const CWordJobState& job)
{
    std::wstring out;
    appendBlock(out, block, severalBlocks, firstBlock, pageNumber, noIndent, relationships, job);
    return out;
}

std::wstring CBlockWriter::writeRotatedBlock(const CTextLine& block, bool, bool firstBlock, bool, bool, int pageNumber,
                                             bool noIndent, CRelationshipList& relationships,
                                             const CWordJobState& job)
{
    std::wstring out;
    if (block.m_lstChildren.empty()) {
        CSectionWriter::appendParagraphLines(out, &block, false, firstBlock, pageNumber, noIndent, relationships, job);
        return out;
    }
    // Blank children take the same paragraph path as the others, and the break flag is false for
    // each, so severalBlocks is ignored.
    for (const CTextBase* child : block.m_lstChildren)
        CSectionWriter::appendParagraphLines(out, child, false, firstBlock, pageNumber, noIndent, relationships, job);
    return out;
}

}  // namespace nsDocxWriter
