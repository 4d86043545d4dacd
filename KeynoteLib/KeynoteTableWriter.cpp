// A page's table as Keynote tables: border styles claimed per gridline segment, cell styles from
// the fills, and the cell text as paragraphs.
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTableHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "KeynoteLib/KeynoteWriter.h"
#include "Writers/IWork/CellBorders.h"
#include "Writers/IWork/TextBoxLines.h"

namespace nsKeynoteWriter {

// One logic table can give several views, and each becomes a Keynote table with its own number. A
// null table writes nothing.
void CKeynoteWriter::GetLogicTable(const nsPDFData::CLogicTable* table)
{
    if (table == nullptr) return;
    for (const SKeynoteTableView& view : KeynoteTableViews(*table)) WriteTableView(view);
}

// Styles gather in a local string while the helper collects borders and cells. At the end the
// table markup goes to m_strSlideContent and the styles it names to m_strGraphicStyles, and both
// counters move on by one, so the next view gets fresh ids.
void CKeynoteWriter::WriteTableView(const SKeynoteTableView& view)
{
    const int i = SlideIndex();
    const int R = static_cast<int>(view.rowBounds.size()) - 1;
    const int C = static_cast<int>(view.colBounds.size()) - 1;
    const int T = m_nTableNum;
    const int E = m_nElementId;
    CXmlHelper xml;
    CKeynoteTableHelper helper(R, C);
    std::wstring styles;
    // The default styles have ids made from the slide index alone, so writing them for a second
    // table with that index would repeat the ids.
    if (!m_bTableStyleAdded) {
        m_bTableStyleAdded = true;
        styles += m_pStyleSheetHelper->GetSlideDefaultAnonStyleForTable(i);
        styles += m_pStyleSheetHelper->GetXmlTableStyleStr(i);
        styles += m_pStyleSheetHelper->GetSlideDefaultAnonStyleRef(i);
    }
    // Lives across the whole cell loop, because neighbouring cells meet on the same gridline and a
    // claim made for one cell has to be known when the next one asks.
    nsIWork::CCellBorderClaims claims(R, C);
    const std::wstring names = xml.ConvertValueToWStrByWStream(T) + L"-";

    for (size_t n = 0; n < view.cells.size(); ++n) {
        const SKeynoteTableCell& cell = view.cells[n];
        const nsPDFData::CUnitCellAttributes& attrs = cell.cell->m_attributes;
        const std::wstring suffix = names + xml.ConvertValueToWStrByWStream(static_cast<int>(n));
        for (nsIWork::ECellEdge which : nsIWork::kCellEdges) {
            const nsIWork::SCellEdge edge = nsIWork::CellEdge(attrs.m_borderAttr, which);
            // An unset edge is skipped before Claim, so it takes no segment from the neighbour.
            if (nsIWork::IsUnsetCellEdge(edge, which)) continue;
            const nsIWork::SEdgeSegments segments = claims.Claim(cell, which);
            std::wstring name;
            for (size_t k = 0; k < segments.positions.size(); ++k) {
                // The edge's style is written once, at its first claimed segment, and an edge that
                // claims none writes no style. From there on name is set, and the two directions
                // differ: with claims no, yes, no, a vertical edge sets the style on the second
                // segment only, a horizontal one on the second and third.
                if (segments.claimed[k] && name.empty()) {
                    name = edge.idPrefix + suffix;
                    styles += m_pStyleSheetHelper->GetTableBorderStyle(
                        static_cast<float>(edge.color->r), static_cast<float>(edge.color->g),
                        static_cast<float>(edge.color->b), static_cast<float>(edge.color->a), edge.width, edge.dash,
                        name);
                }
                if (segments.vertical) {
                    if (segments.claimed[k]) helper.SetCellBorderVerLineStyleInVec(segments.positions[k], segments.line, name);
                } else if (!name.empty()) {
                    helper.SetCellBorderHorLineStyleInVec(segments.positions[k], segments.line, name);
                }
            }
        }

        std::wstring cellText;
        float contentWidth = 0.0f, contentHeight = 0.0f;
        const bool hasContent = cell.withContent;
        // sr and sc count from 1, hence the subtractions. The text origin lies inside the borders:
        // a column bound of 100 with a left border of 2 gives x = 102. withContent has to mean
        // that m_pContent is not null, as block is used without a test.
        if (hasContent) {
            helper.AddRowCocCount(cell.sr - 1);
            const nsPDFData::CTextLine* block = cell.cell->m_pContent;
            cellText = GetPdfBlockInTableCell(block, view.colBounds[cell.sc - 1] + attrs.m_borderAttr.m_fLeftWidth,
                                              view.rowBounds[cell.sr - 1] + attrs.m_borderAttr.m_fTopWidth);
            contentWidth = block->m_layout.siz.sx;
            contentHeight = block->m_layout.siz.sy;
        }
        // Any painted fill counts, black included.
        const nsPDFData::CColor& fill = attrs.m_fillAttr.m_fillColor;
        const std::wstring cellStyle = L"table-cell-style-" + suffix;
        styles += m_pStyleSheetHelper->GetTableCellStyle(cellStyle, fill.a > 0.0, static_cast<float>(fill.r),
                                                         static_cast<float>(fill.g), static_cast<float>(fill.b),
                                                         static_cast<float>(fill.a), T, static_cast<int>(n), L"", i);
        helper.AnalysizeUnitCell(cell, cellStyle, hasContent, cellText, contentWidth, contentHeight);
    }
    m_strSlideContent += helper.GetTableFlagStr(view, T, E, i);
    m_strGraphicStyles += styles;
    m_nTableNum = T + 1;
    m_nElementId = E + 1;
}

std::wstring CKeynoteWriter::GetPdfBlockInTableCell(const nsPDFData::CTextLine* block, float x, float y)
{
    const int i = SlideIndex();
    std::wstring result;
    float runningY = y;
    const nsPDFData::CTextBase* last = nullptr;
    // Finds the last line first, so that the break can be left off after it. Going by the last
    // child instead would fail when that child is not a line.
    for (const nsPDFData::CTextBase* child : block->m_lstChildren)
        if (child != nullptr && child->m_type == nsPDFData::CTextBase::emLine) last = child;
    for (nsPDFData::CTextBase* child : block->m_lstChildren) {
        // Only lines carry cell text; anything else in a cell block is left out.
        if (child == nullptr || child->m_type != nsPDFData::CTextBase::emLine) continue;
        auto* line = static_cast<nsPDFData::CTextLine*>(child);
        // The gap runs from the bottom of the line before, or from y for the first line: with
        // runningY 50 and a line at 62 it is 12.
        const std::wstring empty = GetEmptyParagraphElements(line->m_layout.pos.y - runningY, i);
        nsIWork::CLineRuns words;
        words.height = line->m_layout.siz.sy;
        // Has to run before the style lookup, which reads the height and tab stops from words.
        std::wstring runs = GetPdfWords(line, x, true, words);
        if (child != last) runs += m_pTextHelper->GetBrElements();
        std::wstring style;
        const std::wstring name = m_pStyleSheetHelper->GetCurLineStyleNameStr(words.height, style, words.tabStops,
                                                                             m_nParagraphStyleNum, false, i);
        m_strGraphicStyles += style;
        result += empty + m_pTextHelper->GetParagraphElement(name, runs);
        runningY = line->m_layout.pos.y + words.height;
    }
    return result;
}

}  // namespace nsKeynoteWriter
