// Floating text boxes (rotated ones in their unrotated frame with stretched line spacing) and the
// writer's side of tables.
#include <cmath>
#include <cstdio>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PagesLib/PaegsTextHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesTableWriter.h"
#include "PagesLib/PagesWriter.h"

namespace nsPagesWriter {

namespace {

// Turns a page's floating boxes into drawables and lends the writer's state to the table code. A
// box holding a block or line is laid out by GetPdfSection, wrapped in storage, layout and box
// elements, and appended to m_wstrPageDrawables; a box holding a table goes through GetLogicTable
// to the same string. For boxes turned by 90 or 270 degrees, word heights are summed recursively,
// tables left out, to find how far the line heights must stretch.
float WordHeights(const nsPDFData::CTextLine* item)
{
    float sum = 0.0f;
    for (const nsPDFData::CTextBase* w : item->m_lstWords)
        if (w != nullptr && w->m_type == nsPDFData::CTextBase::emWord)
            sum += static_cast<const nsPDFData::CTextWord*>(w)->m_measuredSize.sy;
    for (const nsPDFData::CTextBase* child : item->m_lstChildren)
        if (child != nullptr && child->m_type != nsPDFData::CTextBase::emWord &&
            child->m_type != nsPDFData::CTextBase::emTable)
            sum += WordHeights(static_cast<const nsPDFData::CTextLine*>(child));
    return sum;
}

}  // namespace

// The factor spreads the words over the block's horizontal extent, which is the height of the
// unrotated frame: an extent of 60 over word heights totalling 40 gives 1.5, and GetPdfLines
// multiplies each line height by it.
float CPagesWriter::GetRotateVerTextBoxRowSpacingValue(const nsPDFData::CTextLine* block)
{
    const float sum = WordHeights(block);
    // Without measured words the lines keep their own heights.
    if (!(sum > 0.0f)) return 1.0f;
    const float factor = block->m_layout.siz.sx / sum;
    return std::isfinite(factor) ? factor : 1.0f;
}

std::wstring CPagesWriter::GetPdfTextBox(const nsPDFData::CTextPage& page)
{
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        const nsPDFData::CTextBase* content = box->m_pContent;
        if (content->m_type == nsPDFData::CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(content));
            continue;
        }
        // A box holding a single line is written like a block holding it.
        if (content->m_type != nsPDFData::CTextBase::emBlock && content->m_type != nsPDFData::CTextBase::emLine)
            continue;
        const auto* block = static_cast<const nsPDFData::CTextLine*>(content);
        const int r = box->m_iRotation;
        const bool upright = !(r == 90 || r == 270);
        const float factor = upright ? 0.0f : GetRotateVerTextBoxRowSpacingValue(block);
        // A turned block trades its sides: 40 wide and 200 high becomes a frame 200 wide and 41
        // high, with the extra 1 added to the height.
        const float w = upright ? block->m_layout.siz.sx : block->m_layout.siz.sy;
        const float h = (upright ? block->m_layout.siz.sy : block->m_layout.siz.sx) + 1.0f;
        // With bEndsPage and bInBox both set, GetPdfLines closes the last text paragraph without
        // any break. An upright box passes bUseFactor as false, so its factor of 0 is not used.
        std::wstring s = GetPdfSection(block, true, true, true, true, !upright, factor, false, false);
        s = m_pTextHelper->GetTextStorageElement(s, true);
        s = m_pTextHelper->GetTextBoxLayoutElements(s, L"graphic-textbox-layout-style-default");
        m_wstrPageDrawables += m_pTextHelper->GetTextBoxElements(block->m_layout.pos.x, block->m_layout.pos.y, w, h, w,
                                                                 h, s, false, std::wstring(), std::wstring(),
                                                                 m_iTopOrder, static_cast<float>(r));
    }
    return std::wstring();
}

void CPagesWriter::GetLogicTable(const nsPDFData::CLogicTable* table)
{
    if (table == nullptr) return;
    if (m_bInTable) {
#ifndef NDEBUG
        std::fprintf(stderr, "pages table: a table inside a table cell is left out\n");
#endif
        return;
    }
    CPagesTableContext ctx;
    ctx.tableNum = m_iTableNum;
    ctx.topOrder = m_iTopOrder;
    ctx.tableStyleAdded = m_bTableStyleAdded;
    ctx.sheet = m_pStyleSheetHelper.get();
    ctx.tableStyle = [this] { return m_pStyleSheetHelper->GetXmlTableStyleStr(); };
    ctx.cellText = [this](const nsPDFData::CTextLine& content) {
        return GetPdfSection(&content, true, true, true, true, false, 0.0f, false, true);
    };
    // Cell text comes back through GetPdfSection, which can meet another table and call this
    // method again; the flag must be up for the whole call to stop that.
    m_bInTable = true;
    WritePagesTable(*table, ctx, m_wstrPageDrawables, m_wstrGraphicStyles);
    m_bInTable = false;
    m_iTableNum = ctx.tableNum;
    m_bTableStyleAdded = ctx.tableStyleAdded;
}

}  // namespace nsPagesWriter
