// A page's table as Keynote tables: border styles claimed per gridline segment, cell styles from
// the fills, and the cell text as paragraphs.
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTableHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "KeynoteLib/KeynoteWriter.h"

namespace nsKeynoteWriter {

namespace {

enum class EEdge { Left, Right, Top, Bottom };

struct SEdge {
    const nsPDFData::CColor* color;
    int dash;
    float width;
    const wchar_t* prefix;
};

SEdge EdgeOf(const nsPDFData::CUnitCellBorderAttributes& b, EEdge e)
{
    switch (e) {
    case EEdge::Left: return {&b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth, L"table-border-ver-left-"};
    case EEdge::Right: return {&b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth, L"table-border-ver-right-"};
    case EEdge::Top: return {&b.m_topColor, b.m_iTopStyle, b.m_fTopWidth, L"table-border-hor-top-"};
    case EEdge::Bottom: break;
    }
    return {&b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth, L"table-border-hor-bottom-"};
}

// The edge a cell has when nothing was drawn along it.
bool DefaultEdge(const SEdge& e, EEdge which)
{
    const nsPDFData::CColor& c = *e.color;
    const double alpha = which == EEdge::Left ? 1.0 : 0.0;
    return c.r == 0.0 && c.g == 0.0 && c.b == 0.0 && c.a == alpha && e.width == 1.0f && e.dash == 0;
}

}  // namespace

void CKeynoteWriter::GetLogicTable(const nsPDFData::CLogicTable* table)
{
    if (table == nullptr) return;
    for (const SKeynoteTableView& view : KeynoteTableViews(*table)) WriteTableView(view);
}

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
    if (!m_bTableStyleAdded) {
        m_bTableStyleAdded = true;
        styles += m_pStyleSheetHelper->GetSlideDefaultAnonStyleForTable(i);
        styles += m_pStyleSheetHelper->GetXmlTableStyleStr(i);
        styles += m_pStyleSheetHelper->GetSlideDefaultAnonStyleRef(i);
    }
    std::vector<bool> verClaimed(static_cast<size_t>(R) * (C + 1), false);
    std::vector<bool> horClaimed(static_cast<size_t>(R + 1) * C, false);
    const std::wstring names = xml.ConvertValueToWStrByWStream(T) + L"-";

    for (size_t n = 0; n < view.cells.size(); ++n) {
        const SKeynoteTableCell& cell = view.cells[n];
        const nsPDFData::CUnitCellAttributes& attrs = cell.cell->m_attributes;
        const std::wstring suffix = names + xml.ConvertValueToWStrByWStream(static_cast<int>(n));
        for (EEdge which : {EEdge::Left, EEdge::Right, EEdge::Top, EEdge::Bottom}) {
            const SEdge edge = EdgeOf(attrs.m_borderAttr, which);
            if (DefaultEdge(edge, which)) continue;
            const bool vertical = which == EEdge::Left || which == EEdge::Right;
            const int gridline = which == EEdge::Left ? cell.sc - 1
                                 : which == EEdge::Right ? cell.ec
                                 : which == EEdge::Top  ? cell.sr - 1
                                                        : cell.er;
            const int from = vertical ? cell.sr : cell.sc;
            const int to = vertical ? cell.er : cell.ec;
            std::wstring name, text;
            for (int k = from; k <= to; ++k) {
                const size_t segment = vertical ? static_cast<size_t>(helper.GetVerBorderLineNum(gridline + 1, C + 1, k) - 1)
                                                : static_cast<size_t>(helper.GetHorBorderLineNum(gridline + 1, C, k) - 1);
                std::vector<bool>& claimed = vertical ? verClaimed : horClaimed;
                bool claimedHere = false;
                if (!claimed[segment]) {
                    claimed[segment] = true;
                    claimedHere = true;
                    if (name.empty()) {
                        name = edge.prefix + suffix;
                        text = m_pStyleSheetHelper->GetTableBorderStyle(
                            static_cast<float>(edge.color->r), static_cast<float>(edge.color->g),
                            static_cast<float>(edge.color->b), static_cast<float>(edge.color->a), edge.width, edge.dash,
                            name);
                    }
                }
                if (vertical) {
                    if (claimedHere) helper.SetCellBorderVerLineStyleInVec(k, gridline, name);
                } else if (!name.empty()) {
                    helper.SetCellBorderHorLineStyleInVec(k, gridline, name);
                }
            }
            styles += text;
        }

        std::wstring cellText;
        float contentWidth = 0.0f, contentHeight = 0.0f;
        const bool hasContent = cell.withContent;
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
    for (const nsPDFData::CTextBase* child : block->m_lstChildren)
        if (child != nullptr && child->m_type == nsPDFData::CTextBase::emLine) last = child;
    for (nsPDFData::CTextBase* child : block->m_lstChildren) {
        // Only lines carry cell text; anything else in a cell block is left out.
        if (child == nullptr || child->m_type != nsPDFData::CTextBase::emLine) continue;
        auto* line = static_cast<nsPDFData::CTextLine*>(child);
        float lineHeight = line->m_layout.siz.sy;
        const std::wstring empty = GetEmptyParagraphElements(line->m_layout.pos.y - runningY, i);
        float scratchWidth = 0.0f, scratchHeight = 0.0f;
        std::vector<float> tabStops;
        std::wstring runs = GetPdfWords(line, lineHeight, scratchWidth, x, tabStops, true, scratchHeight);
        if (child != last) runs += m_pTextHelper->GetBrElements();
        std::wstring style;
        const std::wstring name =
            m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, style, tabStops, m_nParagraphStyleNum, false, i);
        m_strGraphicStyles += style;
        result += empty + m_pTextHelper->GetParagraphElement(name, runs);
        runningY = line->m_layout.pos.y + lineHeight;
    }
    return result;
}

}  // namespace nsKeynoteWriter
