// The paragraph pass: paragraphs and formats for every flow, then compression of every paragraph
// line, then the text boxes.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using namespace paragraph_detail;

namespace {

// One instance lives for a whole ParagraphFilter call. The formatting steps get fonts as a
// writable reference while CompressSectionLines reads it as const, so the same list has to travel
// from the first loop to the later ones.
struct PassContext {
    float pageWidth = 0.0f;
    float pageHeight = 0.0f;
    bool bFirst = false;
    bool bWord = false;
    bool bPpt = false;
    bool bPages = false;
    GetStringWidthFunc cb = nullptr;
    CompressedFontList fonts;
};

// Flows are lines of type 5; anything else in the text list (blank sections) is passed over.
CTextLine* AsFlow(CTextBase* e) {
    auto* flow = AsTextLine(e);
    return (flow != nullptr && flow->m_type == CTextBase::emFlow) ? flow : nullptr;
}

CTextLine* FirstSection(CTextLine* block) {
    for (CTextBase* e : block->m_lstChildren) {
        auto* s = AsTextLine(e);
        if (s != nullptr && s->m_type == CTextBase::emSection && !s->m_bBlank) return s;
    }
    return nullptr;
}

// The rectangle a section covers: its paragraph rectangle, or the table's for a table section
// (which has no paragraph rectangle of its own).
CLayout CoveredRect(const CTextLine* section) {
    if (!section->m_lstChildren.empty() && IsTable(section->m_lstChildren.front())) {
        return section->m_lstChildren.front()->m_layout;
    }
    return section->m_sectionLayout;
}

// True when the section holds a single line or a table: its right edge is the block's, so it takes
// no right indent.
bool SingleOrTable(const CTextLine* section) {
    return section->m_lstChildren.size() == 1 || (!section->m_lstChildren.empty() && IsTable(section->m_lstChildren.front()));
}

// A paragraph on a shaded panel ends where the panel does (or where its text does, when that lies
// further right), so that the paragraph shading of the Word output covers the panel and not the
// rest of the column. columnRight is the x the right indent counts from.
void FitPanel(CTextLine* section, float columnRight) {
    nsPDFData::CColor colour;
    float panelRight = 0.0f;
    if (!nsPDFData::PanelOf(*section, colour, panelRight)) return;
    // The lines' own extent: a single line's text right end is the block's right bound.
    float textRight = panelRight;
    for (const CTextBase* line : section->m_lstChildren) {
        textRight = std::max(textRight, line->m_layout.pos.x + line->m_layout.siz.sx);
    }
    // textRight starts at the panel's edge, so text can only push it outward. With columnRight
    // 500, a panel ending at 300 and a line ending at 320, the indent becomes 180; a panel
    // reaching past the column gives 0.
    section->m_fRightIndent = std::max(0.0f, columnRight - textRight);
}

struct FlowState {
    float prevBottom = 0.0f;  // bottom of everything above the current flow
};

// Formats the blocks of one flow as columns, each from top to bottom. flowIt must point at a flow,
// because the result of AsFlow is used unchecked. state.prevBottom stays fixed until the last
// statement, so that every column measures its space from the same height.
void FormatFlow(PassContext& ctx, CTextPage* page, TextList::iterator flowIt, float nextTop, bool lastFlow,
                FlowState& state) {
    CTextLine* flow = AsFlow(*flowIt);
    float flowTop = flow->m_layout.pos.y;
    float flowRight = 0.0f;
    float runningBottom = state.prevBottom;
    // Infinity lets the first real y win the minimum. flowTop takes this value only after a
    // section has been formatted, so a flow without one keeps its own y.
    float minFirstY = std::numeric_limits<float>::infinity();

    std::vector<CTextLine*> blocks;
    for (CTextBase* e : flow->m_lstChildren) {
        if (auto* b = AsTextLine(e); b != nullptr && b->m_type == CTextBase::emBlock) blocks.push_back(b);
    }
    for (size_t bi = 0; bi < blocks.size(); ++bi) {
        CTextLine* block = blocks[bi];
        const bool lastBlock = bi + 1 == blocks.size();
        // The columns tile the page without gaps: with blocks at x 50 and 320 on a page 600 wide,
        // the first spans 0 to 320 and the second 320 to 600. Indents are therefore counted from
        // the page edge in the first column and from the block's x in the others.
        const float leftBound = bi == 0 ? 0.0f : block->m_layout.pos.x;
        const float rightBound = lastBlock ? ctx.pageWidth : blocks[bi + 1]->m_layout.pos.x;
        linesToSection(block, rightBound, lastFlow ? ctx.pageHeight - 1.0f : nextTop, ctx.fonts, ctx.cb);

        float top = state.prevBottom + ((ctx.bFirst && bi > 0) ? 0.05f : 0.0f);
        float blockRight = leftBound;
        float blockBottom = state.prevBottom;
        bool firstSection = true;
        CLayout sectionRect;
        TextList& children = block->m_lstChildren;
        for (auto it = children.begin(); it != children.end(); ++it) {
            auto* section = AsTextLine(*it);
            if (section == nullptr || section->m_bBlank) continue;
            const auto next = std::next(it);
            // A section may grow down to the top of the next child, or to the top of the next flow
            // when it is the last one.
            const float sectionBottom = next != children.end() ? (*next)->m_layout.pos.y : nextTop;
            float rightEdge = 0.0f;
            float bottom = 0.0f;
            // This call can put blank paragraphs into children ahead of the section while the loop
            // still holds its iterator, so TextList has to keep iterators valid across insertion.
            const float firstY =
                calculateSectionFormat(section, children, it, leftBound, top, rightBound, sectionBottom, rightEdge,
                                       bottom, false, ctx.pageHeight, ctx.fonts, ctx.bWord, ctx.cb, ctx.bPpt, ctx.bPages);
            section->m_fTextRightEnd = rightEdge;
            // Each section starts where the one above it ended after formatting, not where it was
            // captured, so the sections must be handled in order.
            top = bottom;
            minFirstY = std::min(minFirstY, firstY);

            const CLayout covered = CoveredRect(section);
            if (ctx.bPages) {
                section->m_layout.pos.y = covered.pos.y;
                section->m_layout.siz.sy = covered.siz.sy;
                // Only the first section can rise above its containers; the block and then the
                // flow are adjusted so that they still enclose it.
                if (firstSection) {
                    if (section->m_layout.pos.y < block->m_layout.pos.y) {
                        SetHeightKeepBottom(block, section->m_layout.pos.y);
                    }
                    if (minFirstY < flow->m_layout.pos.y && section->m_layout.pos.y < flow->m_layout.pos.y) {
                        SetHeightKeepBottom(flow, section->m_layout.pos.y);
                    }
                }
            }
            flowTop = minFirstY;
            if (firstSection) {
                // The union keeps the y of the first section and takes its height from the latest
                // one. Sections at x 50 to 300, y 100 to 140 and x 40 to 280, y 150 to 180 give x
                // 40, width 260 and height 80.
                sectionRect = covered;
            } else {
                const float l = std::min(sectionRect.pos.x, covered.pos.x);
                const float r = std::max(sectionRect.pos.x + sectionRect.siz.sx, covered.pos.x + covered.siz.sx);
                sectionRect.pos.x = l;
                sectionRect.siz.sx = r - l;
                sectionRect.siz.sy = std::max(0.0f, covered.pos.y + covered.siz.sy - sectionRect.pos.y);
            }
            firstSection = false;
            blockRight = std::max(blockRight, rightEdge);
            blockBottom = std::max(blockBottom, bottom);
        }
        if (!firstSection) {
            block->m_sectionLayout = sectionRect;
        }

        // This needs a second pass because blockRight is known only after all sections have been
        // formatted.
        for (CTextBase* e : children) {
            auto* section = AsTextLine(e);
            if (section == nullptr || section->m_bBlank) continue;
            if (blocks.size() == 1) {
                section->m_fRightIndent = std::max(0.0f, section->m_fRightIndent);
            } else if (!lastBlock) {
                // The indent was measured from rightBound and is moved to the block's real right
                // edge. With rightBound 320, blockRight 300 and a section ending at 290, it goes
                // from 30 to 10.
                section->m_fRightIndent -= rightBound - blockRight;
            }
            // This has to follow the shift above, which would turn the zero indent of a single
            // line or table into a negative one.
            if (SingleOrTable(section)) section->m_fRightIndent = 0.0f;
            // FitPanel runs last so that a panel can replace the zero just set; it counts from the
            // same right edge the block receives below.
            if (ctx.bWord) FitPanel(section, lastBlock ? ctx.pageWidth : blockRight);
        }

        block->m_layout.pos.x = leftBound;
        block->m_layout.siz.sx = (lastBlock ? ctx.pageWidth : blockRight) - leftBound;
        block->m_layout.siz.sy = std::max(0.0f, blockBottom - block->m_layout.pos.y);
        if (ctx.bFirst) {
            // The extra 0.05 is kept unless a later block ends beyond it: bottoms of 500 and
            // 500.03 leave runningBottom at 500.05.
            if (blockBottom > runningBottom) runningBottom = blockBottom + (lastBlock ? 0.0f : 0.05f);
        } else {
            runningBottom = std::max(runningBottom, blockBottom);
        }
        flowRight = std::max(flowRight, blockRight);
    }

    // The gap is taken at the highest section of all the columns. Above 4 it goes to
    // writeBlackSection, whose return value replaces it as the space still to be accounted for.
    float gap = flowTop - state.prevBottom;
    if (std::isfinite(gap) && gap > 4.0f) {
        CTextLine* like = blocks.empty() ? nullptr : FirstSection(blocks.front());
        gap = writeBlackSection(like, gap, page->m_lstTexts, flowIt, ctx.pageHeight);
    }
    if (std::isfinite(gap) && std::isfinite(flowTop)) {
        for (CTextLine* block : blocks) {
            TextList& children = block->m_lstChildren;
            for (auto it = children.begin(); it != children.end(); ++it) {
                auto* section = AsTextLine(*it);
                if (section != nullptr && !section->m_bBlank) {
                    // With a gap of 4 or less, flowTop - gap is simply the previous bottom; after
                    // a blank section it lies closer to the flow. Only the first filled section of
                    // each block is treated, since calculateSectionFormat handles the space
                    // between sections.
                    writeBlackSpaceForSection(flowTop - gap, section, children, it);
                    break;
                }
            }
        }
    }

    flow->m_layout.siz.sx = std::max(0.0f, flowRight - flow->m_layout.pos.x);
    flow->m_layout.siz.sy = std::max(0.0f, runningBottom - flow->m_layout.pos.y);
    state.prevBottom = runningBottom;
}

void CompressFlowLines(PassContext& ctx, CTextLine* flow) {
    for (CTextBase* b : flow->m_lstChildren) {
        auto* block = AsTextLine(b);
        if (block == nullptr || block->m_type != CTextBase::emBlock) continue;
        for (CTextBase* s : block->m_lstChildren) {
            auto* section = AsTextLine(s);
            if (section != nullptr && section->m_type == CTextBase::emSection) {
                // The origin is the block's x as FormatFlow left it, and the right end of the
                // section's text must be set as well, so formatting has to come first.
                CompressSectionLines(section, block->m_layout.pos.x, 0.0f, ctx.fonts, ctx.cb, ctx.bWord);
            }
        }
    }
}

}  // namespace

// Formats all flows first, then compresses their lines, then links paragraphs across columns for
// Word, and leaves the text boxes for last.
void ParagraphFilter(CTextPage* page, bool bFirst, bool bWord, bool bPpt, bool bPages) {
    if (page == nullptr) {
        return;
    }
    PassContext ctx;
    // The finite test comes first because std::clamp would hand a NaN straight through. A size
    // that is not finite counts as 0.
    ctx.pageWidth = std::isfinite(page->m_layout.siz.sx) ? std::clamp(page->m_layout.siz.sx, 0.0f, kMaxPageHeight) : 0.0f;
    ctx.pageHeight = std::isfinite(page->m_layout.siz.sy) ? std::clamp(page->m_layout.siz.sy, 0.0f, kMaxPageHeight) : 0.0f;
    ctx.bFirst = bFirst;
    ctx.bWord = bWord;
    ctx.bPpt = bPpt;
    ctx.bPages = bPages;
    ctx.cb = GetMeasureCallback(page);

    FlowState state;
    TextList& texts = page->m_lstTexts;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (AsFlow(*it) == nullptr) continue;
        // Entries that are not flows are skipped, so nextTop is the top of real text below, or the
        // page height when nothing follows.
        auto next = std::next(it);
        while (next != texts.end() && AsFlow(*next) == nullptr) ++next;
        const bool lastFlow = next == texts.end();
        const float nextTop = lastFlow ? ctx.pageHeight : (*next)->m_layout.pos.y;
        FormatFlow(ctx, page, it, nextTop, lastFlow, state);
    }

    for (CTextBase* e : texts) {
        if (CTextLine* flow = AsFlow(e)) CompressFlowLines(ctx, flow);
    }
    if (ctx.bWord) CarryParagraphsAcrossColumns(page, ctx.cb);

    for (nsPDFData::CTextBox* box : page->m_vecTextBoxes) {
        calculateTextboxFormat(box, ctx.fonts, ctx.bWord, ctx.cb, ctx.bPpt, ctx.bPages);
    }
}

}  // namespace nsAnalysis
