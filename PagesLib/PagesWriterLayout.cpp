// Body text layout of the Pages writer: flows become body paragraphs or positioned text boxes,
// side-by-side blocks become columns, a paragraph's lines become chunks of equal line height, and
// blank items, tables and page ends become empty paragraphs and break elements.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Writers/IWork/TextBoxLines.h"
#include "PagesLib/PaegsTextHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesWriter.h"

namespace nsPagesWriter {

namespace {

// Lays out flows, blocks and paragraphs and chooses the break that ends each one. GetPdfBlocks
// sends a single block straight to the body in flow mode; otherwise it packs the blocks into one
// positioned text box and leaves only reserved space or a section break in the body. GetPdfSection
// walks a block's paragraphs and GetPdfLines turns their lines into styled paragraphs. Heights are
// cut to steps the styles can share, and the cut-off parts gather in m_fSurplus, which is carried
// across calls, so paragraphs must be laid out in reading order.
const wchar_t kEmptySpaceStyle[] = L"paragraph-style-emptyspace";
const wchar_t kSectionBreak[] = L"<sf:sectbr />";
const wchar_t kColumnBreak[] = L"<sf:contbr/>";

// Null items and words give null. The cast relies on all other items being CTextLine objects,
// tables included.
const nsPDFData::CTextLine* AsLine(const nsPDFData::CTextBase* item)
{
    return item != nullptr && item->m_type != nsPDFData::CTextBase::emWord
               ? static_cast<const nsPDFData::CTextLine*>(item)
               : nullptr;
}

// The items of a paragraph: its lines and tables. A table or a bare line standing where a
// paragraph was expected is its own single item, so its text is still written.
std::vector<const nsPDFData::CTextLine*> ParagraphItems(const nsPDFData::CTextLine* paragraph)
{
    std::vector<const nsPDFData::CTextLine*> items;
    if (paragraph->m_type == nsPDFData::CTextBase::emTable ||
        (paragraph->m_lstChildren.empty() && !paragraph->m_lstWords.empty())) {
        items.push_back(paragraph);
        return items;
    }
    for (const nsPDFData::CTextBase* child : paragraph->m_lstChildren)
        if (const nsPDFData::CTextLine* line = AsLine(child)) items.push_back(line);
    return items;
}

// Whether a block holds any word of text outside its tables.
bool HoldsWords(const nsPDFData::CTextLine* block)
{
    // Tables are written as drawables of their own, so their words do not count as text of the
    // box.
    if (block->m_type == nsPDFData::CTextBase::emTable) return false;
    for (const nsPDFData::CTextBase* w : block->m_lstWords)
        if (w != nullptr && w->m_type == nsPDFData::CTextBase::emWord &&
            !static_cast<const nsPDFData::CTextWord*>(w)->m_wstrText.empty())
            return true;
    for (const nsPDFData::CTextBase* child : block->m_lstChildren)
        if (const nsPDFData::CTextLine* line = AsLine(child))
            if (HoldsWords(line)) return true;
    return false;
}

}  // namespace

// Splits value into a part cut towards zero and the rest, so that the two add up to the value
// again. In tenths, 12.34 gives 12.3 and about 0.04; with hundredths set, 12.345 gives 12.34 and
// about 0.005. A value that is not finite gives 0 for both.
void CPagesWriter::GetSurPlus(float value, float& remainder, float& truncated, bool hundredths)
{
    const float s = hundredths ? 100.0f : 10.0f;
    const float t = value * s;
    // Values beyond an int are never lengths on a page; keep them finite rather than overflow.
    const int i = std::isfinite(t) && std::fabs(t) < 2.0e9f ? static_cast<int>(t) : 0;
    truncated = static_cast<float>(i) / s;
    remainder = (t - static_cast<float>(i)) / s;
    if (!std::isfinite(remainder)) remainder = 0.0f;
}

bool CPagesWriter::CanSurplusValUse(float& remainder)
{
    if (static_cast<double>(m_fSurplus) < 0.01) return false;
    float truncated = 0.0f;
    GetSurPlus(m_fSurplus, remainder, truncated, true);
    m_fSurplus = truncated;
    return true;
}

std::wstring CPagesWriter::GetBrOrSectBrStr(bool bEndsPage, bool bLast, int pageCount, int pageNo,
                                            bool bNoColumnBreak1, bool bNoColumnBreak2) const
{
    // The section break is tested first, so it wins over a column break at the end of a page. The
    // last page takes no section break and falls through to the other cases.
    if (bEndsPage && bLast && pageNo != pageCount) return kSectionBreak;
    if (bLast && !bNoColumnBreak1 && !bNoColumnBreak2) return kColumnBreak;
    return m_pTextHelper->GetBrElements();
}

std::wstring CPagesWriter::GetBlankSpaceStr(bool bEndsPage, bool bLast, int pageCount, int pageNo, float height,
                                            bool bNoColumnBreak1, bool bNoColumnBreak2)
{
    float remainder = 0.0f, truncated = 0.0f;
    // Cutting to tenths lets blanks of nearly equal height share a style: 14.56 uses the style for
    // 14.5 and adds about 0.06 to the surplus.
    GetSurPlus(height, remainder, truncated, false);
    m_fSurplus += remainder;
    std::wstring definition;
    const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(truncated, definition);
    m_wstrEmptyLineStyles += definition;
    return m_pTextHelper->GetParagraphElement(
        name, GetBrOrSectBrStr(bEndsPage, bLast, pageCount, pageNo, bNoColumnBreak1, bNoColumnBreak2));
}

// Reserves height in the body for something that floats over it, such as a text box or table, so
// that the following text starts below. The callback is asked for a style for a given height; it
// records the definition and returns the name.
std::wstring CPagesWriter::GetEmptyParagraphElements(float height)
{
    return nsIWork::EmptyParagraphsFromZero(height, kEmptySpaceStyle, [this](float rest) {
        std::wstring definition;
        const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(rest, definition);
        m_wstrEmptyLineStyles += definition;
        return name;
    });
}

std::wstring CPagesWriter::GetPdfBlocks(const nsPDFData::CTextLine* flow, bool bLastItem)
{
    // A block or paragraph met at the top of the page is a flow of one block.
    std::vector<const nsPDFData::CTextLine*> blocks;
    if (flow->m_type == nsPDFData::CTextBase::emFlow) {
        for (const nsPDFData::CTextBase* child : flow->m_lstChildren)
            if (const nsPDFData::CTextLine* block = AsLine(child)) blocks.push_back(block);
    } else {
        blocks.push_back(flow);
    }

    // In flow mode a lone block needs no box. The section is told it ends the page only for the
    // page's last item, which is what lets it write the section break.
    if (blocks.size() == 1 && m_bFlowText)
        return GetPdfSection(blocks[0], true, bLastItem, false, true, false, 0.0f, bLastItem, false);

    // A column break still owed by an earlier flow must not open a column in this one.
    m_bPendingColumnBreak = false;
    std::wstring text, columns;
    const float right = flow->m_layout.pos.x + flow->m_layout.siz.sx;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const nsPDFData::CTextLine* block = blocks[k];
        const bool lastBlock = k + 1 == blocks.size();
        text += GetPdfSection(block, false, false, false, lastBlock, false, 0.0f, bLastItem, false);
        if (blocks.size() >= 2 && k >= 1) {
            const nsPDFData::CLayout& prev = blocks[k - 1]->m_layout;
            // A column is described only when the next block is reached, because its gap needs
            // both neighbours. With a right edge of 500, a block at 50 of width 200 and the next
            // at 270 of width 230, column 1 gets width 0.4 and gap 20 / 500 = 0.04. The last block
            // then adds column 2 with width 0.46 and the same gap.
            const float gap = (block->m_layout.pos.x - (prev.pos.x + prev.siz.sx)) / right;
            columns += m_pStyleSheetHelper->GetColumnStr(static_cast<int>(k), gap, prev.siz.sx / right, true);
            if (lastBlock)
                columns += m_pStyleSheetHelper->GetColumnStr(static_cast<int>(k + 1), gap, block->m_layout.siz.sx / right,
                                                             false);
        }
    }

    // A box of nothing but empty paragraphs shows nothing, yet lying over a table it makes readers
    // leave the table's cells empty.
    const bool words = std::any_of(blocks.begin(), blocks.end(), HoldsWords);
    std::wstring result;
    if (!text.empty() && words) {
        std::wstring layoutName = L"graphic-textbox-layout-style-default";
        float x0 = 0.0f;
        const nsPDFData::CLayout* g = &blocks[0]->m_layout;
        if (blocks.size() >= 2) {
            // The number runs through the whole document, starting from 23, so the first
            // multi-column box gets SFWPLayoutStyle-24 and no two boxes share a column layout.
            ++m_iLayoutStyleNum;
            layoutName = L"SFWPLayoutStyle-" + std::to_wstring(m_iLayoutStyleNum);
            m_wstrImageAndLayoutStyles += m_pStyleSheetHelper->GetTextBoxLayoutStyleStr(layoutName, columns);
            x0 = flow->m_layout.pos.x;
            g = &flow->m_layout;
        }
        text = m_pTextHelper->GetTextStorageElement(text, true);
        text = m_pTextHelper->GetTextBoxLayoutElements(text, layoutName);
        // The box starts at x 0, so for several blocks the flow's left offset is added to the
        // width: an offset of 50 and a width of 450 give 500, the same right edge the column
        // fractions are based on.
        const float w = x0 + g->siz.sx, h = g->siz.sy + 1.0f;
        m_wstrPageDrawables += m_pTextHelper->GetTextBoxElements(0.0f, g->pos.y, w, h, w, h, text, false,
                                                                 std::wstring(), std::wstring(), m_iTopOrder, -1);
    }
    // This part runs even when the box was dropped, since the body still needs the page's break or
    // the reserved height. On the last page nothing is added, and WritePage supplies a blank
    // paragraph if the body stays empty.
    if (bLastItem) {
        if (m_iCurPage != m_iPageCount)
            result += m_pTextHelper->GetParagraphElement(kEmptySpaceStyle, kSectionBreak);
    } else if (m_bFlowText) {
        result += GetEmptyParagraphElements(flow->m_layout.siz.sy);
    }
    return result;
}

std::wstring CPagesWriter::GetPdfSection(const nsPDFData::CTextLine* block, bool bBody, bool bEndsPage, bool bInBox,
                                         bool bLastColumn, bool bUseFactor, float fFactor, bool bLastItem, bool bInCell)
{
    std::wstring out;
    // A bare line or table in place of a block is written as a block holding only it.
    if (block->m_type == nsPDFData::CTextBase::emTable || block->m_type == nsPDFData::CTextBase::emLine ||
        (block->m_lstChildren.empty() && !block->m_lstWords.empty()))
        return GetPdfLines(block, bBody, bEndsPage, bInBox, true, bLastColumn, block->m_layout.pos.x, bUseFactor,
                           fFactor, bLastItem, bInCell);
    // Unusable children are filtered out first, so that the last paragraph is the last one really
    // written; a trailing null or word would otherwise take that place and its closing break would
    // be lost.
    std::vector<const nsPDFData::CTextLine*> children;
    for (const nsPDFData::CTextBase* child : block->m_lstChildren)
        if (const nsPDFData::CTextLine* line = AsLine(child)) children.push_back(line);
    for (size_t k = 0; k < children.size(); ++k) {
        const nsPDFData::CTextLine* child = children[k];
        const bool lastParagraph = k + 1 == children.size();
        if (child->m_bBlank)
            out += GetBlankSpaceStr(bEndsPage, lastParagraph, m_iPageCount, m_iCurPage, child->m_fLineSpacing,
                                    lastParagraph, bLastColumn);
        else
            out += GetPdfLines(child, bBody, bEndsPage, bInBox, lastParagraph, bLastColumn, block->m_layout.pos.x,
                               bUseFactor, fFactor, bLastItem, bInCell);
    }
    return out;
}

// Joins neighbouring lines of equal height into one chunk and writes each chunk as a paragraph
// with its own style, since a style holds one line height. Lines of height 12, 12 and 14 give two
// paragraphs. Tables go to the drawables instead and leave at most a break or reserved space in
// the returned text.
std::wstring CPagesWriter::GetPdfLines(const nsPDFData::CTextLine* paragraph, bool bBody, bool bEndsPage, bool bInBox,
                                       bool bLastParagraph, bool bLastColumn, float blockX, bool bUseFactor,
                                       float fFactor, bool bLastItem, bool bInCell)
{
    const bool exact = paragraph->m_lineMode == nsPDFData::emLineExact;
    // A multiple is stored in twelfths, so a spacing of 18 means 1.5 times the line height. A
    // factor from the caller replaces it.
    const float multiple = paragraph->m_lineMode == nsPDFData::emLineMultiple ? paragraph->m_fLineSpacing / 12.0f : 1.0f;
    const float factor = bUseFactor ? fFactor : multiple;
    const float pageWidth = bBody ? m_fBodyWidth : -1.0f;

    std::wstring result, chunk;
    std::vector<float> chunkTabs;
    float prevHeight = -1.0f;
    bool firstChunk = true;

    auto writeChunk = [&](bool closing) {
        float rem = 0.0f, lineSpacing = 0.0f, before = 0.0f, after = 0.0f;
        // A line height of 14.25 at 1.5 is 21.375, written as 21.3 with about 0.075 kept as
        // surplus. The spaces before and after are cut to hundredths instead.
        GetSurPlus(prevHeight * factor, rem, lineSpacing, false);
        m_fSurplus += rem;
        // Space before belongs to the first chunk and space after to the closing one; repeating
        // them would open gaps inside a paragraph that was split only because its line heights
        // differ.
        GetSurPlus(firstChunk ? paragraph->m_fSpaceBefore : 0.0f, rem, before, true);
        m_fSurplus += rem;
        float usable = 0.0f;
        if (closing) {
            GetSurPlus(paragraph->m_fSpaceAfter, rem, after, true);
            m_fSurplus += rem;
            if (CanSurplusValUse(rem)) {
                // CanSurplusValUse has left the usable part in m_fSurplus, so it must be read
                // before the rest overwrites it. The space after thus grows by the surplus
                // collected so far, in whole hundredths.
                usable = m_fSurplus;
                m_fSurplus = rem;
            }
            after += usable;
        } else {
            chunk += m_pTextHelper->GetBrElements();
            if (CanSurplusValUse(rem)) m_fSurplus = rem;
        }
        float left = paragraph->m_fLeftIndent;
        // Later chunks continue the same paragraph, so the first-line indent applies to the first
        // chunk only.
        float first = firstChunk ? left + paragraph->m_fFirstLineIndent : left;
        float right = paragraph->m_fRightIndent;
        if (bInCell) {
            if (left > 0) left -= 2.0f;
            if (first > 0) first -= 2.0f;
            if (right > 0) right -= 2.0f;
        }
        const std::wstring name = m_pStyleSheetHelper->GetCurLineStyleNameStr(lineSpacing, chunkTabs, before, after,
                                                                               left, right, first, 2, pageWidth);
        result += m_pTextHelper->GetParagraphElement(name, chunk);
        chunk.clear();
        chunkTabs.clear();
        firstChunk = false;
    };

    for (const nsPDFData::CTextLine* item : ParagraphItems(paragraph)) {
        if (item->m_type == nsPDFData::CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(item));
            if (bInBox) continue;
            if (bLastItem && bLastParagraph && bLastColumn) {
                // A section break belongs to the body text. Inside a text box it would make a box
                // over the table that holds nothing else, and readers then leave the table's cells
                // empty; the flow writes the page's break into the body itself.
                if (bBody && m_iCurPage != m_iPageCount)
                    result += m_pTextHelper->GetParagraphElement(kEmptySpaceStyle, kSectionBreak);
            } else {
                // A table leaves no paragraph here that could carry a column break, so the break
                // is noted and written in an empty paragraph ahead of the next text line outside a
                // box.
                if (!bBody && !bLastColumn) m_bPendingColumnBreak = true;
                // The table floats over the body, so its height is reserved to keep the following
                // text clear of it.
                if (bBody && m_bFlowText) result += GetEmptyParagraphElements(item->m_layout.siz.sy);
            }
            continue;
        }
        if (!bInBox && m_bPendingColumnBreak) {
            result += m_pTextHelper->GetParagraphElement(kEmptySpaceStyle, L"<sf:contbr />");
            m_bPendingColumnBreak = false;
        }
        std::vector<float> lineTabs;
        float height = 0.0f;
        const std::wstring words = GetPdfWords(item, lineTabs, blockX, height);
        if (exact) height = paragraph->m_fLineSpacing;
        if (prevHeight == -1.0f) {
            // The first line only opens a chunk; there is no height to compare with yet.
            chunk = words;
        } else if (std::fabs(height - prevHeight) <= 0.01f) {
            chunk += words;
        } else {
            writeChunk(false);
            chunk = words;
        }
        // Height and tab stops are stored only after a possible writeChunk, which still needs the
        // old height and clears the old tab stops. Each line is compared with the one before it,
        // so the chunk takes the height of its last line.
        prevHeight = height;
        chunkTabs.insert(chunkTabs.end(), lineTabs.begin(), lineTabs.end());
    }

    if (!chunk.empty()) {
        // The ending depends on what follows: a section break when another page does, a column
        // break after the last paragraph of a column that is not the last, and a plain break when
        // more text follows. The last paragraph of the last column in a box gets none.
        if (bEndsPage && bLastParagraph && m_iCurPage != m_iPageCount) {
            if (!bInBox) chunk += kSectionBreak;
        } else if (bLastParagraph && !bBody && !bLastColumn) {
            chunk += kColumnBreak;
        } else if (!bLastParagraph || (m_bFlowText && bBody && !bEndsPage)) {
            chunk += m_pTextHelper->GetBrElements();
        }
        // Only this call closes the paragraph, so the space after and the collected surplus are
        // applied once.
        writeChunk(true);
    }
    return result;
}

}  // namespace nsPagesWriter
