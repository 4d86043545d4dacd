// Paragraphs inside table cells, and the wrapping and format of floating text boxes.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using namespace paragraph_detail;

// Compresses each line of a section towards the right end found by formatting, so m_fTextRightEnd
// must be set before this runs. Table cells pass an edgeShift for their borders, flows pass 0.
void paragraph_detail::CompressSectionLines(CTextLine* section, float originX, float edgeShift,
                                            const CompressedFontList& fonts, GetStringWidthFunc cb, bool bWord) {
    if (section == nullptr || section->m_bBlank) {
        return;
    }
    for (auto it = section->m_lstChildren.begin(); it != section->m_lstChildren.end(); ++it) {
        auto* line = AsTextLine(*it);
        if (line == nullptr || line->m_type != CTextBase::emLine) {
            continue;
        }
        const auto next = std::next(it);
        // Being last depends on the list and not on the kind of the next entry.
        const bool isLast = next == section->m_lstChildren.end();
        const wchar_t nextChar = isLast ? 0 : LineFirstChar(*next);
        const bool nextBelowCjk = !isLast && nextChar < kCjkStart;
        const float right = Right(line);
        calcLineCompress(right, line, isLast, fonts, originX, cb, nextBelowCjk,
                         EdgeCorrection(right, section->m_fTextRightEnd) - edgeShift, bWord);
    }
}

namespace {

// The cell's box from the table's boundaries, or the content's own rectangle when the cell's rows
// or columns lie outside them.
CLayout CellBox(const CLogicTable* table, const CLogicUnitCell* cell, const CTextLine* content) {
    const auto& rows = table->m_vecRowBounds;
    const auto& cols = table->m_vecColBounds;
    const int sr = cell->m_startCell.m_iRowNum;
    const int sc = cell->m_startCell.m_iColNum;
    const int er = cell->m_endCell.m_iRowNum;
    const int ec = cell->m_endCell.m_iColNum;
    const auto& border = cell->m_attributes.m_borderAttr;
    // Rows and columns count from 1 and index the boundary after them. With row bounds 0, 20, 45
    // and 70, a cell over rows 2 to 3 reaches from 20 to 70. The test keeps both the start minus
    // one and the end inside the vectors.
    if (sr < 1 || sc < 1 || er < sr || ec < sc || static_cast<size_t>(er) >= rows.size() ||
        static_cast<size_t>(ec) >= cols.size()) {
        return content->m_layout;
    }
    const float left = cols[sc - 1] + border.m_fLeftWidth;
    const float top = rows[sr - 1] + border.m_fTopWidth;
    // Only the left and top borders are taken off; the box runs to the boundary itself on the
    // right and at the bottom.
    return CLayout(left, top, cols[ec] - left, rows[er] - top);
}

void FormatCell(const CLogicTable* table, CLogicUnitCell* cell, CompressedFontList& fonts, bool bWord,
                GetStringWidthFunc cb, bool bPpt, bool bPages) {
    CTextLine* content = cell->m_pContent;
    // Cell text is a block of lines; anything else is left as the table pass made it.
    if (content == nullptr || content->m_type != CTextBase::emBlock) {
        return;
    }
    const CLayout box = CellBox(table, cell, content);
    const float cellLeft = box.pos.x;
    const float cellTop = box.pos.y;
    const float cellRight = box.pos.x + box.siz.sx;
    const float cellBottom = box.pos.y + box.siz.sy;

    // The lines are grouped using the content's own right end, while the formatting below uses the
    // cell's edges. The sections do not exist before this call.
    linesToSection(content, Right(content), cellBottom, fonts, cb);

    TextList& sections = content->m_lstChildren;
    float top = cellTop;
    bool firstSection = true;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        auto* section = AsTextLine(*it);
        if (section == nullptr || section->m_bBlank) {
            continue;
        }
        const auto next = std::next(it);
        const float nextY = next != sections.end() ? (*next)->m_layout.pos.y : cellBottom;
        float rightEdge = 0.0f;
        float bottom = 0.0f;
        // The page height of -1 switches off the page limit, so only the cell bottom or the next
        // section bounds the text.
        calculateSectionFormat(section, sections, it, cellLeft, top, cellRight, nextY, rightEdge, bottom, false, -1.0f,
                               fonts, bWord, cb, bPpt, bPages);
        if (firstSection) {
            // A section at the head of the list has had no space written above it by
            // calculateSectionFormat. It is done here from the cell's top, and the returned amount
            // is taken off bottom so that the next section starts correspondingly higher.
            bottom -= writeBlackSpaceForSection(cellTop, section, sections, it);
            firstSection = false;
        }
        section->m_fTextRightEnd = rightEdge;
        if (section->m_fLeftIndent > 0.0f) {
            for (CTextBase* child : section->m_lstChildren) {
                auto* line = AsTextLine(child);
                if (line == nullptr || IsTable(line)) continue;
                for (CTextWord* w : Words(line)) {
                    // Words with a negative trailing space count have their tab position moved by
                    // the section's left indent.
                    if (w->m_iTrailingSpaces < 0) w->m_fTabPos += section->m_fLeftIndent;
                }
            }
        }
        top = bottom;
    }
    content->m_sectionLayout = box;

    const auto& border = cell->m_attributes.m_borderAttr;
    float shift = 0.0f;
    // Both borders must be present for a shift. Widths of 1 and 2 give 1.5; if either is 0, the
    // shift is 0.
    if (border.m_fLeftWidth > 0.0f && border.m_fRightWidth != 0.0f) {
        shift = (border.m_fLeftWidth + border.m_fRightWidth) / 2.0f;
    }
    for (CTextBase* e : sections) {
        auto* section = AsTextLine(e);
        if (section != nullptr) {
            // The origin is the section's own x, unlike in flows, where it is the block's.
            CompressSectionLines(section, section->m_layout.pos.x, shift, fonts, cb, bWord);
        }
    }
}

}  // namespace

// Formats each cell that has content and returns the table's bottom including its border. A cell
// holding a table comes back here through calculateSectionFormat, so nested tables are handled by
// recursion.
float calculateTableFormat(CLogicTable* table, CompressedFontList& fonts, bool bWord, GetStringWidthFunc callback,
                           bool bPpt, bool bPages) {
    if (table == nullptr) {
        return 0.0f;
    }
    for (CLogicUnitCell* cell : table->m_vecCells) {
        if (cell != nullptr && cell->m_pContent != nullptr) {
            FormatCell(table, cell, fonts, bWord, callback, bPpt, bPages);
        }
    }
    return table->m_layout.pos.y + table->m_layout.siz.sy + table->m_fBorderThickness;
}

// Wraps a bare line or table in a section and a block, as elsewhere in the page, then sets its
// spacing and returns its bottom.
float calculateTextboxFormat(CTextBox* box, CompressedFontList& fonts, bool bWord, GetStringWidthFunc callback,
                             bool bPpt, bool bPages) {
    if (box == nullptr || box->m_pContent == nullptr) {
        return 0.0f;
    }
    CTextBase* content = box->m_pContent;
    const bool isTable = content->m_type == CTextBase::emTable;
    auto* line = AsTextLine(content);
    // Content that is already a block leaves here, so a second call does not wrap it again.
    if (line == nullptr || (!isTable && content->m_type != CTextBase::emLine)) {
        return Bottom(content);
    }

    auto* section = new CTextLine(CTextBase::emSection);
    auto* block = new CTextLine(CTextBase::emBlock);
    section->m_lstChildren.push_back(content);
    section->m_layout = content->m_layout;
    block->m_lstChildren.push_back(section);
    block->m_layout = content->m_layout;
    block->m_sectionLayout = content->m_layout;
    // The box now points at the block, which leads to the section and from there to the old
    // content; line and content stay usable below.
    box->m_pContent = block;

    if (isTable) {
        section->m_lineMode = nsPDFData::emLineExact;
        section->m_fLineSpacing = content->m_layout.siz.sy;
        return calculateTableFormat(static_cast<CLogicTable*>(content), fonts, bWord, callback, bPpt, bPages);
    }

    const float lh = getLineHeight(line, callback);
    line->m_fLineHeight = lh;
    // The stored size is reset before MaxFontSize runs, whose result is not needed here.
    line->m_fMaxFontSize = -1.0f;
    MaxFontSize(line);
    // The second modulo brings negative angles into 0 to 359, so -90 becomes 270 and 450 becomes
    // 90.
    const int rotation = ((box->m_iRotation % 360) + 360) % 360;
    // In a box turned by a quarter, the height of the line lies along its width.
    const float extent = (rotation == 90 || rotation == 270) ? line->m_layout.siz.sx : line->m_layout.siz.sy;
    // An extent below the line height is single too, so the ratio is always above 1. A line height
    // of 10 in an extent of 15 gives a spacing of 18.
    if (!(lh > 0.0f) || extent - lh < 0.1f) {
        section->m_lineMode = nsPDFData::emLineSingle;
        section->m_fLineSpacing = 12.0f;
    } else {
        section->m_lineMode = nsPDFData::emLineMultiple;
        section->m_fLineSpacing = 12.0f * extent / lh;
    }
    calcTextboxCompress(line, box->m_iRotation, callback, bWord);
    return Bottom(line);
}

}  // namespace nsAnalysis
