// The legacy Pages writer's text: flows into body paragraphs or text boxes, vertical gaps into empty
// paragraphs, lines into word runs grouped by link, single-line text boxes, and tables.
#include <cmath>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Writers/IWork/TextBoxLines.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "PagesLib/PaegsTextHelperOld.h"
#include "PagesLib/PageStyleSheetHeleprOld.h"
#include "PagesLib/PagesTableWriter.h"
#include "PagesLib/PagesWriterOld.h"

namespace nsPagesWriterOld {

namespace {

// Walks a page's tree from flows over blocks and lines down to words and turns it into XML.
// GetPdfBlocks chooses between body text and text boxes, GetPdfLines builds the paragraphs and
// GetPdfWords their runs. Part of the output is returned, while tables, block boxes and style
// definitions are appended to members on the way, so the order of calls decides their order in the
// document. Vertical position in the body text is carried from flow to flow in m_fFlowTop; boxes
// and cells use a local reference instead. Tables lead back into this code through callbacks that
// write the text of their cells.
const wchar_t kEmptySpaceStyle[] = L"paragraph-style-emptyspace";
const wchar_t kTextBoxLayout[] = L"graphic-textbox-layout-style-default";
// The smallest gap that still separates two words: it becomes one space.
constexpr float kApart = 0.01f;

// Children that are not words are handed out as CTextLine, tables among them, so callers must look
// at m_type before treating a child as a line.
std::vector<const nsPDFData::CTextLine*> Children(const nsPDFData::CTextLine* node)
{
    std::vector<const nsPDFData::CTextLine*> out;
    for (const nsPDFData::CTextBase* child : node->m_lstChildren)
        if (child != nullptr && child->m_type != nsPDFData::CTextBase::emWord)
            out.push_back(static_cast<const nsPDFData::CTextLine*>(child));
    return out;
}

std::vector<const nsPDFData::CTextWord*> Words(const nsPDFData::CTextLine* line)
{
    std::vector<const nsPDFData::CTextWord*> out;
    for (const nsPDFData::CTextBase* w : line->m_lstWords)
        if (w != nullptr && w->m_type == nsPDFData::CTextBase::emWord)
            out.push_back(static_cast<const nsPDFData::CTextWord*>(w));
    return out;
}

// The address a word's run is grouped by: links to pages of this document stay plain text.
const std::wstring& GroupAddress(const nsPDFData::CTextWord* word)
{
    // A reference is returned, so the empty address has to be a static object that outlives the
    // call.
    static const std::wstring kNone;
    return word->m_link.m_iKind == nsPDFData::emLinkPage ? kNone : word->m_link.m_wstrAddress;
}

}  // namespace

std::wstring CPagesWriter::GetEmptyParagraphElements(float gap)
{
    // The whole tens use the style defined in InitPagesConvert, and the lambda defines one for the
    // remainder: a gap of 23 points becomes two paragraphs of 10 and one of 3.
    return nsIWork::EmptyParagraphsFromZero(gap, kEmptySpaceStyle, [this](float rest) { return EmptyLineStyle(rest); });
}

std::wstring CPagesWriter::GetPdfBlocks(const nsPDFData::CTextLine* flow, bool lastFlow)
{
    // A block met where a flow was expected is a flow of that one block.
    const std::vector<const nsPDFData::CTextLine*> blocks =
        flow->m_type == nsPDFData::CTextBase::emFlow ? Children(flow) : std::vector<const nsPDFData::CTextLine*>{flow};
    // Only a flow of exactly one block can run in the body text. With two or more blocks each
    // becomes a text box at its own position, even in the flowing layout.
    if (m_bFlowLayout && blocks.size() == 1) return GetPdfLines(blocks[0], m_fFlowTop, 0.0f, true, lastFlow);
    for (const nsPDFData::CTextLine* block : blocks)
        m_wstrPageDrawables += GetPdfLines(block, block->m_layout.pos.y, block->m_layout.pos.x, false, false);
    // Boxes leave nothing in the body text, so the last flow adds a paragraph of its own to end
    // the page.
    return lastFlow ? PageEndParagraph(10.0f) : std::wstring();
}

// Both modes share this loop. Flowing reads and moves m_fFlowTop and ignores top; a text box moves
// its local top and leaves m_fFlowTop untouched. The box callers pass lastFlow as false, so page
// ends are written in flowing mode only.
std::wstring CPagesWriter::GetPdfLines(const nsPDFData::CTextLine* block, float top, float left, bool flowing,
                                       bool lastFlow)
{
    std::wstring result;
    float boxWidth = block->m_layout.siz.sx;
    float boxHeight = 0.0f;
    const std::vector<const nsPDFData::CTextLine*> children = Children(block);
    const bool lastPage = m_nCurPage == m_nPageCount;
    for (size_t k = 0; k < children.size(); ++k) {
        const nsPDFData::CTextLine* c = children[k];
        const bool isLast = k + 1 == children.size();
        if (c->m_type == nsPDFData::CTextBase::emTable) {
            // A table goes to the drawables and does not move the reference, so the next line's
            // gap also spans the table. With text ending at 100, a table from 110 to 200 and a
            // line at 210, the gap is 110 and empty paragraphs keep the table's room free.
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(c));
            // No line follows that could carry the end of the page, so a paragraph is added for
            // it.
            if (isLast && lastFlow) result += PageEndParagraph(10.0f);
            continue;
        }
        const float reference = flowing ? m_fFlowTop : top;
        const float gap = c->m_layout.pos.y - reference;
        const std::wstring empties = GetEmptyParagraphElements(gap);
        // Starts as the height of the line's box; GetPdfWords can lower it but not raise it.
        float lineHeight = c->m_layout.siz.sy;
        float lineWidth = 0.0f;
        std::vector<float> tabStops;
        std::wstring words = GetPdfWords(c, lineHeight, lineWidth, left, tabStops, !flowing);
        // In a text box the last line gets no break. In the body text it does, since more flows
        // follow, except in the last flow. A table counts as a child here, so a line before a
        // closing table keeps its break.
        if (!isLast || (flowing && !lastFlow)) words += m_pTextHelper->GetBrElements();
        // Gaps and heights add up to the distance from the starting top to the last line's bottom.
        // For a block at 100 with 12-point lines at 100 and 120, that is 0 + 12 and 8 + 12, so 32.
        boxHeight += gap + lineHeight;
        std::wstring styleText;
        // Has to come after GetPdfWords, which settles the line height and collects the tab stops
        // the style is made from.
        const std::wstring style = m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, styleText, tabStops);
        m_wstrParagraphStyles += styleText;
        if (isLast && lastFlow && !lastPage) words += L"<sf:sectbr/>";
        result += empties + m_pTextHelper->GetParagraphElement(style, words);
        const float bottom = c->m_layout.pos.y + lineHeight;
        if (flowing)
            m_fFlowTop = bottom;
        else
            top = bottom;
        if (lineWidth > boxWidth) boxWidth = lineWidth;
    }
    // A block that held only tables has no paragraph, so no empty box is made for it.
    if (flowing || result.empty()) return result;

    std::wstring box = m_pTextHelper->GetTextBoxLayoutElements(m_pTextHelper->GetTextStorageElement(result, true),
                                                               kTextBoxLayout);
    // The box is never narrower than its block, and the widest measured line can widen it: a block
    // of 200 with a line of 212 gives 212 + 8 = 220.
    const float w = std::fmax(block->m_layout.siz.sx, boxWidth) + static_cast<float>(m_nBoxPadding);
    const float h = std::fmax(block->m_layout.siz.sy, boxHeight) + static_cast<float>(m_nBoxPadding);
    return m_pTextHelper->GetTextBoxElements(block->m_layout.pos.x, block->m_layout.pos.y, w, h, w, h, box, false,
                                             std::wstring(), std::wstring(), m_nTopOrder, -1.0f);
}

// Runs of neighbouring words with one address are held back in pending and wrapped in a single
// link; other runs go straight to the result. A line without words returns an empty string and
// leaves the height, width and tab stops as they were.
std::wstring CPagesWriter::GetPdfWords(const nsPDFData::CTextLine* line, float& lineHeight, float& lineWidth,
                                       float left, std::vector<float>& tabStops, bool relative)
{
    const std::vector<const nsPDFData::CTextWord*> words = Words(line);
    if (words.empty()) return std::wstring();
    std::wstring result, pending;
    int pendingKind = -1;
    std::wstring pendingAddress;
    auto emit = [&] {
        if (!pending.empty()) result += m_pTextHelper->GetHyperLineElements(pendingKind, pendingAddress, pending);
        pending.clear();
    };
    const nsPDFData::CTextWord* first = words.front();
    const nsPDFData::CTextWord* previous = first;
    // The first word's gap is its indent: with left at 50 and the word at 70 it is 20.
    float position = left;
    for (const nsPDFData::CTextWord* w : words) {
        std::wstring charStyle, spaceStyle;
        SetPdfWordsStyle(w, previous, first, charStyle, spaceStyle);
        float width = 0.0f, height = 0.0f;
        m_pTextHelper->GetWordWidAndHei(w, width, height, false);
        // A failed measurement says nothing of the line: a height of 0 would hide its text.
        if (height > 0.0f && std::isfinite(height) && lineHeight > height) lineHeight = height;
        // A width that is not a number would spread through position into later gaps and into the
        // size of the box.
        if (!std::isfinite(width)) width = 0.0f;
        // The gap counts from the measured end of the previous word, not from its box. A word at
        // 100 measured 32 wide ends at 132, so a next word at 130 has a gap of -2. If the first
        // word's box is 28 wide it ends at 128, the two stand apart, and the gap becomes 0.01
        // below.
        float gap = w->m_layout.pos.x - position;
        // A word's measured width can run past its box (recognised words take their block's font
        // size): words that stand apart on the page keep a space between them all the same.
        if (w != first && !(gap > 0.0f) && w->m_layout.pos.x >= previous->m_layout.pos.x + previous->m_layout.siz.sx)
            gap = kApart;
        const std::wstring run =
            m_pTextHelper->GetTextWordsStr(w, previous, charStyle, spaceStyle, gap, tabStops, relative, left);
        // The first gap counts from left, so the sum is the distance from left to the end of the
        // line, which GetPdfLines can compare with the block's width.
        lineWidth += gap + width;
        position = w->m_layout.pos.x + width;

        const std::wstring& address = GroupAddress(w);
        if (address.empty()) {
            // The held-back link must be written before this plain run, or the words would change
            // places.
            emit();
            result += run;
        } else {
            if (!pending.empty() && address != pendingAddress) emit();
            pending += run;
            pendingKind = w->m_link.m_iKind;
            pendingAddress = address;
        }
        previous = w;
    }
    // A line that ends in a link still has its runs pending here.
    emit();
    return result;
}

// The space run stands in front of its word, so its style is taken from the previous word, with
// flags for highlight, underline and strike-through set where the two words differ. The first word
// has no predecessor and uses its own style with all flags set.
void CPagesWriter::SetPdfWordsStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                                    const nsPDFData::CTextWord* first, std::wstring& charStyle,
                                    std::wstring& spaceStyle)
{
    std::wstring styleText;
    charStyle = m_pStyleSheetHelper->GetCurWordCharacterInfoName(word, styleText);
    m_wstrCharacterStyles += styleText;
    // The index rises by one per word through the whole document, which keeps the space styles'
    // names apart. A line of three words starting at 7 uses "space-7", "space8" and "space9".
    const std::wstring number = ConvertIntToWstring(m_nCharStyleIndex, 10);
    if (word == first) {
        spaceStyle = L"character-style-for-space-" + number;
        styleText = m_pStyleSheetHelper->GetCharacterStyleStr(word, spaceStyle, true, true, true, true);
    } else {
        spaceStyle = L"character-style-for-space" + number;
        styleText = m_pStyleSheetHelper->GetCharacterStyleStr(
            previous, spaceStyle, false, word->m_bHighlighted != previous->m_bHighlighted,
            word->m_font.m_bUnderLine != previous->m_font.m_bUnderLine,
            word->m_font.m_bStrike != previous->m_font.m_bStrike);
    }
    m_wstrCharacterStyles += styleText;
    ++m_nCharStyleIndex;
}

std::wstring CPagesWriter::GetPdfTextBox(const nsPDFData::CTextPage& page)
{
    std::wstring result;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        const nsPDFData::CTextBase* content = box->m_pContent;
        if (content->m_type == nsPDFData::CTextBase::emBlock) {
            const auto* block = static_cast<const nsPDFData::CTextLine*>(content);
            m_wstrPageDrawables += GetPdfLines(block, block->m_layout.pos.y, block->m_layout.pos.x, false, false);
        } else if (content->m_type == nsPDFData::CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(content));
        } else if (content->m_type == nsPDFData::CTextBase::emLine) {
            const auto* line = static_cast<const nsPDFData::CTextLine*>(content);
            // Starts from the box's height, not the line's, and may be lowered to the smallest
            // measured word.
            float lineHeight = box->m_layout.siz.sy;
            float lineWidth = 0.0f;
            std::vector<float> tabStops;
            // The line's own position is passed as left, so an offset between the box and its line
            // does not count as an indent.
            const std::wstring words =
                GetPdfWords(line, lineHeight, lineWidth, line->m_layout.pos.x, tabStops, true);
            std::wstring styleText;
            const std::wstring style = m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, styleText, tabStops);
            m_wstrParagraphStyles += styleText;
            const std::wstring text = m_pTextHelper->GetTextBoxLayoutElements(
                m_pTextHelper->GetTextStorageElement(m_pTextHelper->GetParagraphElement(style, words), true),
                kTextBoxLayout);
            const float w = std::fmax(box->m_layout.siz.sx, lineWidth) + static_cast<float>(m_nBoxPadding);
            // Unlike a block's box, this one follows the measured line height and may end up lower
            // than the box on the page.
            const float h = lineHeight + static_cast<float>(m_nBoxPadding);
            result += m_pTextHelper->GetTextBoxElements(box->m_layout.pos.x, box->m_layout.pos.y, w, h, w, h, text,
                                                        false, std::wstring(), std::wstring(), m_nTopOrder,
                                                        static_cast<float>(box->m_iRotation));
        }
    }
    return result;
}

// Works like the text-box mode of GetPdfLines, but returns bare paragraphs for the table writer to
// place. Left and top are the cell's inner corner on the page, since the lines keep page
// coordinates. Content must not be null: its children are read at once.
std::wstring CPagesWriter::GetPdfBlockInTableCell(const nsPDFData::CTextLine* content, float left, float top)
{
    std::wstring result;
    float reference = top;
    const std::vector<const nsPDFData::CTextLine*> lines = Children(content);
    for (size_t k = 0; k < lines.size(); ++k) {
        const nsPDFData::CTextLine* c = lines[k];
        // A table inside a cell has no place in the cell's text.
        if (c->m_type == nsPDFData::CTextBase::emTable) continue;
        const float gap = c->m_layout.pos.y - reference;
        const std::wstring empties = GetEmptyParagraphElements(gap);
        float lineHeight = c->m_layout.siz.sy;
        float lineWidth = 0.0f;
        std::vector<float> tabStops;
        std::wstring words = GetPdfWords(c, lineHeight, lineWidth, left, tabStops, true);
        if (k + 1 != lines.size()) words += m_pTextHelper->GetBrElements();
        std::wstring styleText;
        const std::wstring style = m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, styleText, tabStops);
        m_wstrParagraphStyles += styleText;
        result += empties + m_pTextHelper->GetParagraphElement(style, words);
        // The reference is local, so writing a cell does not disturb m_fFlowTop in the text around
        // the table.
        reference = c->m_layout.pos.y + lineHeight;
    }
    return result;
}

void CPagesWriter::GetLogicTable(const nsPDFData::CLogicTable* table)
{
    // The cell callback below leads back into this class, and the flag stops a second table from
    // starting inside the first.
    if (table == nullptr || m_bInTable) return;
    nsPagesWriter::CPagesTableContext ctx;
    ctx.tableNum = m_nTableIndex;
    ctx.topOrder = m_nTopOrder;
    ctx.tableStyleAdded = m_bTableStyleWritten;
    ctx.sheet = m_pStyleSheetHelper.get();
    ctx.tableStyle = [this] { return m_pStyleSheetHelper->GetXmlTableStyleStr(); };
    ctx.cellStyle = [this](const std::wstring& id, bool hasFill, float r, float g, float b, float a) {
        return m_pStyleSheetHelper->GetTableCellStyle(id, hasFill, r, g, b, a);
    };
    ctx.cellTextInTable = [this](const nsPDFData::CLogicTable& t, const nsPDFData::CLogicUnitCell& cell) {
        // The cell's text starts inside its left and top borders.
        const nsPDFData::CUnitCellBorderAttributes& b = cell.m_attributes.m_borderAttr;
        // Rows and columns count from 1 and the bounds from 0: a cell starting in column 2 begins
        // at m_vecColBounds[1]. A number of 0 would index far outside the vector.
        const float x = t.m_vecColBounds[static_cast<size_t>(cell.m_startCell.m_iColNum - 1)] + b.m_fLeftWidth;
        const float y = t.m_vecRowBounds[static_cast<size_t>(cell.m_startCell.m_iRowNum - 1)] + b.m_fTopWidth;
        return GetPdfBlockInTableCell(cell.m_pContent, x, y);
    };
    m_bInTable = true;
    // During this call the cell callback appends to the same m_wstrParagraphStyles that is passed
    // here, so the table writer may add to that string but must not replace it.
    nsPagesWriter::WritePagesTable(*table, ctx, m_wstrPageDrawables, m_wstrParagraphStyles);
    m_bInTable = false;
    m_nTableIndex = ctx.tableNum;
    m_bTableStyleWritten = ctx.tableStyleAdded;
}

}  // namespace nsPagesWriterOld
