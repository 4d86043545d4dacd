// A page's table as Numbers tables: border styles claimed per gridline segment, a cell style per
// cell, and the cell content as paragraphs or, for a one-word numeric cell, as a number.
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "NumbersLib/NumbersInfoHelper.h"
#include "NumbersLib/NumbersNumberText.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "NumbersLib/NumbersTableHelper.h"
#include "NumbersLib/NumbersTextHelper.h"
#include "NumbersLib/NumbersWriter.h"
#include "Writers/IWork/TextBoxLines.h"
#include "Writers/IWork/CellBorders.h"
#include "Writers/IWork/TableViews.h"

namespace nsNumbersWriter {

namespace {

const nsPDFData::CTextLine* OnlyLine(const nsPDFData::CTextLine* content)
{
    if (content == nullptr || content->m_lstChildren.size() != 1) return nullptr;
    const nsPDFData::CTextBase* child = content->m_lstChildren.front();
    if (child == nullptr || child->m_type == nsPDFData::CTextBase::emWord ||
        child->m_type == nsPDFData::CTextBase::emTable)
        return nullptr;
    return static_cast<const nsPDFData::CTextLine*>(child);
}

}  // namespace

bool CNumbersWriter::IsTxtCanNumberFormat(const nsPDFData::CTextLine* content, std::wstring& text) const
{
    const nsPDFData::CTextLine* line = OnlyLine(content);
    if (line == nullptr || line->m_lstWords.size() != 1) return false;
    const nsPDFData::CTextBase* word = line->m_lstWords.front();
    if (word == nullptr || word->m_type != nsPDFData::CTextBase::emWord) return false;
    text = static_cast<const nsPDFData::CTextWord*>(word)->m_wstrText;
    return IsFloatNumberString(text);
}

void CNumbersWriter::GetLogicTable(const nsPDFData::CLogicTable* table)
{
    if (table == nullptr) return;
    // A table without a grid gives no view; cells outside the grid are dropped; a table wider than
    // the position numbering becomes side-by-side tables.
    for (const nsIWork::STableView& view : nsIWork::TableViews(*table)) WriteTableView(view);
}

void CNumbersWriter::WriteTableView(const nsIWork::STableView& view)
{
    const int R = static_cast<int>(view.rowBounds.size()) - 1;
    const int C = static_cast<int>(view.colBounds.size()) - 1;
    if (R < 1 || C < 1) return;
    const int t = m_iTableNum;
    CNumbersTableHelper helper(R, C);
    std::wstring styles;
    if (!m_bTableStyleDone) {
        m_bTableStyleDone = true;
        styles += m_pStyleSheetHelper->GetXmlTableStyleStr();
    }
    nsIWork::CCellBorderClaims claims(R, C);
    const std::wstring tablePart = ConvertIntToWstring(t, 10) + L"-";

    for (size_t i = 0; i < view.cells.size(); ++i) {
        const nsIWork::STableViewCell& cell = view.cells[i];
        const nsPDFData::CUnitCellAttributes& attrs = cell.cell->m_attributes;
        const std::wstring suffix = tablePart + ConvertIntToWstring(static_cast<long>(i), 10);
        for (nsIWork::ECellEdge which : nsIWork::kCellEdges) {
            const nsIWork::SCellEdge edge = nsIWork::CellEdge(attrs.m_borderAttr, which);
            if (nsIWork::IsUnsetCellEdge(edge, which)) continue;
            const nsIWork::SEdgeSegments segments = claims.Claim(cell, which);
            std::wstring id;
            for (size_t k = 0; k < segments.positions.size(); ++k) {
                // The edge's style is made with the first segment it claims.
                if (segments.claimed[k] && id.empty()) {
                    id = edge.idPrefix + suffix;
                    styles += m_pStyleSheetHelper->GetTableBorderStyle(
                        static_cast<float>(edge.color->r), static_cast<float>(edge.color->g),
                        static_cast<float>(edge.color->b), static_cast<float>(edge.color->a), edge.width, edge.dash,
                        id);
                }
                // Side edges register only the segments they claim; top and bottom edges every
                // segment once they have a style.
                if (segments.vertical) {
                    if (segments.claimed[k]) helper.SetCellBorderVerLineStyleInVec(segments.positions[k], segments.line, id);
                } else {
                    helper.SetCellBorderHorLineStyleInVec(segments.positions[k], segments.line, id);
                }
            }
        }

        std::wstring text;
        std::wstring numberStyle;
        bool isNumber = false;
        float width = 0.0f, height = 0.0f;
        const nsPDFData::CTextLine* content = cell.cell->m_pContent;
        if (cell.withContent && content != nullptr) {
            helper.AddRowCocCount(cell.sr - 1);
            if (m_option.bConvertCellToNumber && IsTxtCanNumberFormat(content, text)) {
                isNumber = true;
                numberStyle = L"sf:paragraphstyle-for-txt-to-number-" + suffix;
                const auto* word =
                    static_cast<const nsPDFData::CTextWord*>(OnlyLine(content)->m_lstWords.front());
                styles += m_pStyleSheetHelper->GetTxtFormatToNumStyleStr(word, numberStyle, m_bKeepFormatting);
            } else {
                text = GetPdfBlockInTableCell(content, view.colBounds[cell.sc - 1] + attrs.m_borderAttr.m_fLeftWidth,
                                              view.rowBounds[cell.sr - 1] + attrs.m_borderAttr.m_fTopWidth);
            }
            width = content->m_layout.siz.sx;
            height = content->m_layout.siz.sy;
        }
        // Alpha does not count: a black fill is no fill.
        const nsPDFData::CColor& fill = attrs.m_fillAttr.m_fillColor;
        const bool hasFill = fill.r != 0.0 || fill.g != 0.0 || fill.b != 0.0;
        const std::wstring cellStyle = L"table-cell-style-" + suffix;
        styles += m_pStyleSheetHelper->GetTableCellStyle(cellStyle, hasFill, static_cast<float>(fill.r),
                                                         static_cast<float>(fill.g), static_cast<float>(fill.b),
                                                         static_cast<float>(fill.a), isNumber, t, static_cast<int>(i),
                                                         numberStyle);
        helper.AnalysizeUnitCell(cell, cellStyle, cell.withContent && content != nullptr, text, width, height,
                                 isNumber);
    }
    m_strDrawables += helper.GetTableFlagStr(view, t, m_iGeometryNum, m_fPageOffset, m_bTablesOnly, m_fStackY);
    m_strZOrder += m_pInfoHelper->GetZOrderIDRefStr(2, L"sf:tabular-info-" + ConvertIntToWstring(t, 10));
    m_strStyles += styles;
    ++m_iTableNum;
    ++m_iGeometryNum;
    if (m_bTablesOnly) m_fStackY = view.y + view.height + 20.0f + m_fStackY;
    NoteBottom(m_bTablesOnly ? m_fStackY : view.y + view.height);
}

std::wstring CNumbersWriter::GetPdfBlockInTableCell(const nsPDFData::CTextLine* content, float left, float top)
{
    std::wstring result;
    const nsPDFData::CTextBase* first = nullptr;
    const nsPDFData::CTextBase* last = nullptr;
    for (const nsPDFData::CTextBase* child : content->m_lstChildren)
        if (child != nullptr && child->m_type == nsPDFData::CTextBase::emLine) {
            if (first == nullptr) first = child;
            last = child;
        }
    // A cell's text starts with its first word: the cell places it, so neither the gap under the
    // top border nor the gap after the left one becomes empty paragraphs or blanks, which readers
    // would keep as a leading line break and spaces of the cell's value.
    float previousBottom = first != nullptr ? first->m_layout.pos.y : top;
    for (const nsPDFData::CTextBase* child : content->m_lstChildren) {
        // Only lines carry cell text.
        if (child == nullptr || child->m_type != nsPDFData::CTextBase::emLine) continue;
        const auto* line = static_cast<const nsPDFData::CTextLine*>(child);
        const std::wstring empties = GetEmptyParagraphElements(line->m_layout.pos.y - previousBottom);
        nsIWork::CLineRuns runs;
        runs.height = line->m_layout.siz.sy;
        runs.startsAtFirstWord = true;
        std::wstring words = GetPdfWords(line, left, true, runs);
        if (child != last) words += m_pTextHelper->GetBrElements();
        std::wstring styleXml;
        const std::wstring style =
            m_pStyleSheetHelper->GetCurLineStyleNameStr(runs.height, styleXml, runs.tabStops, m_iTabsNum);
        m_strStyles += styleXml;
        result += empties + m_pTextHelper->GetParagraphElement(style, words);
        previousBottom = line->m_layout.pos.y + runs.height;
    }
    return result;
}

}  // namespace nsNumbersWriter
